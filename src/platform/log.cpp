/*
 * Writes log lines to stderr and to an optional sink under one mutex, which also guards changes to
 * the sink and the stderr level.
 */
#include "platform/log.h"

#include <algorithm>
#include <cstdio>
#include <mutex>

namespace platform {
namespace {

std::mutex g_mutex;
LogSink g_sink;
LogLevel g_stderrLevel = LogLevel::Info;

const char* levelName(LogLevel level) {
  switch (level) {
    case LogLevel::Debug:
      return "debug";
    case LogLevel::Info:
      return "info";
    case LogLevel::Warning:
      return "warning";
    case LogLevel::Error:
      return "error";
  }
  return "?";
}

}  // namespace

void log(LogLevel level, std::string_view message) {
  // The analytics writer's thread logs too, so the sink and stderr are guarded.
  std::lock_guard lock(g_mutex);
  if (level >= g_stderrLevel) {
    // A string_view need not end in a null, so its length is passed along.
    std::fprintf(stderr, "[teeter %s] %.*s\n", levelName(level), static_cast<int>(message.size()),
                 message.data());
  }
  // Runs with the mutex held, so a sink must not call log() or the setters.
  if (g_sink) g_sink(level, message);
}

void setLogSink(LogSink sink) {
  std::lock_guard lock(g_mutex);
  g_sink = std::move(sink);
}

void setLogStderrLevel(LogLevel level) {
  std::lock_guard lock(g_mutex);
  g_stderrLevel = level;
}

bool WarningOnce::warn(std::string_view message) {
  // Only identical text counts as a repeat; a message with a changed number is logged again.
  if (std::find(logged_.begin(), logged_.end(), message) != logged_.end()) return false;
  logged_.emplace_back(message);
  logWarning(message);
  return true;
}

}  // namespace platform
