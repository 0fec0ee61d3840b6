// The whole way through the game, black box: the built game started plainly with --autoplay
// boots, waits for the main menu, presses its versus button, watches the matchmaking screen,
// plays the match, takes a reward and comes back to the main menu; the dump at the end shows
// the profile the run left, and later runs carry on from it, one of them on the next day past
// the sign-in reward.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "menu/matchmaking_rules.h"
#include "support/temp_folder.h"

namespace {

using namespace teeter;

struct GameRun {
  int status = -1;
  std::string out;
  nlohmann::json dump;
};

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// A plain start (no --scene) of the built game, headless, on the profile in `work`, with the
// clock at `date`: the sign-in counts of the profile follow the date.
GameRun play(const testsupport::TempFolder& work, uint64_t seed,
             const std::string& date = "2026-03-14T10:00:00") {
  const auto dumpFile = work.path() / "dump.json";
  const auto outFile = work.path() / "stdout.txt";
  std::filesystem::remove(dumpFile);
  const std::string command = std::string("'") + TEETER_BINARY + "' --headless --date " + date +
                              " --autoplay --seed " + std::to_string(seed) + " --profile '" +
                              (work.path() / "profile").string() + "' --dump '" + dumpFile.string() + "' >'" +
                              outFile.string() + "' 2>/dev/null";
  const int raw = std::system(command.c_str());
  GameRun r{.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, .out = readAll(outFile)};
  if (std::filesystem::exists(dumpFile)) r.dump = nlohmann::json::parse(readAll(dumpFile));
  return r;
}

// The number a four-slot digit row of the dump shows ("score1" to "score4"), read from the
// digit sprites of its active slots; -1 when none shows.
int shownNumber(const nlohmann::json& dump, const std::string& row) {
  std::string digits;
  for (int place = 1; place <= 4; ++place)
    for (const auto& o : dump["objects"])
      if (o["name"] == row + std::to_string(place) && o.contains("sprite")) {
        const std::string sprite = o["sprite"];
        digits += sprite.substr(sprite.rfind('_') + 1);
      }
  return digits.empty() ? -1 : std::stoi(digits);
}

// The candidate adjective and score offset behind a stored opponent: the name is one of the
// matchmaking's adjective and noun pairs, and its score the player's plus that adjective's
// offset.
bool isCandidate(const std::string& name, int score, int playerScore) {
  for (int a = 0; a < kCandidateCount; ++a)
    for (int n = 0; n < kCandidateCount; ++n)
      if (candidateName(a, n) == name && candidateScore(playerScore, a) == score) return true;
  return false;
}

TEST(MenuRun, FromBootThroughMatchmakingAndAMatchBackToTheMainMenu) {
  testsupport::TempFolder work;
  const GameRun first = play(work, 2);
  ASSERT_EQ(first.status, 0) << first.out;
  EXPECT_NE(first.out.find("back to the main menu (the match came from the main menu through matchmaking)"),
            std::string::npos)
      << first.out;
  const bool won = first.out.find(": won in round ") != std::string::npos;
  ASSERT_TRUE(won || first.out.find(": lost in round ") != std::string::npos) << first.out;

  ASSERT_EQ(first.dump["scene"], "MainScene");
  const nlohmann::json& prefs = first.dump["prefs"];
  // The first day's visit count, one more for the result; the name stored by the versus
  // button; a first result.
  EXPECT_EQ(prefs["enterMainS"], 2);
  EXPECT_EQ(prefs["name"], "玩家1");
  EXPECT_EQ(prefs["enterResult"], 1);
  // The opponent came from the matchmaking screen, scored around the first score of 50.
  EXPECT_TRUE(isCandidate(prefs["oppentName"], prefs["oppentScore"], 50)) << prefs.dump();
  // A win adds 10 to the ladder score, a loss takes 5; the first result pays gold.
  const int score = prefs["score"];
  EXPECT_EQ(score, won ? 60 : 45);
  const int money = prefs["money"];
  EXPECT_GT(money, 0);
  // The menu shows what the profile holds.
  EXPECT_EQ(shownNumber(first.dump, "score"), score);
  EXPECT_EQ(shownNumber(first.dump, "zst"), money);

  // The next start carries on from the stored profile: a later result moves the score again.
  const GameRun second = play(work, 5);
  ASSERT_EQ(second.status, 0) << second.out;
  ASSERT_EQ(second.dump["scene"], "MainScene") << second.out;
  const nlohmann::json& later = second.dump["prefs"];
  EXPECT_EQ(later["enterMainS"], 3) << "the same day: one more for the second result";
  EXPECT_TRUE(isCandidate(later["oppentName"], later["oppentScore"], score)) << later.dump();
  const bool wonAgain = second.out.find(": won in round ") != std::string::npos;
  EXPECT_EQ(later["score"], wonAgain ? score + 10 : score - 5) << second.out;
  EXPECT_GE(later["money"].get<int>(), money);
  // Back on the menu after the first day's second result, the sign-in panel has opened.
  bool signInOpen = false;
  for (const auto& o : second.dump["objects"])
    if (o["name"] == "qiandaoPanel") signInOpen = o["scale"][0] == 1.0;
  EXPECT_TRUE(signInOpen);

  // The next day the panel opens as the menu comes in: the run takes the second day's 200 gold
  // first, then plays.
  const GameRun third = play(work, 7, "2026-03-15T10:00:00");
  ASSERT_EQ(third.status, 0) << third.out;
  EXPECT_NE(third.out.find("back to the main menu"), std::string::npos) << third.out;
  const nlohmann::json& nextDay = third.dump["prefs"];
  EXPECT_EQ(nextDay["signDay"], 2);
  EXPECT_GE(nextDay["money"].get<int>(), later["money"].get<int>() + 200);
  EXPECT_EQ(shownNumber(third.dump, "zst"), nextDay["money"].get<int>());
}

}  // namespace
