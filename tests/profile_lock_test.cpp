// One game per profile: the lock on the profile folder in one process, and the built game run
// twice on one folder, by whatever path the second names it.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "platform/profile_lock.h"
#include "support/file_text.h"
#include "support/temp_folder.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

using testsupport::quoted;
using testsupport::readAll;

// Every file below `folder` with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(folder))
    files[fs::relative(entry.path(), folder).string()] = entry.is_regular_file() ? readAll(entry.path()) : "";
  return files;
}

TEST(ProfileLockTest, AFolderIsLockedOnceWhateverPathNamesIt) {
  testsupport::TempFolder work{"teeter-lock"};
  const fs::path folder = work.path() / "data" / "teeter";
  std::optional<platform::ProfileLock> lock = platform::lockProfileFolder(folder);
  ASSERT_TRUE(lock->held());
  // A missing folder is made, for its owner only, and nothing is written into it.
  EXPECT_EQ(fs::status(folder).permissions() & fs::perms::all, fs::perms::owner_all);
  EXPECT_TRUE(fs::is_empty(folder));

  fs::create_directory_symlink(folder, work.path() / "link");
  const fs::path ways[] = {folder, work.path() / "data" / "." / "teeter",
                           work.path() / "data/teeter/../teeter", work.path() / "link", fs::relative(folder)};
  for (const fs::path& way : ways) {
    try {
      platform::lockProfileFolder(way);
      ADD_FAILURE() << way << " was locked a second time";
    } catch (const platform::ProfileInUseError& e) {
      EXPECT_EQ(e.folder(), fs::canonical(folder)) << way;
      EXPECT_NE(std::string(e.what()).find("\"" + fs::canonical(folder).string() + "\""), std::string::npos)
          << e.what();
    }
  }
  // Another folder has a lock of its own; a lock moved keeps holding; let go, it is free again.
  EXPECT_TRUE(platform::lockProfileFolder(work.path() / "other").held());
  platform::ProfileLock moved = std::move(*lock);
  lock.reset();
  EXPECT_THROW(platform::lockProfileFolder(folder), platform::ProfileInUseError);
  moved = platform::ProfileLock();
  EXPECT_TRUE(platform::lockProfileFolder(folder).held());
}

// The built game run headless with its assets in reach.
class ProfileLockCliTest : public ::testing::Test {
 protected:
  ~ProfileLockCliTest() override {
    if (holder_ > 0) {
      ::kill(holder_, SIGKILL);
      ::waitpid(holder_, nullptr, 0);
    }
  }

  std::string environment() const {
    return "TEETER_ASSETS='" + std::string(TEETER_ASSET_DIR) + ":" + TEETER_RESOURCE_DIR + "'";
  }

  struct RunResult {
    int status = -1;
    std::string err;
  };

  // A short run with `args`, from the folder `cwd`.
  RunResult run(const std::string& args, const fs::path& cwd, const std::string& extraEnvironment = "") {
    const fs::path errFile = work.path() / "stderr.txt";
    const std::string command = "cd " + quoted(cwd) + " && " + environment() + " " + extraEnvironment + " " +
                                quoted(TEETER_BINARY) + " --headless --frames 30 " + args + " >/dev/null 2>" +
                                quoted(errFile);
    const int raw = std::system(command.c_str());
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(errFile)};
  }

  // Starts a game that plays on in `profile` until it is killed, and waits until it has written
  // its profile and its analytics log: it took the lock before either.
  void startHolder(const fs::path& profile) {
    const std::string command = "exec env " + environment() + " " + quoted(TEETER_BINARY) +
                                " --headless --frames 5184000 --profile " + quoted(profile) + " 2>/dev/null";
    const char* argv[] = {"/bin/sh", "-c", command.c_str(), nullptr};
    ASSERT_EQ(::posix_spawn(&holder_, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ), 0);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    auto written = [&] {
      std::error_code ec;
      const uintmax_t size = fs::file_size(profile / "analytics.log", ec);
      return !ec && size > 0 && fs::exists(profile / "profile.sqlite", ec);
    };
    while (!written()) {
      ASSERT_EQ(::waitpid(holder_, nullptr, WNOHANG), 0) << "the first game ended before it held the profile";
      ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "the first game never wrote its profile";
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

  void killHolder() {
    ::kill(holder_, SIGKILL);
    ::waitpid(holder_, nullptr, 0);
    holder_ = -1;
  }

  testsupport::TempFolder work{"teeter-lock-cli"};
  pid_t holder_ = -1;
};

TEST_F(ProfileLockCliTest, ASecondGameOnAHeldProfileWritesNothingAndExitsWithThree) {
  // The first game plays in the default folder of the data home `home`.
  const fs::path home = work.path() / "home", profile = home / "teeter";
  ASSERT_NO_FATAL_FAILURE(startHolder(profile));
  // Stopped, it holds the lock and writes nothing while the second game tries.
  ASSERT_EQ(::kill(holder_, SIGSTOP), 0);
  const auto before = snapshot(profile);
  ASSERT_TRUE(before.count("profile.sqlite") && before.count("analytics.log"));
  fs::create_directory_symlink(profile, work.path() / "link");

  struct Case {
    const char* what;
    std::string args;
    fs::path cwd;
    std::string environment;
  };
  const Case cases[] = {
      {"the same path", "--profile " + quoted(profile), work.path(), ""},
      {"a relative path", "--profile teeter", home, ""},
      {"a path with dots", "--profile ./home/../home/teeter/", work.path(), ""},
      {"a link to the folder", "--profile link", work.path(), ""},
      {"the default folder", "", work.path(), "XDG_DATA_HOME=" + quoted(home)},
      {"a start scene and a preference", "--profile teeter --scene GameScene --pref money=99", home, ""},
  };
  for (const Case& c : cases) {
    const RunResult r = run(c.args, c.cwd, c.environment);
    EXPECT_EQ(r.status, 3) << c.what << "\n" << r.err;
    EXPECT_EQ(r.err, "teeter: Teeter is already running with the profile in \"" +
                         fs::canonical(profile).string() +
                         "\": close that game first, or give this one another --profile\n")
        << c.what;
    EXPECT_TRUE(snapshot(profile) == before) << c.what << ": the second game changed the profile folder";
  }

  // A game on another folder plays beside it.
  const RunResult other = run("--profile " + quoted(work.path() / "other"), work.path());
  EXPECT_EQ(other.status, 0) << other.err;
  EXPECT_TRUE(fs::exists(work.path() / "other" / "profile.sqlite"));
  EXPECT_TRUE(snapshot(profile) == before);
}

TEST_F(ProfileLockCliTest, TheProfileOfAKilledGameIsFreeAtOnce) {
  const fs::path profile = work.path() / "profile";
  ASSERT_NO_FATAL_FAILURE(startHolder(profile));
  killHolder();
  const RunResult r =
      run("--profile " + quoted(profile) + " --dump " + quoted(work.path() / "dump.json"), work.path());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err.find("already running"), std::string::npos) << r.err;
  EXPECT_TRUE(fs::exists(work.path() / "dump.json"));
}

}  // namespace
