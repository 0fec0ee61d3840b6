// The interface toolkit driven through the harness: presses, selection, toggles, text entry,
// scroll views, the canvas scale and radial fill drawing.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/harness.h"
#include "fixtures/fixture_roots.h"
#include "platform/component_registry.h"
#include "platform/scene.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "support/temp_folder.h"

namespace {

using platform::GameObject;

// The controller of the fixture scene: counts the clicks bound to it by name.
class UiCounter : public platform::Component {
 public:
  UiCounter() {
    registerMethod("okClick", [this] { ++clicks; });
  }
  int clicks = 0;
};

void registerUiCounter() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::registerSimpleComponentType<UiCounter>("UiCounter");
}

class UiTest : public ::testing::Test {
 protected:
  UiTest() {
    registerUiCounter();
    h.load("CoreUi");
    h.step();
  }

  int clicks() { return h.scene().mainCameraObject()->getComponent<UiCounter>()->clicks; }

  template <class T>
  T& component(const std::string& objectName) {
    GameObject* o = h.scene().findIncludingInactive(objectName);
    T* c = o ? o->getComponent<T>() : nullptr;
    if (!c) throw std::runtime_error("no such component on " + objectName);
    return *c;
  }

  // Presses and releases at two reference points, one tick each.
  void press(float x, float y) {
    h.down(x, y);
    h.step();
  }
  void release(float x, float y) {
    h.up(x, y);
    h.step();
  }
  void tap(float x, float y) {
    press(x, y);
    release(x, y);
  }

  GameObject* selected() { return platform::eventSystem().currentSelected(); }

  testsupport::FixtureRoots roots;
  teeter::Harness h;
};

// okButton is 200 x 100 reference pixels around (300, 1500).
constexpr float kOkX = 300, kOkY = 1500;

TEST_F(UiTest, AButtonClicksOnAPressAndReleaseInsideOnly) {
  struct Case {
    const char* what;
    float upX, upY;  // release point; the press is on the button's centre
    int clicks;
  };
  const Case cases[] = {
      {"released on the centre", kOkX, kOkY, 1},
      {"released near the edge", kOkX + 95, kOkY - 45, 1},
      {"released just outside", kOkX + 105, kOkY, 0},
      {"released far away", 900, 100, 0},
  };
  for (const Case& c : cases) {
    const int before = clicks();
    press(kOkX, kOkY);
    EXPECT_EQ(clicks(), before) << c.what << ": no click on the press alone";
    release(c.upX, c.upY);
    EXPECT_EQ(clicks(), before + c.clicks) << c.what;
  }
  // A press outside that is released on the button is no click either.
  tap(900, 100);
  const int before = clicks();
  press(900, 100);
  release(kOkX, kOkY);
  EXPECT_EQ(clicks(), before);
}

TEST_F(UiTest, PointerListenersSeeDownUpAndExitWhenDraggedOut) {
  auto& button = component<platform::Button>("okButton");
  std::vector<std::string> events;
  button.onPointerDown([&] { events.emplace_back("down"); });
  button.onPointerUp([&] { events.emplace_back("up"); });
  button.onPointerExit([&] { events.emplace_back("exit"); });
  button.onClick([&] { events.emplace_back("click"); });

  press(kOkX, kOkY);
  h.move(kOkX + 20, kOkY);
  h.step();
  EXPECT_EQ(events, (std::vector<std::string>{"down"})) << "moving inside is no exit";
  h.move(kOkX + 400, kOkY);
  h.step();
  release(kOkX + 400, kOkY);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "exit", "up"}));
  EXPECT_EQ(clicks(), 0);
}

