// The paged scroll view and the shop: the paging rules and the shop's rules as plain functions,
// page views of one to four pages dragged and toggled through the harness, and "ShopScene"
// played through the harness: the pages a fresh profile can draw on, a draw with its flashing
// highlight and its result, the last car of a page, the not-enough-gold tip, the unlock texts,
// the progress after a win, the way back and clicks by object path.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <string>
#include <vector>

#include "app/harness.h"
#include "effects/digit_row.h"
#include "effects/page_view.h"
#include "effects/reward_effects.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "menu/main_script.h"
#include "platform/component_registry.h"
#include "platform/ad_network.h"
#include "platform/ad_video_overlay.h"
#include "platform/analytics.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "shop/shop_rules.h"
#include "shop/shop_script.h"
#include "support/ad_options.h"
#include "support/analytics_calls.h"
#include "support/digit_rows.h"

namespace {

using platform::GameObject;
using teeter::Harness;
namespace keys = teeter::keys;

// --- Rules ---

TEST(PageRules, PagesSitEvenlyFromZeroToOneAndASinglePageAtZero) {
  // The floats are compared exactly, which is why the thirds are written as float divisions and
  // not as rounded decimals. No pages at all must give an empty list.
  struct Case {
    int pages;
    std::vector<float> positions;
  } cases[] = {
      {4, {0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}},
      {3, {0.0f, 0.5f, 1.0f}},
      {2, {0.0f, 1.0f}},
      {1, {0.0f}},
      {0, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(teeter::pagePositions(c.pages), c.positions) << c.pages << " pages";
}

// The expected landings fit end + (end - start) * sensitivity, held to 0..1. From 0 to 0.15 with a
// gain of 1 gives 0.3; with four pages the middle between 0 and 1/3 is about 0.167, so page 1
// wins, while without the gain 0.15 falls back to page 0.
TEST(PageRules, ADragLandsByItsFlingAndSnapsToTheNearestPageTiesToTheLower) {
  struct Case {
    float start, end, sensitivity;
    int pages;
    int page;
  } cases[] = {
      {0.0f, 0.25f, 0.0f, 3, 0},  // halfway between 0 and 0.5: the lower page
      {0.0f, 0.26f, 0.0f, 3, 1},  //
      {0.0f, 0.75f, 0.0f, 3, 1},  // halfway between 0.5 and 1
      {0.0f, 0.2f, 1.0f, 4, 1},   // treated as ending at 0.4
      {0.0f, 0.15f, 0.0f, 4, 0},  //
      {0.0f, 0.15f, 1.0f, 4, 1},  // the fling carries it over the middle
      {0.1f, -0.1f, 0.0f, 4, 0},  // beyond the left end
      {0.9f, 1.0f, 3.0f, 4, 3},   // flung past the right end
      {0.0f, 0.3f, 0.0f, 1, 0},   // a single page
  };
  for (const Case& c : cases) {
    const float landing = teeter::flungPosition(c.start, c.end, c.sensitivity);
    // The landing must stay within the scroll range even where the drag or the fling leaves it, as
    // with -0.1 or with 1.0 plus three times 0.1.
    EXPECT_GE(landing, 0.0f);
    EXPECT_LE(landing, 1.0f);
    EXPECT_EQ(teeter::nearestPage(teeter::pagePositions(c.pages), landing), c.page)
        << c.start << " -> " << c.end << " x" << c.sensitivity << " on " << c.pages;
  }
  // An empty list has no nearest page; the answer is 0, not an index out of nothing.
  EXPECT_EQ(teeter::nearestPage({}, 0.5f), 0);
}

// The number is what follows the first "e": "toggle12" leaves "12". "tee1" leaves "e1", which is
// no number, and "dot2" has no "e" to split at, so both give nullopt.
TEST(PageRules, AToggleNamesItsPageAfterItsFirstE) {
  EXPECT_EQ(teeter::togglePageNumber("toggle3"), 3);
  EXPECT_EQ(teeter::togglePageNumber("toggle12"), 12);
  EXPECT_EQ(teeter::togglePageNumber("toggle"), std::nullopt);
  EXPECT_EQ(teeter::togglePageNumber("toggleX"), std::nullopt);
  EXPECT_EQ(teeter::togglePageNumber("dot2"), std::nullopt);
  EXPECT_EQ(teeter::togglePageNumber("tee1"), std::nullopt) << "split at the first e only";
}

// Slot i holds car i, as the shipped table does.
std::vector<int> identityCars() {
  std::vector<int> cars;
  for (int i = 1; i <= teeter::kShopSlotCount; ++i) cars.push_back(i);
  return cars;
}

// Cars 18, 19, 20, 21, 27 and 28 stand at the borders between the classes. The score handed in
// reappears in a rank car's text, and the sign-in day appears over 3 for car 19 and over 5 for car
// 20. Lottery cars have no unlock text.
TEST(ShopRules, CarsAreClassedByNumberAndLockedOnesSayWhatUnlocksThem) {
  struct Case {
    int car, signDay, rankScore;
    teeter::CarClass kind;
    std::string chinese, english;
  } cases[] = {
      {19, 2, 0, teeter::CarClass::SignIn, "签到 2/3 天", "Sign in 2/3 days"},
      {20, 4, 0, teeter::CarClass::SignIn, "签到 4/5 天", "Sign in 4/5 days"},
      {28, 0, 0, teeter::CarClass::Rank, "积分 0 获得", "At 0 points"},
      {33, 0, 500, teeter::CarClass::Rank, "积分 500 获得", "At 500 points"},
      {36, 0, 800, teeter::CarClass::Rank, "积分 800 获得", "At 800 points"},
      {1, 2, 0, teeter::CarClass::Lottery, "", ""},
      {18, 2, 0, teeter::CarClass::Lottery, "", ""},
      {21, 2, 0, teeter::CarClass::Lottery, "", ""},
      {27, 2, 0, teeter::CarClass::Lottery, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(teeter::carClass(c.car), c.kind) << c.car;
    // One call gives both languages; textIn picks one, so the two wordings are checked against the
    // same input.
    const platform::LocalText text = teeter::unlockText(c.car, c.signDay, c.rankScore);
    EXPECT_EQ(platform::textIn("zh", text), c.chinese) << c.car;
    EXPECT_EQ(platform::textIn("en", text), c.english) << c.car;
  }
}

// Pages count from 0 and hold nine slots, so page 2 is cars 19 to 27: two sign-in cars and the
// seven cars owned from the start. That leaves nothing to draw there.
TEST(ShopRules, AFreshCollectionDrawsOnTheFirstTwoPagesOnly) {
  const std::vector<int> owned = teeter::parseCarList(teeter::firstCarList());
  const std::vector<int> cars = identityCars();
  EXPECT_TRUE(teeter::pageHasDrawableCar(0, cars, owned));
  EXPECT_TRUE(teeter::pageHasDrawableCar(1, cars, owned));
  EXPECT_FALSE(teeter::pageHasDrawableCar(2, cars, owned)) << "sign-in cars and the starting cars";
  EXPECT_FALSE(teeter::pageHasDrawableCar(3, cars, owned)) << "rank cars";
  EXPECT_EQ(teeter::drawCandidates(0, cars, owned), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9}));
  EXPECT_EQ(teeter::drawCandidates(2, cars, owned), std::vector<int>{});
  // Rank cars are kept out of a draw by the hidden button alone.
  EXPECT_EQ(teeter::drawCandidates(3, cars, owned).size(), 9u);
  // Owning 10 to 17 as well leaves car 18 as the one candidate of page 1; adding it too must close
  // the page.
  std::vector<int> most = owned;
  for (int car = 10; car <= 17; ++car) most.push_back(car);
  EXPECT_EQ(teeter::drawCandidates(1, cars, most), std::vector<int>{18});
  most.push_back(18);
  EXPECT_FALSE(teeter::pageHasDrawableCar(1, cars, most));
}

// Values just below and exactly on 1.5 and 2.5 seconds pin the borders: the longer period begins
// on the border itself. A period is the number of frames the highlight rests on one slot.
TEST(ShopRules, TheHighlightSlowsDownInThreeStepsAndTheBarFollowsTheCount) {
  struct Case {
    float seconds;
    int frames;
  } cases[] = {{0.0f, 4}, {1.49f, 4}, {1.5f, 8}, {2.49f, 8}, {2.5f, 16}, {3.49f, 16}};
  for (const Case& c : cases) EXPECT_EQ(teeter::flashPeriodFrames(c.seconds), c.frames) << c.seconds;
  EXPECT_EQ(teeter::progressText(7), "7/36");
  // Five entries but four different cars, as 3 is listed twice.
  EXPECT_EQ(teeter::collectedCars({21, 22, 28, 3, 3}), 4) << "each car once";
  // The collection runs from 1 to 36, so of 0, 37, -1 and 36 just the last one counts.
  EXPECT_EQ(teeter::collectedCars({0, 37, -1, 36}), 1) << "only cars of the collection";
  EXPECT_EQ(teeter::collectedCars({}), 0);
  EXPECT_FLOAT_EQ(teeter::progressFill(8), 8.0f / 36.0f);
  // The fill is held to 0..1: a count of 40 out of 36 gives a full bar and -1 an empty one.
  EXPECT_FLOAT_EQ(teeter::progressFill(40), 1.0f);
  EXPECT_FLOAT_EQ(teeter::progressFill(-1), 0.0f);
}

// --- Page views built in a scene ---

// Stands in for the screen's controller: the page view tells it the page.
class PageRecorder : public platform::Component, public teeter::PageHolder {};

constexpr float kViewWidth = 1000.0f, kViewHeight = 400.0f;
// Used both as the view's position and as the point where drag() presses, so the finger always
// lands on the view.
constexpr platform::Vec2 kViewCentre{540.0f, 960.0f};

// Lays a page view into the loaded Showroom scene. A test calls build() first, then drags or
// clicks, and reads the outcome in three places: the holder's curPage, the list of announced pages
// and the scroll position.
class PageViewTest : public ::testing::Test {
 protected:
  PageViewTest() : h({.seed = 5}) { h.load("Showroom"); }

  // A page view of `pages` pages one view wide, with a toggle per page; its first frame runs.
  teeter::PageView& build(int pages, float sensitivity = 0.0f) {
    platform::Scene& scene = h.scene();
    GameObject& canvas = scene.createObject("pagedCanvas");
    canvas.addComponent<platform::Canvas>();
    GameObject& holder = scene.createObject("holder", &canvas);
    // The recorder sits on the parent of the view, where it stands in for the page holder.
    recorder = &holder.addComponent<PageRecorder>();
    // No page has this number, so a later check for page 0 proves that the view wrote it.
    recorder->curPage = -1;
    // The name must match the "toggleList" value given to the page view below.
    GameObject& dots = scene.createObject("dots", &canvas);
    dots.addComponent<platform::RectTransform>();
    dots.addComponent<platform::ToggleGroup>();
    GameObject& view = scene.createObject("pagedView", &holder);
    view.setLocalPosition({kViewCentre.x, kViewCentre.y, 0.0f});
    view.addComponent<platform::RectTransform>().setSize({kViewWidth, kViewHeight});
    view.addComponent<platform::ScrollRect>();
    GameObject& content = scene.createObject("content", &view);
    // With the pivot on its left edge the content has its first page, not its middle, as the point
    // it is placed by.
    content.addComponent<platform::RectTransform>().setPivot({0.0f, 0.5f});
    for (int i = 0; i < pages; ++i) {
      GameObject& page = scene.createObject("page" + std::to_string(i + 1), &content);
      page.addComponent<platform::RectTransform>().setSize({kViewWidth, kViewHeight});
      GameObject& dot = scene.createObject("toggle" + std::to_string(i + 1), &dots);
      dot.setLocalPosition({400.0f + 80.0f * static_cast<float>(i), 600.0f, 0.0f});
      dot.addComponent<platform::RectTransform>().setSize({60.0f, 60.0f});
      // The first dot starts on, to agree with the first page, and is set without a notification
      // so that building raises no page change.
      dot.addComponent<platform::Toggle>().setIsOnWithoutNotify(i == 0);
    }
    // Made by its registered type name from JSON, so the test also goes through the reading of its
    // fields. It is attached last, when the pages and dots it works with exist.
    view.attach(platform::createComponent(
        "PageView",
        nlohmann::json{{"type", "PageView"}, {"toggleList", "dots"}, {"sensitivity", sensitivity}}));
    // Runs the view's first frame before the listener is added, so nothing told during the set-up
    // can reach the announced list.
    h.step(1);
    auto& paged = *view.getComponent<teeter::PageView>();
    // Pages are told counting from 0. The list belongs to the fixture and is not cleared by a
    // second build().
    paged.OnPageChanged.push_back([this](int page) { announced.push_back(page); });
    return paged;
  }
  float position() {
    // Looked up by name on each call, because some tests destroy the canvas and build another one.
    return h.scene().find("pagedView")->getComponent<platform::ScrollRect>()->horizontalNormalizedPosition();
  }
  // A finger drag over the view by `share` of the scroll range of `pages` pages (positive moves
  // the view towards later pages), then released.
  void drag(float share, int pages) {
    // The content can travel one view width less than its own: four pages give 3000 units, so a
    // share of 0.3 moves the finger 900 units to the left. With one page the range would be 0 and
    // the finger would not move.
    const float range = kViewWidth * static_cast<float>(pages - 1);
    const float x = kViewCentre.x, y = kViewCentre.y;
    // Press, move and release get a frame each, so that they count as a drag. The release is
    // followed by one step, which is already the first frame of the snap.
    h.down(x, y);
    h.step(1);
    h.move(x - share * range, y);
    h.step(1);
    h.up(x - share * range, y);
    h.step(1);
  }
  // Takes the number in the dot's name, which starts at 1, while curPage and posList start at 0.
  // Callers add one.
  bool toggleOn(int page) {
    return h.scene()
        .find(("toggle" + std::to_string(page)).c_str())
        ->getComponent<platform::Toggle>()
        ->isOn();
  }

  Harness h;
  PageRecorder* recorder = nullptr;
  std::vector<int> announced;
};

TEST_F(PageViewTest, FourPagesSnapToTheNearestInAQuarterSecondWhateverTheDistance) {
  teeter::PageView& view = build(4);
  EXPECT_EQ(view.posList, (std::vector<float>{0.0f, 1.0f / 3.0f, 2.0f / 3.0f, 1.0f}));
  EXPECT_FLOAT_EQ(position(), 0.0f);
  // The shares add up from page to page: 0 + 0.3 is nearest to 1/3, then 1/3 + 0.6 = 0.93 is
  // nearest to 1, then 1 - 0.9 = 0.1 is nearest to 0.
  for (const auto& [share, page] : std::vector<std::pair<float, int>>{{0.3f, 1}, {0.6f, 3}, {-0.9f, 0}}) {
    drag(share, 4);
    EXPECT_EQ(recorder->curPage, page) << share;
    EXPECT_TRUE(toggleOn(page + 1));
    EXPECT_FALSE(view.stopMove) << "the snap runs";
    // The release's tick is the snap's first; it ends on the fifteenth, give or take the
    // rounding of the frame times added up.
    h.step(13);
    // Fourteen frames of the snap have run here, one in drag() and thirteen above, and a quarter
    // second takes fifteen.
    EXPECT_FALSE(view.stopMove);
    h.step(2);
    EXPECT_TRUE(view.stopMove);
    // The end must be the page's own position and not the last interpolated value, or small errors
    // would add up over the following drags.
    EXPECT_FLOAT_EQ(position(), view.posList[page]) << "exactly on the page";
  }
  // One entry for each drag: a page change is told once and not again while the snap runs.
  EXPECT_EQ(announced, (std::vector<int>{1, 3, 0}));
  for (int page : {2, 3, 4}) EXPECT_FALSE(toggleOn(page)) << "the group keeps one dot on";
}

// The same drag to 0.15 is tried twice: without a gain it falls back to page 0, and with a gain of
// 1 it lands at 0.3, past the middle at 0.167, and reaches page 1.
TEST_F(PageViewTest, TheFlingGainCarriesAShortDragToTheNextPage) {
  for (const auto& [sensitivity, page] : std::vector<std::pair<float, int>>{{0.0f, 0}, {1.0f, 1}}) {
    teeter::PageView& view = build(4, sensitivity);
    drag(0.15f, 4);
    // Twice the length of a snap, so the view is at rest when the position is read.
    h.stepSeconds(0.5f);
    EXPECT_EQ(recorder->curPage, page) << sensitivity;
    EXPECT_FLOAT_EQ(position(), view.posList[page]);
    // The old canvas has to be gone, with a frame in between, before build() makes objects of the
    // same names, since the helpers find them by name.
    h.scene().destroy(*h.scene().find("pagedCanvas"));
    h.step(1);
  }
}

TEST_F(PageViewTest, ADragEndingHalfwayGoesToTheLowerPageAndOnePageStaysPut) {
  build(3);
  // Three pages sit at 0, 0.5 and 1, so 0.25 is an exact tie.
  drag(0.25f, 3);
  h.stepSeconds(0.5f);
  EXPECT_EQ(recorder->curPage, 0);
  EXPECT_FLOAT_EQ(position(), 0.0f);
  h.scene().destroy(*h.scene().find("pagedCanvas"));
  h.step(1);

  teeter::PageView& one = build(1, 1.0f);
  EXPECT_EQ(one.posList, std::vector<float>{0.0f});
  // The page count of 2 serves the finger alone: it gives a range of 1000 units and so a real drag
  // of 400, where a count of 1 would give no movement.
  drag(0.4f, 2);
  h.stepSeconds(0.5f);
  EXPECT_EQ(recorder->curPage, 0);
  // A single page is as wide as the view and leaves a scroll range of zero. Dividing by that range
  // would give NaN.
  EXPECT_FALSE(std::isnan(position()));
  // The one valid index is 0, so these lie just past either end; neither may change the page.
  one.pageTo(1);
  one.pageTo(-1);
  EXPECT_EQ(recorder->curPage, 0) << "pages outside the view are ignored";
}

// Covers the two ways to change a page without a drag: a dot, which snaps, and pageTo, which
// jumps.
TEST_F(PageViewTest, ADotSnapsToItsPageAndTheShownPagesDotChangesNothing) {
  teeter::PageView& view = build(4);
  // "toggle3" counts from 1 and stands for page 2, whose position among four pages is 2/3.
  ASSERT_TRUE(h.click("toggle3"));
  h.step(1);
  EXPECT_EQ(recorder->curPage, 2);
  h.stepSeconds(0.25f);
  EXPECT_FLOAT_EQ(position(), 2.0f / 3.0f);
  EXPECT_EQ(announced, std::vector<int>{2});
  // The dot of the page already shown must neither start a snap nor tell the listeners, so the
  // list below still has a single entry.
  ASSERT_TRUE(h.click("toggle3"));
  h.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(position(), 2.0f / 3.0f) << "no motion";
  EXPECT_EQ(announced, std::vector<int>{2}) << "no page change told";
  view.pageTo(1);
  // Read without a step in between: pageTo has moved the view by the time it returns. The dot and
  // the listeners still follow, as the next two checks show.
  EXPECT_FLOAT_EQ(position(), 1.0f / 3.0f) << "a jump, no snap";
  EXPECT_TRUE(toggleOn(2));
  EXPECT_EQ(announced, (std::vector<int>{2, 1}));
}

// --- The shop ---

// The last slot of the first page has popped in by then: it starts at 0.75 s for 0.29 s.
constexpr float kEntranceSeconds = 1.1f;

// Plays the real shop scene on a prepared profile. A test calls enter() before the other helpers,
// as those look for objects of the loaded scene. The seed is fixed so that the random draw repeats
// from run to run.
class ShopTest : public ::testing::Test {
 protected:
  explicit ShopTest(uint64_t seed = 11) : h({.seed = seed}) {
    // Installed before a scene is loaded, so that the calls of the shop land in this recorder.
    // Both members are already constructed when the body runs.
    platform::services().installAnalytics(analytics);
  }

  // Loads the shop on a prepared profile with the cars `cars`, `money` gold and sign-in day
  // `signDay`, and lets the first page's slots pop in.
  void enter(int money, std::string cars = teeter::firstCarList(), int signDay = 2) {
    // The profile is written before the load, so the shop finds these values from its first frame
    // on.
    auto& p = h.prefs();
    p.setString(keys::kCarRoomStr, cars);
    // The stored count is the number of entries in the list, with repeats included. It can
    // therefore be higher than the number of different cars.
    p.setInt(keys::kCarnum, static_cast<int>(teeter::parseCarList(cars).size()));
    p.setInt(keys::kMoney, money);
    p.setInt(keys::kSignDay, signDay);
    p.setInt(keys::kEffectState, 1);
    h.load(teeter::kShopScene);
    h.stepSeconds(kEntranceSeconds);
  }
  teeter::shopScript& shop() { return *h.scene().mainCameraObject()->getComponent<teeter::shopScript>(); }
  teeter::PageView& pages() { return *h.scene().find("ScrollView")->getComponent<teeter::PageView>(); }
  // Goes by find, which passes over inactive objects, so a hidden object and one that was never
  // made both count as not shown.
  bool shown(const std::string& name) { return h.find(name) != nullptr; }
  // Slots count from 1. The search includes inactive objects and the mask's own flag is read, so
  // the answer does not depend on which page is showing. The mask is on while the car is not
  // owned.
  bool maskShown(int slot) {
    return h.scene().findIncludingInactive("car" + std::to_string(slot))->findChild("mask")->activeSelf();
  }
  // Collects the lit slots of the whole shop, not of one page, so that comparing with a one-entry
  // list also catches a highlight left on elsewhere.
  std::vector<int> selectsShown() {
    std::vector<int> on;
    for (int i = 1; i <= teeter::kShopSlotCount; ++i)
      if (h.scene().findIncludingInactive("car" + std::to_string(i))->findChild("select")->activeSelf())
        on.push_back(i);
    return on;
  }
  // The object must be active and have a Text on itself or below it, as the results are used
  // without a null check. Tests look at shown() first where the object may be hidden.
  std::string text(const char* name) {
    return h.find(name)->getComponentInChildren<platform::Text>()->text();
  }
  // Reads the gold off the digit pictures, not the profile, so it checks what the player sees. A
  // place without a digit reports a value below zero and is passed over: 8, 0, 0 and an empty
  // place make 800.
  int purse() {
    int value = 0;
    for (int d : testsupport::shownDigits(h.scene(), {"money1", "money2", "money3", "money4"},
                                          teeter::DigitSheet::Large))
      if (d >= 0) value = value * 10 + d;
    return value;
  }
  // Jumps to a page counted from 0 and gives the shop one frame to bring its buttons and selection
  // in line.
  void showPage(int page) {
    pages().pageTo(page);
    h.step(1);
  }

  Harness h;
  std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
};

// The purse is empty here on purpose: whether the draw button is offered depends on the cars of
// the page and not on the gold.
TEST_F(ShopTest, AFreshCollectionOffersDrawsOnTheFirstTwoPagesOnly) {
  enter(0);
  EXPECT_EQ(text("progressValue"), "7/36");
  EXPECT_FLOAT_EQ(h.find("progressImg")->getComponent<platform::Image>()->fillAmount(), 7.0f / 36.0f);
  // Slots 21 to 27 hold the seven cars owned from the start, the ones the bar counts as 7/36.
  for (int slot = 21; slot <= 27; ++slot) EXPECT_FALSE(maskShown(slot)) << slot;
  for (int slot : {1, 18, 19, 20, 28, 36}) EXPECT_TRUE(maskShown(slot)) << slot;
  for (int page = 0; page < teeter::kShopPageCount; ++page) {
    showPage(page);
    EXPECT_EQ(shop().curPage, page);
    EXPECT_EQ(shown("cjBtn"), page < 2) << "page " << page;
    EXPECT_EQ(shown("unlockImg"), page < 2) << "page " << page;
  }
  EXPECT_EQ(h.scene()
                .findIncludingInactive("car30")
                ->findChild("Panel/carImg")
                ->getComponent<platform::Image>()
                ->sprite(),
            platform::loadSprite("Sprites/car30"));
}

// Follows one draw through its stages in order: the click picks the winner, the highlight runs,
// the gold and the profile change on the frame after it stops, and the slot is revealed half a
// second later.
TEST_F(ShopTest, ADrawFlashesOverThePageThenAddsTheCarTakesTheGoldAndBursts) {
  enter(1000);
  ASSERT_TRUE(h.click("cjBtn"));
  h.step(1);
  teeter::shopScript& s = shop();
  ASSERT_TRUE(s.beginCJ);
  EXPECT_EQ(s.remainIndexs.size(), 9u);
  // The winner is settled at the click, before the highlight starts. The later checks compare the
  // profile, the picture and the lit slot with this number.
  const int won = s.curSelectIndex;
  EXPECT_GE(won, 1);
  EXPECT_LE(won, 9);
  EXPECT_TRUE(shown("maskPanel")) << "the screen is blocked while the highlight runs";
  // The event goes out at the click. The purchase is recorded separately, when the gold is taken.
  EXPECT_EQ(testsupport::eventIds(*analytics), std::vector<std::string>{"shopLottery"});

  // A drag during the flashing reaches nothing: the blocker is up.
  h.down(900, 740);
  h.move(300, 740);
  h.up(300, 740);
  std::vector<int> lit;
  // The highlight takes 3.5 s, about 210 frames. The limit of 300 keeps a draw that never ends
  // from hanging the test.
  for (int tick = 0; tick < 300 && s.beginCJ; ++tick) {
    h.step(1);
    const std::vector<int> on = selectsShown();
    EXPECT_LE(on.size(), 1u) << "one slot lit at a time";
    // Notes a slot only when it differs from the last one noted, so a slot that stays lit for
    // several frames counts once.
    if (on.size() == 1 && (lit.empty() || lit.back() != on[0])) lit.push_back(on[0]);
  }
  EXPECT_EQ(s.curPage, 0);
  // The three speeds make about 1.5 * 15 + 1 * 7.5 + 1 * 3.75, or 33 steps. Asking for more than
  // 20 leaves room for steps that light the same slot twice running.
  EXPECT_GT(lit.size(), 20u) << "15, 7.5 and 3.75 steps a second over 3.5 s";
  // The loop has just seen the flag go down; the price is taken on the following frame, so the two
  // steps are checked apart.
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 1000) << "nothing charged during the flashing";
  h.step(1);
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 800);
  EXPECT_EQ(h.prefs().getInt(keys::kCarnum), 8);
  // The new car is appended after a "|", and the cars that were there keep their order.
  EXPECT_EQ(h.prefs().getString(keys::kCarRoomStr), teeter::firstCarList() + "|" + std::to_string(won));
  EXPECT_EQ(testsupport::purchaseCalls(*analytics),
            (std::vector<platform::PurchaseCall>{{"lottery", 1, 200.0}}));
  EXPECT_EQ(selectsShown(), std::vector<int>{won}) << "the highlight jumps to the won slot";
  EXPECT_EQ(h.find("showImg")->getComponent<platform::Image>()->sprite(),
            platform::loadSprite("Sprites/car" + std::to_string(won)));
  // The car is already in the profile at this point, but the slot still looks locked: saving does
  // not wait for the reveal.
  EXPECT_TRUE(maskShown(won)) << "revealed after half a second";

