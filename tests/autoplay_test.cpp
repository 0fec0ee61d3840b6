// The autoplay: it plays the player's side of a versus match through the pointer, as a finger
// would, until the match has a result.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <regex>
#include <set>
#include <sstream>

#include "app/autoplay.h"
#include "app/harness.h"
#include "platform/ad_network.h"
#include "platform/ad_video_overlay.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/scene.h"
#include "stacking/stacking_field.h"
#include "support/ad_options.h"
#include "support/temp_folder.h"
#include "versus/duo_scene.h"
#include "versus/game_scene.h"

namespace {

using namespace teeter;

// Runs an autoplayed match (or challenge run) for `seed` until the autoplay is done or `seconds`
// of play passed.
struct Match {
  explicit Match(uint64_t seed, bool laterResult = false, std::shared_ptr<platform::AdNetwork> ads = nullptr,
                 const char* scene = "GameScene")
      : h(HarnessOptions{.seed = seed}), autoplay(seed) {
    if (ads) {
      platform::connectAdVideoOverlay(*ads);
      platform::services().installAdNetwork(ads);
    }
    writeTuningValues(h.prefs());
    if (laterResult) {
      h.prefs().setInt(keys::kEnterResult, 1);
      h.prefs().setInt(keys::kEnterChallengeResult, 1);
    }
    h.prefs().setString(keys::kCarRoomStr, "21|22|23|24|25|26|27");
    h.prefs().setInt(keys::kEffectState, 1);
    h.load(scene);
  }
  int run(float seconds) {
    int ticks = 0;
    for (; ticks < static_cast<int>(seconds * 60) && !autoplay.finished(); ++ticks) {
      autoplay.beforeTick(h);
      h.step();
    }
    return ticks;
  }
  int sounds(const char* clip) const {
    const auto& played = h.audio()->played;
    return static_cast<int>(std::count_if(
        played.begin(), played.end(), [&](const platform::PlayedSound& s) { return s.clipPath == clip; }));
  }
  Harness h;
  Autoplay autoplay;
};

TEST(Autoplay, PlaysTheMatchThroughThePointerUntilItsResult) {
  for (uint64_t seed : {1u, 2u, 3u}) {
    Match m(seed);
    const int ticks = m.run(20 * 60.0f);
    EXPECT_TRUE(m.autoplay.reachedResult()) << "seed " << seed;
    EXPECT_GE(m.autoplay.piecesPlayed(), 1) << "seed " << seed;
    // One drag per piece: the finger waits until the game has seen its release.
    EXPECT_EQ(m.autoplay.drags(), m.autoplay.piecesPlayed()) << "seed " << seed;
    EXPECT_GE(m.autoplay.rounds(), m.autoplay.piecesPlayed()) << "seed " << seed;
    // A reward was taken, and the result went back to the main menu.
    EXPECT_FALSE(m.autoplay.rewardsPressed().empty()) << "seed " << seed;
    EXPECT_TRUE(m.autoplay.backToMenu()) << "seed " << seed;
    EXPECT_EQ(m.h.engine().lastSceneRequest(), "MainScene") << "seed " << seed;
    // Every piece of the player's was let go by the finger: a drop sound each, long before a
    // countdown of 20 s could have run out.
    EXPECT_GE(m.sounds(kDropSound), m.autoplay.piecesPlayed()) << "seed " << seed;
    EXPECT_LT(ticks, (m.autoplay.rounds() + 1) * 15 * 60) << "seed " << seed;
  }
}

TEST(Autoplay, OnALaterResultTakesTheVideoOrTheBackButtonBySeed) {
  std::set<std::string> pressed;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    Match m(seed, true);
    m.run(20 * 60.0f);
    ASSERT_TRUE(m.autoplay.reachedResult()) << "seed " << seed;
    EXPECT_TRUE(m.autoplay.backToMenu()) << "seed " << seed << ": " << m.autoplay.summary();
    for (const std::string& reward : m.autoplay.rewardsPressed()) {
      EXPECT_TRUE(reward.ends_with("AdsBtn") || reward.ends_with("BackBtn")) << reward;
      EXPECT_FALSE(reward.ends_with("NoAdsBtn")) << reward;
      pressed.insert(reward.substr(reward.size() - 6));
    }
  }
  // Both kinds come up over the seeds.
  EXPECT_EQ(pressed.size(), 2u);
}

