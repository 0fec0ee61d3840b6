// The keys' and a gamepad's focus: where each screen starts it, how the arrows and Tab move it,
// Return pressing it as a click would, the highlight giving way to a pointer and coming back
// with a key, and the keys of play left to the car.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/harness.h"
#include "foundation/profile.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "menu/main_script.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/event_system.h"
#include "platform/keys.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "shop/shop_script.h"
#include "stacking/play_controller.h"
#include "support/scene_objects.h"
#include "support/versus_match.h"

namespace {

using platform::eventSystem;
using platform::GameObject;
namespace keys = teeter::keys;

// Long enough for the main menu's entrance to end: the challenge button pops in last, at 2.3 s.
constexpr float kEntranceSeconds = 2.5f;

class FocusTest : public ::testing::Test {
 protected:
  FocusTest() : h({.seed = 7}) {}

  std::string focus() {
    GameObject* f = eventSystem().currentFocus();
    return f ? f->name() : "";
  }
  bool shown() { return eventSystem().focusShown(); }
  void tap(const std::string& key) {
    h.key(key);
    h.step();
  }
  void enterMenu() {
    h.load(teeter::kMainMenuScene);
    h.stepSeconds(kEntranceSeconds);
  }
  // A gamepad's button pressed and let go, as the window hands it to the game.
  void pad(int button) {
    platform::StickKeys held;
    for (Uint32 type : {SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLERBUTTONUP}) {
      SDL_Event e{};
      e.type = type;
      e.cbutton.button = static_cast<Uint8>(button);
      for (platform::InputEvent& key : platform::padKeyEvents(e, held)) h.engine().queueInput(std::move(key));
    }
    h.step();
  }
  GameObject& object(const char* name) { return testsupport::sceneObject(h.scene(), name); }

