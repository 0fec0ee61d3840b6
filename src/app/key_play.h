// The keys in play: Left and Right slide the hovering car, Up or Space turns it, Down or Return
// drops it. They move a finger of their own through the pointer, as a player's finger would,
// so that the field's own rules decide what each press does: a car that may not move does
// not, a turn outside the player's turn is only a click. Like a finger, the keys' finger stays
// on the screen.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace platform {
class Scene;
}

namespace teeter {

class Harness;
class PlayController;

// How fast the keys slide the car, in world units.
inline constexpr float kKeyStep = 0.25f;           // at the press
inline constexpr float kKeySlidePerSecond = 3.0f;  // while the key is held: the field in 2 s

class KeyPlay {
 public:
  // Before every tick: turns the keys pressed and held during the last one into pointer
  // events for this one.
  void beforeTick(Harness& h);

 private:
  void lift(Harness& h);
  // A point of the field at the car's height, clear of the interface, or nothing.
  bool findPressPoint(platform::Scene& scene, platform::Vec2 carOnScreen, platform::Vec2& out) const;

  // The keys' finger: on the screen, and the piece it holds.
  bool down_ = false;
  platform::Vec2 at_;
  platform::ObjectRef piece_;
  const platform::Scene* scene_ = nullptr;
};

}  // namespace teeter
