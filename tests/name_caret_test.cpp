// The caret of the main menu's name field: shown only while the field edits, standing after
// what the label shows, blinking with the game's clock; the name selected as an edit begins, so
// that typing replaces it; a full field.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
  EXPECT_FALSE(caretShows()) << "the selected name stands for it";
  h.key("End");  // keeps the name and puts the caret after it
  h.step();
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
  h.key("Right");
  h.step();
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
  h.key("End");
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

TEST_F(NameCaretTest, AnEditBeginsWithTheNameSelectedSoThatTypingReplacesIt) {
  GameObject& selection = *field().findChild("Selection");
  EXPECT_FALSE(selection.activeInHierarchy());
  struct Case {
    const char* what;
    void (*act)(Harness&);
    const char* after;
  } cases[] = {
      {"a typed character", [](Harness& run) { run.text("W"); }, "W"},
      {"a composition, then its commit",
       [](Harness& run) {
         run.compose("xiao");
         run.step();
         run.text("小");
       },
       "小"},
      {"Backspace", [](Harness& run) { run.key("Backspace"); }, ""},
      {"Delete", [](Harness& run) { run.key("Delete"); }, ""},
      {"Home, then a character",
       [](Harness& run) {
         run.key("Home");
         run.step();
         run.text("W");
       },
       "玩家1W"},
  };
  for (const Case& c : cases) {
    field().getComponent<platform::InputField>()->setText("玩家1");
    edit();
    ASSERT_TRUE(selection.activeInHierarchy()) << c.what;
    // Behind the name as it is drawn, with a margin around it.
    const std::optional<Rect> text = platform::labelPicture(label());
    ASSERT_TRUE(text.has_value());
    const Rect band = platform::rectOf(selection).screenRect();
    const float line = platform::labelLineHeight(label());
    EXPECT_NEAR(band.center().x, text->center().x, 1.0f) << c.what;
    EXPECT_GT(band.x, text->x - 0.5f * line) << c.what;
    EXPECT_LT(band.x, text->x) << c.what;
    EXPECT_GT(band.height, line) << c.what;
    EXPECT_LT(band.height, 1.5f * line) << c.what;
    c.act(h);
    h.step();
    EXPECT_EQ(label().text(), c.after) << c.what;
    EXPECT_FALSE(selection.activeInHierarchy()) << c.what;
    EXPECT_TRUE(caretShows()) << c.what;
    h.key("Return");
    h.step();
  }
  // An empty field has nothing to select.
  field().getComponent<platform::InputField>()->setText("");
  edit();
  EXPECT_FALSE(selection.activeInHierarchy());
}

TEST_F(NameCaretTest, AFullFieldShowsItAndShakesAtACharacterItHasNoRoomFor) {
  auto& input = *field().getComponent<platform::InputField>();
  ASSERT_EQ(input.characterLimit(), 8);
  GameObject& editFrame = *field().findChild("EditFrame");
  GameObject& fullFrame = *field().findChild("FullFrame");
  GameObject& text = *field().findChild("Text");
  const float restX = text.localPosition().x;
  edit();
  h.text("小明");
  h.step();
  EXPECT_TRUE(editFrame.activeInHierarchy());
  EXPECT_FALSE(fullFrame.activeInHierarchy());
  h.text("ABCDEF");
  h.step();
  EXPECT_EQ(label().text(), "小明ABCDEF");
  EXPECT_TRUE(fullFrame.activeInHierarchy()) << "eight characters of eight";
  EXPECT_FALSE(editFrame.activeInHierarchy());
  EXPECT_FLOAT_EQ(text.localPosition().x, restX) << "a full field is still until it refuses";
  h.text("G");
  float widest = 0.0f;
  for (int tick = 0; tick < 10; ++tick) {
    h.step();
    widest = std::max(widest, std::abs(text.localPosition().x - restX));
  }
  EXPECT_EQ(label().text(), "小明ABCDEF");
  EXPECT_GT(widest, 2.0f) << "the refused character shakes the label";
  h.stepSeconds(platform::InputField::kRefusedShakeSeconds);
  EXPECT_FLOAT_EQ(text.localPosition().x, restX) << "and it comes back to rest";
  h.key("Backspace");
  h.step();
  EXPECT_FALSE(fullFrame.activeInHierarchy());
  EXPECT_TRUE(editFrame.activeInHierarchy());
  // A full name selected at the next edit is not full for what comes next: typing replaces it.
  h.text("G");
  h.key("Return");
  h.step();
  edit();
  EXPECT_FALSE(fullFrame.activeInHierarchy());
  h.key("Return");
  h.step();
  EXPECT_FALSE(fullFrame.activeInHierarchy()) << "nor once the edit ends";
}

}  // namespace
}  // namespace teeter
