// --record FILE: the input of a live session written as an input script, with the seed, the
// start scene, the window and every preference the run started with, so that --input replays
// it to the same state.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "app/input_script.h"
#include "platform/engine.h"
#include "platform/preferences.h"

namespace teeter {

class Harness;

// Every preference of the profile that a script's "pref" line can write back, as KEY=VALUE:
// the keys the game knows, each as text that reads back as the same value. A text that runs
// over lines cannot stand on one and is left out (logged).
std::vector<std::pair<std::string, std::string>> recordablePreferences(platform::Preferences& prefs);

class SessionRecorder {
 public:
  // Opens `path` and writes how the run starts; throws std::runtime_error when it cannot.
  SessionRecorder(const std::string& path, const ScriptStart& start, Harness& harness);
  // One event as a tick applies it.
  void record(uint64_t tick, const platform::InputEvent& event);
  // The ticks the session ran, so that the replay stops where it stopped.
  void finish(uint64_t ticks);

 private:
  std::string path_;
  std::ofstream out_;
  Harness& harness_;
};

}  // namespace teeter
