// Inputs kept from fuzzing the input-script reader and the settings overlay, replayed under the
// sanitizers of the test build. The table readers' kept inputs are replayed in tables_test.cpp.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "app/input_script.h"
#include "app/options.h"
#include "platform/ad_network.h"
#include "platform/settings.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// Opened as binary so that the bytes reach the reader as they were kept, with no newline
// translation. A file that can't be opened gives an empty string, not an error.
std::string readText(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Calls `replay` with the name and text of every kept input of `folder`; at least one is kept.
template <class Replay>
void replayKeptInputs(const char* folder, Replay replay) {
  // Counted because an empty folder would otherwise pass without checking anything. A missing
  // folder fails sooner: the directory iterator throws.
  size_t inputs = 0;
  for (const fs::directory_entry& entry :
       fs::directory_iterator(fs::path(TEETER_SOURCE_DIR) / "tests" / folder)) {
    SCOPED_TRACE(entry.path().filename().string());
    replay(readText(entry.path()));
    ++inputs;
  }
  EXPECT_GT(inputs, 0u) << folder;
}

// Both outcomes are accepted, but an exception other than `UsageError` leaves the lambda and fails
// the test.
TEST(FuzzReplayTest, EveryKeptScriptIsReadOrRefusedNamingItsLine) {
  replayKeptInputs("fuzz_regressions_input_script", [](const std::string& text) {
    try {
      uint64_t lastTick = 0;
      for (const teeter::ScriptEvent& e : teeter::parseInputScript(text)) {
        EXPECT_LT(e.tick, teeter::kRunTickLimit);
        // Equal ticks are allowed, going back is not: 5, 5, 8 passes and 5, 4 fails.
        EXPECT_GE(e.tick, lastTick);
        lastTick = e.tick;
      }
    } catch (const teeter::UsageError& e) {
      // Searching backwards from position 0 can match only at the start, so this is a prefix test.
      EXPECT_EQ(std::string(e.what()).rfind("line ", 0), 0u) << e.what();
    }
  });
}

TEST(FuzzReplayTest, EveryKeptSettingsFileOverlaysTheBuildSettingsOrIsRefused) {
  const testsupport::TempFolder profile{"teeter-fuzz-replay"};
  const platform::Settings build = platform::loadSettings(profile.path());
  // Shows that real build settings were loaded; the replays would otherwise overlay an empty set
  // and prove little.
  ASSERT_TRUE(build.has("ads.fillRate"));
  replayKeptInputs("fuzz_regressions_settings", [&](const std::string& text) {
    const testsupport::WarningCapture quiet;
    // A copy for each input, so that one file's values don't reach the next.
    platform::Settings settings = build;
    EXPECT_NO_THROW(settings.overlay(text, "settings.json"));
    // The options must hold their ranges whether the text was taken or refused, so they are built
    // without asking which happened.
    const platform::AdNetworkOptions options = platform::adNetworkOptionsFrom(settings);
    EXPECT_GE(options.fillRate, 0.0);
    EXPECT_LE(options.fillRate, 1.0);
    EXPECT_LE(options.fillDelayMinSeconds, options.fillDelayMaxSeconds);
    // Each key is read as all three types, since an input may have stored a value of an unexpected
    // type under it.
    for (const char* key : {"analytics.appKey", "ads.rewardName", "ads.imageWidth", "ads.supportDeepLink"}) {
      EXPECT_NO_THROW(settings.getText(key));
      EXPECT_NO_THROW(settings.getInt(key));
      EXPECT_NO_THROW(settings.getBool(key));
    }
  });
}

}  // namespace