  h.stepSeconds(0.5f);
  EXPECT_FALSE(maskShown(won));
  EXPECT_EQ(text("progressValue"), "8/36");
  EXPECT_FLOAT_EQ(h.find("progressImg")->getComponent<platform::Image>()->fillAmount(), 8.0f / 36.0f);
  EXPECT_EQ(purse(), 800);
  GameObject* burst = h.find("shopCJEffect");
  ASSERT_NE(burst, nullptr);
  // The burst hangs under the camera object and not under the slot, so its place has to be
  // compared with the slot's world position.
  EXPECT_EQ(burst->parent(), h.scene().mainCameraObject());
  const platform::Vec3 at = h.find("car" + std::to_string(won))->position();
  EXPECT_NEAR(burst->position().x, at.x, 0.01f);
  EXPECT_NEAR(burst->position().y, at.y, 0.01f);
  ASSERT_FALSE(h.audio()->played.empty());
  EXPECT_EQ(h.audio()->played.back().clipPath, teeter::kOverSound);
  EXPECT_FALSE(shown("maskPanel"));
  EXPECT_TRUE(shown("cjBtn")) << "eight cars of the page are left";
  // The burst must remove itself; otherwise one would be left in the scene after each draw.
  h.stepSeconds(2.0f);
  EXPECT_FALSE(shown("shopCJEffect"));
}

