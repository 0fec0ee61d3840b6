// The rank ladder black box: the built game started plainly boots into the main menu, an input
// script presses the rank button, taps the first tier's car box and gold box, and goes back;
// the dump at the end shows the profile the claims left. A second run on the same profile taps
// the same boxes, now taken, and changes nothing.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "foundation/tables.h"
#include "support/temp_folder.h"

namespace {

struct GameRun {
  int status = -1;
  nlohmann::json dump;
};

// The main menu has settled by tick 200; the ladder opens at its foot, where the first tier's
// row stands.
constexpr const char* kScript =
    "200 click ranScorekBtn\n"
    "240 click reward1/rewardPanel/kuang2\n"
    "260 click reward1/rewardPanel/kuang3\n"
    "300 click backBtn\n";

GameRun play(const testsupport::TempFolder& work) {
  const auto script = work.path() / "rank.txt";
  std::ofstream(script) << kScript;
  const auto dumpFile = work.path() / "dump.json";
  std::filesystem::remove(dumpFile);
  const std::string command = std::string("'") + TEETER_BINARY +
                              "' --headless --date 2026-03-14T10:00:00 --seed 4 --frames 420 --input '" +
                              script.string() + "' --profile '" + (work.path() / "profile").string() +
                              "' --dump '" + dumpFile.string() + "' >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  GameRun r{.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  if (std::filesystem::exists(dumpFile)) {
    std::ifstream in(dumpFile);
    r.dump = nlohmann::json::parse(in);
  }
  return r;
}

bool shown(const nlohmann::json& dump, const std::string& name) {
  for (const auto& o : dump["objects"])
    if (o["name"] == name) return true;
  return false;
}

TEST(RankRun, FromTheMainMenuIntoTheLadderAClaimOfTheFirstTierAndBack) {
  testsupport::TempFolder work;
  const int gold = teeter::rankReader::Lookup(1)->arewards;

  const GameRun first = play(work);
  ASSERT_EQ(first.status, 0);
  ASSERT_EQ(first.dump["scene"], "MainScene");
  const nlohmann::json& prefs = first.dump["prefs"];
  EXPECT_EQ(prefs["rankReward"], "11|00|00|00|00|00|00|00|00");
  EXPECT_EQ(prefs["carRoomStr"], "21|22|23|24|25|26|27|28") << "tier 1 gives car 28";
  EXPECT_EQ(prefs["carnum"], 7) << "a ladder car is not counted";
  EXPECT_EQ(prefs["money"], gold);
  EXPECT_EQ(prefs["score"], 50);
  EXPECT_TRUE(shown(first.dump, "ranScorekBtn"));
  EXPECT_FALSE(shown(first.dump, "guangquanRank")) << "nothing left to claim at the tier reached";

  const GameRun second = play(work);
  ASSERT_EQ(second.status, 0);
  ASSERT_EQ(second.dump["scene"], "MainScene");
  EXPECT_EQ(second.dump["prefs"]["rankReward"], "11|00|00|00|00|00|00|00|00");
  EXPECT_EQ(second.dump["prefs"]["carRoomStr"], "21|22|23|24|25|26|27|28");
  EXPECT_EQ(second.dump["prefs"]["money"], gold) << "taken boxes pay once";
}

}  // namespace
