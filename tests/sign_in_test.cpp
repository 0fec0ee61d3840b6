// The daily sign-in: the cycle, its rewards and the decision as rules, and the panel on the
// main menu driven through the harness.
#include "menu/sign_in.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/harness.h"
#include "effects/reward_effects.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "menu/main_script.h"
#include "platform/clock.h"
#include "platform/graphics.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/sprite.h"
#include "support/analytics_calls.h"

namespace teeter {
namespace {

using platform::GameObject;
using platform::LocalTime;

// The place in the cycle is (signDay - 1) % 5 + 1, so INT_MAX gives 2147483646 % 5 + 1 = 2 without
// overflowing. The first five days pay their own rewards, with cars 19 and 20 on days 3 and 5;
// from day 6 on every day pays gold. Zero and negative days have no place and no reward.
TEST(SignInRulesTest, CycleDaysAndRewards) {
  struct Case {
    int signDay;
    std::optional<int> cycleDay;
    int gold;
    int car;
  };
  const Case cases[] = {
      {1, 1, 100, 0},  {2, 2, 200, 0},       {3, 3, 0, 19},           {4, 4, 300, 0},
      {5, 5, 0, 20},   {6, 1, 50, 0},        {7, 2, 100, 0},          {8, 3, 50, 0},
      {9, 4, 100, 0},  {10, 5, 150, 0},      {11, 1, 50, 0},          {13, 3, 50, 0},
      {15, 5, 150, 0}, {INT_MAX, 2, 100, 0}, {0, std::nullopt, 0, 0}, {-4, std::nullopt, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signDay);
    EXPECT_EQ(signCycleDay(c.signDay), c.cycleDay);
    const std::optional<SignReward> reward = signReward(c.signDay);
    // Both must be present or both absent. Stopping here keeps the lines below from reading an
    // empty reward.
    ASSERT_EQ(reward.has_value(), c.cycleDay.has_value());
    if (!reward) continue;
    EXPECT_EQ(reward->gold, c.gold);
    EXPECT_EQ(reward->car, c.car);
  }
}

// The counter must match exactly: 3 on the first day, 1 on any later one. A higher value means not
// due, which is how a claimed day stays closed when the menu is entered again.
TEST(SignInRulesTest, DueOnTheFirstDayAfterTwoResultsAndOnLaterDaysAtOnce) {
  struct Case {
    int signDay;
    int enterMainS;
    bool due;
  };
  const Case cases[] = {
      {1, 1, false}, {1, 2, false}, {1, 3, true},  {1, 4, false}, {2, 1, true},   {2, 2, false},
      {2, 3, false}, {9, 1, true},  {0, 1, false}, {0, 3, false}, {-1, 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(signInDue(c.signDay, c.enterMainS), c.due) << c.signDay << " " << c.enterMainS;
}

// --- The panel on the main menu ---

// The entrance makes the decision once the cover has faded (0.5 s) and a pause has passed
// (0.5 s); the panel then pops in over 0.5 s.
constexpr float kPanelOpenSeconds = 1.6f;

// Runs the real main menu under a fixed clock, so a test picks the date. A profile is prepared
// with visitedBefore if needed, then visit loads the menu and claim takes the reward. The harness
// and its profile last through all visits of a test.
class SignInPanelTest : public ::testing::Test {
 protected:
  SignInPanelTest() : h({.seed = 5}) {
    platform::services().installClock(clock);
    platform::services().installAnalytics(analytics);
  }

  // A visit of the main menu at `now`, played until the panel would be open.
  void visit(LocalTime now) {
    // The clock is set before the load, because the menu compares the date with the stored one as
    // it starts.
    clock->set(now);
    h.load(kMainMenuScene);
    h.stepSeconds(kPanelOpenSeconds);
  }
  // The profile as after a visit on `day`, `signDay` days counted.
  void visitedBefore(LocalTime day, int signDay) {
    h.prefs().setString(keys::kSignDate, buildSignDate(day));
    h.prefs().setInt(keys::kSignDay, signDay);
    h.prefs().setInt(keys::kEnterMainS, 1);
  }
  GameObject& object(const std::string& name) {
    GameObject* o = h.scene().findIncludingInactive(name);
    // A misspelt name stops the test here instead of passing as an object that is not shown.
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  bool panelOpen() {
    GameObject& panel = object("qiandaoPanel");
    // Being active is not enough: a closed panel is shrunk to 0, so only a scale of exactly 1,
    // with the backdrop up, counts as open.
    return panel.activeInHierarchy() && panel.localScale().x == 1.0f &&
           object("qiandaoBlankBG").activeInHierarchy();
  }
  bool shown(const std::string& name) { return object(name).activeInHierarchy(); }
  std::string daySprite(int day) {
    const auto& sprite = object("day" + std::to_string(day)).getComponent<platform::Image>()->sprite();
    return sprite ? sprite->path : "";
  }
  void claim() {
    // A failed assertion leaves this helper only, and the test that called it runs on.
    ASSERT_TRUE(h.click("getBtn"));
    h.step(1);
  }

  Harness h;
  std::shared_ptr<platform::FixedClock> clock =
      std::make_shared<platform::FixedClock>(LocalTime{2027, 3, 5, 10});
  std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
};

TEST_F(SignInPanelTest, TheFirstDayWaitsForTwoVersusResultsAndIsClaimedOnce) {
  const LocalTime today{2027, 3, 5, 10};
  // The counter is raised by one after each visit and only 3 is due on the first day, so the panel
  // has to stay closed for two visits and open on the third.
  for (int results = 0; results < 2; ++results) {
    SCOPED_TRACE(results);
    visit(today);
    EXPECT_FALSE(shown("qiandaoPanel"));
    EXPECT_FALSE(shown("qiandaoBlankBG"));
    // A versus result raises the visit counter.
    h.prefs().setInt(keys::kEnterMainS, h.prefs().getInt(keys::kEnterMainS) + 1);
  }
  visit(today);
  ASSERT_TRUE(panelOpen());
  EXPECT_TRUE(shown("selectDay1"));
  for (int i = 2; i <= 5; ++i) EXPECT_FALSE(shown("selectDay" + std::to_string(i)));
  for (int i = 1; i <= 5; ++i) EXPECT_FALSE(shown("maskDay" + std::to_string(i)));
  EXPECT_TRUE(shown("carImg1") && shown("carImg2"));
  for (int i = 1; i <= 5; ++i) EXPECT_EQ(daySprite(i), kFirstCycleDaySprites[static_cast<size_t>(i - 1)]);

  claim();
  EXPECT_FALSE(shown("getBtn"));
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 100);
  // The claim takes the counter from 3 to 4, past the value that is due. The later visit on the
  // same day therefore pays nothing more, and the gold stays at 100.
  EXPECT_EQ(h.prefs().getInt(keys::kEnterMainS), 4);
  EXPECT_EQ(testsupport::rewardCalls(*analytics), (std::vector<platform::RewardCall>{{100, "签到奖励"}}));
  // Seven coins fly from the first day; the panel closes as they vanish, 1.3 s after the claim.
  EXPECT_NE(h.find(coinName(0)), nullptr);
  h.stepSeconds(1.4f);
  EXPECT_EQ(h.find(coinName(0)), nullptr);
  h.stepSeconds(1.0f);
  EXPECT_EQ(object("qiandaoPanel").localScale().x, 0.0f);
  EXPECT_FALSE(shown("qiandaoBlankBG"));

  visit(today);
  EXPECT_FALSE(shown("qiandaoPanel"));
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 100);
}

// Any difference in the date counts, earlier or later, and adds one day however many were skipped,
// so day 4 becomes 5 and never more. Comparing the day of the month alone would fail the first two
// rows.
TEST_F(SignInPanelTest, AnyOtherCalendarDayCountsAndOpensThePanelAtOnce) {
  struct Case {
    LocalTime before;
    LocalTime now;
    bool counted;
  };
  const Case cases[] = {
      {{2027, 3, 5, 9}, {2027, 4, 5, 9}, true},                  // same day of another month
      {{2027, 1, 1, 12}, {2028, 1, 1, 12}, true},                // same date of another year
      {{2027, 3, 6, 8}, {2027, 3, 5, 8}, true},                  // the clock set back a day
      {{2027, 3, 5, 0, 0, 1}, {2027, 3, 5, 23, 59, 59}, false},  // later the same day
      {{2027, 3, 5, 10}, {2027, 3, 19, 10}, true},               // days skipped: still the next day
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(buildSignDate(c.before) + " then " + buildSignDate(c.now));
    visitedBefore(c.before, 4);
    // Replaces the 1 that visitedBefore wrote. With 2 the panel is not due, so it can open only if
    // the new date starts the counter afresh.
    h.prefs().setInt(keys::kEnterMainS, 2);  // the day's panel was claimed
    visit(c.now);
    EXPECT_EQ(h.prefs().getInt(keys::kSignDay), c.counted ? 5 : 4);
    EXPECT_EQ(panelOpen(), c.counted);
    // The date is stored whether or not the day counted, so a clock set back becomes the new
    // reference.
    EXPECT_EQ(h.prefs().getString(keys::kSignDate), buildSignDate(c.now));
    if (c.counted) {
      EXPECT_TRUE(shown("selectDay5"));
    }
  }
}

TEST_F(SignInPanelTest, EachDayPaysItsRewardAndMarksItsPlaceInTheCycle) {
  struct Case {
    int signDay;
    int gold;
    const char* cars;  // the car list after the claim
  };
  const Case cases[] = {
      {3, 0, "21|22|23|24|25|26|27|19"},
      {5, 0, "21|22|23|24|25|26|27|20"},
      {6, 50, nullptr},
      {8, 50, nullptr},
      {10, 150, nullptr},
      {12, 100, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.signDay);
    // All rows share one harness, so the cars, their count and the gold of the row before are put
    // back first.
    h.prefs().setString(keys::kCarRoomStr, firstCarList());
    h.prefs().setInt(keys::kCarnum, 7);
    h.prefs().setInt(keys::kMoney, 0);
    // One day less is stored, as of yesterday, and the visit itself counts up to the day under
    // test.
    visitedBefore({2027, 3, 4, 10}, c.signDay - 1);
    visit({2027, 3, 5, 10});
    ASSERT_TRUE(panelOpen());
    const int day = *signCycleDay(c.signDay);
    for (int i = 1; i <= 5; ++i) {
      EXPECT_EQ(shown("selectDay" + std::to_string(i)), i == day) << i;
      EXPECT_EQ(shown("maskDay" + std::to_string(i)), i < day) << i;
    }
    const bool first = inFirstSignCycle(c.signDay);
    EXPECT_EQ(shown("carImg1"), first);
    EXPECT_EQ(daySprite(day),
              (first ? kFirstCycleDaySprites : kLaterCycleDaySprites)[static_cast<size_t>(day - 1)]);

    // Empties the record after the visit, so what follows was reported by the claim alone. A car
    // day must report no reward, a gold day exactly one.
    analytics->clear();
    claim();
    EXPECT_EQ(h.prefs().getInt(keys::kMoney), c.gold);
    EXPECT_EQ(h.prefs().getString(keys::kCarRoomStr), c.cars ? c.cars : firstCarList());
    EXPECT_EQ(h.prefs().getInt(keys::kCarnum), c.cars ? 8 : 7);
    if (c.cars) {
      // The car flies from its day to the screen centre, stays, and the panel closes after it.
      EXPECT_TRUE(testsupport::rewardCalls(*analytics).empty());
      GameObject* effect = h.find("carEffect");
      ASSERT_NE(effect, nullptr);
      const auto& carSprite = effect->findChild("carImage")->getComponent<platform::Image>()->sprite();
      EXPECT_EQ(carSprite->path, "Sprites/car" + std::string(c.signDay == 3 ? "19" : "20"));
      h.stepSeconds(0.55f);
      // The flight has ended by 0.55 s, while the car still stands at the centre. It is gone 2.6 s
      // later with the panel still visible, so the panel closes after the car and not along with
      // it.
      EXPECT_NEAR(effect->position().x, screenCentre().x, 1.0f);
      h.stepSeconds(2.6f);
      EXPECT_EQ(h.find("carEffect"), nullptr);
      EXPECT_GT(object("qiandaoPanel").localScale().x, 0.0f);
      h.stepSeconds(1.1f);
      EXPECT_EQ(object("qiandaoPanel").localScale().x, 0.0f);
    } else {
      EXPECT_EQ(testsupport::rewardCalls(*analytics),
                (std::vector<platform::RewardCall>{{static_cast<double>(c.gold), "签到奖励"}}));
    }
  }
}

// The first visit counts day 2 and opens the panel, but nothing is claimed. The evening visit has
// the same date, so the day must stay 2 and the counter must still be due. The reward is then paid
// once, 200 gold and not 400.
TEST_F(SignInPanelTest, AnUnclaimedRewardIsOfferedAgainOnTheNextVisitOfTheDay) {
  visitedBefore({2027, 3, 4, 10}, 1);
  visit({2027, 3, 5, 10});
  ASSERT_TRUE(panelOpen());
  visit({2027, 3, 5, 18});
  ASSERT_TRUE(panelOpen());
  EXPECT_EQ(h.prefs().getInt(keys::kSignDay), 2);
  claim();
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 200);
}

// Escape folds what is open on the main menu, one thing at a time, and quits only from a menu
// with nothing open; the folded panel is left unclaimed and the next visit offers it again.
TEST_F(SignInPanelTest, EscapeFoldsThePanelThenTheSettingsAndOnlyThenQuits) {
  visitedBefore({2027, 3, 4, 10}, 1);
  visit({2027, 3, 5, 10});
  ASSERT_TRUE(panelOpen());
  h.stepSeconds(1.0f);  // the rest of the entrance
  const std::string before = h.prefs().getString(keys::kSignDate);
  h.key("Escape");
  h.stepSeconds(0.6f);
  EXPECT_FALSE(h.engine().quitRequested());
  EXPECT_EQ(object("qiandaoPanel").localScale().x, 0.0f);
  EXPECT_FALSE(shown("qiandaoBlankBG"));
  EXPECT_TRUE(shown("getBtn"));
  EXPECT_EQ(h.prefs().getInt(keys::kMoney), 0);
  EXPECT_EQ(h.prefs().getInt(keys::kEnterMainS), 1);
  EXPECT_EQ(h.prefs().getInt(keys::kSignDay), 2);
  EXPECT_EQ(h.prefs().getString(keys::kSignDate), before);

  GameObject& settings = object("settingPanel");
  ASSERT_TRUE(h.click("settingBtn"));
  h.step(2);
  h.key("Escape");  // while the drop-down moves: taken, and it goes on opening
  h.stepSeconds(0.2f);
  EXPECT_FALSE(h.engine().quitRequested());
  ASSERT_EQ(settings.localScale().y, 1.0f);
  h.key("Escape");
  h.stepSeconds(0.2f);
  EXPECT_FALSE(h.engine().quitRequested());
  EXPECT_EQ(settings.localScale().y, 0.0f);

  visit({2027, 3, 5, 11});
  EXPECT_TRUE(panelOpen());
  EXPECT_EQ(h.prefs().getInt(keys::kSignDay), 2);
  h.key("Escape");
  h.stepSeconds(0.6f);
  EXPECT_FALSE(h.engine().quitRequested());
  h.key("Escape");
  h.step(1);
  EXPECT_TRUE(h.engine().quitRequested());
}

// The analytics reports keep their words whatever the language: whoever reads them reads Chinese.
TEST_F(SignInPanelTest, AClaimInEnglishIsReportedInTheSameWords) {
  h.prefs().setString(keys::kLanguage, "en");
  visitedBefore({2027, 3, 4, 10}, 1);
  visit({2027, 3, 5, 10});
  ASSERT_TRUE(panelOpen());
  claim();
  const std::vector<platform::RewardCall> calls = testsupport::rewardCalls(*analytics);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].reason, "签到奖励");
}

}  // namespace
}  // namespace teeter
