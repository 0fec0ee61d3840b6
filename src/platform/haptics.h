// Device vibration: a default short vibration and a "failure" pattern.
#pragma once

#include <vector>

namespace platform {

enum class HapticPattern { Default, Failure };

// How long each pattern buzzes, milliseconds: one short buzz, and a longer one for a failure.
inline constexpr int kShortVibrationMs = 80;
inline constexpr int kFailureVibrationMs = 400;
inline constexpr int vibrationMs(HapticPattern pattern) {
  return pattern == HapticPattern::Failure ? kFailureVibrationMs : kShortVibrationMs;
}

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void vibrate(HapticPattern pattern) = 0;
};

// Desktop: rumbles the first connected game controller; without one it only logs.
class DesktopHaptics : public Haptics {
 public:
  ~DesktopHaptics() override;
  void vibrate(HapticPattern pattern) override;

 private:
  void* controller_ = nullptr;  // SDL_GameController*
  bool triedOpen_ = false;
};

#ifdef __EMSCRIPTEN__
// The browser: the phone's vibration motor through navigator.vibrate, for as long as the
// pattern's buzz lasts. A browser without it (desktop browsers, iOS) only logs, once.
class BrowserHaptics : public Haptics {
 public:
  void vibrate(HapticPattern pattern) override;

 private:
  bool saidMissing_ = false;
};
#endif

// The locator's default: vibrates nothing.
class SilentHaptics : public Haptics {
 public:
  void vibrate(HapticPattern) override {}
};

class RecordingHaptics : public Haptics {
 public:
  void vibrate(HapticPattern pattern) override { calls.push_back(pattern); }
  std::vector<HapticPattern> calls;
};

}  // namespace platform
