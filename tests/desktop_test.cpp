// The desktop game: the picture fitted into any window, the keys and the gamepad, going back
// and quitting. Play keys are tested through the harness, where they drive the pointer as the
// window's keys do.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/harness.h"
#include "menu/main_script.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/keys.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/window_fit.h"
#include "fixtures/fixture_roots.h"
#include "platform/bindings.h"
#include "platform/canvas.h"
#include "support/temp_folder.h"
#include "support/versus_match.h"

namespace {

using platform::PixelRect;

TEST(WindowFitTest, ThePictureIsTheLargestPortraitRectangleCentredInTheArea) {
  struct Case {
    PixelRect area, picture;
  };
  const Case cases[] = {
      {{0, 0, 540, 960}, {0, 0, 540, 960}},       // already 9:16
      {{0, 0, 1080, 1920}, {0, 0, 1080, 1920}},   //
      {{0, 0, 960, 540}, {328, 0, 304, 540}},     // wide: bars left and right
      {{0, 0, 1920, 1080}, {656, 0, 608, 1080}},  // a fullscreen laptop or monitor
      {{0, 0, 1366, 740}, {475, 0, 416, 740}},    // a maximised 1366 x 768 laptop
      {{0, 0, 800, 800}, {175, 0, 450, 800}},     // square
      {{0, 0, 540, 1400}, {0, 220, 540, 960}},    // tall: bars above and below
      {{10, 20, 90, 160}, {10, 20, 90, 160}},     // keeps the area's corner
      {{0, 0, 0, 0}, {0, 0, 1, 1}},               // never empty
  };
  for (const Case& c : cases) {
    EXPECT_EQ(platform::fitPicture(c.area), c.picture) << c.area.width << "x" << c.area.height;
    // Fitting a picture again keeps it, so a replay's frame is the recorded picture.
    EXPECT_EQ(platform::fitPicture(c.picture), c.picture) << c.area.width << "x" << c.area.height;
  }
}

TEST(WindowFitTest, ANewWindowTakesNinetyPercentOfTheUsableHeightCentred) {
  struct Case {
    PixelRect usable, window;
  };
  const Case cases[] = {
      {{0, 27, 1366, 741}, {495, 64, 375, 667}},       // laptop with a top panel
      {{0, 0, 1920, 1040}, {696, 52, 527, 936}},       // full HD with a bottom dock
      {{1920, 0, 1080, 1920}, {1974, 96, 972, 1728}},  // a portrait monitor right of the first
      {{0, 0, 300, 1000}, {0, 233, 300, 533}},         // narrow: the width decides
  };
  for (const Case& c : cases) EXPECT_EQ(platform::defaultWindow(c.usable), c.window);
}

TEST(WindowFitTest, ARememberedWindowReturnsWhereItWasWhileItsDisplayIsThere) {
  const PixelRect displays[] = {{0, 0, 1920, 1080}, {1920, 0, 1366, 768}};
  struct Case {
    PixelRect remembered;
    int displayCount;
    PixelRect placed;
  };
  const Case cases[] = {
      {{100, 50, 540, 960}, 2, {100, 50, 540, 960}},
      {{2000, 10, 400, 700}, 2, {2000, 10, 400, 700}},     // on the second display
      {{2000, 10, 400, 700}, 1, {760, 190, 400, 700}},     // that display is gone: centred on the first
      {{2000, 10, 400, 1500}, 2, {2000, 0, 400, 768}},     // taller than its display
      {{1700, 500, 400, 700}, 2, {1520, 380, 400, 700}},   // sticking out: moved onto it
      {{-5000, -5000, 540, 960}, 2, {690, 60, 540, 960}},  // off every display
      {{100, 50, 144, 256}, 2, {100, 50, 270, 480}},       // smaller than a usable window: grown
      {{2000, 10, 120, 120}, 1, {825, 300, 270, 480}},     // and centred when its display is gone
  };
  for (const Case& c : cases) {
    const auto placed = platform::restoreWindow(c.remembered, displays, c.displayCount);
    ASSERT_TRUE(placed);
    EXPECT_EQ(*placed, c.placed) << c.remembered.x << "," << c.remembered.y;
  }
  EXPECT_FALSE(platform::restoreWindow({0, 0, 100, 100}, displays, 0));
}

// No window is made smaller than one whose buttons can be pressed, unless the display itself is.
TEST(WindowFitTest, TheSmallestWindowIsUsableOrTheLargestPictureOfATinyDisplay) {
  struct Case {
    PixelRect usable, least;
  };
  const Case cases[] = {
      {{0, 27, 1366, 741}, {0, 0, 270, 480}},
      {{0, 0, 800, 480}, {0, 0, 270, 480}},  // exactly as high
      {{0, 0, 640, 400}, {0, 0, 225, 400}},  // lower: the display's 9:16 height
      {{0, 0, 240, 900}, {0, 0, 240, 427}},  // narrower
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::minimumWindow(c.usable), c.least) << c.usable.width << "x" << c.usable.height;
}

// A wide frame shows the portrait picture between two bars of soft sky, deeper at the top.
TEST(WindowFitTest, AWideFrameShowsThePictureBetweenSkyBars) {
  testsupport::FixtureRoots roots;
  testsupport::TempFolder folder{"teeter-bars"};
  teeter::Harness h({.width = 960, .height = 540, .phoneScreen = false});
  h.load("CoreDump");
  EXPECT_EQ(platform::screenSize().width, 304);
  EXPECT_EQ(platform::screenSize().height, 540);
  const std::filesystem::path file = folder.path() / "frame.png";
  h.engine().render();
  ASSERT_TRUE(h.engine().saveScreenshot(file.string()));
  SDL_Surface* loaded = IMG_Load(file.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_EQ(frame->w, 960);
  auto blue = [&](int x, int yFromTop) {
    return static_cast<const Uint8*>(frame->pixels)[yFromTop * frame->pitch + x * 4 + 2];
  };
  auto red = [&](int x, int yFromTop) {
    return static_cast<const Uint8*>(frame->pixels)[yFromTop * frame->pitch + x * 4];
  };
  for (int x : {2, 320, 640, 957}) {  // both bars, just outside the picture (328 to 631)
    EXPECT_NEAR(red(x, 1), 124, 3) << x;
    EXPECT_NEAR(blue(x, 1), 244, 3) << x;
    EXPECT_NEAR(red(x, 538), 191, 3) << x;
    EXPECT_NEAR(blue(x, 538), 251, 3) << x;
  }
  SDL_FreeSurface(frame);
}

// The window's place is kept in the profile's settings.json beside what a tester wrote there;
// a file that does not read as settings is left as it is.
TEST(WindowFitTest, TheWindowIsRememberedInTheProfilesSettingsBesideTheirOtherValues) {
  testsupport::TempFolder folder{"teeter-window-settings"};
  const std::filesystem::path file = folder.path() / "settings.json";
  std::ofstream(file) << R"({"ads": {"fillRate": 0.5}, "window": {"x": 1}})";
  const nlohmann::json window = {{"window", {{"x", 40}, {"y", 30}, {"width", 400}, {"height", 711}}}};
  ASSERT_TRUE(platform::writeProfileSettings(folder.path(), window));
  const platform::Settings read = platform::loadSettings(folder.path());
  EXPECT_DOUBLE_EQ(read.getDouble("ads.fillRate"), 0.5);
  EXPECT_EQ(read.getInt("window.x"), 40);
  EXPECT_EQ(read.getInt("window.height"), 711);
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "settings.json.new"));