TEST(Autoplay, WatchesAReadyVideoToItsEndAndIsPaid) {
  // A network that fills every request at once; its videos last 2 s.
  platform::AdNetworkOptions o;
  o.fillRate = 1.0;
  o.playbackErrorRate = 0.0;
  o.fillDelayMinSeconds = 0.0;
  o.fillDelayMaxSeconds = 0.0;
  o.videoSeconds = 2.0f;
  o.endCardSeconds = 0.5f;
  int watched = 0;
  for (uint64_t seed = 1; seed <= 12 && watched < 1; ++seed) {
    auto ads = std::make_shared<platform::AdNetwork>(o);
    Match m(seed, true, ads);
    const int moneyBefore = m.h.prefs().getInt(keys::kMoney, 0);
    m.run(20 * 60.0f);
    const auto& pressed = m.autoplay.rewardsPressed();
    if (pressed.empty() || !pressed.front().ends_with("AdsBtn")) continue;
    ++watched;
    EXPECT_EQ(pressed.size(), 1u) << m.autoplay.summary();
    EXPECT_TRUE(m.autoplay.backToMenu()) << m.autoplay.summary();
    EXPECT_EQ(m.h.prefs().getInt(keys::kMoney, 0), moneyBefore + 80);
  }
  EXPECT_EQ(watched, 1) << "no seed of the twelve took the video button";
}

TEST(Autoplay, TurnsThePieceWithTheRotateButton) {
  // Over a few matches some aims need a turn: each step is a click on "rotateBtn".
  int clicks = 0;
  for (uint64_t seed : {4u, 5u, 6u}) {
    Match m(seed);
    m.run(20 * 60.0f);
    clicks += m.sounds(kRotateSound);
  }
  EXPECT_GT(clicks, 0);
}

// The built game, headless with --autoplay and its profile in `work`: exit status and stdout.
struct BlackBoxRun {
  int status = -1;
  std::string out;
};
BlackBoxRun runGame(const testsupport::TempFolder& work, const std::string& args) {
  const std::string outFile = (work.path() / "stdout.txt").string();
  const std::string command = std::string("'") + TEETER_BINARY + "' --headless --profile '" +
                              (work.path() / "profile").string() + "' " + args + " >'" + outFile +
                              "' 2>/dev/null";
  const int raw = std::system(command.c_str());
  std::ifstream in(outFile);
  std::ostringstream text;
  text << in.rdbuf();
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, text.str()};
}

TEST(Autoplay, AHeadlessRunEndsWithTheMatchAndSaysHowItWent) {
  testsupport::TempFolder work;
  const BlackBoxRun r = runGame(work, "--autoplay --scene GameScene --seed 8");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("autoplay: "), std::string::npos) << r.out;
  EXPECT_TRUE(r.out.find(": won in round ") != std::string::npos ||
              r.out.find(": lost in round ") != std::string::npos)
      << r.out;
  EXPECT_NE(r.out.find("back to the main menu"), std::string::npos) << r.out;

  // The challenge plays itself too, and says what it earned.
  const BlackBoxRun c = runGame(work, "--autoplay --scene ChallengeScene --seed 8");
  EXPECT_EQ(c.status, 0);
  EXPECT_NE(c.out.find("autoplay: challenge over in round "), std::string::npos) << c.out;
  EXPECT_NE(c.out.find(" gold earned, "), std::string::npos) << c.out;
  EXPECT_NE(c.out.find("back to the main menu"), std::string::npos) << c.out;

  // And both sides of the match on one device, back to the menu.
  const BlackBoxRun d = runGame(work, "--autoplay --scene DuoScene --seed 8");
  EXPECT_EQ(d.status, 0);
  EXPECT_NE(d.out.find("autoplay: two players, player "), std::string::npos) << d.out;
  EXPECT_NE(d.out.find(", the way back taken, "), std::string::npos) << d.out;
  EXPECT_NE(d.out.find("back to the main menu"), std::string::npos) << d.out;

  // A screen without play does not.
  EXPECT_EQ(runGame(work, "--autoplay --scene Showroom --frames 5").status, 2);
}

