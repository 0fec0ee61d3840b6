/*
 * Keeps the pointer, touch and key state that the game queries during a tick. beginTick() clears
 * what lasted one tick, so it has to run before that tick's events are fed in.
 */
#include "platform/input.h"

#include "platform/keys.h"

namespace platform {

Input& input() {
  static Input state;
  return state;
}

void Input::beginTick() {
  pressed_ = false;
  released_ = false;
  keysPressed_.clear();
  // An ended touch outlives its own tick's queries: Ended fed in tick 5 still counts as one touch
  // there, and beginTick() of tick 6 drops it.
  if (touchEndedLastTick_) {
    touchCount_ = 0;
    touchEndedLastTick_ = false;
  } else if (touchCount_ > 0 && (touch_.phase == TouchPhase::Began || touch_.phase == TouchPhase::Moved)) {
    // A finger that does not move in a tick is stationary in it.
    touch_.phase = TouchPhase::Stationary;
  }
}

void Input::pointerDown(Vec2 p) {
  held_ = true;
  pressed_ = true;
  position_ = p;
}

void Input::pointerMove(Vec2 p) { position_ = p; }

void Input::pointerUp(Vec2 p) {
  held_ = false;
  released_ = true;
  position_ = p;
}

void Input::touchEvent(TouchPhase phase, Vec2 p) {
  touch_ = {p, phase};
  touchCount_ = 1;
  touchEndedLastTick_ = phase == TouchPhase::Ended || phase == TouchPhase::Canceled;
}

}  // namespace platform

namespace platform {

void Input::keyDown(std::string_view key) {
  // Without modifiers, "Ctrl+Q" going down and "Q" coming up are the same key.
  const std::string base(baseKeyName(key));
  keysHeld_.insert(base);
  keysPressed_.insert(base);
}

void Input::keyUp(std::string_view key) {
  const auto it = keysHeld_.find(baseKeyName(key));
  if (it != keysHeld_.end()) keysHeld_.erase(it);
}

}  // namespace platform
