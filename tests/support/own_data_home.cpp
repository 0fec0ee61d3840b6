// Every test process gets a data folder of its own: XDG_DATA_HOME points into a fresh temporary
// folder while the tests run. Code that falls back to the default profile folder (the settings
// overlay, a run without --profile) then never reads or writes the player's real profile, nor
// meets another test process that does the same at the same time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "support/temp_folder.h"

namespace {

class OwnDataHome : public ::testing::Environment {
 public:
  void SetUp() override {
    folder_.emplace("teeter-data-home");
    ::setenv("XDG_DATA_HOME", folder_->path().c_str(), 1);
  }
  void TearDown() override { folder_.reset(); }

 private:
  std::optional<testsupport::TempFolder> folder_;
};

[[maybe_unused]] ::testing::Environment* const kOwnDataHome =
    ::testing::AddGlobalTestEnvironment(new OwnDataHome);

}  // namespace
