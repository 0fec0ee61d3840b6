// The caret of the main menu's name field: shown only while the field edits, standing after
// what the label shows, blinking with the game's clock.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "app/harness.h"
#include "effects/reward_effects.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/scene.h"
#include "platform/text_layout.h"

namespace teeter {
namespace {

using platform::GameObject;
using platform::Rect;

constexpr int kBlinkTicks = 30;  // half a second on, half a second off

class NameCaretTest : public ::testing::Test {
 protected:
  NameCaretTest() : h({.seed = 4}) {
    h.load(kMainMenuScene);
    h.stepSeconds(2.5f);  // the entrance has popped the name plate in
  }

  GameObject& field() { return *h.scene().find("inputName"); }
  GameObject& caret() { return *field().findChild("Caret"); }
  bool caretShows() { return caret().activeInHierarchy(); }
  Rect caretRect() { return platform::rectOf(caret()).screenRect(); }
  const platform::Text& label() { return *field().findChild("Text")->getComponent<platform::Text>(); }
  void edit() {
    ASSERT_TRUE(h.click("inputName"));
    h.step();
    ASSERT_TRUE(field().getComponent<platform::InputField>()->isEditing());
  }

  Harness h;
};

TEST_F(NameCaretTest, StandsAfterWhatTheLabelShowsAndOnlyWhileTheFieldEdits) {
  EXPECT_FALSE(caretShows());
  edit();
  ASSERT_TRUE(caretShows());
  const Rect fieldRect = platform::rectOf(field()).screenRect();
  const Rect labelBox = platform::rectOf(*field().findChild("Text")).screenRect();

  struct Step {
    enum { Type, Compose, Key } what;
    const char* input;
    int moves;  // +1 right, -1 left
  };
  const Step steps[] = {
      {Step::Type, "A", +1},     {Step::Type, "小", +1},  {Step::Compose, "ming", +1},
      {Step::Compose, "m", -1},  {Step::Type, "明", +1},  {Step::Key, "Backspace", -1},
      {Step::Compose, "名", +1}, {Step::Compose, "", -1},  // the composition cancelled
  };
  float x = caretRect().x;
  for (const Step& s : steps) {
    if (s.what == Step::Type) h.text(s.input);
    if (s.what == Step::Compose) h.compose(s.input);
    if (s.what == Step::Key) h.key(s.input);
    h.step();
    const std::string shown = label().text();
    ASSERT_TRUE(caretShows()) << shown;
    const Rect r = caretRect();
    EXPECT_EQ(r.x > x, s.moves > 0) << shown;
    x = r.x;
    // Just after the text as drawn, as tall as its line, on the label's middle, in its colour.
    const std::optional<Rect> text = platform::labelPicture(label());
    ASSERT_TRUE(text.has_value()) << shown;
    EXPECT_NEAR(r.x, text->x + text->width, 1.0f) << shown;
    EXPECT_NEAR(r.height, platform::labelLineHeight(label()), 0.5f) << shown;
    EXPECT_NEAR(r.center().y, labelBox.center().y, 0.5f) << shown;
    EXPECT_TRUE(fieldRect.contains(r.center())) << shown;
    // The label stays centred in its box: the caret is drawn beside it, not typed into it.
    EXPECT_NEAR(text->x + text->width * 0.5f, labelBox.center().x, 0.5f) << shown;
  }
  EXPECT_EQ(label().text(), "玩家1A小");
  const platform::Color tint = caret().getComponent<platform::Image>()->color();
  EXPECT_EQ(std::make_tuple(tint.r, tint.g, tint.b, tint.a),
            std::make_tuple(label().color().r, label().color().g, label().color().b, label().color().a));

  h.key("Return");
  h.step();
  EXPECT_FALSE(caretShows());
  h.stepSeconds(1.0f);
  EXPECT_FALSE(caretShows());
  // A press elsewhere ends the next edit, and the caret with it.
  edit();
  EXPECT_TRUE(caretShows());
  h.down(30, 300);  // the grass beside the road
  h.up(30, 300);
  h.step();
  EXPECT_FALSE(caretShows());
}

TEST_F(NameCaretTest, StandsBeforeThePlaceholderWhileTheFieldIsEmpty) {
  edit();
  for (int i = 0; i < 3; ++i) h.key("Backspace");
  h.step();
  ASSERT_EQ(label().text(), "");
  GameObject* placeholder = field().findChild("Placeholder");
  ASSERT_TRUE(placeholder->activeInHierarchy());
  const std::optional<Rect> hint = platform::labelPicture(*placeholder->getComponent<platform::Text>());
  ASSERT_TRUE(hint.has_value());
  const Rect r = caretRect();
  EXPECT_LE(r.x + r.width, hint->x + 0.5f);
  EXPECT_GT(r.x + r.width, hint->x - 2.0f);
  // The first letter replaces the placeholder and the caret goes after it.
  h.text("W");
  h.step();
  EXPECT_FALSE(placeholder->activeInHierarchy());
  EXPECT_GT(caretRect().x, hint->x);
}

TEST_F(NameCaretTest, BlinksHalfASecondOnAndOffAndStaysOnRightAfterEveryKeystroke) {
  edit();
  // Ticks since the edit began: on, off, on, off, sampled in the middle of each half second.
  const bool shown[] = {true, false, true, false, true};
  for (const bool on : shown) {
    h.step(kBlinkTicks / 2);
    EXPECT_EQ(caretShows(), on);
    h.step(kBlinkTicks / 2);
  }
  // Off now (the sixth half second): a keystroke brings it back for a whole half second.
  h.step(kBlinkTicks / 2);
  ASSERT_FALSE(caretShows());
  h.text("x");
  h.step();
  EXPECT_TRUE(caretShows());
  h.step(kBlinkTicks - 3);
  EXPECT_TRUE(caretShows());
  h.step(kBlinkTicks / 2);
  EXPECT_FALSE(caretShows());
  // So do a key the field takes and a composition.
  h.key("Backspace");
  h.step();
  EXPECT_TRUE(caretShows());
  h.step(kBlinkTicks + kBlinkTicks / 2);
  ASSERT_FALSE(caretShows());
  h.compose("ni");
  h.step();
  EXPECT_TRUE(caretShows());
}

}  // namespace
}  // namespace teeter