// Press feedback needs the pointer on a button that cannot be clicked too; only the click waits
// for it to be interactable.
TEST_F(UiTest, ADisabledButtonTellsItsPointerListenersButDoesNotClick) {
  auto& button = component<platform::Button>("offButton");
  std::vector<std::string> events;
  button.onPointerDown([&] { events.emplace_back("down"); });
  button.onPointerUp([&] { events.emplace_back("up"); });
  button.onPointerExit([&] { events.emplace_back("exit"); });
  button.onClick([&] { events.emplace_back("click"); });

  tap(300, 1200);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up"}));
  press(300, 1200);
  h.move(700, 1200);
  h.step();
  release(700, 1200);
  EXPECT_EQ(events, (std::vector<std::string>{"down", "up", "down", "exit", "up"}));
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(selected(), nullptr) << "a disabled button is not selected";
}

TEST_F(UiTest, APressSelectsItsControlAndAPressOnEmptySpaceClearsTheSelection) {
  press(kOkX, kOkY);
  EXPECT_EQ(selected(), h.find("okButton"));
  release(kOkX, kOkY);
  EXPECT_EQ(selected(), h.find("okButton")) << "the selection outlasts the release";
  tap(100, 1800);
  EXPECT_EQ(selected(), nullptr);
}

TEST_F(UiTest, ABlockerOnTopCatchesThePress) {
  h.scene().findIncludingInactive("blocker")->setActive(true);
  tap(kOkX, kOkY);
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(selected(), nullptr);
  // A blocker that does not catch the pointer lets the press through.
  component<platform::Image>("blocker").setRaycastTarget(false);
  tap(kOkX, kOkY);
  EXPECT_EQ(clicks(), 1);
}

TEST_F(UiTest, DisabledOrInactiveButtonsDoNotClick) {
  tap(300, 1200);  // offButton: not interactable
  EXPECT_EQ(clicks(), 0);
  EXPECT_EQ(selected(), nullptr);
  tap(300, 900);  // hiddenButton: inactive
  EXPECT_EQ(clicks(), 0);
  EXPECT_FALSE(h.click("hiddenButton"));

  component<platform::Button>("offButton").setInteractable(true);
  tap(300, 1200);
  EXPECT_EQ(clicks(), 1);
  h.scene().findIncludingInactive("hiddenButton")->setActive(true);
  ASSERT_TRUE(h.click("hiddenButton"));
  h.step();
  EXPECT_EQ(clicks(), 2);
  // A button switched off between press and release does not click.
  press(kOkX, kOkY);
  h.find("okButton")->setActive(false);
  release(kOkX, kOkY);
  EXPECT_EQ(clicks(), 2);
}