// The list holds the seven starting cars and 10 to 17, fifteen in all, which leaves car 18 alone
// on the second page. With one candidate there is nothing to flash over, so the result comes at
// once.
TEST_F(ShopTest, TheLastCarOfAPageIsAddedOnTheNextFrameWithoutFlashing) {
  std::string cars = teeter::firstCarList();
  for (int car = 10; car <= 17; ++car) cars = teeter::appendCar(cars, car);
  enter(450, cars);
  showPage(1);
  ASSERT_TRUE(shown("cjBtn"));
  ASSERT_TRUE(h.click("cjBtn"));
  h.step(1);
  EXPECT_FALSE(shop().beginCJ);
  // 450 less the price of 200: a draw without flashing costs the same.
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 250);
  EXPECT_EQ(h.prefs().getString(keys::kCarRoomStr), cars + "|18");
  EXPECT_EQ(h.prefs().getInt(keys::kCarnum), 16);
  EXPECT_EQ(selectsShown(), std::vector<int>{18});
  h.stepSeconds(0.5f);
  EXPECT_FALSE(maskShown(18));
  EXPECT_FALSE(shown("cjBtn")) << "the page has no car left to draw";
  EXPECT_FALSE(shown("unlockImg"));
  // The first page still has its nine cars to win, so the button must come back: it follows the
  // page shown, not the last draw.
  showPage(0);
  EXPECT_TRUE(shown("cjBtn"));
}

