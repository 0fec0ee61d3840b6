// The shop, black box: the built game started plainly, driven by an input script as a player's
// finger would, goes from the main menu into the shop, swipes to the second page, picks a slot
// by its path, draws, and comes back; the dump at the end shows the profile the draw left and
// the main menu's count of cars.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "foundation/profile_formats.h"
#include "support/temp_folder.h"

namespace {

std::string readAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The menu's entrance ends by tick 200; the shop's first page has popped in 1.1 s after it
// opens; the draw flashes for 3.5 s and shows its result half a second later.
constexpr const char* kShopRun = R"(# main menu -> shop -> second page -> a slot -> draw -> back
200 click carShopBtn
290 down 900 740
292 move 600 740
294 move 300 740
296 up 300 740
320 click content/page2/car14
330 click cjBtn
620 click backBtn
)";

struct ShopRun {
  int status = -1;
  nlohmann::json dump;
};

ShopRun playShopRun(const testsupport::TempFolder& work, int money, uint64_t seed) {
  const auto script = work.path() / "shop.txt";
  std::ofstream(script) << kShopRun;
  const auto dumpFile = work.path() / "dump.json";
  const std::string command = std::string("'") + TEETER_BINARY +
                              "' --headless --date 2026-03-14T10:00:00 --frames 800 --seed " +
                              std::to_string(seed) + " --pref money=" + std::to_string(money) + " --input '" +
                              script.string() + "' --profile '" + (work.path() / "profile").string() +
                              "' --dump '" + dumpFile.string() + "' >/dev/null 2>&1";
  const int raw = std::system(command.c_str());
  ShopRun r{.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1};
  if (std::filesystem::exists(dumpFile)) r.dump = nlohmann::json::parse(readAll(dumpFile));
  return r;
}

std::string shownText(const nlohmann::json& dump, const std::string& pathEnd) {
  for (const auto& o : dump["objects"]) {
    const std::string path = o["path"];
    if (path.size() >= pathEnd.size() && path.ends_with(pathEnd) && o.contains("text")) return o["text"];
  }
  return "";
}

TEST(ShopRunTest, FromTheMenuADrawOnTheSecondPageAndBack) {
  testsupport::TempFolder work("teeter-shop-run");
  const ShopRun run = playShopRun(work, 1000, 4);
  ASSERT_EQ(run.status, 0);
  ASSERT_TRUE(run.dump.is_object());
  EXPECT_EQ(run.dump["scene"], "MainScene");
  const auto& prefs = run.dump["prefs"];
  EXPECT_EQ(prefs["money"], 800);
  EXPECT_EQ(prefs["carnum"], 8);
  const std::vector<int> cars = teeter::parseCarList(prefs["carRoomStr"].get<std::string>());
  ASSERT_EQ(cars.size(), 8u);
  EXPECT_GE(cars.back(), 10) << "a car of the second page";
  EXPECT_LE(cars.back(), 18);
  EXPECT_EQ(shownText(run.dump, "carShopBtn/Text"), "8/27") << "the menu counts the new car";
}

TEST(ShopRunTest, APurseShortOfADrawBuysNothing) {
  testsupport::TempFolder work("teeter-shop-run");
  const ShopRun run = playShopRun(work, 199, 4);
  ASSERT_EQ(run.status, 0);
  EXPECT_EQ(run.dump["scene"], "MainScene");
  EXPECT_EQ(run.dump["prefs"]["money"], 199);
  EXPECT_EQ(run.dump["prefs"]["carnum"], 7);
  EXPECT_EQ(run.dump["prefs"]["carRoomStr"], teeter::firstCarList());
}

}  // namespace
