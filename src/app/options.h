// The command line of the game, shared by players, tests and CI.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/clock.h"

namespace teeter {

// Bad usage: the message names the problem; the program exits with status 2.
class UsageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Options {
  bool help = false;
  bool headless = false;
  std::string scene;  // empty: the first scene
  uint64_t seed = 0;
  bool seedGiven = false;
  std::string profileDir;
  bool bareProfile = false;  // leave the profile as it is instead of preparing it
  std::optional<uint64_t> frames;
  std::string screenshot;
  std::string inputFile;
  std::string dumpFile;
  int windowWidth = 540;
  int windowHeight = 960;
  std::vector<std::pair<std::string, std::string>> prefs;  // --pref KEY=VALUE, in order
  bool autoplay = false;                                   // the player's side plays itself
  std::optional<platform::LocalTime> date;                 // --date: the local clock of the run
};

// Throws UsageError for unknown options, missing or malformed values.
Options parseOptions(int argc, const char* const* argv);

std::string usageText();

}  // namespace teeter