// Both people's sides are played by the one finger: the card is closed as it comes, every car
// of either side is dragged and let go long before its countdown could drop it, the result's way
// back is taken, and the run ends on the settled main menu, the profile as it was.
TEST(Autoplay, PlaysBothSidesOfTheMatchOnOneDeviceBackToTheMainMenu) {
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    SCOPED_TRACE(seed);
    Match m(seed, false, nullptr, "DuoScene");
    const auto profile = [&m] {
      std::map<std::string, platform::PrefValue> out;
      for (const platform::PrefEntry& e : m.h.prefs().all()) out.emplace(e.key, e.value);
      return out;
    };
    const auto before = profile();
    bool bothSidesPlayed[2] = {false, false};
    int ticks = 0;
    for (; ticks < 20 * 60 * 60 && !m.autoplay.finished(); ++ticks) {
      m.autoplay.beforeTick(m.h);
      if (auto* duo = m.h.scene().mainCameraObject()->getComponent<duoScene>()) {
        if (duo->field.roundNum >= 1 && !duo->field.isCanClickBtnV)
          bothSidesPlayed[duo->isOppentOrder] = true;
        if (m.autoplay.reachedResult()) {
          EXPECT_EQ(profile(), before) << "nothing stored by the match";
        }
      }
      m.h.step();
    }
    EXPECT_TRUE(m.autoplay.finished()) << m.autoplay.summary();
    EXPECT_TRUE(m.autoplay.playedDuo());
    EXPECT_TRUE(m.autoplay.backToMenu()) << m.autoplay.summary();
    EXPECT_EQ(m.h.scene().name(), kMainMenuScene);
    EXPECT_EQ(m.autoplay.drags(), m.autoplay.piecesPlayed());
    EXPECT_GE(m.autoplay.rounds(), m.autoplay.piecesPlayed());
    EXPECT_EQ(m.autoplay.rewardsPressed(), (std::vector<std::string>{"duoBackBtn"}));
    if (m.autoplay.piecesPlayed() >= 2) {
      EXPECT_TRUE(bothSidesPlayed[0]);
      EXPECT_TRUE(bothSidesPlayed[1]);
    }
    EXPECT_LT(ticks, (m.autoplay.rounds() + 1) * 15 * 60 + 10 * 60);
    EXPECT_NE(m.autoplay.summary().find("two players, player "), std::string::npos) << m.autoplay.summary();
  }
}