TEST_F(UiTest, ATogglePressFlipsItAndShowsItsCheckmark) {
  auto& t = component<platform::Toggle>("t1");
  std::vector<bool> changes;
  t.onValueChanged([&](bool on) { changes.push_back(on); });
  GameObject* mark = h.scene().findIncludingInactive("t1")->findChild("Checkmark");
  ASSERT_TRUE(h.click("t1"));
  h.step();
  EXPECT_TRUE(t.isOn());
  EXPECT_TRUE(mark->activeSelf());
  ASSERT_TRUE(h.click("t1"));
  h.step();
  EXPECT_FALSE(t.isOn());
  EXPECT_FALSE(mark->activeSelf());
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  t.setIsOnWithoutNotify(true);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(UiTest, AToggleGroupKeepsOneToggleOn) {
  auto& group = component<platform::ToggleGroup>("toggles");
  const char* names[] = {"t1", "t2", "t3"};
  for (const char* n : names) component<platform::Toggle>(n).setGroup(&group);
  auto states = [&] {
    std::vector<bool> on;
    for (const char* n : names) on.push_back(component<platform::Toggle>(n).isOn());
    return on;
  };
  struct Step {
    const char* click;
    std::vector<bool> after;
  };
  const Step steps[] = {
      {"t1", {true, false, false}},
      {"t2", {false, true, false}},
      {"t2", {false, true, false}},  // the group does not allow switching the last one off
      {"t3", {false, false, true}},
  };
  for (const Step& s : steps) {
    ASSERT_TRUE(h.click(s.click));
    h.step();
    EXPECT_EQ(states(), s.after) << "after clicking " << s.click;
  }
  group.setAllowSwitchOff(true);
  ASSERT_TRUE(h.click("t3"));
  h.step();
  EXPECT_EQ(states(), (std::vector<bool>{false, false, false}));
}

TEST_F(UiTest, AnInputFieldTakesTextOnlyWhileSelected) {
  auto& field = component<platform::InputField>("nameField");
  std::vector<std::string> ended;
  field.onEndEdit([&](const std::string& text) { ended.push_back(text); });
  GameObject* label = h.find("nameField")->findChild("Text");
  GameObject* placeholder = h.find("nameField")->findChild("Placeholder");

  h.text("ignored");
  h.step();
  EXPECT_EQ(field.text(), "");

  ASSERT_TRUE(h.click("nameField"));
  h.step();
  EXPECT_TRUE(field.isEditing());
  struct Step {
    const char* text;  // typed, or nullptr for a Backspace
    const char* after;
  };
  const Step steps[] = {
      {"ab", "ab"},      {"名字", "ab名字"}, {nullptr, "ab名"},  {"é", "ab名é"},
      {nullptr, "ab名"}, {nullptr, "ab"},    {" c d", "ab c d"},
  };
  for (const Step& s : steps) {
    if (s.text)
      h.text(s.text);
    else
      h.key("Backspace");
    h.step();
    EXPECT_EQ(field.text(), s.after);
  }
  EXPECT_EQ(label->getComponent<platform::Text>()->text(), "ab c d");
  EXPECT_FALSE(placeholder->activeSelf());
  EXPECT_TRUE(ended.empty());

  h.key("Return");
  h.step();
  EXPECT_EQ(ended, (std::vector<std::string>{"ab c d"}));
  EXPECT_FALSE(field.isEditing());
  EXPECT_EQ(selected(), nullptr);
  h.text("more");
  h.step();
  EXPECT_EQ(field.text(), "ab c d");
}

TEST_F(UiTest, APressElsewhereEndsTheEditAndTheLimitCountsCharacters) {
  auto& field = component<platform::InputField>("nameField");
  field.setCharacterLimit(4);
  int ends = 0;
  field.onEndEdit([&](const std::string&) { ++ends; });
  ASSERT_TRUE(h.click("nameField"));
  h.step();
  h.text("abc名字");
  h.step();
  EXPECT_EQ(field.text(), "abc名");
  tap(100, 1800);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(field.isEditing());
  // Backspace on an empty field is harmless.
  field.setText("");
  ASSERT_TRUE(h.click("nameField"));
  h.step();
  h.key("Backspace");
  h.step();
  EXPECT_EQ(field.text(), "");
  EXPECT_TRUE(h.find("nameField")->findChild("Placeholder")->activeSelf());
}

TEST_F(UiTest, AnInputMethodsCompositionShowsUntilCommittedAndTheCandidateWindowSitsAtTheField) {
  auto& field = component<platform::InputField>("nameField");
  field.bindEndEditByName("okClick");
  auto* label = h.find("nameField")->findChild("Text")->getComponent<platform::Text>();
  GameObject* frame = h.find("nameField")->findChild("EditFrame");
  EXPECT_FALSE(frame->activeSelf());  // shown only while the field edits
  EXPECT_EQ(platform::eventSystem().textInputArea(), std::nullopt);
  h.compose("wan");  // no field selected: nothing takes it
  h.step();
  EXPECT_EQ(field.composition(), "");

  ASSERT_TRUE(h.click("nameField"));
  h.step();
  EXPECT_TRUE(frame->activeSelf());
  const std::optional<platform::Rect> area = platform::eventSystem().textInputArea();
  ASSERT_TRUE(area.has_value());
  const platform::Rect fieldRect = h.find("nameField")->getComponent<platform::RectTransform>()->screenRect();
  EXPECT_EQ(area->x, fieldRect.x);
  EXPECT_EQ(area->y, fieldRect.y);
  EXPECT_EQ(area->width, fieldRect.width);
  EXPECT_EQ(area->height, fieldRect.height);

  struct Step {
    enum { Compose, Commit, Key } what;
    const char* input;
    const char* text;   // the field's text afterwards
    const char* shown;  // its label afterwards
  };
  const Step steps[] = {
      {Step::Compose, "wan", "", "wan"},
      {Step::Key, "Backspace", "", "wan"},  // the input method's own key
      {Step::Compose, "玩jia", "", "玩jia"},
      {Step::Commit, "玩家", "玩家", "玩家"},
      {Step::Compose, "yi", "玩家", "玩家yi"},
      {Step::Compose, "", "玩家", "玩家"},  // composition cancelled
      {Step::Key, "Backspace", "玩", "玩"},
      {Step::Compose, "ge", "玩", "玩ge"},
  };
  for (const Step& s : steps) {
    if (s.what == Step::Compose) h.compose(s.input);
    if (s.what == Step::Commit) h.text(s.input);
    if (s.what == Step::Key) h.key(s.input);
    h.step();
    EXPECT_EQ(field.text(), s.text) << s.input;
    EXPECT_EQ(label->text(), s.shown) << s.input;
  }
  // Leaving the field drops what was never committed and calls the handler bound by name.
  tap(100, 1800);
  EXPECT_EQ(field.text(), "玩");
  EXPECT_EQ(label->text(), "玩");
  EXPECT_EQ(clicks(), 1);
  EXPECT_EQ(platform::eventSystem().textInputArea(), std::nullopt);
  EXPECT_FALSE(frame->activeSelf());
}

class ScrollTest : public UiTest {
 protected:
  ScrollTest() : scroll(component<platform::ScrollRect>("scroll")) {
    scroll.setContent(h.find("content"));
    scroll.onBeginDrag([this] { ++begins; });
    scroll.onEndDrag([this] { ++ends; });
  }
  // Drags from the view's centre by dx reference pixels in a few moves.
  void drag(float dx) {
    press(540, 300);
    for (int i = 1; i <= 4; ++i) {
      h.move(540 + dx * static_cast<float>(i) / 4, 300);
      h.step();
    }
    release(540 + dx, 300);
  }
  platform::ScrollRect& scroll;
  int begins = 0, ends = 0;
};

// The content is 1200 reference pixels wide in a 400-pixel view: 800 pixels of travel.
TEST_F(ScrollTest, DraggingMovesTheContentWithinItsRange) {
  EXPECT_FLOAT_EQ(scroll.horizontalNormalizedPosition(), 0.0f);
  struct Case {
    float dx;        // reference pixels
    float position;  // normalized position after the drag
  };
  const Case cases[] = {{-200, 0.25f}, {-400, 0.75f}, {-400, 1.0f}, {300, 0.625f}, {900, 0.0f}};
  for (const Case& c : cases) {
    const int beginsBefore = begins, endsBefore = ends;
    drag(c.dx);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), c.position, 1e-4f) << c.dx;
    EXPECT_EQ(begins, beginsBefore + 1);
    EXPECT_EQ(ends, endsBefore + 1);
    EXPECT_FALSE(scroll.isDragging());
  }
  // A press without a move is no drag.
  tap(540, 300);
  EXPECT_EQ(begins, 5);
}

