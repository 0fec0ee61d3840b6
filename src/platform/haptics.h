// Device vibration: a default short vibration and a "failure" pattern.
#pragma once

#include <vector>

namespace platform {

enum class HapticPattern { Default, Failure };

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