  teeter::Harness h;
};

TEST_F(FocusTest, TheMenuStartsOnVersusAndTheKeysWalkItsControlsInOrder) {
  enterMenu();
  EXPECT_TRUE(shown());
  EXPECT_EQ(focus(), "startBtn");
  ASSERT_TRUE(eventSystem().focusFrame());
  struct Step {
    const char* key;
    const char* focus;
  };
  // On-screen order: the gear, the two players' button and the shop button beside the car, the
  // rank button, the name, versus, challenge.
  const Step steps[] = {
      {"Down", "challengeBtn"},  {"Tab", "settingBtn"},   {"Tab", "duoBtn"},        {"Tab", "carShopBtn"},
      {"Left", "duoBtn"},        {"Right", "carShopBtn"}, {"Down", "ranScorekBtn"}, {"Left", "inputName"},
      {"Right", "ranScorekBtn"}, {"Up", "carShopBtn"},    {"Up", "settingBtn"},     {"Up", "challengeBtn"},
      {"Up", "startBtn"},
  };
  for (const Step& s : steps) {
    tap(s.key);
    EXPECT_EQ(focus(), s.focus) << "after " << s.key;
  }
  // Shift+Tab goes back.
  h.keyDown("Left Shift");
  tap("Tab");
  EXPECT_EQ(focus(), "inputName");
  tap("Tab");
  EXPECT_EQ(focus(), "ranScorekBtn");
  h.keyUp("Left Shift");
  tap("Tab");
  EXPECT_EQ(focus(), "inputName");
  EXPECT_TRUE(shown());
}

TEST_F(FocusTest, ReturnOrSpacePressesTheFocusAsAClickDoes) {
  struct Case {
    const char* key;
    std::vector<const char*> moves;
    const char* scene;
  };
  const Case cases[] = {
      {"Return", {}, "MatchScene"},
      {"Space", {"Down"}, "ChallengeScene"},
      {"Keypad Enter", {"Tab", "Tab", "Tab"}, "DuoScene"},
      {"Return", {"Tab", "Tab", "Tab", "Tab"}, "ShopScene"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.key);
    enterMenu();
    for (const char* k : c.moves) tap(k);
    h.keyDown(c.key);
    h.step();
    // Held down, the button shows its press and nothing has happened yet.
    EXPECT_FLOAT_EQ(eventSystem().currentFocus()->localScale().x, 0.9f);
    EXPECT_EQ(h.scene().name(), teeter::kMainMenuScene);
    h.keyUp(c.key);
    h.step();
    EXPECT_EQ(h.engine().lastSceneRequest(), c.scene);
  }
}

TEST_F(FocusTest, APointerHidesTheHighlightAndTheNextKeyShowsItWhereItWas) {
  enterMenu();
  tap("Down");
  ASSERT_EQ(focus(), "challengeBtn");
  // An idle window draws a frame again only when its digest changes: the highlight counts.
  const uint64_t withFrame = platform::FrameRenderer::frameDigest(h.scene());
  eventSystem().pointerUsed();
  EXPECT_NE(platform::FrameRenderer::frameDigest(h.scene()), withFrame);
  ASSERT_TRUE(h.click("settingBtn"));
  h.step();
  EXPECT_FALSE(shown());
  EXPECT_FALSE(eventSystem().focusFrame());
  h.touch(platform::TouchPhase::Began, 100, 100);
  h.touch(platform::TouchPhase::Ended, 100, 100);
  h.step();
  EXPECT_FALSE(shown());
  // The first key only shows the highlight, on the control it stood on.
  tap("Down");
  EXPECT_TRUE(shown());
  EXPECT_EQ(focus(), "challengeBtn");
  tap("Return");
  EXPECT_EQ(h.engine().lastSceneRequest(), "ChallengeScene");
  // The next screen keeps it hidden after a pointer, and shows it for a player on the keys.
  h.load(teeter::kMainMenuScene);
  h.stepSeconds(kEntranceSeconds);
  EXPECT_TRUE(shown());
  ASSERT_TRUE(h.click("settingBtn"));
  h.step();
  h.load(teeter::kMainMenuScene);
  h.stepSeconds(kEntranceSeconds);
  EXPECT_FALSE(shown());
}

TEST_F(FocusTest, AGamepadsPadMovesTheFocusAndItsAPressesIt) {
  enterMenu();
  pad(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  EXPECT_EQ(focus(), "challengeBtn");
  pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
  pad(SDL_CONTROLLER_BUTTON_DPAD_UP);
  EXPECT_EQ(focus(), "inputName");
  // The stick, up and down as well as left and right, pushed and let go.
  platform::StickKeys stick;
  for (Sint16 value : {Sint16(30000), Sint16(0)}) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    e.caxis.value = value;
    for (platform::InputEvent& key : platform::padKeyEvents(e, stick)) h.engine().queueInput(std::move(key));
    h.step();
  }
  EXPECT_EQ(focus(), "startBtn");
  pad(SDL_CONTROLLER_BUTTON_A);
  EXPECT_EQ(h.engine().lastSceneRequest(), "MatchScene");
}

TEST_F(FocusTest, TheNameFieldEditsByTheKeys) {
  enterMenu();
  tap("Up");
  ASSERT_EQ(focus(), "inputName");
  auto* field = object("inputName").getComponent<platform::InputField>();
  EXPECT_FALSE(field->isEditing()) << "the focus alone does not edit";
  tap("Return");
  ASSERT_TRUE(field->isEditing());
  EXPECT_TRUE(field->isTextSelected());
  // While it edits, the keys type: Space, Escape and the arrows do not move the focus.
  h.text("Bo b");
  tap("Left");
  tap("Backspace");
  h.text("b");
  h.step();
  EXPECT_EQ(field->text(), "Bo b");
  EXPECT_EQ(focus(), "inputName");
  tap("Return");
  EXPECT_FALSE(field->isEditing());
  EXPECT_EQ(h.prefs().getString(keys::kName, ""), "Bo b");
  EXPECT_EQ(focus(), "inputName");
  EXPECT_TRUE(shown());
  tap("Down");
  EXPECT_EQ(focus(), "startBtn");
}

TEST_F(FocusTest, TheSignInPanelTakesTheFocusToItsClaimAndGivesItBackWhenFolded) {
  auto clock = std::make_shared<platform::FixedClock>(platform::LocalTime{2027, 3, 5, 10});
  platform::services().installClock(clock);
  for (const char* answer : {"Escape", "Return"}) {
    SCOPED_TRACE(answer);
    h.prefs().setString(keys::kSignDate, teeter::buildSignDate({2027, 3, 4, 10}));
    h.prefs().setInt(keys::kSignDay, 1);
    h.prefs().setInt(keys::kEnterMainS, 1);
    h.prefs().setInt(keys::kMoney, 0);
    enterMenu();
    EXPECT_EQ(focus(), "getBtn");
    tap("Down");
    EXPECT_EQ(focus(), "getBtn") << "the menu under the panel is out of reach";
    tap(answer);
    h.stepSeconds(3.0f);
    EXPECT_EQ(h.prefs().getInt(keys::kMoney), std::string(answer) == "Return" ? 200 : 0);
    EXPECT_EQ(focus(), "startBtn");
  }
}

TEST_F(FocusTest, TheShopStartsOnTheDrawAndLeftAndRightTurnItsPages) {
  h.prefs().setInt(keys::kMoney, 500);
  h.load("ShopScene");
  h.stepSeconds(1.0f);
  EXPECT_EQ(focus(), "cjBtn");
  auto& shop = *h.scene().mainCameraObject()->getComponent<teeter::shopScript>();
  ASSERT_EQ(shop.curPage, 0);
  tap("Right");
  h.stepSeconds(0.5f);
  EXPECT_EQ(shop.curPage, 1);
  tap("Right");
  tap("Left");
  tap("Left");
  h.stepSeconds(0.5f);
  EXPECT_EQ(shop.curPage, 0);
  tap("Left");
  h.stepSeconds(0.5f);
  EXPECT_EQ(shop.curPage, 0) << "nothing before the first page";
  EXPECT_EQ(focus(), "cjBtn");
  tap("Return");
  h.stepSeconds(5.0f);
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 300) << "a draw";
  // Above the draw the page dots, and above them the slots.
  tap("Up");
  EXPECT_EQ(focus(), "toggle1");
  tap("Up");
  EXPECT_EQ(focus().rfind("car", 0), 0u) << focus();
}

