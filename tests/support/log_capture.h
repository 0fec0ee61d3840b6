// Collects the diagnostic log's warnings and errors while it lives.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log.h"

namespace testsupport {

// The installed sink holds this object's address, so copying is deleted and the destructor sets
// the sink to null, without bringing back an earlier one.
class WarningCapture {
 public:
  WarningCapture() {
    platform::setLogSink([this](platform::LogLevel level, std::string_view message) {
      if (level < platform::LogLevel::Warning) return;
      // Levels below Warning are dropped before the lock. The lock keeps a message logged on
      // another thread from changing the list while a test reads it.
      std::lock_guard lock(mutex_);
      lines_.emplace_back(message);
    });
  }
  ~WarningCapture() { platform::setLogSink(nullptr); }
  WarningCapture(const WarningCapture&) = delete;
  WarningCapture& operator=(const WarningCapture&) = delete;

  std::vector<std::string> lines() const {
    std::lock_guard lock(mutex_);
    return lines_;
  }

  // Counts lines, not occurrences: a line that holds the text twice adds one.
  size_t countContaining(std::string_view text) const {
    std::lock_guard lock(mutex_);
    size_t count = 0;
    for (const auto& line : lines_) count += line.find(text) != std::string::npos;
    return count;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::string> lines_;
};

}  // namespace testsupport