  std::ofstream(file, std::ios::trunc) << "{\"ads\": ";
  EXPECT_FALSE(platform::writeProfileSettings(folder.path(), window));
  std::ifstream in(file);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "{\"ads\": ") << "left as it was";
  // A folder that does not exist yet is made.
  EXPECT_TRUE(platform::writeProfileSettings(folder.path() / "new", window));
  EXPECT_EQ(platform::loadSettings(folder.path() / "new").getInt("window.width"), 400);
}

TEST(KeysTest, EachKeyHasItsAction) {
  using platform::KeyAction;
  struct Case {
    const char* key;
    KeyAction action;
  };
  const Case cases[] = {
      {"Escape", KeyAction::Back},
      {"Ctrl+Q", KeyAction::Quit},
      {"Q", KeyAction::None},
      {"F11", KeyAction::Fullscreen},
      {"Alt+Return", KeyAction::Fullscreen},
      {"Left", KeyAction::Left},
      {"Right", KeyAction::Right},
      {"Up", KeyAction::Turn},
      {"Space", KeyAction::Turn},
      {"Down", KeyAction::Drop},
      {"Return", KeyAction::Drop},
      {"Keypad Enter", KeyAction::Drop},
      {"Ctrl+Left", KeyAction::None},
      {"A", KeyAction::None},
  };
  for (const Case& c : cases) EXPECT_EQ(platform::keyAction(c.key), c.action) << c.key;
  EXPECT_EQ(platform::baseKeyName("Ctrl+Alt+Return"), "Return");
  EXPECT_EQ(platform::baseKeyName("Ctrl+"), "Ctrl+");
}