TEST_F(ScrollTest, NormalizedPositionsRoundTrip) {
  for (float x : {0.0f, 0.25f, 0.6f, 1.0f}) {
    scroll.setHorizontalNormalizedPosition(x);
    EXPECT_NEAR(scroll.horizontalNormalizedPosition(), x, 1e-5f);
    // 0 shows the content's left end at the view's left edge, 1 its right end at the right.
    EXPECT_NEAR(h.find("content")->localPosition().x, -200.0f - 800.0f * x, 1e-3f);
  }
}

TEST(CanvasTest, TheCanvasScaleIsScreenWidthOverTheReferenceWidth) {
  registerUiCounter();
  testsupport::FixtureRoots roots;
  struct Case {
    int width, height;
    float scale;
  };
  const Case cases[] = {
      {540, 960, 0.5f}, {1080, 1920, 1.0f}, {720, 1280, 720.0f / 1080.0f}, {600, 1300, 600.0f / 1080.0f}};
  for (const Case& c : cases) {
    teeter::HarnessOptions options;
    options.width = c.width;
    options.height = c.height;
    teeter::Harness h(options);
    h.load("CoreUi");
    EXPECT_FLOAT_EQ(platform::Canvas::scaleFactor(), c.scale);
    GameObject* canvas = h.find("Canvas");
    EXPECT_FLOAT_EQ(canvas->localScale().x, c.scale);
    EXPECT_FLOAT_EQ(canvas->localScale().y, c.scale);
    // An interface object at a reference point sits at its screen pixel.
    const platform::Vec3 ok = h.find("okButton")->position();
    EXPECT_NEAR(ok.x, kOkX * c.scale, 1e-3f);
    EXPECT_NEAR(ok.y, kOkY * c.scale, 1e-3f);
    // The canvas stays at the bottom-left corner even when something moves it.
    canvas->setLocalPosition({50, 60, 0});
    h.step();
    EXPECT_EQ(canvas->localPosition(), (platform::Vec3{0, 0, 0}));
  }
}