// 199 is one short of the price of 200, the nearest purse that must be refused.
TEST_F(ShopTest, LessThanADrawsGoldShowsTheTipAndChangesNothing) {
  enter(199);
  ASSERT_TRUE(h.click("cjBtn"));
  h.step(1);
  EXPECT_TRUE(shown("moreGoldTip"));
  EXPECT_FALSE(shown("maskPanel"));
  EXPECT_FALSE(shop().beginCJ);
  // The click is reported even when the draw is refused; what must be missing is the purchase,
  // checked below.
  EXPECT_EQ(testsupport::eventIds(*analytics), std::vector<std::string>{"shopLottery"});
  h.stepSeconds(1.0f);
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 199);
  EXPECT_EQ(h.prefs().getInt(keys::kCarnum), 7);
  EXPECT_EQ(h.prefs().getString(keys::kCarRoomStr), teeter::firstCarList());
  EXPECT_TRUE(testsupport::purchaseCalls(*analytics).empty());
  EXPECT_EQ(purse(), 199);
  // Together with the second above, this passes the tip's two seconds.
  h.stepSeconds(1.0f);
  EXPECT_FALSE(shown("moreGoldTip")) << "gone after two seconds";
}

// Car 3 is added to the owned ones so that the table has an owned lottery car beside car 4, which
// can still be won. Neither has an unlock text, and both keep the draw button.
TEST_F(ShopTest, ALockedCarSaysWhatUnlocksItAndHidesTheDrawButton) {
  enter(500, teeter::firstCarList() + "|3", 2);
  struct Case {
    int page;
    const char* slot;
    const char* text;  // nullptr: no text, the price shown
  } cases[] = {
      {2, "car19", "签到 2/3 天"}, {2, "car20", "签到 2/5 天"}, {3, "car30", "积分 200 获得"},
      {3, "car28", "积分 0 获得"}, {0, "car3", nullptr},        {0, "car4", nullptr},
  };
  for (const Case& c : cases) {
    // A slot can be clicked only while its page is in view, so the page is brought up first.
    showPage(c.page);
    ASSERT_TRUE(h.click(c.slot));
    h.step(1);
    EXPECT_EQ(shown("unlockText"), c.text != nullptr) << c.slot;
    if (c.text) {
      EXPECT_EQ(text("unlockText"), c.text);
    }
    EXPECT_EQ(shown("cjBtn"), c.text == nullptr) << c.slot;
    EXPECT_EQ(shown("unlockImg"), c.text == nullptr) << c.slot;
    // substr(3) drops "car", so "car19" becomes 19.
    EXPECT_EQ(selectsShown(), std::vector<int>{std::stoi(std::string(c.slot).substr(3))});
  }
}

