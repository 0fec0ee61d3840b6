// Symbolic links where the profile folder's files should be: a run neither writes through them,
// nor reads what they point to, nor replaces them, nor moves the intact profile aside for them;
// it says so once and keeps what the file would hold in memory.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/analytics.h"
#include "platform/preferences.h"
#include "platform/settings.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

using testsupport::TempFolder;
using testsupport::WarningCapture;

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// A profile as a clean run leaves it: 100 gold, an analytics log, a device id and settings.
void makeIntactProfile(const fs::path& folder) {
  openProfilePreferences(folder)->setInt("money", 100);
  LocalAnalytics analytics(folder);
  analytics.deviceId();
  analytics.onEvent("start", {});
  analytics.flush();
  ASSERT_TRUE(writeProfileSettings(folder, {{"audio", {{"volume", 0.5}}}}));
}

// What one run on the profile saw and did.
struct RunSeen {
  int32_t moneyRead = 0;
  int32_t moneyAfterChange = 0;
  bool sameDeviceId = false;
  uint64_t droppedLines = 0;
  double volume = 0.0;  // from the profile's settings, 1.0 when they were not read
  bool settingsWritten = false;
};

RunSeen playOn(const fs::path& folder) {
  RunSeen run;
  auto prefs = openProfilePreferences(folder);
  run.moneyRead = prefs->getInt("money");
  prefs->setInt("money", 150);
  run.moneyAfterChange = prefs->getInt("money");
  {
    LocalAnalytics analytics(folder);
    const std::string first = analytics.deviceId();
    analytics.onEvent("start", {});
    analytics.onReward(40, "sign");
    analytics.flush();
    run.sameDeviceId = analytics.deviceId() == first;
    analytics.flush();
    run.droppedLines = analytics.droppedLines();
  }
  // A windowed run loads the settings twice and writes the window's place at its end.
  loadSettings(folder);
  run.volume = loadSettings(folder).getDouble("audio.volume", 1.0);
  run.settingsWritten = writeProfileSettings(folder, {{"window", {{"width", 540}, {"height", 960}}}});
  return run;
}

struct LinkCase {
  const char* file = "";
  int32_t moneyRead = 100;    // what the run finds in the profile
  int32_t moneyOnDisk = 150;  // what a later run finds once the link is gone
  bool warns = true;          // a link at a temporary name is just removed, quietly
  bool linkStays = true;
  bool dropsLines = false;
  double volume = 0.5;
  bool settingsWritten = true;
};

void PrintTo(const LinkCase& row, std::ostream* out) { *out << row.file; }

const LinkCase kLinkCases[] = {
    // Nothing of the profile is read through the link; nothing reaches the disk either.
    {.file = "profile.sqlite", .moneyRead = 0, .moneyOnDisk = -1},
    // The main file is read alone, and keeps what it held.
    {.file = "profile.sqlite-wal", .moneyOnDisk = 100},
    {.file = "profile.sqlite-shm", .moneyOnDisk = 100},
    // Whether a move aside was interrupted cannot be told: nothing of the profile is read.
    {.file = "profile.sqlite.moving-aside", .moneyRead = 0, .moneyOnDisk = 100},
    {.file = "analytics.log", .dropsLines = true},
    {.file = "device-id"},
    {.file = "settings.json", .volume = 1.0, .settingsWritten = false},
    {.file = "settings.json.new", .warns = false, .linkStays = false},
};

enum class Target { OutsideFile, Dangling };

class ProfileLinkTest : public ::testing::TestWithParam<LinkCase> {
 protected:
  void check(Target target) {
    const LinkCase& row = GetParam();
    const fs::path folder = profiles.path() / (target == Target::OutsideFile ? "outside" : "dangling");
    makeIntactProfile(folder);
    const fs::path link = folder / row.file;
    const fs::path pointsTo = outside.path() / (std::string("target-of-") + row.file);
    const std::string targetBytes = "the player's own file, not the game's";
    if (target == Target::OutsideFile) std::ofstream(pointsTo, std::ios::binary) << targetBytes;
    fs::remove(link);
    fs::create_symlink(pointsTo, link);

    RunSeen run;
    size_t warnings = 0;
    {
      WarningCapture log;
      run = playOn(folder);
      warnings = log.countContaining("symbolic link");
      EXPECT_EQ(log.countContaining("corrupt"), 0u) << "the intact profile was moved aside";
    }

    if (target == Target::OutsideFile) {
      EXPECT_EQ(readBytes(pointsTo), targetBytes);
    } else {
      EXPECT_FALSE(fs::exists(fs::symlink_status(pointsTo))) << "the dangling link's target was made";
    }
    EXPECT_EQ(fs::is_symlink(fs::symlink_status(link)), row.linkStays);
    EXPECT_EQ(warnings, row.warns ? 1u : 0u);
    for (const auto& entry : fs::directory_iterator(folder))
      EXPECT_FALSE(entry.path().filename().string().starts_with("profile.sqlite.corrupt-")) << entry.path();

    // The run kept its state for itself.
    EXPECT_EQ(run.moneyRead, row.moneyRead);
    EXPECT_EQ(run.moneyAfterChange, 150);
    EXPECT_TRUE(run.sameDeviceId);
    EXPECT_EQ(run.droppedLines > 0, row.dropsLines) << run.droppedLines;
    EXPECT_EQ(run.volume, row.volume);
    EXPECT_EQ(run.settingsWritten, row.settingsWritten);

    fs::remove(link);
    EXPECT_EQ(openProfilePreferences(folder)->getInt("money", -1), row.moneyOnDisk);
  }

  TempFolder profiles;
  TempFolder outside;
};

TEST_P(ProfileLinkTest, ToAFileOutsideTheFolder) { check(Target::OutsideFile); }

TEST_P(ProfileLinkTest, ToNothing) { check(Target::Dangling); }

INSTANTIATE_TEST_SUITE_P(Files, ProfileLinkTest, ::testing::ValuesIn(kLinkCases), [](const auto& param) {
  std::string name = param.param.file;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
});

// A link where the folder itself is kept (a data folder moved to another disk) is the player's
// own choice and is followed like any folder.
TEST(ProfileFolderLinkTest, ALinkedFolderKeepsTheProfileAsAnyFolder) {
  TempFolder root;
  const fs::path real = root.path() / "elsewhere";
  fs::create_directories(real);
  const fs::path linked = root.path() / "teeter";
  fs::create_directory_symlink(real, linked);
  WarningCapture log;
  openProfilePreferences(linked)->setInt("money", 120);
  EXPECT_EQ(openProfilePreferences(linked)->getInt("money"), 120);
  EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(real / "profile.sqlite")));
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

}  // namespace
}  // namespace platform
