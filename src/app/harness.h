// Drives the game from outside: the command line and the scene tests share it.
//
// Points are given in pixels of the 1080 x 1920 reference screen, origin bottom-left, and
// scaled to the actual screen.
#pragma once

#include <memory>
#include <string>

#include "app/input_script.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/services.h"

namespace teeter {

struct HarnessOptions {
  bool headless = true;
  int width = 540;
  int height = 960;
  uint64_t seed = 1;
  // Empty: preferences in memory (tests); otherwise the SQLite profile in this folder.
  std::string profileDir;
  // Record sounds and vibrations instead of playing them (tests).
  bool recordServices = true;
};

class Harness {
 public:
  explicit Harness(HarnessOptions options = {});
  ~Harness();

  platform::Engine& engine() { return *engine_; }
  platform::Scene& scene();
  // Loads the scene now; throws std::runtime_error for an unknown scene.
  void load(const std::string& sceneName);
  // Runs `ticks` ticks.
  void step(int ticks = 1);
  void stepSeconds(float seconds);

  // Pointer and touch events, delivered at the start of the next tick.
  void down(float x, float y);
  void move(float x, float y);
  void up(float x, float y);
  void touch(platform::TouchPhase phase, float x, float y);
  // Down and up on the centre of the active interface object `name`, in the next tick.
  // Returns false (and logs) when there is no such object.
  bool click(const std::string& name);
  void text(const std::string& utf8);
  // What an input method is composing for the selected field; empty ends the composition.
  void compose(const std::string& utf8);
  void key(const std::string& name);
  // Queues one script event for the next tick.
  void deliver(const ScriptEvent& event);

  // The screen point (actual pixels) of a reference point.
  platform::Vec2 toScreen(float x, float y) const;

  platform::GameObject* find(const std::string& name);
  platform::Preferences& prefs() { return platform::services().prefs(); }
  platform::RecordingAudio* audio() const;
  platform::RecordingHaptics* haptics() const;

 private:
  HarnessOptions options_;
  std::unique_ptr<platform::Engine> engine_;
};

// Registers the game's component types (idempotent).
void registerGameComponents();

}  // namespace teeter