// A locked sign-in or rank car picked on one page must not keep its label, nor hide the draw
// button, on the page shown next: the selection moves along to the slot in the same place.
TEST_F(ShopTest, APageChangeTakesTheSelectionAndTheDrawButtonFollowsIt) {
  enter(500);
  // The place on the page is kept, counted from 1 within nine slots: car 19 is first on its page
  // and becomes car 1, car 32 is fifth and becomes 9 + 5 = 14, car 5 becomes 27 + 5 = 32, and car
  // 16 is seventh and becomes 18 + 7 = 25.
  struct Case {
    int pickPage;
    const char* slot;
    int toPage;
    int selected;
    bool draw;
    bool label;  // the selected car's lock label
  } cases[] = {
      {2, "car19", 0, 1, true, false},    // a sign-in car, then the first page
      {3, "car32", 1, 14, true, false},   // a rank car, then the second page
      {0, "car5", 3, 32, false, true},    // a lottery car, then the rank cars' page
      {1, "car16", 2, 25, false, false},  // onto an owned starting car: no draw on that page
  };
  for (const Case& c : cases) {
    showPage(c.pickPage);
    ASSERT_TRUE(h.click(c.slot));
    h.step(1);
    showPage(c.toPage);
    EXPECT_EQ(selectsShown(), std::vector<int>{c.selected}) << c.slot;
    // The large picture has to move along with the highlight, or it would go on showing the car
    // picked on the page before.
    EXPECT_EQ(h.find("showImg")->getComponent<platform::Image>()->sprite(),
              platform::loadSprite("Sprites/car" + std::to_string(c.selected)))
        << c.slot;
    // Button and label are not simply opposites: car 25 is owned and has no label, yet its page
    // has nothing to draw, so both are hidden.
    EXPECT_EQ(shown("cjBtn"), c.draw) << c.slot << " then page " << c.toPage;
    EXPECT_EQ(shown("unlockText"), c.label) << c.slot << " then page " << c.toPage;
  }
}

