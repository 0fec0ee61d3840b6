// The engine: owns the current scene, runs the fixed 60-tick loop and renders frames.
#pragma once

#include <chrono>
#include <cstdint>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "platform/keys.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/window_fit.h"

namespace platform {

class FrameRenderer;

// Where a windowed run stands between two frames of its loop.
struct WindowLoop {
  using Clock = std::chrono::steady_clock;
  std::optional<uint64_t> maxTicks;  // none: until the window is closed
  std::function<void(uint64_t)> beforeTick;
  Clock::time_point nextTick;  // when the next tick is due
  uint64_t ran = 0;            // ticks run so far
  bool quit = false;           // the window was closed
};

// Logic always advances by this much per tick, whatever the display does.
constexpr float kTickSeconds = 1.0f / 60.0f;
inline float frameTime() { return kTickSeconds; }

struct EngineOptions {
  bool headless = true;
  // The window, or the headless frame, in pixels. The game's screen is the portrait picture
  // fitted into it (window_fit.h), with bars beside or above and below it.
  ScreenSize screen{540, 960};
  // A window only: sized to fit its display instead of `screen`; placed at `windowPosition`
  // (centred when unset); opened maximised.
  bool fitDisplay = false;
  std::optional<std::pair<int, int>> windowPosition;
  bool maximized = false;
  // A headless frame that stands for a phone's whole screen: the game uses all of it, short
  // screens included, without bars.
  bool phoneScreen = false;
  // A phone's screen (the headless phone screen, the browser's page): the bands along its
  // edges under a notch or a home bar, in pixels.
  SafeInsets safeInsets;
  uint64_t seed = 1;
  std::string windowTitle = "Teeter";
  // Resource path of the window's icon (a PNG).
  std::string windowIcon;
};

// No window can be opened: no display to show it on (a stale DISPLAY, a dead X server), or SDL
// fell back to a driver that shows nothing.
class NoDisplayError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Where and how large a window stands when it is neither maximised nor fullscreen, and whether
// it is maximised now.
struct WindowGeometry {
  PixelRect normal;
  bool maximized = false;
};

// One pointer or keyboard happening, in screen pixels of the actual screen. A key is pressed
// (Key) and let go (KeyUp) by its name (keys.h).
struct InputEvent {
  // Compose: the text an input method is still composing (empty when it ends).
  enum class Kind { Down, Move, Up, Touch, Text, Compose, Key, KeyUp } kind = Kind::Move;
  Vec2 position;
  int touchPhase = 0;  // TouchPhase for Kind::Touch
  std::string text;    // typed or composed text, or the SDL key name
  // Made by the game from other input (the keys driving the pointer): not recorded, since
  // replaying that input makes it again.
  bool derived = false;
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process (there is one at a time).
  static Engine& current();
  static bool exists();

  Scene* scene() const { return scene_.get(); }
  // Replaces the current scene at the end of the running tick (at once when no tick runs).
  // A scene that does not exist is logged once per name and the current scene goes on.
  void loadScene(std::string name);
  // Every scene asked for through loadScene(), in order, whether it exists or not.
  const std::vector<std::string>& sceneRequests() const { return sceneRequests_; }
  // The last of them, or "" when none was asked for.
  std::string lastSceneRequest() const { return sceneRequests_.empty() ? "" : sceneRequests_.back(); }
  // Replaces the current scene now. Throws std::runtime_error for an unknown or bad scene.
  void loadSceneNow(const std::string& name);
  static bool sceneExists(const std::string& name);

  // Queues an input event for the next tick.
  void queueInput(InputEvent event);
  // Sees every input event as a tick applies it, with that tick's number (--record).
  void setInputObserver(std::function<void(uint64_t, const InputEvent&)> observer) {
    inputObserver_ = std::move(observer);
  }
  // Runs one tick: input, physics, updates, tweens and timed calls, destruction, scene load.
  void tick();
  uint64_t tickCount() const { return ticks_; }

  // Draws the current scene (creating the renderer on first use).
  void render();
  // Writes the last rendered frame as PNG; renders first when nothing was rendered yet.
  bool saveScreenshot(const std::string& path);

  // Shows the first frame, then runs in the window until it is closed or `maxTicks` ticks ran
  // (none: no limit; 0 ends after that frame, as a headless run of 0 ticks), sleeping between
  // ticks. `beforeTick` runs at the start of every tick (the input script feeds events from it).
  void runWindowed(std::optional<uint64_t> maxTicks, const std::function<void(uint64_t)>& beforeTick);
  // One frame of that loop: polls the window, runs the ticks that are due (a few at most after
  // a stall) and draws the frame if it changed. Returns whether the loop goes on.
  bool windowFrame(WindowLoop& loop);

  bool headless() const { return options_.headless; }

  // Ends the run after the running tick (Ctrl+Q, the main menu's back).
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }
  // The window between fullscreen and what it was; nothing without a window.
  void toggleFullscreen();
  // The window's geometry, once it is open.
  std::optional<WindowGeometry> windowGeometry() const;

 private:
  void applyInput(const InputEvent& event);
  // What a key press does; true when the keys' focus took it, so that the play never sees it.
  bool keyPressed(const std::string& key);
  void pollWindowEvents(bool& quit);
  // Takes text from the keyboard and the input method only while a field edits, and keeps
  // the input method's candidate window at that field.
  void followTextInput();
  // SDL for a headless frame or a window, and the picture the game draws into it.
  void startDisplay();
  // The window's display as the options ask for it.
  void openDisplay();

  EngineOptions options_;
  std::unique_ptr<Scene> scene_;
  std::optional<std::string> pendingScene_;
  std::vector<std::string> sceneRequests_;
  // Missing scenes already logged: a screen that asks every frame logs one line.
  std::set<std::string> missingScenesLogged_;
  std::vector<InputEvent> queued_;
  std::unique_ptr<FrameRenderer> renderer_;
  std::function<void(uint64_t, const InputEvent&)> inputObserver_;
  // The arrow a gamepad's stick holds.
  StickKeys stickKeys_;
  bool quitRequested_ = false;
  uint64_t ticks_ = 0;
  bool inTick_ = false;
  bool rendered_ = false;
  // Digest of the frame on screen; the windowed loop skips drawing an unchanged frame.
  uint64_t shownDigest_ = 0;
  bool windowDirty_ = true;
  // The field area last given to SDL (window pixels, top-left origin), while text input is on.
  std::optional<std::array<int, 4>> textInputRect_;
};

// Registers every component type the platform offers (idempotent).
void registerPlatformComponents();

}  // namespace platform