// A gamepad's buttons and left stick become the keys they stand for, pressed and let go.
TEST(KeysTest, AGamepadSpeaksInKeys) {
  auto button = [](Uint32 type, Uint8 which) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.button = which;
    return e;
  };
  auto stick = [](Sint16 value, Uint8 axis = SDL_CONTROLLER_AXIS_LEFTX) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.axis = axis;
    e.caxis.value = value;
    return e;
  };
  using Kind = platform::InputEvent::Kind;
  struct Step {
    SDL_Event event;
    std::vector<std::pair<Kind, std::string>> keys;
  };
  const Step steps[] = {
      {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), {{Kind::Key, "Return"}}},
      {button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_A), {{Kind::KeyUp, "Return"}}},
      {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_B), {{Kind::Key, "Escape"}}},
      {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_X), {{Kind::Key, "Space"}}},
      {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_LEFT), {{Kind::Key, "Left"}}},
      {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN), {{Kind::Key, "Down"}}},
      {button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_LEFTSHOULDER), {}},
      {stick(3000), {}},                                                // resting near the middle
      {stick(20000), {{Kind::Key, "Right"}}},                           // pushed right
      {stick(9000), {}},                                                // easing off, still past a quarter
      {stick(-20000), {{Kind::KeyUp, "Right"}, {Kind::Key, "Left"}}},   // straight across
      {stick(-20000, SDL_CONTROLLER_AXIS_LEFTY), {{Kind::Key, "Up"}}},  // the other axis, held beside
      {stick(0), {{Kind::KeyUp, "Left"}}},                              // let go
      {stick(20000, SDL_CONTROLLER_AXIS_LEFTY), {{Kind::KeyUp, "Up"}, {Kind::Key, "Down"}}},
      {stick(0, SDL_CONTROLLER_AXIS_LEFTY), {{Kind::KeyUp, "Down"}}},
  };
  platform::StickKeys held;
  for (size_t i = 0; i < std::size(steps); ++i) {
    std::vector<std::pair<Kind, std::string>> got;
    for (const auto& e : platform::padKeyEvents(steps[i].event, held)) got.emplace_back(e.kind, e.text);
    EXPECT_EQ(got, steps[i].keys) << "step " << i;
  }
  // In play the stick's up and down press nothing (Up would turn the car, Down drop it); one
  // held when play began is let go.
  const std::pair<SDL_Event, std::vector<std::pair<Kind, std::string>>> inPlay[] = {
      {stick(-20000, SDL_CONTROLLER_AXIS_LEFTY), {}},
      {stick(20000), {{Kind::Key, "Right"}}},
      {stick(0, SDL_CONTROLLER_AXIS_LEFTY), {}},
  };
  platform::StickKeys playing;
  for (size_t i = 0; i < std::size(inPlay); ++i) {
    std::vector<std::pair<Kind, std::string>> got;
    for (const auto& e : platform::padKeyEvents(inPlay[i].first, playing, false))
      got.emplace_back(e.kind, e.text);
    EXPECT_EQ(got, inPlay[i].second) << "in play, step " << i;
  }
  platform::StickKeys wasHeld{.y = "Down"};
  std::vector<std::pair<Kind, std::string>> got;
  for (const auto& e : platform::padKeyEvents(stick(30000, SDL_CONTROLLER_AXIS_LEFTY), wasHeld, false))
    got.emplace_back(e.kind, e.text);
  EXPECT_EQ(got, (std::vector<std::pair<Kind, std::string>>{{Kind::KeyUp, "Down"}}));
}

// --- Keys in play ---

class KeyPlayTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::prepareOneCarProfile(h.prefs()); }

  teeter::StackingField& field() {
    return h.scene().mainCameraObject()->getComponent<teeter::PlayController>()->field;
  }
  platform::GameObject& piece() {
    platform::GameObject* p = field().currentPiece();
    if (!p) throw std::runtime_error("no current piece");
    return *p;
  }
  // A challenge run whose first car has popped in.
  void startChallenge() {
    h.load("ChallengeScene");
    h.stepSeconds(1.5f);
  }
  void tap(const std::string& key, int ticks = 2) {
    h.key(key);
    h.step(ticks);
  }
  void hold(const std::string& key, int ticks) {
    h.keyDown(key);
    h.step(ticks);
    h.keyUp(key);
    h.step(2);
  }

  teeter::Harness h;
};

TEST_F(KeyPlayTest, LeftAndRightSlideTheCarAndHoldingSlidesItFurther) {
  startChallenge();
  const float x0 = piece().position().x;
  tap("Left");
  const float afterTap = piece().position().x;
  EXPECT_NEAR(afterTap, x0 - teeter::kKeyStep, 0.02f);
  hold("Right", 60);  // a second: a step, then the slide
  EXPECT_NEAR(piece().position().x, afterTap + teeter::kKeyStep + teeter::kKeySlidePerSecond * 59 / 60.0f,
              0.1f);
  // Held on, it stops at the screen's edge, where a finger would.
  hold("Right", 600);
  platform::Camera* camera = h.scene().mainCamera();
  EXPECT_NEAR(camera->worldToScreenPoint(piece().position()).x,
              static_cast<float>(platform::screenSize().width), 1.0f);
  // Still hovering: moving never drops it.
  EXPECT_EQ(piece().getComponent<platform::Rigidbody2D>(), nullptr);
  EXPECT_TRUE(field().isCanClickBtnV);
}

TEST_F(KeyPlayTest, UpOrSpaceTurnsTheCarThroughItsButtonAndDownOrReturnDropsIt) {
  for (const char* turn : {"Up", "Space"}) {
    for (const char* drop : {"Down", "Return"}) {
      SCOPED_TRACE(std::string(turn) + " then " + drop);
      startChallenge();
      hold("Right", 10);  // the keys' finger holds the car while it turns
      tap(turn, 10);
      EXPECT_NEAR(piece().eulerAngles().z, -30.0f, 0.5f) << "one click: 30 degrees clockwise";
      EXPECT_TRUE(std::any_of(h.audio()->played.begin(), h.audio()->played.end(), [](const auto& p) {
        return p.clipPath.find("rotateBtn") != std::string::npos;
      })) << "the button's click sound";
      const float x = piece().position().x;
      tap(drop);
      EXPECT_NE(piece().getComponent<platform::Rigidbody2D>(), nullptr) << "released";
      EXPECT_FALSE(field().isCanClickBtnV);
      EXPECT_NEAR(piece().position().x, x, 0.05f) << "where it hovered";
    }
  }
}

// The keys go through the field's own rules: on the opponent's turn the keys' finger never
// touches the field, and the turn key presses the turn button, which the opponent's turn has
// disabled.
TEST_F(KeyPlayTest, OnTheOpponentsTurnTheKeysChangeNothing) {
  testsupport::loadVersusMatch(h, false);
  h.stepSeconds(2.3f);
  platform::GameObject& car = piece();
  std::vector<platform::InputEvent> fingers;
  h.engine().setInputObserver([&](uint64_t, const platform::InputEvent& e) {
    if (e.derived) fingers.push_back(e);
  });
  h.audio()->played.clear();
  const int clicks0 = field().rotateClickCountV;
  for (const char* key : {"Left", "Return", "Up", "Down"}) tap(key, 1);
  h.engine().setInputObserver(nullptr);
  EXPECT_EQ(field().rotateClickCountV, clicks0);
  // Only the turn button was pressed, down and up.
  ASSERT_EQ(fingers.size(), 2u);
  const platform::Vec2 button =
      h.find("rotateBtn")->getComponent<platform::RectTransform>()->screenRect().center();
  for (const auto& e : fingers) {
    EXPECT_FLOAT_EQ(e.position.x, button.x);
    EXPECT_FLOAT_EQ(e.position.y, button.y);
  }
  EXPECT_TRUE(h.audio()->played.empty()) << "a disabled button does not click";
  EXPECT_EQ(field().currentPiece(), &car);
}

