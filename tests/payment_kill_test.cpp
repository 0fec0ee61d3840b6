// Payments cut short by a kill. Each payment is played as the player plays it, in a child process
// that kills itself at the k-th write or sync of the profile, for every k in turn; the game then
// starts again on the same profile and the player does the same thing again. What the profile
// holds afterwards must be what one uninterrupted payment leaves: paid once, never twice, never
// half.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/harness.h"
#include "challenge/challenge_script.h"
#include "challenge/record_rules.h"
#include "foundation/profile.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/clock.h"
#include "platform/preferences.h"
#include "platform/profile_fault.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/sprite.h"
#include "platform/graphics.h"
#include "stacking/stacking_field.h"
#include "support/temp_folder.h"
#include "support/versus_match.h"
#include "versus/game_scene.h"

namespace {

namespace fs = std::filesystem;
namespace keys = teeter::keys;

using platform::GameObject;
using platform::LocalTime;
using platform::Preferences;
using teeter::Harness;

// The day every run plays on; the profiles were last visited the day before.
constexpr LocalTime kToday{2027, 3, 5, 10};
constexpr LocalTime kYesterday{2027, 3, 4, 10};

// What a payment may change, read from the profile file once the game is gone.
struct Purse {
  int money = 0;
  int score = 0;
  int carnum = 0;
  std::vector<int> cars;
  std::string rankReward;
  int signDay = 0;
  std::string signDate;
  int bestScore = 0;
  int enterChallengeResult = 0;

