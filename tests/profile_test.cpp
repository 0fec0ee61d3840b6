// The player profile: first values, text formats, and the sound and vibration rules.
#include <gtest/gtest.h>

#include "app/harness.h"
#include "foundation/feedback.h"
#include "foundation/profile.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "platform/audio.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/graphics.h"
#include "support/log_capture.h"

namespace {

using namespace teeter;
namespace k = teeter::keys;

// Month, day, hour and minute have one digit each, so a date built from this value shows whether
// fields are padded: it must read 2027|3|3|9|5|41.
constexpr platform::LocalTime kMarch3{2027, 3, 3, 9, 5, 41};

// gtest builds a new fixture for each test, so tests share no harness and a value stored in one
// profile does not reach the next test.
class ProfileTest : public ::testing::Test {
 protected:
  platform::Preferences& prefs() { return h.prefs(); }
  // Runs the two setup steps in menu order: the creation step gets the clock, then the step before
  // the frame gets the random source. Tests call it repeatedly to act out later visits.
  void visitMainMenu(const platform::LocalTime& now = kMarch3) {
    initProfileOnMainMenuCreated(prefs(), now);
    initProfileBeforeMainMenuFrame(prefs(), platform::random(), nullptr);
  }
  teeter::Harness h;
};

TEST_F(ProfileTest, FreshProfileAfterTheFirstMainMenuVisit) {
  visitMainMenu();
  EXPECT_EQ(prefs().getString(k::kCarRoomStr), "21|22|23|24|25|26|27");
  EXPECT_EQ(prefs().getInt(k::kCarnum), 7);
  // The fallback of -1 tells a stored value from a missing key, which a fallback of 0 could not do
  // for a stored 0.
  EXPECT_EQ(prefs().getInt(k::kScore, -1), 50);
  EXPECT_EQ(prefs().getString(k::kRankReward), "00|00|00|00|00|00|00|00|00");
  EXPECT_EQ(prefs().getInt(k::kSoundState), 1);
  EXPECT_EQ(prefs().getInt(k::kEffectState), 1);
  EXPECT_EQ(prefs().getInt(k::kSignDay), 1);
  EXPECT_EQ(prefs().getInt(k::kEnterMainS), 1);
  EXPECT_EQ(prefs().getString(k::kSignDate), "2027|3|3|9|5|41");
  EXPECT_FLOAT_EQ(prefs().getFloat(k::kMass, -1), 1.0f);
  EXPECT_FLOAT_EQ(prefs().getFloat(k::kLinearDrag, -1), 0.2f);
  EXPECT_FLOAT_EQ(prefs().getFloat(k::kAngularDrag, -1), 2.0f);
  EXPECT_FLOAT_EQ(prefs().getFloat(k::kGravityScale, -1), 1.0f);
  EXPECT_EQ(prefs().getInt(k::kUseAutoMass, -1), 1);
  // The main car is drawn at random from the seven starting cars, so the test checks the range 21
  // to 27 and not one number.
  const int mainCar = prefs().getInt(k::kMainCar);
  EXPECT_GE(mainCar, 21);
  EXPECT_LE(mainCar, 27);
  // "heighestRecord" is written as 0.0: the key now exists.
  bool hasRecord = false;
  // Searches the stored entries by key, so the check is about presence and does not depend on the
  // value read back.
  for (const auto& e : prefs().all()) hasRecord |= e.key == k::kHeighestRecord;
  EXPECT_TRUE(hasRecord);
}

// Two kinds of value are told apart here: progress is filled in when missing, while the tuning
// values are written again on each visit, so a mass of 9 returns to 1.
TEST_F(ProfileTest, LaterVisitsKeepProgressAndUndoTuningChanges) {
  prefs().setInt(k::kScore, 0);
  prefs().setString(k::kCarRoomStr, "21|5");  // "carnum" missing on purpose
  visitMainMenu();
  prefs().setFloat(k::kMass, 9.0f);
  visitMainMenu();
  EXPECT_EQ(prefs().getInt(k::kScore, -1), 0) << "only the missing value triggers the 50";
  EXPECT_EQ(prefs().getString(k::kCarRoomStr), "21|5");
  // The fallback comes back, so the count was not written: an existing car list stops the visit
  // from filling in the count as well.
  EXPECT_EQ(prefs().getInt(k::kCarnum, -1), -1);
  EXPECT_FLOAT_EQ(prefs().getFloat(k::kMass), 1.0f);
  EXPECT_EQ(prefs().getInt(k::kSignDay), 1) << "same calendar day";
}

TEST_F(ProfileTest, EveryNewCalendarDayCountsOnce) {
  visitMainMenu(kMarch3);
  prefs().setInt(k::kEnterMainS, 4);
  // Nearly fifteen hours later but on the same date, so neither the day count nor the entry
  // counter, set to 4 above, may move.
  visitMainMenu({2027, 3, 3, 23, 59, 59});
  EXPECT_EQ(prefs().getInt(k::kSignDay), 1);
  EXPECT_EQ(prefs().getInt(k::kEnterMainS), 4);
  // Two seconds after the previous visit, yet past midnight: the date decides, not the time
  // elapsed. The day count rises to 2 and the entry counter starts again at 1.
  visitMainMenu({2027, 3, 4, 0, 0, 1});
  EXPECT_EQ(prefs().getInt(k::kSignDay), 2);
  EXPECT_EQ(prefs().getInt(k::kEnterMainS), 1);
  visitMainMenu({2026, 3, 4, 0, 0, 1});  // clock set back a year: a difference all the same
  EXPECT_EQ(prefs().getInt(k::kSignDay), 3);
}

// An unreadable field is dropped and its neighbours are kept: "21|2 3|4" gives 21 and 4. Three of
// the texts hold such a field, hence at least three warnings; the empty text is simply an empty
// list.
TEST(ProfileFormats, CarListSkipsUnreadableFieldsAndKeepsTheText) {
  testsupport::WarningCapture warnings;
  struct Case {
    const char* text;
    std::vector<int> cars;
  } cases[] = {
      {"21|22|23", {21, 22, 23}}, {"", {}}, {"7", {7}}, {"21|x|23", {21, 23}}, {"21||23", {21, 23}},
      {"21|2 3|4", {21, 4}},
  };
  for (const auto& c : cases) EXPECT_EQ(parseCarList(c.text), c.cars) << c.text;
  EXPECT_GE(warnings.countContaining("car list"), 3u);
  // The new car goes at the end without sorting, so 19 follows 22. An empty list gets no leading
  // separator.
  EXPECT_EQ(appendCar("21|22", 19), "21|22|19");
  EXPECT_EQ(appendCar("", 19), "19");
  EXPECT_EQ(buildCarList({21, 22, 23, 24, 25, 26, 27}), firstCarList());
}

// A field holds two flags, the car first and the gold second, so "10" means the car is claimed and
// the gold is still open.
TEST(ProfileFormats, RankRewardRoundTripAndUnreadableFields) {
  RankRewards r = parseRankReward("00|10|01|11|00|00|00|00|00");
  EXPECT_TRUE(r[1].car && !r[1].gold);
  EXPECT_TRUE(!r[2].car && r[2].gold);
  EXPECT_TRUE(r[3].car && r[3].gold);
  EXPECT_EQ(buildRankReward(r), "00|10|01|11|00|00|00|00|00");
  testsupport::WarningCapture warnings;
  // The first field is too short and the second has a wrong character, so both read as unclaimed;
  // the third is still read. The six fields that are absent also count as unclaimed, and building
  // writes all nine.
  RankRewards bad = parseRankReward("1|2x|11");
  EXPECT_FALSE(bad[0].car);
  EXPECT_TRUE(bad[2].car && bad[2].gold);
  EXPECT_EQ(buildRankReward(bad), "00|00|11|00|00|00|00|00|00");
  EXPECT_GE(warnings.countContaining("rank rewards"), 2u);
}

TEST(ProfileFormats, SignDateHasNoLeadingZeros) {
  EXPECT_EQ(buildSignDate(kMarch3), "2027|3|3|9|5|41");
  auto parsed = parseSignDate("2027|3|3|9|5|41");
  ASSERT_TRUE(parsed);
  EXPECT_EQ(parsed->day, 3);
  EXPECT_EQ(parsed->second, 41);
  // A date needs all six fields, each a number; otherwise the parser returns no value instead of a
  // partly filled one.
  EXPECT_FALSE(parseSignDate("2027|3|3"));
  EXPECT_FALSE(parseSignDate("2027|3|x|9|5|41"));
  // The time of day is ignored, but a different month with the same day number is another day.
  // Text that cannot be read matches no day here.
  EXPECT_TRUE(sameSignDay("2027|3|3|9|5|41", "2027|3|3|23|0|0"));
  EXPECT_FALSE(sameSignDay("2027|3|3|9|5|41", "2027|4|3|9|5|41"));
  EXPECT_FALSE(sameSignDay("garbage", "2027|4|3|9|5|41"));
}

struct SwitchCase {
  int stored;
  const char* shownSprite;  // nullptr: the scene's own sprite stays
  int storedAfterShow;
  int storedAfterToggle;
};

// Holds no state of its own; the test body creates the harness, so each stored value starts from a
// separate profile.
class SwitchRuleTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchRuleTest, DisplayAndToggleRules) {
  teeter::Harness h;
  const SwitchCase c = GetParam();
  h.prefs().setInt(k::kEffectState, c.stored);
  h.prefs().setString(k::kCarRoomStr, "21");
  h.load("ChallengeScene");
  auto* image = h.find("effectBtn")->getComponent<platform::Image>();
  // Has to come after the load and before the first step: a stored 5 assigns no sprite, and
  // finding "white" afterwards proves that.
  image->setSprite(platform::loadSprite("Sprites/white"));  // stands for the scene's own sprite
  h.step();                                                 // the challenge start shows both switches
  EXPECT_EQ(image->sprite()->name, c.shownSprite ? std::string(c.shownSprite) : "white");
  EXPECT_EQ(h.prefs().getInt(k::kEffectState), c.storedAfterShow);
  h.stepSeconds(1.5f);    // the challenge's mask lifts once the first piece has popped in
  h.click("settingBtn");  // the switches sit in the settings drop-down
  h.stepSeconds(0.2f);
  h.click("effectBtn");
  h.step();
  EXPECT_EQ(h.prefs().getInt(k::kEffectState), c.storedAfterToggle);
  EXPECT_EQ(h.prefs().getInt(k::kSoundState), 1) << "the other switch is untouched";
}

