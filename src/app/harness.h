// Drives the game from outside: the command line and the scene tests share it.
//
// Points are given in pixels of the 1080 x 1920 reference screen, origin bottom-left, and
// scaled to the actual screen.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "app/input_script.h"
#include "app/key_play.h"
#include "platform/engine.h"
#include "platform/haptics.h"
#include "platform/services.h"

namespace teeter {

struct HarnessOptions {
  bool headless = true;
  // The window or headless frame; the game's screen is the portrait picture inside it.
  int width = 540;
  int height = 960;
  // A window only: sized to fit the display instead, or placed and maximised as remembered.
  bool fitDisplay = false;
  std::optional<std::pair<int, int>> windowPosition;
  bool maximized = false;
  // The frame is a phone's whole screen, short or tall (tests of the game's layout rules);
  // otherwise the game draws the portrait picture fitted into it, as the desktop game does.
  bool phoneScreen = true;
  // The phone screen's bands under a notch or a home bar, in pixels.
  platform::SafeInsets safeInsets;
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
  // Runs `ticks` ticks, each after prepareTick().
  void step(int ticks = 1);
  // What comes before every tick: the keys in play turn into pointer events.
  void prepareTick();
  void stepSeconds(float seconds);

  // Pointer and touch events, delivered at the start of the next tick.
  void down(float x, float y);
  void move(float x, float y);
  void up(float x, float y);
  void touch(platform::TouchPhase phase, float x, float y);
  // Down and up on the centre of the active interface object `name`, in the next tick. A name
  // with a slash is a path as the dump writes it ("reward1/rewardPanel/kuang3"), whole or its
  // end, for objects that share a name. Returns false (and logs) when there is no such object.
  bool click(const std::string& name);
  void text(const std::string& utf8);
  // What an input method is composing for the selected field; empty ends the composition.
  void compose(const std::string& utf8);
  // A key pressed and let go in the same tick; held down, and let go.
  void key(const std::string& name);
  void keyDown(const std::string& name);
  void keyUp(const std::string& name);
  // Queues one script event for the next tick.
  void deliver(const ScriptEvent& event);

  // The screen point (actual pixels) of a reference point.
  platform::Vec2 toScreen(float x, float y) const;
  // The reference point of a screen point, chosen so that toScreen() gives the screen point
  // back exactly: a recorded session replays to the same pixels.
  platform::Vec2 toReference(platform::Vec2 screen) const;

  platform::GameObject* find(const std::string& name);
  platform::Preferences& prefs() { return platform::services().prefs(); }
  platform::RecordingAudio* audio() const;
  platform::RecordingHaptics* haptics() const;

 private:
  HarnessOptions options_;
  std::unique_ptr<platform::Engine> engine_;
  KeyPlay keyPlay_;
};

// The first active object named `nameOrPath`, or whose path is `nameOrPath` or ends with "/"
// followed by it when it holds a slash; nullptr when none.
platform::GameObject* findActiveObject(platform::Scene& scene, std::string_view nameOrPath);

// Registers the game's component types (idempotent).
void registerGameComponents();

}  // namespace teeter