// Headless, the autoplayed challenge watches the videos of the build's own ad network, which
// keeps the game's clock: over a few seeds one takes the revive video and plays on after it, and
// one takes the record screen's video and is paid its 80 gold. A seed played again into a fresh
// profile ends in the same state.
TEST(Autoplay, AHeadlessChallengeWatchesTheBuildsVideosAlikeForItsSeed) {
  auto play = [](uint64_t seed, const testsupport::TempFolder& work) {
    return runGame(work,
                   "--autoplay --scene ChallengeScene --pref enterChallengeResult=1 --date "
                   "2026-12-24T10:00:00 --seed " +
                       std::to_string(seed) + " --dump '" + (work.path() / "dump.json").string() + "'");
  };
  std::optional<uint64_t> revived, paid;
  for (uint64_t seed = 1; seed <= 16 && !(revived && paid); ++seed) {
    testsupport::TempFolder work;
    const BlackBoxRun r = play(seed, work);
    ASSERT_EQ(r.status, 0) << r.out;
    if (r.out.find(", revive video, reward ") != std::string::npos) revived = seed;
    // The video button alone: a video that paid nothing would have been followed by another.
    std::smatch gold;
    if (std::regex_search(r.out, gold, std::regex(", reward recordAdsBtn, ([0-9]+) gold earned")) &&
        std::stoi(gold[1]) >= 80)
      paid = seed;
  }
  ASSERT_TRUE(revived) << "no seed of the sixteen watched the revive video";
  ASSERT_TRUE(paid) << "no seed of the sixteen was paid for the record screen's video";
  std::vector<std::string> dumps;
  for (int run = 0; run < 2; ++run) {
    testsupport::TempFolder work;
    ASSERT_EQ(play(*revived, work).status, 0);
    std::ifstream in(work.path() / "dump.json");
    dumps.push_back(std::string(std::istreambuf_iterator<char>(in), {}));
  }
  EXPECT_FALSE(dumps[0].empty());
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST(Autoplay, PlaysAChallengeRunThroughTheReviveOfferToARecordReward) {
  std::set<std::string> answers;
  for (uint64_t seed : {1u, 2u, 3u, 4u}) {
    const bool later = seed % 2 == 0;
    Match m(seed, later, nullptr, "ChallengeScene");
    const int moneyBefore = m.h.prefs().getInt(keys::kMoney, 0);
    m.run(5 * 60 * 60.0f);
    const Autoplay& a = m.autoplay;
    EXPECT_TRUE(a.playedChallenge()) << a.summary();
    EXPECT_TRUE(a.reachedResult()) << a.summary();
    EXPECT_FALSE(a.reviveTaken().empty()) << "the first fall offers the revive: " << a.summary();
    answers.insert(a.reviveTaken());
    EXPECT_GE(a.rounds(), a.piecesPlayed()) << a.summary();
    EXPECT_EQ(a.drags(), a.piecesPlayed()) << a.summary();
    ASSERT_FALSE(a.rewardsPressed().empty()) << a.summary();
    EXPECT_EQ(a.rewardsPressed().front() == "recordNoAdsBtn", !later)
        << "only the first record screen offers the free reward: " << a.summary();
    EXPECT_TRUE(a.backToMenu()) << a.summary();
    EXPECT_EQ(m.h.engine().lastSceneRequest(), "MainScene") << a.summary();
    EXPECT_EQ(a.goldEarned(), m.h.prefs().getInt(keys::kMoney, 0) - moneyBefore) << a.summary();
    EXPECT_GE(a.goldEarned(), std::min(a.rounds(), 80)) << a.summary();
    EXPECT_GE(m.h.prefs().getInt(keys::kBestScore, 0), a.rounds());
  }
  EXPECT_GE(answers.size(), 2u) << "the seed chooses how the revive offer is answered";
}

TEST(Autoplay, TakesTheReviveVideoByTheSeedAndPlaysOnAfterIt) {
  int revived = 0;
  for (uint64_t seed = 1; seed <= 12 && revived < 1; ++seed) {
    auto ads = std::make_shared<platform::AdNetwork>(testsupport::instantAdNetwork(true, 2.0f, seed));
    Match m(seed, true, ads, "ChallengeScene");
    m.run(5 * 60 * 60.0f);
    if (m.autoplay.reviveTaken() != "video") continue;
    ++revived;
    EXPECT_TRUE(m.autoplay.revived()) << m.autoplay.summary();
    EXPECT_NE(m.autoplay.summary().find("revive video, reward"), std::string::npos) << m.autoplay.summary();
    EXPECT_TRUE(m.autoplay.backToMenu()) << m.autoplay.summary();
  }
  EXPECT_EQ(revived, 1) << "no seed of the twelve took the revive video";
}

}  // namespace