TEST_F(FocusTest, TheRankLadderStartsOnTheFirstBoxToClaim) {
  h.prefs().setInt(keys::kScore, 300);
  h.load("RankScene");
  h.stepSeconds(1.0f);
  GameObject* box = eventSystem().currentFocus();
  ASSERT_NE(box, nullptr);
  ASSERT_NE(box->findChild("getImg"), nullptr);
  EXPECT_TRUE(box->findChild("getImg")->activeSelf()) << "a box there is to claim";
  const std::string before = h.prefs().getString(keys::kRankReward, "");
  tap("Return");
  EXPECT_NE(h.prefs().getString(keys::kRankReward, ""), before);
  EXPECT_FALSE(box->findChild("getImg")->activeSelf());
  // Up past the top row scrolls the ladder to the tiers above, and the focus goes on to them.
  auto* ladder = object("rankScroll").getComponent<platform::ScrollRect>();
  const float start = ladder->normalizedPosition().y;
  for (int i = 0; i < 8; ++i) tap("Up");
  EXPECT_NE(ladder->normalizedPosition().y, start);
  GameObject* row = eventSystem().currentFocus()->parent()->parent();
  EXPECT_NE(row, box->parent()->parent());
  EXPECT_GT(eventSystem().currentFocus()->position().y, 0.0f);
  tap("Escape");
  EXPECT_EQ(h.engine().lastSceneRequest(), teeter::kMainMenuScene);
}

// In play the arrows, Space and Return work the car; Tab shows the highlight on the play
// screen's controls, Return then presses the one it stands on, and an arrow goes back to the car.
TEST_F(FocusTest, InPlayOnlyTabReachesTheControlsAndTheCarKeepsItsKeys) {
  testsupport::prepareOneCarProfile(h.prefs());
  h.load("ChallengeScene");
  h.stepSeconds(1.5f);
  auto& field = h.scene().mainCameraObject()->getComponent<teeter::PlayController>()->field;
  GameObject* piece = field.currentPiece();
  ASSERT_NE(piece, nullptr);
  EXPECT_FALSE(shown());
  const float x0 = piece->position().x;
  tap("Left");
  h.step();
  EXPECT_LT(piece->position().x, x0);
  EXPECT_FALSE(shown());

  tap("Tab");
  EXPECT_TRUE(shown());
  GameObject& settings = object("settingPanel");
  while (focus() != "settingBtn") {
    tap("Tab");
    ASSERT_TRUE(shown());
  }
  tap("Return");
  h.stepSeconds(0.3f);
  EXPECT_EQ(settings.localScale().y, 1.0f) << "the gear's drop-down opened";
  EXPECT_EQ(piece->getComponent<platform::Rigidbody2D>(), nullptr) << "Return pressed the gear, not the car";

  tap("Right");
  EXPECT_FALSE(shown());
  tap("Return");
  h.step();
  EXPECT_NE(piece->getComponent<platform::Rigidbody2D>(), nullptr) << "the car dropped";
}

}  // namespace
