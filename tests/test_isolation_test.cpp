// Tests run as separate processes, many at once: each must keep its files to itself.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/preferences.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

TEST(TestIsolationTest, TempFoldersAreNewEmptyAndRemovedAfterwards) {
  fs::path used;
  {
    // Both folders are alive at the same moment, so a name built from the prefix alone would clash
    // here.
    const testsupport::TempFolder a("teeter-isolation"), b("teeter-isolation");
    EXPECT_NE(a.path(), b.path()) << "the same prefix twice in one process";
    EXPECT_TRUE(fs::is_directory(a.path()));
    EXPECT_TRUE(fs::is_empty(a.path()));
    // A file is left behind on purpose: removal has to cope with a folder that is not empty.
    std::ofstream(a.path() / "left.txt") << "x";
    used = a.path();
  }
  EXPECT_FALSE(fs::exists(used));
}

TEST(TestIsolationTest, TheDefaultProfileFolderBelongsToThisProcess) {
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  ASSERT_NE(dataHome, nullptr);
  const fs::path folder(dataHome);
  EXPECT_EQ(folder.parent_path(), fs::temp_directory_path());
  // The dashes on both sides matter: without them process 123 would also match a folder made by
  // process 41234.
  EXPECT_NE(folder.filename().string().find("-" + std::to_string(::getpid()) + "-"), std::string::npos)
      << folder;
  EXPECT_EQ(platform::defaultProfileFolder(), folder / "teeter");
}

}  // namespace
