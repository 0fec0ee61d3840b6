// Diagnostic log: free text for developers, never read by game logic.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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

}  // namespace platform
