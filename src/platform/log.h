// Diagnostic log: free text for developers, never read by game logic.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class LogLevel { Debug, Info, Warning, Error };

// Writes one line to the diagnostic log (stderr, plus the sink if one is installed).
void log(LogLevel level, std::string_view message);

inline void logInfo(std::string_view message) { log(LogLevel::Info, message); }
inline void logWarning(std::string_view message) { log(LogLevel::Warning, message); }
inline void logError(std::string_view message) { log(LogLevel::Error, message); }

// Tests install a sink to look at what was logged; pass nullptr to remove it.
using LogSink = std::function<void(LogLevel, std::string_view)>;
void setLogSink(LogSink sink);

// Lines below this level are not written to stderr (the sink still sees everything).
void setLogStderrLevel(LogLevel level);

// Logs each distinct warning once while it lives: for a condition that a frame step meets
// again every tick until something changes. It forgets with its owner (a play controller's
// field, with its scene).
class WarningOnce {
 public:
  // Logs `message` as a warning unless it was logged before; returns whether it was logged now.
  bool warn(std::string_view message);

 private:
  std::vector<std::string> logged_;
};

}  // namespace platform