// The same rules as plain functions of the stored value.
TEST(ProfileFormats, SwitchValues) {
  struct Case {
    int stored;
    // An empty step means nothing is written and no look is chosen. Toggling 0 does nothing by
    // itself; in the scene the display step has already turned 0 into 1 before a tap arrives.
    SwitchStep display, toggle;
  } cases[] = {
      {0, {1, SwitchLook::On}, {}},
      {1, {std::nullopt, SwitchLook::On}, {2, SwitchLook::Off}},
      {2, {std::nullopt, SwitchLook::Off}, {1, SwitchLook::On}},
      {5, {}, {}},
      {-1, {}, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(switchDisplay(c.stored).write, c.display.write) << c.stored;
    EXPECT_EQ(switchDisplay(c.stored).look, c.display.look) << c.stored;
    EXPECT_EQ(switchToggle(c.stored).write, c.toggle.write) << c.stored;
    EXPECT_EQ(switchToggle(c.stored).look, c.toggle.look) << c.stored;
  }
}

// With 0 stored, showing the switch saves 1 and the tap then saves 2. The value 5 passes through
// both steps unchanged.
INSTANTIATE_TEST_SUITE_P(Values, SwitchRuleTest,
                         ::testing::Values(SwitchCase{0, "Btn_Sound", 1, 2}, SwitchCase{1, "Btn_Sound", 1, 2},
                                           SwitchCase{2, "Btn_Sound02", 2, 1}, SwitchCase{5, nullptr, 5, 5}));

TEST_F(ProfileTest, SoundsPlayOnlyWhileSoundEffectsAreOnAndReplaceTheClip) {
  h.load("ChallengeScene");
  platform::GameObject* cam = h.scene().mainCameraObject();
  ASSERT_EQ(cam->getComponent<platform::AudioSource>(), nullptr);
  // Sound needs exactly 1: the unset 0, the off value 2 and the unknown 5 are all refused, and
  // nothing reaches the audio log.
  for (int state : {0, 2, 5}) {
    prefs().setInt(k::kEffectState, state);
    EXPECT_FALSE(playSound(cam, "Sounds/drop")) << state;
  }
  EXPECT_TRUE(h.audio()->played.empty());
  prefs().setInt(k::kEffectState, 1);
  EXPECT_TRUE(playSound(cam, "Sounds/drop"));
  auto* source = cam->getComponent<platform::AudioSource>();
  ASSERT_NE(source, nullptr) << "an audio source is added when missing";
  // The second sound uses the source added by the first, so the pointer taken above must now show
  // the new clip, while the log keeps both plays.
  EXPECT_TRUE(playSound(cam, "Sounds/cold"));
  EXPECT_EQ(source->clip()->path, "Sounds/cold");
  ASSERT_EQ(h.audio()->played.size(), 2u);
  EXPECT_EQ(h.audio()->played[1].clipPath, "Sounds/cold");
  EXPECT_FALSE(playSoundOn(h.scene(), "noSuchObject", "Sounds/cold"));
}

// Vibration is governed by kSoundState, while playSound obeys kEffectState. The test sets the two
// to opposite values in both halves, so reading the wrong key would fail.
TEST_F(ProfileTest, VibrationOnlyWhileTheVibrationSwitchIsOn) {
  prefs().setInt(k::kEffectState, 1);
  for (int state : {0, 2, 5}) {
    prefs().setInt(k::kSoundState, state);
    EXPECT_FALSE(vibrate(platform::HapticPattern::Failure));
  }
  prefs().setInt(k::kSoundState, 1);
  prefs().setInt(k::kEffectState, 2);
  EXPECT_TRUE(vibrate(platform::HapticPattern::Failure));
  ASSERT_EQ(h.haptics()->calls.size(), 1u);
  EXPECT_EQ(h.haptics()->calls[0], platform::HapticPattern::Failure);
}

TEST(ProfileKeys, EveryKeyHasItsType) {
  EXPECT_EQ(profileKeyType("money"), PrefType::Int);
  EXPECT_EQ(profileKeyType("heighestRecord"), PrefType::Float);
  EXPECT_EQ(profileKeyType("AngularDrag"), PrefType::Float);
  EXPECT_EQ(profileKeyType("carRoomStr"), PrefType::Text);
  EXPECT_EQ(profileKeyType("angularDrag"), std::nullopt) << "keys are case-sensitive";
  EXPECT_EQ(profileKeyType("nope"), std::nullopt);
}

}  // namespace
