// Press feedback on buttons: an ordinary button shrinks while pressed and is whole again when
// the finger lifts or slides off; a disabled one shows no shrink; a result screen's reward
// button is pressed once and stays shrunk and disabled, whatever the pointer does afterwards.
// On a scene of buttons of its own, and on the versus match's rotate button.
#include <gtest/gtest.h>

#include <string>

#include "app/harness.h"
#include "effects/button_press.h"
#include "fixtures/fixture_roots.h"
#include "foundation/resource_paths.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/scene.h"
#include "support/versus_match.h"

namespace {

using platform::GameObject;

class PressFeedbackTest : public ::testing::Test {
 protected:
  // The centre of an interface object, in reference pixels.
  platform::Vec2 centre(GameObject& o) {
    const platform::Vec2 c = platform::rectOf(o).screenRect().center();
    const float s = platform::Canvas::scaleFactor();
    return {c.x / s, c.y / s};
  }
  void down(GameObject& o) {
    const platform::Vec2 c = centre(o);
    h.down(c.x, c.y);
    h.step();
  }
  void up(GameObject& o, float dy = 0.0f) {
    const platform::Vec2 c = centre(o);
    h.up(c.x, c.y + dy);
    h.step();
  }
  void slideOff(GameObject& o) {
    const platform::Vec2 c = centre(o);
    h.move(c.x, c.y + 400.0f);
    h.step();
  }
  static float scale(GameObject& o) { return o.localScale().x; }
  static platform::Button& button(GameObject& o) { return *o.getComponent<platform::Button>(); }

  testsupport::FixtureRoots roots;
  teeter::Harness h{{.seed = 3}};
};

TEST_F(PressFeedbackTest, OrdinaryAndDisabledButtons) {
  h.load("PressFeedback");
  h.step();
  GameObject& plain = *h.find("plainBtn");
  GameObject& off = *h.find("offBtn");

  down(plain);
  EXPECT_FLOAT_EQ(scale(plain), teeter::kPressedScale) << "pressed";
  slideOff(plain);
  EXPECT_FLOAT_EQ(scale(plain), 1.0f) << "slid off: whole again at once";
  up(plain, 400.0f);
  EXPECT_FLOAT_EQ(scale(plain), 1.0f);
  down(plain);
  up(plain);
  EXPECT_FLOAT_EQ(scale(plain), 1.0f) << "lifted on the button";

  // A disabled button is put back to its whole size by a press, and stays so.
  off.setLocalScale({0.6f, 0.6f, 1.0f});
  down(off);
  EXPECT_FLOAT_EQ(scale(off), 1.0f);
  up(off);
  EXPECT_FLOAT_EQ(scale(off), 1.0f);
  EXPECT_FALSE(button(off).interactable());
}

TEST_F(PressFeedbackTest, ARewardButtonIsPressedOnce) {
  h.load("PressFeedback");
  h.step();
  GameObject& reward = *h.find("loseAdsBtn");
  auto* image = reward.getComponent<platform::Image>();
  ASSERT_EQ(image->material(), "grey");

  down(reward);
  EXPECT_FLOAT_EQ(scale(reward), teeter::kPressedScale);
  EXPECT_FALSE(button(reward).interactable()) << "disabled by the press itself";
  EXPECT_EQ(image->material(), "");
  slideOff(reward);
  EXPECT_FLOAT_EQ(scale(reward), teeter::kPressedScale) << "a slide off leaves it shrunk";
  up(reward, 400.0f);
  EXPECT_FLOAT_EQ(scale(reward), teeter::kPressedScale) << "so does the lift";
  // Pressed again while disabled, it is put back to its whole size like any disabled button,
  // and a lift leaves it there.
  down(reward);
  EXPECT_FLOAT_EQ(scale(reward), 1.0f);
  up(reward);
  EXPECT_FLOAT_EQ(scale(reward), 1.0f);
  EXPECT_FALSE(button(reward).interactable());
}

TEST_F(PressFeedbackTest, TheRotateButtonShrinksOnlyOnThePlayersTurn) {
  testsupport::prepareOneCarProfile(h.prefs());
  testsupport::loadVersusMatch(h, /*playerFirst=*/false);
  h.stepSeconds(1.0f);  // the opening slide brings the button up
  GameObject& rotate = *h.find("rotateBtn");
  ASSERT_FALSE(button(rotate).interactable()) << "the opponent's turn";
  h.audio()->played.clear();
  down(rotate);
  EXPECT_FLOAT_EQ(scale(rotate), 1.0f);
  up(rotate);
  EXPECT_FLOAT_EQ(scale(rotate), 1.0f);
  for (const auto& sound : h.audio()->played) EXPECT_NE(sound.clipPath, teeter::kRotateSound) << "no turn";

  testsupport::handTurnToPlayer(h);
  down(rotate);
  EXPECT_FLOAT_EQ(scale(rotate), teeter::kPressedScale);
  up(rotate);
  EXPECT_FLOAT_EQ(scale(rotate), 1.0f);
  ASSERT_FALSE(h.audio()->played.empty());
  EXPECT_EQ(h.audio()->played.back().clipPath, teeter::kRotateSound) << "the press turned the car";
}

}  // namespace
