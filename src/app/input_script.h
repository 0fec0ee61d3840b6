// Input scripts: timed pointer, touch, click, text and key events, one per line.
//
//   # comment
//   TICK down X Y | TICK move X Y | TICK up X Y      pointer, reference pixels, origin bottom-left
//   TICK touch began|moved|stationary|ended X Y     a single finger
//   TICK click NAME                                 down and up on an interface object's centre
//                                                   (NAME or the end of its path, "a/b/name")
//   TICK text UTF8...                               typed text (the rest of the line)
//   TICK compose UTF8...                            an input method's composition (the rest of
//                                                   the line; nothing after the word ends it)
//   TICK key NAME                                   a key pressed and let go, by SDL key name
//                                                   as SDL spells it ("Return", "Ctrl+Q")
//   TICK keydown NAME | TICK keyup NAME              a key held down, and let go
//
// A word starting with "#" ends a line as a comment, except on a text line, whose rest is the
// typed text. A script may also say how its run starts, on lines of their own without a tick:
//
//   seed N | scene NAME | window WxH | date D | frames N | pref KEY=VALUE
//
// as --record writes them, so that a recorded session replays as it was played.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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
  enum class Kind { Down, Move, Up, Touch, Click, Text, Compose, Key, KeyDown, KeyUp };
  uint64_t tick = 0;
  Kind kind = Kind::Move;
  float x = 0.0f;
  float y = 0.0f;
  platform::TouchPhase phase = platform::TouchPhase::Began;
  std::string text;  // object name, typed or composed text, or key name
  int line = 0;
};

// How the script's run starts; what the command line gives wins.
struct ScriptStart {
  std::optional<uint64_t> seed;
  std::string scene;
  std::optional<std::pair<int, int>> window;
  bool phoneScreen = false;                    // the frame is the phone's whole screen
  std::optional<std::array<int, 4>> safeArea;  // its insets, as --safe-area takes them
  std::string date;                            // as --date takes it
  std::optional<uint64_t> frames;
  std::vector<std::pair<std::string, std::string>> prefs;  // in order
};

struct InputScript {
  ScriptStart start;
  std::vector<ScriptEvent> events;
};

// Throws UsageError("line N: ...") for a malformed line, a key name SDL does not know or spells
// otherwise, ticks out of order or a tick at or past kRunTickLimit. What the message quotes
// from the line is escaped (inQuotes).
InputScript parseScript(std::string_view source);
// The events of a script alone.
std::vector<ScriptEvent> parseInputScript(std::string_view source);

}  // namespace teeter