TEST_F(ShopTest, TheCollectionBarCountsEveryCarListedOnceRankCarsIncluded) {
  // Rank cars join the list without raising the stored count; a car listed twice counts once.
  enter(0, teeter::firstCarList() + "|28|3|3");
  // Seven starting cars and three more entries make ten, of which nine are different cars. The bar
  // must take its count from the list, not from this number.
  EXPECT_EQ(h.prefs().getInt(keys::kCarnum), 10) << "as the fixture stores it";
  EXPECT_EQ(text("progressValue"), "9/36");
  EXPECT_FLOAT_EQ(h.find("progressImg")->getComponent<platform::Image>()->fillAmount(), 9.0f / 36.0f);
}

TEST_F(ShopTest, TheBackButtonSoundsAndReturnsToTheMainMenu) {
  enter(0);
  // Forgets what was played during the entrance, so that the size check below sees the click's
  // sound alone.
  h.audio()->played.clear();
  ASSERT_TRUE(h.click("backBtn"));
  h.step(1);
  EXPECT_EQ(h.engine().lastSceneRequest(), teeter::kMainMenuScene);
  ASSERT_EQ(h.audio()->played.size(), 1u);
  EXPECT_EQ(h.audio()->played[0].clipPath, teeter::kButtonSound);
}

