// The command line of the game, shared by players, tests and CI.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace teeter {

// Bad usage: the message names the problem; the program exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// `text` in double quotes, safe to show on a terminal: control bytes (below 0x20 and 0x7f, and
// the C1 controls U+0080 to U+009F), bytes that are not UTF-8, and the quote and backslash
// themselves are escaped as C writes them ("\x1b", "\xff", "\"", "\\"). Every message that
// quotes what a player or a file gave shows it through this.
std::string inQuotes(std::string_view text);

struct Options {
  bool help = false;
  bool version = false;
  bool headless = false;
  std::string scene;  // empty: the first scene
  uint64_t seed = 0;
  bool seedGiven = false;  // without --seed a run draws its seed from the clock
  std::string profileDir;
  bool bareProfile = false;  // leave the profile as it is instead of preparing it
  std::optional<uint64_t> frames;
  std::string screenshot;
  std::string inputFile;
  std::string dumpFile;
  std::string recordFile;  // the live session's input, written as an input script
  // --window WxH: the window, or the headless frame, in pixels; unset, a window fits the display
  // and a headless frame is 540 x 960.
  std::optional<std::pair<int, int>> window;
  // --phone-screen: a headless frame is the whole of a phone's screen, whatever its shape,
  // rather than a 9:16 picture between bars.
  bool phoneScreen = false;
  // --safe-area TOP,RIGHT,BOTTOM,LEFT: the phone screen's bands under a notch or a home bar, in
  // pixels (the page passes the browser's; headless, with --phone-screen, for trying them).
  std::optional<std::array<int, 4>> safeArea;
  std::vector<std::pair<std::string, std::string>> prefs;  // --pref KEY=VALUE, in order
  bool autoplay = false;                                   // the player's side plays itself
  std::optional<platform::LocalTime> date;                 // --date: the local clock of the run
};

// Throws UsageError for unknown options, missing, empty or malformed values. Options take their
// value as the next word or after "=" (--seed=12).
Options parseOptions(int argc, const char* const* argv);

std::string usageText();

// "WxH" as a window size, each side 64 to 8192 pixels; `option` names the source in the error.
std::pair<int, int> parseWindowSize(const std::string& option, const std::string& text);

// "TOP,RIGHT,BOTTOM,LEFT" as the insets of a safe area, each 0 to 2048 pixels.
std::array<int, 4> parseSafeArea(const std::string& option, const std::string& text);

// Refuses, before the run, a file the run could not write at its end: a missing or unwritable
// folder, a folder in its place, a read-only file. Leaves no file behind that was not there.
void checkWritable(const std::string& option, const std::string& path);

}  // namespace teeter
