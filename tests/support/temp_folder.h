// A fresh folder under the system's temporary directory, removed with everything in it when
// the test ends.
//
// ctest runs many test processes at once, each the tests of one suite, so the folder must be new
// to this process and this test: the name carries the prefix, the process id and a counter, and
// mkdtemp adds a random part and creates the folder only if nothing of that name exists. A
// reused process id or a folder left over from a killed run therefore never hands a test
// another test's files.
#pragma once

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace testsupport {

class TempFolder {
 public:
  explicit TempFolder(std::string_view prefix = "teeter-test") {
    static std::atomic<int> counter{0};
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "-" + std::to_string(::getpid()) +
                                                   "-" + std::to_string(counter++) + "-XXXXXX"))
            .string();
    if (!::mkdtemp(pattern.data()))
      throw std::system_error(errno, std::generic_category(), "cannot create a temporary folder " + pattern);
    path_ = pattern;
  }
  ~TempFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testsupport