TEST_F(KeyPlayTest, AGamepadPlaysLikeTheKeys) {
  startChallenge();
  const float x0 = piece().position().x;
  platform::StickKeys stick;
  SDL_Event e{};
  e.type = SDL_CONTROLLERAXISMOTION;
  e.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
  e.caxis.value = -30000;
  for (auto& key : platform::padKeyEvents(e, stick)) h.engine().queueInput(key);
  h.step(30);
  e.caxis.value = 0;
  for (auto& key : platform::padKeyEvents(e, stick)) h.engine().queueInput(key);
  h.step(2);
  EXPECT_LT(piece().position().x, x0 - 1.5f) << "half a second of stick to the left";
  e = {};
  e.type = SDL_CONTROLLERBUTTONDOWN;
  e.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  for (auto& key : platform::padKeyEvents(e, stick)) h.engine().queueInput(key);
  h.step(2);
  EXPECT_NE(piece().getComponent<platform::Rigidbody2D>(), nullptr) << "A drops it";
}

// --- Going back and quitting ---

// A screen's controller that declares what back means, as every screen does in its handler
// table.
class BackCounter : public platform::Component {
 public:
  int backs = 0;
  void awake() override {
    static constexpr platform::HandlerBinding<BackCounter> kHandlers[] = {
        {.name = platform::kBackHandler, .method = &BackCounter::back},
    };
    platform::bindHandlers(*this, *this, kHandlers);
  }
  void back() { ++backs; }
};

TEST(BackKeyTest, EscapeCallsTheScreensBackExceptWhileTypingAndCtrlQQuits) {
  testsupport::FixtureRoots roots;
  teeter::Harness h;
  h.load("CoreDump");
  BackCounter& screen = h.scene().mainCameraObject()->addComponent<BackCounter>();
  h.key("Escape");
  h.step();
  EXPECT_EQ(screen.backs, 1);
  // Escape in a field being typed into ends the typing, not the screen.
  ASSERT_TRUE(h.click("nameField"));
  h.step();
  h.text("Al");
  h.key("Escape");
  h.step();
  EXPECT_EQ(screen.backs, 1);
  EXPECT_FALSE(h.find("nameField")->getComponent<platform::InputField>()->isEditing());
  h.key("Escape");
  h.step();
  EXPECT_EQ(screen.backs, 2);
  EXPECT_FALSE(h.engine().quitRequested());
  h.key("Q");
  h.step();
  EXPECT_FALSE(h.engine().quitRequested());
  h.key("Ctrl+Q");
  h.step();
  EXPECT_TRUE(h.engine().quitRequested());
}

TEST(BackKeyTest, AScreenThatDeclaresNoBackIgnoresEscape) {
  testsupport::FixtureRoots roots;
  teeter::Harness h;
  h.load("CoreDump");
  h.key("Escape");
  h.step(2);
  EXPECT_EQ(h.scene().name(), "CoreDump");
  EXPECT_FALSE(h.engine().quitRequested());
}

TEST(BackKeyTest, EscapeFoldsTheChallengesSettingsAwayAndOtherwiseLeavesThePlayAlone) {
  teeter::Harness h;
  testsupport::prepareOneCarProfile(h.prefs());
  h.load("ChallengeScene");
  h.stepSeconds(1.5f);  // the first car has popped in and the mask has lifted
  platform::GameObject* panel = h.scene().findIncludingInactive("settingPanel");
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(h.click("settingBtn"));
  h.stepSeconds(1.0f);
  ASSERT_FLOAT_EQ(panel->localScale().y, 1.0f) << "open";
  h.key("Escape");
  h.stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(panel->localScale().y, 0.0f) << "folded away";
  h.key("Escape");  // nothing open: the run goes on
  h.stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(panel->localScale().y, 0.0f);
  EXPECT_EQ(h.scene().name(), "ChallengeScene");
  EXPECT_FALSE(h.engine().quitRequested());
}

TEST(BackKeyTest, EscapeOnTheMainMenuQuitsWithoutAsking) {
  teeter::Harness h;
  h.load(teeter::kMainMenuScene);
  h.stepSeconds(1.0f);
  h.key("Escape");
  h.step();
  EXPECT_TRUE(h.engine().quitRequested());
  EXPECT_EQ(h.scene().name(), teeter::kMainMenuScene);
}

}  // namespace