// Escape is tried twice, during the draw and after it, to show that it is held back for a time and
// not switched off.
TEST_F(ShopTest, EscapeLeavesAsTheBackButtonDoesButNotWhileADrawRuns) {
  enter(1000);
  ASSERT_TRUE(h.click("cjBtn"));
  h.step(1);
  h.key("Escape");
  h.step(1);
  EXPECT_TRUE(h.engine().sceneRequests().empty()) << "the draw holds the screen";
  // Longer than the 3.5 s of flashing and the half second before the reveal, so the blocker is
  // gone again.
  h.stepSeconds(4.0f);
  h.key("Escape");
  h.step(1);
  EXPECT_EQ(h.engine().lastSceneRequest(), teeter::kMainMenuScene);
}

// Kept for the designers, outside the shop's flow: the lights' sweep and the corner badges.
TEST_F(ShopTest, TheLightsSweepAndFadeAndTheBadgesSitOnTheirSlots) {
  enter(0);
  // Called directly because nothing in the shop's flow starts it. After one second the six lights
  // must have turned to -90 degrees and faded out.
  shop().lightEffect();
  h.stepSeconds(1.0f);
  for (int k = 1; k <= 6; ++k) {
    GameObject* light = h.scene().findIncludingInactive("light" + std::to_string(k));
    EXPECT_NEAR(light->localEulerAngles().z, -90.0f, 0.01f) << k;
    EXPECT_NEAR(light->getComponent<platform::Image>()->color().a, 0.0f, 0.01f) << k;
  }
  GameObject& car19 = *h.scene().findIncludingInactive("car19");
  GameObject& car30 = *h.scene().findIncludingInactive("car30");
  // The badge is added as a child named "sign" and must sit exactly on its slot, which the loop
  // below checks for both kinds.
  shop().addSignSign(car19);
  shop().addRankSign(car30);
  for (const auto& [slot, sprite] :
       {std::pair{&car19, teeter::kSignBadgeSprite}, std::pair{&car30, teeter::kRankBadgeSprite}}) {
    GameObject* badge = slot->findChild("sign");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getComponent<platform::Image>()->sprite(), platform::loadSprite(sprite));
    EXPECT_NEAR(badge->position().x, slot->position().x, 0.01f);
    EXPECT_NEAR(badge->position().y, slot->position().y, 0.01f);
  }
}

// A path matches when its names, taken whole, are the last ones of an object's path. A longer path
// narrows the choice but need not start at the root.
TEST_F(ShopTest, AClickTakesAnObjectPathOrItsEnd) {
  enter(0);
  showPage(1);
  for (const char* path :
       {"page2/car12", "content/page2/car12", "Main Camera/ScrollView/Viewport/content/page2/car12"}) {
    // Puts the selection back to 1, so that each 12 below comes from the click just made and not
    // from the one before.
    shop().curSelectIndex = 1;
    ASSERT_TRUE(h.click(path)) << path;
    h.step(1);
    EXPECT_EQ(shop().curSelectIndex, 12) << path;
  }
  EXPECT_EQ(teeter::findActiveObject(h.scene(), "ar12/select"), nullptr) << "only whole names count";
  // car12 does exist and is active, but under page2: a wrong parent name must rule it out.
  EXPECT_EQ(teeter::findActiveObject(h.scene(), "page1/car12"), nullptr);
  EXPECT_EQ(teeter::findActiveObject(h.scene(), "car12/select"),
            h.scene().findIncludingInactive("car12")->findChild("select"));
  // Without a match, click reports false instead of clicking something close.
  EXPECT_FALSE(h.click("page9/car1"));
}

TEST_F(ShopTest, TheVideoPaysEightyGoldIntoThePurseWithoutACoinFlight) {
  // The network is connected to the overlay and installed before enter(), so the shop finds it
  // when it loads.
  auto network = std::make_shared<platform::AdNetwork>(testsupport::instantAdNetwork(true, 1.0f, 3));
  platform::connectAdVideoOverlay(*network);
  platform::services().installAdNetwork(network);
  enter(150);
  h.step(1);
  ASSERT_TRUE(shop().video.rewardAd) << "a video is ready";
  ASSERT_TRUE(h.click("advButton"));
  h.step(2);
  // The close button is clicked only after this time on the overlay; the gold is checked after
  // that.
  h.stepSeconds(1.1f);
  ASSERT_TRUE(h.click(platform::kAdCloseButton));
  h.step(3);
  // 150 and the 80 of the video. The purse on screen must show the same sum at once, as no flight
  // of coins brings it up.
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 230);
  EXPECT_EQ(purse(), 230);
  EXPECT_FALSE(shown("maskPanel"));
  EXPECT_FALSE(shown("coldEffect")) << "no coins fly";
  EXPECT_EQ(testsupport::eventIds(*analytics), std::vector<std::string>{"shopAdv"});
  EXPECT_EQ(testsupport::rewardCalls(*analytics).size(), 1u);
}

