// Pointer and touch state for the current tick, in screen pixels (origin bottom-left).
#pragma once

#include <set>
#include <string>
#include <string_view>

#include "platform/math.h"

namespace platform {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  Vec2 position;
  TouchPhase phase = TouchPhase::Began;
};

class Input {
 public:
  // Queries, as the game asks them during a tick.
  bool pointerHeld() const { return held_; }
  bool pointerPressedThisFrame() const { return pressed_; }
  bool pointerReleasedThisFrame() const { return released_; }
  Vec2 pointerPosition() const { return position_; }
  int touchCount() const { return touchCount_; }
  // The first touch; only meaningful while touchCount() > 0.
  Touch touch(int index) const { return index == 0 ? touch_ : Touch{}; }

  // Keys by name without modifiers ("Left", "Space"), as keys.h names them: held now, and
  // pressed during the last tick (also when let go in the same tick).
  bool keyHeld(std::string_view key) const { return keysHeld_.contains(key); }
  bool keyPressedThisFrame(std::string_view key) const { return keysPressed_.contains(key); }

  // Feeding, once per tick, from the window or the input script.
  void beginTick();
  void pointerDown(Vec2 p);
  void pointerMove(Vec2 p);
  void pointerUp(Vec2 p);
  // A single finger. Ended touches are counted in the tick in which they end.
  void touchEvent(TouchPhase phase, Vec2 p);
  void keyDown(std::string_view key);
  void keyUp(std::string_view key);

 private:
  bool held_ = false;
  bool pressed_ = false;
  bool released_ = false;
  Vec2 position_;
  int touchCount_ = 0;
  Touch touch_;
  bool touchEndedLastTick_ = false;
  std::set<std::string, std::less<>> keysHeld_;
  std::set<std::string, std::less<>> keysPressed_;
};

Input& input();

}  // namespace platform
