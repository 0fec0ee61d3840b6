// The rank ladder: its rules as plain functions (box states, claims, the marker's place, the
// scroll view's height), and "RankScene" played through the harness: the rows a score opens,
// claiming a tier's car and then its gold, taps on locked and taken boxes, the marker and the
// displays, and the way back to the main menu.
#include <gtest/gtest.h>

#include <string>

#include "app/harness.h"
#include "effects/digit_row.h"
#include "effects/reward_effects.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "foundation/tables.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "rank/rank_rules.h"
#include "rank/rank_script.h"
#include "support/digit_rows.h"

namespace {

using platform::GameObject;
using teeter::BoxState;
using teeter::RankBox;
namespace keys = teeter::keys;

// The taken flag outweighs the score, so a claimed box stays taken even at score 0. The limit is
// inclusive: 99 of 100 is locked, 100 opens.
TEST(RankRules, ABoxIsLockedBelowItsTierOpenFromItAndTakenOnceClaimed) {
  struct Case {
    bool taken;
    int score, point;
    BoxState state;
  } cases[] = {
      {false, 0, 100, BoxState::Locked},      {false, 99, 100, BoxState::Locked},
      {false, 100, 100, BoxState::Claimable}, {false, 900, 100, BoxState::Claimable},
      {true, 900, 100, BoxState::Taken},      {true, 0, 100, BoxState::Taken},
  };
  for (const Case& c : cases)
    EXPECT_EQ(teeter::boxState(c.taken, c.score, c.point), c.state) << c.score << " / " << c.point;
}

// Tiers run from 1 to 9, so a final 0 gives no tier, and an empty name is handled as well. For
// boxes the digit 2 means the car and 3 the gold; kuang1 cannot be claimed.
TEST(RankRules, ATierAndABoxKindComeFromTheLastCharacterOfTheirNames) {
  EXPECT_EQ(teeter::tierOfRow("reward1"), 1);
  EXPECT_EQ(teeter::tierOfRow("reward9"), 9);
  EXPECT_EQ(teeter::tierOfRow("reward0"), std::nullopt);
  EXPECT_EQ(teeter::tierOfRow(""), std::nullopt);
  EXPECT_EQ(teeter::boxOfName("kuang2"), RankBox::Car);
  EXPECT_EQ(teeter::boxOfName("kuang3"), RankBox::Gold);
  EXPECT_EQ(teeter::boxOfName("kuang1"), std::nullopt);
}

// The car number is the tier plus 27: tier 3 gives 30 and tier 9 gives 36. The last argument is
// the gold on offer, paid out when the gold box is claimed and ignored for the car.
TEST(RankRules, ClaimingSetsTheTiersFlagAndNamesWhatIsPaid) {
  const auto car = teeter::claimRankBox("00|00|00|00|00|00|00|00|00", 3, RankBox::Car, 200);
  ASSERT_TRUE(car);
  EXPECT_EQ(car->rankReward, "00|00|10|00|00|00|00|00|00");
  EXPECT_EQ(car->carAdded, 30);
  EXPECT_EQ(car->goldAdded, 0);
  // Starts from the record the car claim returned, so the result shows that the second flag is
  // added without losing the first: "10" becomes "11".
  const auto gold = teeter::claimRankBox(car->rankReward, 3, RankBox::Gold, 200);
  ASSERT_TRUE(gold);
  EXPECT_EQ(gold->rankReward, "00|00|11|00|00|00|00|00|00");
  EXPECT_EQ(gold->carAdded, std::nullopt);
  EXPECT_EQ(gold->goldAdded, 200);
  EXPECT_EQ(teeter::claimRankBox(teeter::kFirstRankReward, 9, RankBox::Car, 0)->carAdded, 36);
  // Tiers outside 1 to 9 yield no claim at all, so a caller must test the result before using it.
  EXPECT_EQ(teeter::claimRankBox(teeter::kFirstRankReward, 10, RankBox::Car, 0), std::nullopt);
  EXPECT_EQ(teeter::claimRankBox(teeter::kFirstRankReward, 0, RankBox::Gold, 0), std::nullopt);
  // A damaged record is rebuilt in full, its unreadable fields as unclaimed.
  EXPECT_EQ(teeter::claimRankBox("1x|", 1, RankBox::Gold, 5)->rankReward, "01|00|00|00|00|00|00|00|00");
}

// The height rises by 4.45 per point from 3900 below the top mark: 450 points add 2002.5, which
// leaves 1000 - 1897.5. It is not capped, so 1800 points stand 4110 above the mark.
TEST(RankRules, TheMarkerStandsOnTheLadderByTheScore) {
  struct Case {
    int score;
    float y;
  } cases[] = {{0, 1000.0f - 3900.0f},
               {450, 1000.0f - 2002.5f + 105.0f},
               {900, 1105.0f},
               {1800, 1000.0f + 4005.0f + 105.0f}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(teeter::markerLocalY(1000.0f, c.score), c.y) << c.score;
  EXPECT_FLOAT_EQ(teeter::ladderFill(450), 0.5f);
}

// The height is first scaled to a width of 1080, then 239 is taken off for the bar: 1920 - 239 =
// 1681, and half the resolution gives the same. A width of 0 returns 0 instead of dividing by it.
TEST(RankRules, TheScrollViewFillsTheScreenBelowTheBar) {
  EXPECT_EQ(teeter::rankScrollHeight(1080, 1920), 1681);
  EXPECT_EQ(teeter::rankScrollHeight(540, 960), 1681);
  EXPECT_EQ(teeter::rankScrollHeight(1080, 2340), 2101);
  EXPECT_EQ(teeter::rankScrollHeight(1000, 1999), 1919);  // 2158.92 truncated, then the bar
  EXPECT_EQ(teeter::rankScrollHeight(0, 1920), 0);
}

// A row draws its car from the table, but a claim works the number out from the tier, so the two
// must agree for every tier.
TEST(RankRules, EveryTiersScoreHasItsSprite) {
  for (int tier = 1; tier <= teeter::kRankTiers; ++tier) {
    const teeter::rank* record = teeter::rankReader::Lookup(tier);
    ASSERT_NE(record, nullptr) << tier;
    EXPECT_NE(platform::loadSprite(teeter::rankPointSprite(record->point)), nullptr) << record->point;
    EXPECT_EQ(record->brewards, tier + teeter::kRankCarOffset) << "the car shown is the car given";
  }
  EXPECT_NE(platform::loadSprite(teeter::kRankBoxNormalSprite), nullptr);
  EXPECT_NE(platform::loadSprite(teeter::kRankBoxReceiveSprite), nullptr);
}

class RankSceneTest : public ::testing::Test {
 protected:
  RankSceneTest() : h({.seed = 11}) {}

  // The profile is written before the scene loads, because the rows are drawn from it. Sound
  // effects are switched on so that the back button can be heard. A test may call this again to
  // reload the ladder with other values.
  void enter(int score, int money = 0, const std::string& rewards = teeter::kFirstRankReward) {
    h.prefs().setInt(keys::kScore, score);
    h.prefs().setInt(keys::kMoney, money);
    h.prefs().setString(keys::kRankReward, rewards);
    h.prefs().setString(keys::kCarRoomStr, "21|22|23|24|25|26|27");
    h.prefs().setInt(keys::kEffectState, 1);
    h.load(teeter::kRankSceneName);
    h.step(1);
  }
  // The part before the first slash is looked up in the scene, inactive objects included, and the
  // rest is a child path below it: "reward3/rewardPanel/kuang2" searches under reward3. A wrong
  // path throws, so the test stops there instead of using a null pointer.
  GameObject& object(const std::string& path) {
    GameObject* o = nullptr;
    const size_t slash = path.find('/');
    GameObject* root = h.scene().findIncludingInactive(path.substr(0, slash));
    o = slash == std::string::npos ? root : root ? root->findChild(path.substr(slash + 1)) : nullptr;
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
  }
  // The kind is the digit in the box's name, 2 for the car and 3 for the gold. The full path is
  // needed because the box names repeat in each row.
  GameObject& box(int tier, int kind) {
    return object("reward" + std::to_string(tier) + "/rewardPanel/kuang" + std::to_string(kind));
  }
  // A press and release on the centre of the object, as a finger would.
  void tap(GameObject& o) {
    // The rectangle is in screen pixels, while the harness takes pointer positions in canvas
    // units, hence the division by the scale factor.
    const platform::Vec2 c = platform::rectOf(o).screenRect().center();
    const float s = platform::Canvas::scaleFactor();
    h.down(c.x / s, c.y / s);
    h.up(c.x / s, c.y / s);
    h.step(1);
  }
  // Works out the state from what the player sees and checks that the parts agree: a mask goes
  // without a badge, the receive sprite goes with one, and the remaining case must show the normal
  // sprite and no badge.
  BoxState shownState(GameObject& b) {
    const bool masked = b.findChild("mask")->activeSelf();
    const bool badge = b.findChild("getImg")->activeSelf();
    const auto sprite = b.getComponent<platform::Image>()->sprite();
    if (masked) {
      EXPECT_FALSE(badge);
      return BoxState::Locked;
    }
    if (sprite == platform::loadSprite(teeter::kRankBoxReceiveSprite)) {
      EXPECT_TRUE(badge);
      return BoxState::Claimable;
    }
    EXPECT_EQ(sprite, platform::loadSprite(teeter::kRankBoxNormalSprite));
    EXPECT_FALSE(badge);
    return BoxState::Taken;
  }
  // Returns one entry per digit slot, from left to right, so 1234 reads as 1, 2, 3, 4.
  std::vector<int> gold() {
    return testsupport::shownDigits(h.scene(), {"money1", "money2", "money3", "money4"},
                                    teeter::DigitSheet::Large);
  }
  std::vector<int> score() {
    return testsupport::shownDigits(h.scene(), {"myScoreImg1", "myScoreImg2", "myScoreImg3"},
                                    teeter::DigitSheet::RankScore);
  }
  // Tests compare this pointer by address, which relies on loadSprite returning the same object
  // whenever it is given the same path.
  const platform::Sprite* markerIcon() {
    return object("playerScorePanel/icon").getComponent<platform::Image>()->sprite().get();
  }

  teeter::Harness h;
};

TEST_F(RankSceneTest, AtScoreZeroEveryBoxIsLockedAndATapDoesNothing) {
  enter(0, 50, "");
  // The table's first tier opens at 0, so its boxes are the only open ones.
  ASSERT_EQ(teeter::rankReader::Lookup(1)->point, 0);
  for (int tier = 2; tier <= teeter::kRankTiers; ++tier)
    for (int kind : {2, 3}) EXPECT_EQ(shownState(box(tier, kind)), BoxState::Locked) << tier << "/" << kind;
  // Icon numbers are one ahead of the tier: score 0 reaches tier 1 and so shows icon 2.
  EXPECT_EQ(markerIcon(), platform::loadSprite(teeter::rankIconSprite(2)).get());
  tap(box(2, 2));
  tap(box(2, 3));
  // The fallback "?" tells an empty stored record from a missing one, so this also shows that the
  // taps did not write a rebuilt record.
  EXPECT_EQ(h.prefs().getString(keys::kRankReward, "?"), "");
  EXPECT_EQ(h.prefs().getInt(keys::kMoney, 0), 50);
  EXPECT_EQ(h.prefs().getString(keys::kCarRoomStr, ""), "21|22|23|24|25|26|27");
}

// Raises tier 1's point for the life of the guard: the rank table is kept for the whole run.
class RaisedFirstTier {
 public:
  // The record is changed in place, so scenes loaded while the guard lives see the new point. The
  // destructor puts the old one back even when a failed assertion ends the test early, and copying
  // is barred so that there is a single restore.
  explicit RaisedFirstTier(int point) : record_(*teeter::rankReader::Lookup(1)), saved_(record_.point) {
    record_.point = point;
  }
  ~RaisedFirstTier() { record_.point = saved_; }
  RaisedFirstTier(const RaisedFirstTier&) = delete;
  RaisedFirstTier& operator=(const RaisedFirstTier&) = delete;

 private:
  // Must stay declared before saved_: members are initialised in declaration order, and saved_
  // reads its value through this reference.
  teeter::rank& record_;
  int saved_;
};

TEST_F(RankSceneTest, BelowEveryTierTheMarkerShowsTheFirstIcon) {
  // Created before the scene is entered, so the rows are built with the raised point. A score of 5
  // then reaches no tier, and the marker falls back to icon 1.
  const RaisedFirstTier above(10);
  enter(5);
  EXPECT_EQ(markerIcon(), platform::loadSprite(teeter::rankIconSprite(1)).get());
  for (int kind : {2, 3}) EXPECT_EQ(shownState(box(1, kind)), BoxState::Locked);
}

TEST_F(RankSceneTest, ATiersCarThenItsGoldAreClaimedOnce) {
  enter(200, 1234);
  // Read from the table, but the digits expected further down, 1434, also fix this amount at 200.
  const int gold3 = teeter::rankReader::Lookup(3)->arewards;
  EXPECT_EQ(shownState(box(3, 2)), BoxState::Claimable) << "a score equal to the point opens the tier";
  EXPECT_EQ(shownState(box(3, 3)), BoxState::Claimable);
  EXPECT_EQ(shownState(box(4, 2)), BoxState::Locked);
  EXPECT_EQ(gold(), (std::vector<int>{1, 2, 3, 4}));

  // Claiming the car sets the first flag and appends car 30 to the list. The money stays the same
  // and the gold box remains open, because the two boxes are claimed separately.
  tap(box(3, 2));
  EXPECT_EQ(h.prefs().getString(keys::kRankReward, ""), "00|00|10|00|00|00|00|00|00");
  EXPECT_EQ(h.prefs().getString(keys::kCarRoomStr, ""), "21|22|23|24|25|26|27|30");
  EXPECT_EQ(h.prefs().getInt(keys::kMoney, 0), 1234);
  EXPECT_EQ(shownState(box(3, 2)), BoxState::Taken);
  EXPECT_EQ(shownState(box(3, 3)), BoxState::Claimable);

  tap(box(3, 3));
  EXPECT_EQ(h.prefs().getString(keys::kRankReward, ""), "00|00|11|00|00|00|00|00|00");
  EXPECT_EQ(h.prefs().getInt(keys::kMoney, 0), 1234 + gold3);
  EXPECT_EQ(shownState(box(3, 3)), BoxState::Taken);
  EXPECT_EQ(gold(), (std::vector<int>{1, 4, 3, 4})) << "the purse is redrawn at once";

  // Taken boxes, and a locked one, ignore further taps.
  tap(box(3, 2));
  tap(box(3, 3));
  tap(box(4, 3));
  EXPECT_EQ(h.prefs().getString(keys::kRankReward, ""), "00|00|11|00|00|00|00|00|00");
  EXPECT_EQ(h.prefs().getString(keys::kCarRoomStr, ""), "21|22|23|24|25|26|27|30");
  EXPECT_EQ(h.prefs().getInt(keys::kMoney, 0), 1234 + gold3);
}

TEST_F(RankSceneTest, TheRowsShowTheTable) {
  // The record covers the first three tiers with three different mixes of flags; the later tiers
  // depend on the score of 450 alone.
  enter(450, 0, "11|10|01|00|00|00|00|00|00");
  for (int tier = 1; tier <= teeter::kRankTiers; ++tier) {
    const teeter::rank* record = teeter::rankReader::Lookup(tier);
    const std::string row = "reward" + std::to_string(tier);
    EXPECT_EQ(object(row + "/rewardScoreImg").getComponent<platform::Image>()->sprite(),
              platform::loadSprite(teeter::rankPointSprite(record->point)));
    EXPECT_EQ(object(row + "/rewardPanel/kuang1/Image").getComponent<platform::Image>()->sprite(),
              platform::loadSprite(teeter::rankIconSprite(tier + 1)));
    EXPECT_EQ(object(row + "/rewardPanel/kuang2/Panel/car").getComponent<platform::Image>()->sprite(),
              platform::loadSprite(teeter::carSprite(record->brewards)));
    EXPECT_EQ(object(row + "/rewardPanel/kuang3/Text").getComponent<platform::Text>()->text(),
              "x" + std::to_string(record->arewards));
  }
  const BoxState taken = BoxState::Taken, open = BoxState::Claimable, locked = BoxState::Locked;
  // One pair per tier, the car first and then the gold, hence the indexes tier - 1 and kind - 2.
  // Tiers 4 and 5 are open at 450 points, and tier 6 lies above that score.
  const BoxState expected[][2] = {{taken, taken}, {taken, open}, {open, taken},
                                  {open, open},   {open, open},  {locked, locked}};
  for (int tier = 1; tier <= 6; ++tier)
    for (int kind : {2, 3})
      EXPECT_EQ(shownState(box(tier, kind)), expected[tier - 1][kind - 2]) << tier << "/" << kind;
}

TEST_F(RankSceneTest, TheMarkerAndTheScoreFollowTheScore) {
  // The digits list fills three slots from the right, with -1 for an empty one, so 45 is -1, 4, 5.
  // The height is measured from the top mark: 45 points give 45 * 4.45 = 200.25 above the foot.
  struct Case {
    int score;
    float aboveTop;
    std::vector<int> digits;
  } cases[] = {{0, -3900.0f, {-1, -1, 0}},
               {450, -2002.5f + 105.0f, {4, 5, 0}},
               {900, 105.0f, {9, 0, 0}},
               {45, -3900.0f + 200.25f, {-1, 4, 5}}};
  for (const Case& c : cases) {
    enter(c.score);
    // The mark's own position is subtracted so that the expected heights do not depend on where
    // the layout puts it.
    const float top = object("topposimg").localPosition().y;
    EXPECT_NEAR(object("playerScorePanel").localPosition().y - top, c.aboveTop, 0.01f) << c.score;
    EXPECT_EQ(score(), c.digits) << c.score;
    EXPECT_FLOAT_EQ(object("progress").getComponent<platform::Image>()->fillAmount(),
                    std::min(1.0f, c.score / 900.0f));
    EXPECT_EQ(markerIcon(),
              platform::loadSprite(teeter::rankIconSprite(teeter::judgeRank(c.score) + 1)).get());
  }
}

TEST_F(RankSceneTest, TheLadderOpensAtItsFootAndScrolls) {
  enter(0);
  auto* view = object("rankScroll").getComponent<platform::ScrollRect>();
  // A normalized position of 0 is the bottom end of the scroll range, where the lowest tiers are
  // in view.
  EXPECT_FLOAT_EQ(view->normalizedPosition().y, 0.0f);
  EXPECT_FLOAT_EQ(platform::rectOf(object("rankScroll")).size().y, 1681.0f);
  // Dragging the ladder down brings its upper tiers into view.
  GameObject& row = object("reward1");
  const float before = platform::rectOf(row).screenRect().center().y;
  h.down(540, 600);
  h.step(1);
  // Ten moves of 40 units with a frame after each, so the view receives a gradual drag and not a
  // single jump. The first row must sink on the screen while the normalized position rises from 0.
  for (int y = 560; y >= 200; y -= 40) {
    h.move(540, static_cast<float>(y));
    h.step(1);
  }
  h.up(540, 200);
  h.step(1);
  EXPECT_LT(platform::rectOf(row).screenRect().center().y, before);
  EXPECT_GT(view->normalizedPosition().y, 0.0f);
}

// The back button, and Escape, which goes back the way the button does.
TEST_F(RankSceneTest, BackGoesToTheMainMenuWithTheButtonSound) {
  // Both ways back end in the main menu, so each pass enters the ladder again before leaving it.
  for (const bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "Escape" : "the back button");
    enter(100);
    // Emptied just before the action, so the first entry afterwards is the sound of going back,
    // whatever was played on entry or follows in the menu.
    h.audio()->played.clear();
    if (byKey)
      h.key("Escape");
    else
      ASSERT_TRUE(h.click("backBtn"));
    h.step(2);
    EXPECT_EQ(h.scene().name(), teeter::kMainMenuScene);
    ASSERT_FALSE(h.audio()->played.empty());
    EXPECT_EQ(h.audio()->played.front().clipPath, teeter::kButtonSound);
    EXPECT_EQ(h.audio()->played.front().objectName, "Main Camera");
  }
}

}  // namespace