// A radial fill draws the share of its circle that the fill amount asks for, clockwise from
// its origin side.
TEST(ImageFillTest, ARadialFillDrawsItsShareOfTheCircle) {
  registerUiCounter();
  testsupport::TempFolder art;
  std::filesystem::create_directories(art.path() / "Sprites");
  SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(white, nullptr);
  SDL_FillRect(white, nullptr, SDL_MapRGBA(white->format, 255, 255, 255, 255));
  ASSERT_EQ(IMG_SavePNG(white, (art.path() / "Sprites/coreFillSolid.png").c_str()), 0);
  SDL_FreeSurface(white);
  testsupport::FixtureRoots roots({art.path()});
  teeter::Harness h;
  h.load("CoreUi");
  GameObject& ring = h.scene().createObject("ring", h.find("Canvas"));
  ring.setLocalPosition({540, 960, 0});
  platform::rectOf(ring).setSize({400, 400});
  auto& image = ring.addComponent<platform::Image>();
  image.setSprite(platform::loadSprite("Sprites/coreFillSolid"));
  ASSERT_NE(image.sprite(), nullptr);
  image.setType(platform::ImageType::Filled);
  image.setFillMethod(platform::FillMethod::Radial360);
  image.setFillOrigin(2);  // top
  image.setFillClockwise(true);
  image.setFillAmount(0.25f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 0.25f);
  image.setFillAmount(1.5f);
  EXPECT_FLOAT_EQ(image.fillAmount(), 1.0f) << "fill amounts are clamped to 0..1";
  image.setFillAmount(0.25f);
  h.step();

  const std::filesystem::path shot = art.path() / "fill.png";
  ASSERT_TRUE(h.engine().saveScreenshot(shot.string()));
  SDL_Surface* loaded = IMG_Load(shot.c_str());
  ASSERT_NE(loaded, nullptr);
  SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(frame, nullptr);
  ASSERT_EQ(frame->w, 540);
  ASSERT_EQ(frame->h, 960);
  // Brightness at a screen point (pixels, origin bottom-left).
  auto bright = [&](int x, int y) {
    const auto* row = static_cast<const Uint8*>(frame->pixels) + (frame->h - 1 - y) * frame->pitch;
    const Uint8* p = row + x * 4;
    return (p[0] + p[1] + p[2]) / 3;
  };
  // The image spans 200 x 200 screen pixels around (270, 480); sample each quadrant's middle.
  struct Sample {
    const char* quadrant;
    int x, y;
    bool filled;
  };
  const Sample samples[] = {
      {"top right", 320, 530, true},
      {"bottom right", 320, 430, false},
      {"bottom left", 220, 430, false},
      {"top left", 220, 530, false},
  };
  for (const Sample& s : samples) EXPECT_EQ(bright(s.x, s.y) > 200, s.filled) << s.quadrant;
  SDL_FreeSurface(frame);
}

}  // namespace
