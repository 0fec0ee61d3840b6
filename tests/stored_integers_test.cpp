// Every integer of the profile at the ends of its range and beside nothing (INT_MIN, -1, 0,
// INT_MAX), taken through each scene that reads it and the presses that add to it, subtract
// from it or scale it: a sign-in claim, a versus start, a match and its result, a draw, a rank
// claim, a challenge run and its record. The sanitizer build stops at the first overflow; the
// test checks that no counter wrapped round either.
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "app/harness.h"
#include "challenge/challenge_record.h"
#include "challenge/challenge_script.h"
#include "effects/reward_effects.h"
#include "foundation/profile.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "menu/main_script.h"
#include "menu/match_script.h"
#include "platform/clock.h"
#include "platform/controls.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "foundation/tables.h"
#include "rank/rank_script.h"
#include "shop/shop_rules.h"
#include "stacking/stacking_field.h"
#include "support/versus_match.h"

namespace {

namespace k = teeter::keys;
using platform::GameObject;
using platform::LocalTime;

constexpr LocalTime kToday{2027, 3, 5, 10};
constexpr LocalTime kYesterday{2027, 3, 4, 10};
constexpr std::array kExtremes = {INT_MIN, -1, 0, INT_MAX};

bool shown(teeter::Harness& h, const char* name) {
  GameObject* o = h.scene().findIncludingInactive(name);
  return o && o->activeInHierarchy();
}

bool clickable(teeter::Harness& h, const char* name) {
  GameObject* o = h.scene().findIncludingInactive(name);
  const auto* button = o ? o->getComponent<platform::Button>() : nullptr;
  return o && o->activeInHierarchy() && button && button->interactable();
}

// Runs until `done` or `seconds` of game time have passed.
template <typename Done>
void stepUntil(teeter::Harness& h, float seconds, Done done) {
  for (int tick = 0; tick < static_cast<int>(seconds * 60.0f) && !done(); ++tick) h.step();
}

// Clicks the first of `buttons` that takes a click once it does, within `seconds`.
void clickFirstOf(teeter::Harness& h, std::initializer_list<const char*> buttons, float seconds) {
  for (int tick = 0; tick < static_cast<int>(seconds * 60.0f); ++tick) {
    for (const char* name : buttons)
      if (clickable(h, name)) {
        h.click(name);
        h.step();
        return;
      }
    h.step();
  }
}

// Two visits of the main menu: the first on a new day (the day count rises and the panel opens
// when it is due), the second on the same day with the value stored again. Each claims the
// sign-in reward when it is offered; the second then starts a versus match.
void playMainMenu(teeter::Harness& h, const char* key, int value) {
  auto clock = std::make_shared<platform::FixedClock>(kToday);
  platform::services().installClock(clock);
  for (int visit = 0; visit < 2; ++visit) {
    h.prefs().setInt(key, value);
    h.load(teeter::kMainMenuScene);
    h.stepSeconds(1.6f);
    if (clickable(h, "getBtn")) {
      h.click("getBtn");
      h.step();
      h.stepSeconds(2.0f);
    }
  }
  h.click("startBtn");
  h.step(2);
  EXPECT_EQ(h.scene().name(), "MatchScene") << "the versus start";
}

// The matchmaking screen until it hands over to the match.
void playMatchmaking(teeter::Harness& h, const char* key, int value) {
  h.prefs().setInt(key, value);
  h.load("MatchScene");
  stepUntil(h, 10.0f, [&] { return h.scene().name() == teeter::kVersusScene; });
  h.step();
  EXPECT_EQ(h.scene().name(), teeter::kVersusScene) << "the hand-over";
}

// A versus match whose first piece, the player's, falls; the result screen's button that pays
// (the first result's, or the back button of a later one), and the coin flight home.
void playVersusMatch(teeter::Harness& h, const char* key, int value) {
  h.prefs().setInt(key, value);
  testsupport::loadVersusMatch(h, /*playerFirst=*/true);
  h.stepSeconds(2.3f);
  testsupport::dragCurrentPieceOffTheTable(h);
  stepUntil(h, 5.0f, [&] { return shown(h, "resultPanel"); });
  h.stepSeconds(0.5f);  // the panel has popped in
  clickFirstOf(h, {"winNoAdsBtn", "loseNoAdsBtn", "winBackBtn", "loseBackBtn"}, 4.0f);
  h.stepSeconds(2.5f);
  EXPECT_EQ(h.scene().name(), teeter::kMainMenuScene) << "the result paid and the coins flown home";
}

// A draw in the shop, played to its result.
void playShop(teeter::Harness& h, const char* key, int value) {
  h.prefs().setInt(key, value);
  h.load(teeter::kShopScene);
  h.stepSeconds(1.2f);
  const bool canPay = h.prefs().getInt(k::kMoney, 0) >= teeter::kDrawPrice;
  const size_t cars = teeter::parseCarList(h.prefs().getString(k::kCarRoomStr, "")).size();
  h.click("cjBtn");
  h.step();
  h.stepSeconds(4.5f);
  EXPECT_EQ(teeter::parseCarList(h.prefs().getString(k::kCarRoomStr, "")).size(), cars + (canPay ? 1 : 0))
      << "a draw when the purse holds its price";
}

// The ladder at the stored score, and a claim of the first tier's two boxes.
void playRankLadder(teeter::Harness& h, const char* key, int value) {
  h.prefs().setInt(key, value);
  h.load(teeter::kRankSceneName);
  h.step(2);
  for (const char* box : {"reward1/rewardPanel/kuang2", "reward1/rewardPanel/kuang3"}) {
    h.click(box);
    h.step(2);
  }
  h.stepSeconds(1.0f);
  const bool open = h.prefs().getInt(k::kScore, 0) >= teeter::rankReader::Lookup(1)->point;
  EXPECT_EQ(h.prefs().getString(k::kRankReward, "").substr(0, 2), open ? "11" : "00")
      << "the first tier's claims";
}

// A challenge run whose first piece falls, the revive given up, and the record screen's button
// that pays.
void playChallenge(teeter::Harness& h, const char* key, int value) {
  h.prefs().setInt(key, value);
  platform::random().setSeed(7);
  h.load("ChallengeScene");
  stepUntil(h, 10.0f, [&] {
    const auto* run = h.scene().mainCameraObject()->getComponent<teeter::challengeScript>();
    return run && run->field.currentPiece() && run->field.controlGate(false);
  });
  testsupport::dragCurrentPieceOffTheTable(h);
  clickFirstOf(h, {"giveUpBtn"}, 5.0f);
  stepUntil(h, 2.0f, [&] { return shown(h, "recordPanel"); });
  h.stepSeconds(teeter::kRecordButtonGrowSeconds);
  clickFirstOf(h, {"recordNoAdsBtn", "recordBackBtn"}, 4.0f);
  h.stepSeconds(2.5f);
  EXPECT_EQ(h.scene().name(), teeter::kMainMenuScene) << "the record paid and the coins flown home";
}

struct SceneRun {
  const char* name;
  void (*play)(teeter::Harness&, const char* key, int value);
};

// A profile that has played a while: every car of the first cycle, gold for a draw, the sound
// effects and vibration on, last seen yesterday.
void preparePlayedProfile(platform::Preferences& p) {
  teeter::initProfileOnMainMenuCreated(p, kYesterday);
  teeter::initProfileBeforeMainMenuFrame(p, platform::random(), nullptr);
  p.setInt(k::kMoney, 1000);
  p.setInt(k::kScore, 120);
  p.setInt(k::kEnterResult, 1);
  p.setInt(k::kEnterChallengeResult, 1);
  p.setInt(k::kEffectState, 1);
  p.setInt(k::kSoundState, 1);
}

// The counters the presses add to or take from. One that held nothing or more holds nothing or
// more after any change: a wrap round from the top shows as a negative value. (The hand-over
// values follow the score they come from, below nothing included.)
constexpr std::array kCounters = {k::kMoney,   k::kScore,      k::kBestScore,   k::kCarnum,
                                  k::kSignDay, k::kEnterMainS, k::kEnterResult, k::kEnterChallengeResult};

void expectNoWrap(const std::vector<int>& before, platform::Preferences& prefs) {
  for (size_t i = 0; i < kCounters.size(); ++i)
    if (before[i] >= 0) {
      EXPECT_GE(prefs.getInt(kCounters[i], 0), 0) << kCounters[i] << " was " << before[i];
    }
}

class StoredIntegersTest : public ::testing::TestWithParam<SceneRun> {};

TEST_P(StoredIntegersTest, EveryIntegerKeyAtTheEndsOfItsRangeStaysInRange) {
  const SceneRun& run = GetParam();
  for (const teeter::ProfileKey& key : teeter::profileKeys()) {
    if (key.type != teeter::PrefType::Int) continue;
    for (const int value : kExtremes) {
      SCOPED_TRACE(std::string(key.name) + " = " + std::to_string(value));
      teeter::Harness h({.seed = 3});
      preparePlayedProfile(h.prefs());
      h.prefs().setInt(key.name, value);
      std::vector<int> before;
      for (const char* counter : kCounters) before.push_back(h.prefs().getInt(counter, 0));
      run.play(h, key.name, value);
      expectNoWrap(before, h.prefs());
    }
  }
}

const SceneRun kSceneRuns[] = {
    {"MainScene", playMainMenu}, {"MatchScene", playMatchmaking}, {"GameScene", playVersusMatch},
    {"ShopScene", playShop},     {"RankScene", playRankLadder},   {"ChallengeScene", playChallenge},
};

INSTANTIATE_TEST_SUITE_P(Scenes, StoredIntegersTest, ::testing::ValuesIn(kSceneRuns),
                         [](const auto& run) { return std::string(run.param.name); });

}  // namespace