// The entrance and the layout for the screen's shape: the large picture pops to full size, or to
// 0.8 with the slot pages and the bottom row on a screen 1.5 times as tall as wide or shorter,
// and further on one too short for the picture, a page of slots and the progress bar at 0.8 (a
// screen of 1404 reference pixels fits them at (1062.5 - 292 - 3 * 8) / 1116).
TEST(ShopLayoutTest, TheEntrancePopsTheFirstPageAndAShortScreenShrinksThePanels) {
  // 600 x 780 is 1080 * 780 / 600 = 1404 reference units tall. The picture sits at 1404 - 1404 *
  // 467 / 1920 = 1062.506, so the scale is (1062.506 - 292 - 24) / 1116 = 0.6689124. The digits
  // are needed, since EXPECT_FLOAT_EQ allows a few units in the last place and no more.
  struct Case {
    int width, height;
    float scale;
  } cases[] = {{540, 960, 1.0f}, {540, 810, 0.8f}, {600, 1300, 1.0f}, {600, 780, 0.6689124f}};
  for (const Case& c : cases) {
    // The screen's size is set when a harness is built, so each shape gets its own.
    Harness h({.width = c.width, .height = c.height, .seed = 2});
    h.prefs().setString(keys::kCarRoomStr, teeter::firstCarList());
    h.load(teeter::kShopScene);
    // One frame into the entrance: the first page's slots must already be smaller than full size,
    // or they would be seen to jump.
    h.step(1);
    for (int slot = 1; slot <= 9; ++slot)
      EXPECT_LT(h.find("car" + std::to_string(slot))->localScale().x, 1.0f) << slot;
    EXPECT_FLOAT_EQ(h.find("car10")->localScale().x, 1.0f) << "later pages do not pop";
    const float showY = h.find("showPanel")->position().y;
    // Measured in screen pixels from the bottom: at a height of 960 the picture sits at 960 -
    // 233.5 = 726.5.
    EXPECT_NEAR(showY, c.height - c.height * 467.0f / 1920.0f, 0.5f);
    h.stepSeconds(1.1f);
    for (int slot = 1; slot <= 9; ++slot)
      EXPECT_FLOAT_EQ(h.find("car" + std::to_string(slot))->localScale().x, 1.0f) << slot;
    EXPECT_FLOAT_EQ(h.find("showPanel")->localScale().x, c.scale) << c.width << "x" << c.height;
    EXPECT_FLOAT_EQ(h.find("ScrollView")->localScale().x, c.scale);
    EXPECT_FLOAT_EQ(h.find("buttomPanel")->localScale().x, c.scale);
  }
}

// Whatever the screen's shape, the top bar stays on it, the first row of slots clear of the large
// picture, the progress bar clear of both and of the page dots, and the pages at rest show only
// the current one: a short screen's shrunk pages must
// not bring the next page's edge in from the side.
TEST(ShopLayoutTest, TheTopBarStaysOnScreenTheProgressClearsThePictureAndNoOtherPageShows) {
  // Two shapes have exactly 1.5 times the width as height, the border of the shrunk layout, and
  // two are shorter still, down to a square.
  struct Case {
    int width, height;
  } cases[] = {{540, 960}, {540, 810}, {720, 1080}, {600, 1300}, {600, 780}, {720, 720}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    Harness h({.width = c.width, .height = c.height, .seed = 2});
    h.prefs().setString(keys::kCarRoomStr, teeter::firstCarList());
    h.load(teeter::kShopScene);
    h.stepSeconds(1.1f);
    // Screen rectangles have y growing upwards, so y + height is the upper edge. The named object
    // must be active, as the result of find is used directly.
    const auto rect = [&](const std::string& name) { return platform::rectOf(*h.find(name)).screenRect(); };
    for (const char* name : {"backBtn", "shopTitle", "coldPanel"}) {
      const platform::Rect r = rect(name);
      // Half a pixel of slack absorbs rounding at the screen's edges.
      EXPECT_GE(r.x, -0.5f) << name;
      EXPECT_GE(r.y, -0.5f) << name;
      EXPECT_LE(r.x + r.width, c.width + 0.5f) << name;
      EXPECT_LE(r.y + r.height, c.height + 0.5f) << name;
    }
    const platform::Rect picture = rect("showPanel");
    const platform::Rect progress = rect("progressImg");
    // Two spans do not overlap when one ends before the other begins, so the bar may lie wholly
    // below the picture or wholly above it.
    EXPECT_TRUE(progress.y + progress.height <= picture.y || progress.y >= picture.y + picture.height)
        << "the progress bar at " << progress.y << ".." << progress.y + progress.height
        << " covers the picture at " << picture.y << ".." << picture.y + picture.height;
    const platform::Rect firstRow = rect("car1");
    EXPECT_GE(progress.y + progress.height, 0.0f);
    EXPECT_TRUE(progress.y + progress.height <= firstRow.y || progress.y >= firstRow.y + firstRow.height)
        << "the progress bar covers the first row of slots";
    // The row's upper edge may touch the picture's lower edge but not pass it.
    EXPECT_LE(firstRow.y + firstRow.height, picture.y)
        << "the first row reaches up to " << firstRow.y + firstRow.height << ", into the picture from "
        << picture.y;
    const platform::Rect dots = rect("toggleList");
    EXPECT_GE(progress.y, dots.y + dots.height) << "the progress bar covers the page dots";
    // The shop is at rest on its first page, so slots 1 to 9 must lie within the width and the
    // later ones must start at the right edge or beyond.
    for (int slot = 1; slot <= 36; ++slot) {
      const platform::Rect r = rect("car" + std::to_string(slot));
      if (slot <= 9) {
        EXPECT_GE(r.x, 0.0f) << slot;
        EXPECT_LE(r.x + r.width, static_cast<float>(c.width)) << slot;
      } else {
        // No slack here: even a fraction of a later slot inside the screen would show as a sliver
        // at the side.
        EXPECT_GE(r.x, static_cast<float>(c.width)) << "slot " << slot << " of a later page shows";
      }
    }
  }
}

}  // namespace
