// Input scripts: timed pointer, touch, click, text and key events, one per line.
//
//   # comment
//   TICK down X Y | TICK move X Y | TICK up X Y      pointer, reference pixels, origin bottom-left
//   TICK touch began|moved|stationary|ended X Y     a single finger
//   TICK click NAME                                 down and up on an interface object's centre
//   TICK text UTF8...                               typed text (the rest of the line)
//   TICK compose UTF8...                            an input method's composition (the rest of
//                                                   the line; nothing after the word ends it)
//   TICK key NAME                                   a key press, by SDL key name
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/input.h"

namespace teeter {

// The longest run a script or --frames may ask for: 24 hours at 60 ticks a second. A script's
// ticks therefore end at kRunTickLimit - 1.
constexpr uint64_t kRunTickLimit = 24ull * 60 * 60 * 60;

// The largest input script read, 16 MiB: room for more than a million events.
constexpr uint64_t kScriptByteLimit = 16ull << 20;

struct ScriptEvent {
  enum class Kind { Down, Move, Up, Touch, Click, Text, Compose, Key };
  uint64_t tick = 0;
  Kind kind = Kind::Move;
  float x = 0.0f;
  float y = 0.0f;
  platform::TouchPhase phase = platform::TouchPhase::Began;
  std::string text;  // object name, typed or composed text, or key name
  int line = 0;
};

// Throws UsageError("line N: ...") for a malformed line, ticks out of order or a tick at or past
// kRunTickLimit.
std::vector<ScriptEvent> parseInputScript(std::string_view source);

}  // namespace teeter
