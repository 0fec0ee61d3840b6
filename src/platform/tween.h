// Tweens and sequences: timelines of waits, callbacks and tweens, advanced once per frame.
//
// A tween animates one value of a target object from the value it has when the tween starts
// (not when it is built) to an end value over a duration in seconds, through an easing curve
// (kDefaultEase unless set). A sequence places tweens and callbacks on a timeline: append puts
// an item at the current end, join starts it with the previously added item, insert at a given
// time. Sequences are made by a scene's TweenEngine and start playing at its next update.
//
// Time is counted in whole ticks of 1/720000 s, so that the frame steps of the usual frame
// rates (1/30, 1/50, 1/60, 1/90, 1/120, 1/144, 1/240 s) and every whole millisecond are exact: with dt = 1/60
// s a wait of 1.5 s ends after exactly 90 updates, never one early or late through float drift.
//
// Rules of the timeline:
// - A callback at time t runs in the update in which the sequence's elapsed time first reaches
//   t (for t = 0: its first update). Callbacks of one update run in timeline order (ties in the
//   order they were added), each through guardedCall as "tween callback". A callback may create
//   or kill sequences, its own included.
// - A tween that ends within an update is set exactly to its end value in that update.
// - A sequence dies, silently, as soon as its owner object is destroyed; a tween whose target
//   is gone is skipped and the sequence goes on.
// - Loops: Restart replays every pass from the start values captured at the first start; Yoyo
//   plays the passes alternately forward and backward. The instant between two passes belongs
//   to the pass that ends: an update that lands exactly on it shows the end values, and the
//   next pass (its callbacks at 0 included) begins with the following update.
//   Callbacks run on forward passes only (every pass of Restart, the odd passes of Yoyo).
// - Several sequences driving the same value: the one created last wins (they update in the
//   order they were created).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/easing.h"
#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class Sequence;
class TweenEngine;

enum class LoopType { Restart, Yoyo };

// One animated value. Built by the factories below, then handed to a Sequence or to
// TweenEngine::play. The object passed to a factory is the tween's target and owner.
class Tween {
 public:
  // World position; x or y alone (the other coordinates follow whatever else moves them).
  static Tween move(GameObject& target, Vec3 to, float seconds);
  static Tween moveX(GameObject& target, float x, float seconds);
  static Tween moveY(GameObject& target, float y, float seconds);
  static Tween moveLocal(GameObject& target, Vec3 to, float seconds);
  // Local scale: all axes, one uniform factor, or the width or height alone.
  static Tween scale(GameObject& target, Vec3 to, float seconds);
  static Tween scale(GameObject& target, float uniform, float seconds);
  static Tween scaleX(GameObject& target, float x, float seconds);
  static Tween scaleY(GameObject& target, float y, float seconds);
  // Local Euler angles in degrees, interpolated per axis towards the end value.
  static Tween rotate(GameObject& target, Vec3 degrees, float seconds);
  // Alpha of the target's first Graphic component; a target without one is left alone.
  static Tween fade(GameObject& target, float alpha, float seconds);
  // Any float or vector reached through a getter and a setter; `owner` is the object the value
  // belongs to (the tween stops when it goes). fill() is the same for an image's fill amount.
  static Tween value(GameObject& owner, std::function<float()> get, std::function<void(float)> set, float to,
                     float seconds);
  static Tween value(GameObject& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                     float seconds);
  static Tween fill(GameObject& owner, std::function<float()> get, std::function<void(float)> set, float to,
                    float seconds);

  Tween& setEase(Ease ease) {
    ease_ = ease;
    return *this;
  }
  Ease ease() const { return ease_; }
  float duration() const;

 private:
  friend class Sequence;
  friend class TweenEngine;
  // The animated value as a vector; single floats travel in x. nullopt: nothing to animate.
  using Getter = std::function<std::optional<Vec3>(GameObject&)>;
  using Setter = std::function<void(GameObject&, Vec3)>;

  Tween(GameObject& target, Vec3 to, float seconds, Getter get, Setter set);
  // One axis of a vector the object reads and writes (moveX, scaleY, ...); the other axes
  // follow whatever else moves them.
  static Tween oneAxis(GameObject& target, float to, float seconds, Vec3 (GameObject::*get)() const,
                       void (GameObject::*set)(Vec3), float Vec3::*axis);
  // Sets the value for `local` ticks into the tween (clamped to its length); the first call
  // captures the start value.
  void applyAt(std::int64_t local);
  // Back to the captured start value (loop restart).
  void rewind();
  void applyProgress(GameObject& target, float progress);
  std::int64_t length() const { return length_; }

  ObjectRef target_;
  GameObject* targetObject_;  // valid while target_ has not expired
  Getter get_;
  Setter set_;
  Vec3 from_;
  Vec3 to_;
  std::int64_t length_ = 0;  // ticks
  Ease ease_ = kDefaultEase;
  bool captured_ = false;
  bool unusable_ = false;  // the getter found nothing to animate (logged once)
};