  bool operator==(const Purse&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Purse& p) {
  out << "money " << p.money << ", score " << p.score << ", carnum " << p.carnum << ", cars";
  for (int car : p.cars) out << " " << car;
  return out << ", rankReward " << p.rankReward << ", signDay " << p.signDay << ", signDate " << p.signDate
             << ", bestScore " << p.bestScore << ", enterChallengeResult " << p.enterChallengeResult;
}

Purse purseIn(const fs::path& folder) {
  auto prefs = platform::openProfilePreferences(folder);
  return {.money = prefs->getInt(keys::kMoney),
          .score = prefs->getInt(keys::kScore),
          .carnum = prefs->getInt(keys::kCarnum),
          .cars = teeter::parseCarList(prefs->getString(keys::kCarRoomStr)),
          .rankReward = prefs->getString(keys::kRankReward),
          .signDay = prefs->getInt(keys::kSignDay),
          .signDate = prefs->getString(keys::kSignDate),
          .bestScore = prefs->getInt(keys::kBestScore),
          .enterChallengeResult = prefs->getInt(keys::kEnterChallengeResult)};
}

// The profile a main menu visit yesterday left, the sound on.
void visitedYesterday(Preferences& p) {
  teeter::initProfileOnMainMenuCreated(p, kYesterday);
  teeter::initProfileBeforeMainMenuFrame(p, platform::random(), nullptr);
  p.setInt(keys::kEffectState, 1);
}

// --- The actions, as a player's finger does them; each returns false when the screen did not
// offer what it needs. A payment already made offers nothing, which is a success.

bool clickAndSettle(Harness& h, const char* name, float seconds) {
  if (!h.click(name)) return false;
  h.stepSeconds(seconds);
  return true;
}

// The main menu's visit; the sign-in panel has opened when it is due.
void visitMainMenu(Harness& h) {
  h.load("MainScene");
  h.stepSeconds(1.6f);
}

bool claimSignIn(Harness& h) {
  visitMainMenu(h);
  GameObject* panel = h.scene().findIncludingInactive("qiandaoPanel");
  if (!panel || !panel->activeInHierarchy()) return true;
  return clickAndSettle(h, "getBtn", 0.2f);
}

bool claimRankBox(Harness& h, const char* box) {
  h.load("RankScene");
  h.stepSeconds(0.7f);
  GameObject* found = teeter::findActiveObject(h.scene(), box);
  if (!found) return false;
  const auto* image = found->getComponent<platform::Image>();
  // A box already claimed no longer says so.
  if (!image || image->sprite() != platform::loadSprite(teeter::kRankBoxReceiveSprite)) return true;
  return clickAndSettle(h, box, 0.2f);
}

bool drawInTheShop(Harness& h) {
  h.load("ShopScene");
  h.stepSeconds(1.2f);
  return clickAndSettle(h, "cjBtn", 4.2f);
}

// A versus match whose first piece, the opponent's, falls off: the player wins and takes the
// reward the result offers (the no-video one of a first result, else the back button's).
bool winAMatch(Harness& h) {
  testsupport::loadVersusMatch(h, /*playerFirst=*/false);
  h.stepSeconds(2.3f);
  teeter::gameScene& game = testsupport::versusController(h);
  GameObject* piece = game.field.currentPiece();
  if (!piece) return false;
  game.opponent.resetForPiece();
  piece->setPosition({6.0f, piece->position().y, piece->position().z});
  game.field.solidify(*piece);
  for (int i = 0; i < 5 * 60 && !h.find("resultPanel"); ++i) h.step();
  if (!h.find("resultPanel")) return false;
  h.stepSeconds(0.4f);
  if (h.find("winNoAdsBtn")) return clickAndSettle(h, "winNoAdsBtn", 0.2f);
  h.stepSeconds(2.2f);
  return clickAndSettle(h, "winBackBtn", 0.2f);
}

// A challenge run whose first car is dropped off the table: the revive given up, the record
// screen takes the reward it offers (the free one of a first record screen, else the back
// button's).
bool endAChallengeRun(Harness& h) {
  platform::random().setSeed(7);
  h.load("ChallengeScene");
  teeter::StackingField& field = h.scene().mainCameraObject()->getComponent<teeter::challengeScript>()->field;
  for (int i = 0; i < 10 * 60 && !(field.currentPiece() && field.controlGate(false)); ++i) h.step();
  testsupport::dragCurrentPieceOffTheTable(h);
  for (int i = 0; i < 5 * 60 && !h.find("resultPanel"); ++i) h.step();
  if (!clickAndSettle(h, "giveUpBtn", 0.1f)) return false;
  if (h.find("recordNoAdsBtn")) return clickAndSettle(h, "recordNoAdsBtn", 0.2f);
  h.stepSeconds(2.1f);
  return clickAndSettle(h, "recordBackBtn", 0.2f);
}

// --- The payments ---

struct Payment {
  const char* name = "";
  void (*prepare)(Preferences& p) = nullptr;
  bool (*act)(Harness& h) = nullptr;
  // Whether a kill and the second try may leave `after` where one payment left `uninterrupted`.
  void (*check)(const Purse& before, const Purse& uninterrupted, const Purse& after) = nullptr;
};

void PrintTo(const Payment& payment, std::ostream* out) { *out << payment.name; }

void sameAsUninterrupted(const Purse&, const Purse& uninterrupted, const Purse& after) {
  EXPECT_EQ(after, uninterrupted);
}

void noCarTwice(const Purse& after) {
  const std::set<int> distinct(after.cars.begin(), after.cars.end());
  EXPECT_EQ(distinct.size(), after.cars.size()) << "a car listed twice: " << after;
}

// A draw done again after a kill that came after the first was stored wins a second car; each
// car is paid for and counted, whatever the number of draws.
void eachCarPaidFor(const Purse& before, const Purse&, const Purse& after) {
  const int won = static_cast<int>(after.cars.size() - before.cars.size());
  EXPECT_GE(won, 1) << after;
  EXPECT_LE(won, 2) << after;
  EXPECT_EQ(before.money - after.money, 200 * won) << after;
  EXPECT_EQ(after.carnum - before.carnum, won) << after;
  noCarTwice(after);
}

// A match played again after a kill is another match. A result whose screen was shown but whose
// reward was not taken before the kill leaves the next match the profile's second result, paid
// by its back button; a kill after the reward was stored leaves two results paid. Each result
// pays its score and its gold together, and none is paid twice.
void oneResultPaid(const Purse& before, const Purse& uninterrupted, const Purse& after) {
  const int firstGold = uninterrupted.money - before.money;
  const int results = (after.score - before.score) / 10;
  const int gold = after.money - before.money;
  if (results == 1) {
    EXPECT_TRUE(gold == firstGold || gold == 20) << after;
  } else {
    // Killed once the first result was stored: the second match is a second result.
    EXPECT_EQ(results, 2) << after;
    EXPECT_EQ(gold, firstGold + 20) << after;
  }
  EXPECT_EQ(after.cars, before.cars);
}

// A run played again after a kill is another run, as with a match: the record screen of the
// first pays its free reward or, shown but not paid before the kill, leaves the next run's
// screen to pay by its back button; a kill after the reward was stored leaves both paid. The
// best round and the mark of a first screen are there either way.
void eachRecordPaidOnce(const Purse& before, const Purse& uninterrupted, const Purse& after) {
  const int free = uninterrupted.money - before.money;
  EXPECT_EQ(free, teeter::recordRewardGold(teeter::RecordReward::Free, 1)) << "the free reward was taken";
  const int back = teeter::recordRewardGold(teeter::RecordReward::Back, 1);
  const int gold = after.money - before.money;
  EXPECT_TRUE(gold == free || gold == back || gold == free + back) << after;
  EXPECT_EQ(after.bestScore, uninterrupted.bestScore);
  EXPECT_EQ(after.enterChallengeResult, 1);
}

const Payment kPayments[] = {
    {"SignInGold",
     [](Preferences& p) {
       visitedYesterday(p);
       p.setInt(keys::kSignDay, 1);  // today is the second day: 200 gold
     },
     claimSignIn, sameAsUninterrupted},
    {"SignInCar",
     [](Preferences& p) {
       visitedYesterday(p);
       p.setInt(keys::kSignDay, 2);  // today is the third day: car 19
     },
     claimSignIn, sameAsUninterrupted},
    {"MainMenuVisitOfANewDay", visitedYesterday,
     [](Harness& h) {
       visitMainMenu(h);
       return true;
     },
     sameAsUninterrupted},
    {"RankCarBox", visitedYesterday, [](Harness& h) { return claimRankBox(h, "reward1/rewardPanel/kuang2"); },
     sameAsUninterrupted},
    {"RankGoldBox", visitedYesterday,
     [](Harness& h) { return claimRankBox(h, "reward1/rewardPanel/kuang3"); }, sameAsUninterrupted},
    {"ShopDraw",
     [](Preferences& p) {
       visitedYesterday(p);
       p.setInt(keys::kMoney, 1000);
     },
     drawInTheShop, eachCarPaidFor},
    {"FirstVersusResult",
     [](Preferences& p) {
       visitedYesterday(p);
       p.setString(keys::kCarRoomStr, "21");
     },
     winAMatch, oneResultPaid},
    {"FirstChallengeRecord",
     [](Preferences& p) {
       visitedYesterday(p);
       p.setString(keys::kCarRoomStr, "21");
       p.setInt(keys::kSoundState, 1);
     },
     endAChallengeRun, eachRecordPaidOnce},
};

enum class Outcome { Finished, Killed, Failed };

// Plays the payment on the profile in `folder` in a child process, which kills itself at the
// `at`-th write or sync of the profile (0: never).
Outcome playInChild(const Payment& payment, const fs::path& folder, long at) {
  const pid_t child = fork();
  if (child == -1) return Outcome::Failed;
  if (child == 0) {
    platform::armProfileFault(at, [](platform::ProfileIo) { std::raise(SIGKILL); });
    bool done = false;
    try {
      Harness h({.seed = 5, .profileDir = folder.string()});
      platform::services().installClock(std::make_shared<platform::FixedClock>(kToday));
      done = payment.act(h);
    } catch (const std::exception& e) {
      std::fprintf(stderr, "%s failed: %s\n", payment.name, e.what());
    }
    _exit(done ? 0 : 3);
  }
  int status = 0;
  if (waitpid(child, &status, 0) != child) return Outcome::Failed;
  if (WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) return Outcome::Killed;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? Outcome::Finished : Outcome::Failed;
}

class PaymentKillTest : public ::testing::TestWithParam<Payment> {};

TEST_P(PaymentKillTest, AKillAtAnyWriteOrSyncAndTheSameAgainPaysOnce) {
  const Payment& payment = GetParam();
  testsupport::TempFolder work("teeter-payment-kill");
  const fs::path prepared = work.path() / "prepared";
  payment.prepare(*platform::openProfilePreferences(prepared));
  const Purse before = purseIn(prepared);

  const fs::path plain = work.path() / "plain";
  fs::copy(prepared, plain);
  ASSERT_EQ(playInChild(payment, plain, 0), Outcome::Finished);
  const Purse uninterrupted = purseIn(plain);
  ASSERT_NE(uninterrupted, before) << "the payment changed nothing";

  // Far more calls than one payment makes: the loop ends when a run gets through.
  constexpr long kMostCalls = 200;
  long at = 1;
  for (; at <= kMostCalls; ++at) {
    SCOPED_TRACE("killed at call " + std::to_string(at));
    const fs::path folder = work.path() / ("killed-" + std::to_string(at));
    fs::copy(prepared, folder);
    const Outcome first = playInChild(payment, folder, at);
    ASSERT_NE(first, Outcome::Failed);
    if (first == Outcome::Finished) break;
    ASSERT_EQ(playInChild(payment, folder, 0), Outcome::Finished) << "the game started again";
    payment.check(before, uninterrupted, purseIn(folder));
    fs::remove_all(folder);
  }
  EXPECT_GT(at, 1) << "the payment writes the profile";
  EXPECT_LE(at, kMostCalls);
}

INSTANTIATE_TEST_SUITE_P(Payments, PaymentKillTest, ::testing::ValuesIn(kPayments),
                         [](const auto& row) { return std::string(row.param.name); });

}  // namespace