// A timeline owned by an object. Builder calls are accepted until the sequence's first update;
// afterwards they are logged and ignored. Every call on a dead sequence does nothing.
class Sequence {
 public:
  Sequence(const Sequence&) = delete;
  Sequence& operator=(const Sequence&) = delete;

  Sequence& append(Tween tween);
  Sequence& appendInterval(float seconds);
  Sequence& appendCallback(std::function<void()> callback);
  // Starts at the same time as the item added last (append, join, insert or interval).
  Sequence& join(Tween tween);
  Sequence& insert(float atSeconds, Tween tween);
  Sequence& insertCallback(float atSeconds, std::function<void()> callback);
  // Delays everything already placed by `seconds`.
  Sequence& prependInterval(float seconds);
  // Number of passes; any negative count loops until killed. One pass by default.
  Sequence& setLoops(int count, LoopType type = LoopType::Restart);
  // Plays the whole timeline through `ease` (linear by default, so waits are exact). On a
  // single tween started with TweenEngine::play it sets that tween's curve instead.
  Sequence& setEase(Ease ease);
  // Runs once when the last pass ends (or on kill(true)); never when the sequence is killed.
  // Unlike the calls above it may also be set while the sequence plays.
  Sequence& onComplete(std::function<void()> callback);

  // Stops the sequence where it is. With complete = true it first plays out the rest at once:
  // every remaining item and pass in order (an endless loop: to the end of its current pass),
  // then the completion callback.
  void kill(bool complete = false);
  void togglePause();

  // Alive: neither finished nor killed.
  bool isActive() const { return !dead_; }
  bool isPlaying() const { return !dead_ && !paused_; }
  // Length of one pass in seconds.
  float duration() const;

 private:
  friend class TweenEngine;
  struct Item {
    std::int64_t start = 0;  // ticks from the start of the pass
    std::optional<Tween> tween;
    std::function<void()> callback;
    bool fired = false;  // callback already run in this pass
  };

  // Only the engine makes sequences.
  Sequence(ObjectRef owner, bool singleTween);
  bool editable(const char* what) const;
  Sequence& place(std::int64_t start, Item item);
  bool ownerAlive() const;
  // Moves the timeline on by `dt` ticks, or to its end when `toEnd`.
  void advance(std::int64_t dt, bool toEnd);
  // Timeline position (after the sequence's easing) of raw time `raw` in the current pass.
  std::int64_t position(std::int64_t raw) const;
  bool forwardPass() const;
  enum class SegmentEnd { Done, Killed, Restart };
  SegmentEnd playSegment(std::int64_t from, std::int64_t to, bool inclusive);
  void beginNextPass();
  void finish();
  // Drops items and callbacks (and whatever they captured) once the sequence is dead.
  void release();

  ObjectRef owner_;
  // The owner itself, for use while owner_ has not expired: asked every tick, and expired()
  // costs less than lock().
  const GameObject* ownerObject_ = nullptr;
  std::vector<Item> items_;
  std::function<void()> onComplete_;
  std::int64_t length_ = 0;     // ticks of one pass
  std::int64_t lastStart_ = 0;  // start of the item added last, for join
  int loops_ = 1;               // negative: endless
  LoopType loopType_ = LoopType::Restart;
  Ease ease_ = Ease::Linear;
  bool singleTween_ = false;

  bool started_ = false;
  bool paused_ = false;
  bool dead_ = false;
  bool running_ = false;            // inside advance(): callbacks of its own are on the stack
  bool completeRequested_ = false;  // kill(true) from one of its own callbacks
  bool releasePending_ = false;
  std::int64_t raw_ = 0;  // ticks into the current pass
  int passesDone_ = 0;
  bool passStart_ = true;  // the current pass's first instant is still to be played
};

using SequenceHandle = std::shared_ptr<Sequence>;

// All sequences of one scene. Destroying the engine kills them; a handle kept elsewhere then
// refers to a dead sequence.
class TweenEngine {
 public:
  TweenEngine() = default;
  ~TweenEngine();
  TweenEngine(const TweenEngine&) = delete;
  TweenEngine& operator=(const TweenEngine&) = delete;

  SequenceHandle sequence(ObjectRef owner);
  // A sequence holding just `tween`, owned by its target.
  SequenceHandle play(Tween tween);

  // Advances every live, unpaused sequence by dt seconds. Sequences made during an update
  // start at the next one.
  void update(float dt);
  void killAll();
  // Kills every sequence owned by `owner` (without completing them).
  void killFor(const GameObject& owner);
  // Live sequences, paused ones included.
  size_t activeCount() const;

 private:
  void purgeDead();

  std::vector<SequenceHandle> sequences_;
  bool updating_ = false;
};

}  // namespace platform
