/*
 * Animates values of game objects over time, as single tweens or as timelines of tweens, pauses
 * and callbacks. TweenEngine::update() turns the frame time into whole ticks and hands them to
 * Sequence::advance(), which cuts them at the ends of passes; playSegment() then runs the
 * callbacks and applies the tweens that the stretch reaches. A sequence is built first and fixed
 * once it has started. Callbacks may kill or create sequences in the middle of all this, so death
 * is a flag that is set at once, while lists and callbacks are cleaned up later.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/dispatch.h"
#include "platform/graphic.h"
#include "platform/log.h"

namespace platform {

namespace {

// Whole ticks add up without rounding drift, so the end of a pass can be tested with ==. A frame
// of 1/60 s is 12000 ticks, one of 1/144 s is 5000.
constexpr std::int64_t kTicksPerSecond = 720000;
// About 30 years: far beyond any animation, and small enough that tick sums never overflow.
constexpr double kMaxSeconds = 1e9;

std::int64_t toTicks(float seconds, const char* what) {
  // Written as a negated >= so that NaN, for which each comparison is false, is turned down along
  // with negative times.
  if (!(seconds >= 0.0f) || seconds > kMaxSeconds) {
    logWarning(std::string("tween: ") + what + " of " + std::to_string(seconds) +
               " s is not a usable time, using 0");
    return 0;
  }
  return std::llround(static_cast<double>(seconds) * kTicksPerSecond);
}

float toSeconds(std::int64_t ticks) {
  return static_cast<float>(static_cast<double>(ticks) / kTicksPerSecond);
}

// Exact at both ends: progress 0 gives `a` and progress 1 gives `b` bit for bit.
Vec3 blend(Vec3 a, Vec3 b, float e) {
  // The shorter a + (b - a) * e can miss b by a rounding error at e = 1.
  const float k = 1.0f - e;
  return {a.x * k + b.x * e, a.y * k + b.y * e, a.z * k + b.z * e};
}

std::optional<Vec3> single(float v) { return Vec3{v, 0.0f, 0.0f}; }

}  // namespace

// --- Tween ---

Tween::Tween(GameObject& target, Vec3 to, float seconds, Getter get, Setter set)
    : target_(target.ref()),
      targetObject_(&target),
      get_(std::move(get)),
      set_(std::move(set)),
      to_(to),
      length_(toTicks(seconds, "tween duration")) {}

// The setter reads the whole vector again and replaces one component, so a moveX and a moveY on
// the same object can run together without undoing each other.
Tween Tween::oneAxis(GameObject& target, float to, float seconds, Vec3 (GameObject::*get)() const,
                     void (GameObject::*set)(Vec3), float Vec3::*axis) {
  return Tween(
      target, {to, 0.0f, 0.0f}, seconds, [get, axis](GameObject& o) { return single((o.*get)().*axis); },
      [get, set, axis](GameObject& o, Vec3 v) {
        Vec3 current = (o.*get)();
        current.*axis = v.x;
        (o.*set)(current);
      });
}

Tween Tween::move(GameObject& target, Vec3 to, float seconds) {
  return Tween(
      target, to, seconds, [](GameObject& o) -> std::optional<Vec3> { return o.position(); },
      [](GameObject& o, Vec3 v) { o.setPosition(v); });
}

Tween Tween::moveX(GameObject& target, float x, float seconds) {
  return oneAxis(target, x, seconds, &GameObject::position, &GameObject::setPosition, &Vec3::x);
}

Tween Tween::moveY(GameObject& target, float y, float seconds) {
  return oneAxis(target, y, seconds, &GameObject::position, &GameObject::setPosition, &Vec3::y);
}

Tween Tween::moveLocal(GameObject& target, Vec3 to, float seconds) {
  return Tween(
      target, to, seconds, [](GameObject& o) -> std::optional<Vec3> { return o.localPosition(); },
      [](GameObject& o, Vec3 v) { o.setLocalPosition(v); });
}

Tween Tween::scale(GameObject& target, Vec3 to, float seconds) {
  return Tween(
      target, to, seconds, [](GameObject& o) -> std::optional<Vec3> { return o.localScale(); },
      [](GameObject& o, Vec3 v) { o.setLocalScale(v); });
}

Tween Tween::scale(GameObject& target, float uniform, float seconds) {
  return scale(target, Vec3{uniform, uniform, uniform}, seconds);
}

Tween Tween::scaleX(GameObject& target, float x, float seconds) {
  return oneAxis(target, x, seconds, &GameObject::localScale, &GameObject::setLocalScale, &Vec3::x);
}

Tween Tween::scaleY(GameObject& target, float y, float seconds) {
  return oneAxis(target, y, seconds, &GameObject::localScale, &GameObject::setLocalScale, &Vec3::y);
}

// The angles are blended as plain numbers: from 350 to 10 the object turns back through 180, not
// 20 degrees forward.
Tween Tween::rotate(GameObject& target, Vec3 degrees, float seconds) {
  return Tween(
      target, degrees, seconds, [](GameObject& o) -> std::optional<Vec3> { return o.localEulerAngles(); },
      [](GameObject& o, Vec3 v) { o.setLocalEulerAngles(v); });
}

// The Graphic is looked up at each access. If there is none at the start, the tween is marked
// unusable; if it goes away later, the setter does nothing.
Tween Tween::fade(GameObject& target, float alpha, float seconds) {
  return Tween(
      target, {alpha, 0.0f, 0.0f}, seconds,
      [](GameObject& o) -> std::optional<Vec3> {
        if (const Graphic* g = o.getComponent<Graphic>()) return single(g->alpha());
        return std::nullopt;
      },
      [](GameObject& o, Vec3 v) {
        if (Graphic* g = o.getComponent<Graphic>()) g->setAlpha(v.x);
      });
}

Tween Tween::value(GameObject& owner, std::function<float()> get, std::function<void(float)> set, float to,
                   float seconds) {
  std::function<Vec3()> getVector;
  std::function<void(Vec3)> setVector;
  // Wrapped only when set: a lambda around an empty function would count as present and slip past
  // the check in the overload below.
  if (get) getVector = [get = std::move(get)] { return Vec3{get(), 0.0f, 0.0f}; };
  if (set) setVector = [set = std::move(set)](Vec3 v) { set(v.x); };
  return value(owner, std::move(getVector), std::move(setVector), Vec3{to, 0.0f, 0.0f}, seconds);
}

Tween Tween::value(GameObject& owner, std::function<Vec3()> get, std::function<void(Vec3)> set, Vec3 to,
                   float seconds) {
  // Decided before the accessors are moved into the lambdas below.
  const bool usable = get && set;
  if (!usable) logError("value tween on " + owner.path() + " without a getter or setter does nothing");
  return Tween(
      owner, to, seconds,
      [get = std::move(get), usable](GameObject&) -> std::optional<Vec3> {
        // Without a start value applyAt() gives the tween up before it gets to the setter, so an
        // empty `set` is not called.
        if (!usable) return std::nullopt;
        return get();
      },
      [set = std::move(set)](GameObject&, Vec3 v) { set(v); });
}

Tween Tween::fill(GameObject& owner, std::function<float()> get, std::function<void(float)> set, float to,
                  float seconds) {
  return value(owner, std::move(get), std::move(set), to, seconds);
}

float Tween::duration() const { return toSeconds(length_); }

// Needs from_ to be captured; applyAt() and rewind() both see to that.
void Tween::applyProgress(GameObject& target, float progress) {
  guardedCall("tween value", [&] { set_(target, blend(from_, to_, progress)); });
}

// `local` counts ticks from the tween's own start and may lie before it or past its end.
void Tween::applyAt(std::int64_t local) {
  // Asked every tick of every running tween: whether the target lives, without locking it.
  // Objects are freed only at the end of a tick, so it outlives this call.
  if (target_.expired() || unusable_) return;
  GameObject* target = targetObject_;
  if (target->isDestroyed()) return;
  // The start value is read when the tween is first applied, not when it is built, so a tween
  // appended after another sets out from where that one left the object.
  if (!captured_) {
    std::optional<Vec3> start;
    guardedCall("tween value", [&] { start = get_(*target); });
    if (!start) {
      // Remembered, so the warning comes once and later calls return early.
      unusable_ = true;
      logWarning("tween on " + target->path() + " has nothing to animate (no graphic or no accessor)");
      return;
    }
    from_ = *start;
    captured_ = true;
  }
  float progress = local >= 0 ? 1.0f : 0.0f;  // a zero-length tween is a jump at its start
  if (length_ > 0) {
    // With a length of 180000 ticks, 90000 gives 0.5 and 200000 is held at 1, so a frame that
    // steps over the end still lands on the target value.
    const double t =
        static_cast<double>(std::clamp<std::int64_t>(local, 0, length_)) / static_cast<double>(length_);
    // The linear curve is t itself (the clouds' every tick): no call for it.
    progress = ease_ == Ease::Linear ? static_cast<float>(t) : evaluate(ease_, static_cast<float>(t));
  }
  applyProgress(*target, progress);
}

void Tween::rewind() {
  const std::shared_ptr<GameObject> target = target_.lock();
  // A tween that was not reached has no start value to return to. captured_ stays set, so the next
  // pass runs from the same start value as the first.
  if (!target || target->isDestroyed() || !captured_) return;
  applyProgress(*target, 0.0f);
}

// --- Sequence ---

Sequence::Sequence(ObjectRef owner, bool singleTween)
    : owner_(std::move(owner)), ownerObject_(owner_.lock().get()), singleTween_(singleTween) {}

// The first advance() sorts the items and relies on their times from then on, so later edits are
// refused. On a dead sequence they are dropped without a log line.
bool Sequence::editable(const char* what) const {
  if (dead_) return false;
  if (started_) {
    logWarning(std::string("tween sequence: ") + what + " after the sequence started is ignored");
    return false;
  }
  return true;
}

// lastStart_ is where join() puts its tween, length_ where append() does. After appending 1 s and
// 0.5 s, a joined tween of 2 s starts at 1 s and stretches the length from 1.5 s to 3 s.
Sequence& Sequence::place(std::int64_t start, Item item) {
  item.start = start;
  lastStart_ = start;
  length_ = std::max(length_, start + (item.tween ? item.tween->length() : 0));
  items_.push_back(std::move(item));
  return *this;
}

Sequence& Sequence::append(Tween tween) {
  if (!editable("append")) return *this;
  return place(length_, Item{0, std::move(tween), {}, false});
}

Sequence& Sequence::appendInterval(float seconds) {
  if (!editable("appendInterval")) return *this;
  // A pause is no item, just added length, but a following join() still starts together with it.
  lastStart_ = length_;
  length_ += toTicks(seconds, "interval");
  return *this;
}

Sequence& Sequence::appendCallback(std::function<void()> callback) {
  if (!editable("appendCallback")) return *this;
  return place(length_, Item{0, std::nullopt, std::move(callback), false});
}

Sequence& Sequence::join(Tween tween) {
  if (!editable("join")) return *this;
  return place(lastStart_, Item{0, std::move(tween), {}, false});
}

Sequence& Sequence::insert(float atSeconds, Tween tween) {
  if (!editable("insert")) return *this;
  // May lie before or past the present end. A join() after it starts at this same time, while
  // append() goes on from the end of the timeline.
  return place(toTicks(atSeconds, "insert time"), Item{0, std::move(tween), {}, false});
}

Sequence& Sequence::insertCallback(float atSeconds, std::function<void()> callback) {
  if (!editable("insertCallback")) return *this;
  return place(toTicks(atSeconds, "insert time"), Item{0, std::nullopt, std::move(callback), false});
}

Sequence& Sequence::prependInterval(float seconds) {
  if (!editable("prependInterval")) return *this;
  const std::int64_t shift = toTicks(seconds, "interval");
  for (Item& item : items_) item.start += shift;
  // Moved along with the items, so that a later join() still meets the item it would have met
  // before.
  lastStart_ += shift;
  length_ += shift;
  return *this;
}

Sequence& Sequence::setLoops(int count, LoopType type) {
  if (!editable("setLoops")) return *this;
  // A negative count is let through: advance() takes it as endless.
  if (count == 0) {
    logWarning("tween sequence: a loop count of 0 plays once");
    count = 1;
  }
  loops_ = count;
  loopType_ = type;
  return *this;
}

Sequence& Sequence::setEase(Ease ease) {
  if (!editable("setEase")) return *this;
  // The lone tween from play() takes the ease itself. On the timeline it would pass through
  // position(), which clamps the result to the length and so cuts off a curve that leaves 0..1.
  if (singleTween_ && items_.size() == 1 && items_.front().tween)
    items_.front().tween->setEase(ease);
  else
    ease_ = ease;
  return *this;
}

Sequence& Sequence::onComplete(std::function<void()> callback) {
  // Unlike the edits above, this is still accepted after the start; the new callback replaces the
  // old one.
  if (!dead_) onComplete_ = std::move(callback);
  return *this;
}

// Without `complete` the sequence stops where it is and onComplete_ does not run. With it, the
// rest is played at once, callbacks included, and finish() follows.
void Sequence::kill(bool complete) {
  if (dead_) return;
  if (!complete) {
    dead_ = true;
    return;
  }
  // From one of its own callbacks the running advance() picks the request up.
  if (running_) {
    completeRequested_ = true;
    return;
  }
  advance(0, true);
}

void Sequence::togglePause() {
  // Only TweenEngine::update() looks at the pause, so kill(true) completes a paused sequence too.
  if (!dead_) paused_ = !paused_;
}

float Sequence::duration() const { return toSeconds(length_); }

bool Sequence::ownerAlive() const {
  // The plain pointer may be followed only once owner_ is known not to have expired, hence the
  // order.
  return ownerObject_ && !owner_.expired() && !ownerObject_->isDestroyed();
}

// Passes count from 0, so with Yoyo the odd ones run backward.
bool Sequence::forwardPass() const { return loopType_ != LoopType::Yoyo || passesDone_ % 2 == 0; }

// Turns the ticks played in this pass into a place on the timeline. For a length of 100, 30 ticks
// into a backward pass is place 70; the ease comes after the mirroring, so the way back retraces
// the way there.
std::int64_t Sequence::position(std::int64_t raw) const {
  const std::int64_t r = forwardPass() ? raw : length_ - raw;
  if (ease_ == Ease::Linear || length_ == 0) return r;
  const double t = static_cast<double>(r) / static_cast<double>(length_);
  const double eased = evaluate(ease_, static_cast<float>(t));
  return std::clamp<std::int64_t>(std::llround(eased * static_cast<double>(length_)), 0, length_);
}

namespace {

// Whether a tween spanning [start, end] is reached by a move of the timeline from `from` to
// `to`. The point left behind counts only at the first instant of a pass (`inclusive`), so a
// finished tween is not set again on later frames and values set by other code survive.
bool reaches(std::int64_t start, std::int64_t end, std::int64_t from, std::int64_t to, bool inclusive) {
  // A tween over 0..100 is reached by a move from 90 to 110 and gets its final value; the next
  // move, from 110 to 120, leaves it alone.
  if (to > from) return start <= to && (end > from || (inclusive && end >= from));
  if (to < from) return end >= to && (start < from || (inclusive && start <= from));
  return inclusive && start <= from && end >= from;
}

}  // namespace

Sequence::SegmentEnd Sequence::playSegment(std::int64_t from, std::int64_t to, bool inclusive) {
  if (!forwardPass()) {
    // Last item first, so where one step crosses several tweens of the same value, the earliest
    // has the final word, as it should when time runs backward. Callbacks are not run on this way.
    for (size_t i = items_.size(); i-- > 0;) {
      Item& item = items_[i];
      if (item.tween && reaches(item.start, item.start + item.tween->length(), from, to, inclusive))
        item.tween->applyAt(to - item.start);
    }
    return SegmentEnd::Done;
  }
  // The items are in order of start, so a tween captures its start value after those before it
  // have been applied.
  for (Item& item : items_) {
    if (item.tween) {
      if (reaches(item.start, item.start + item.tween->length(), from, to, inclusive))
        item.tween->applyAt(to - item.start);
      continue;
    }
    if (item.fired || item.start > to) continue;
    // Marked before the call, so that a stretch played again after SegmentEnd::Restart does not
    // run it twice.
    item.fired = true;
    if (item.callback) guardedCall("tween callback", item.callback);
    // The callback may have killed this sequence or destroyed its owner, so the remaining items
    // are not touched without asking again.
    if (dead_) return SegmentEnd::Killed;
    if (!ownerAlive()) {
      dead_ = true;
      return SegmentEnd::Killed;
    }
    if (completeRequested_) return SegmentEnd::Restart;
  }
  return SegmentEnd::Done;
}

void Sequence::beginNextPass() {
  ++passesDone_;
  raw_ = 0;
  // Makes the first stretch of the pass include its starting instant; items placed there would
  // otherwise be missed.
  passStart_ = true;
  for (Item& item : items_) item.fired = false;
  if (loopType_ == LoopType::Restart)
    for (size_t i = items_.size(); i-- > 0;)
      if (items_[i].tween) items_[i].tween->rewind();
}

void Sequence::finish() {
  // Set first, so a kill() or onComplete() from inside the callback has no effect; the latter
  // would replace the function while it runs.
  dead_ = true;
  if (onComplete_) guardedCall("tween callback", onComplete_);
}

// Plays `dt` ticks, or with `toEnd` all that is left. Each round of the loop handles one stretch
// within one pass, so a long frame may cross several passes. running_ turns away a nested call
// from a callback.
void Sequence::advance(std::int64_t dt, bool toEnd) {
  if (dead_ || running_) return;
  running_ = true;
  if (!started_) {
    started_ = true;
    // Stable, so items with the same start keep the order they were added in.
    std::stable_sort(items_.begin(), items_.end(),
                     [](const Item& a, const Item& b) { return a.start < b.start; });
    if (length_ == 0 && loops_ != 1) logWarning("tween sequence of no duration: its loops are ignored");
  }
  // A timeline of no length cannot loop: it would repeat forever within one update.
  const int passes = length_ == 0 ? 1 : loops_;
  while (!dead_) {
    if (!ownerAlive()) {
      dead_ = true;
      break;
    }
    toEnd = toEnd || completeRequested_;
    if (raw_ == length_ && !passStart_) {
      const bool endless = passes < 0;
      // With 3 loops the sequence ends once passesDone_ is 2 and that pass is played out. An
      // endless one ends only on request, at the end of the pass it is in.
      if ((!endless && passesDone_ + 1 >= passes) || (endless && toEnd)) {
        finish();
        break;
      }
      // The instant between two passes belongs to the one that ended.
      if (dt == 0 && !toEnd) break;
      beginNextPass();
    }
    // With a length of 100, 90 already played and 30 ticks to go, this takes 10 and leaves 20 for
    // the next pass.
    const std::int64_t step = toEnd ? length_ - raw_ : std::min(dt, length_ - raw_);
    // A step of 0 still counts at the start of a pass: it plays the items at its first instant,
    // and it is how a timeline of no length plays at all.
    if (step == 0 && !passStart_) break;
    if (!toEnd) dt -= step;
    const std::int64_t fromRaw = raw_;
    const bool inclusive = passStart_;
    raw_ += step;
    passStart_ = false;
    const SegmentEnd end = playSegment(position(fromRaw), position(raw_), inclusive);
    if (end == SegmentEnd::Restart) {
      // kill(true) from a callback: play this stretch again, now to the end. Callbacks that
      // already ran keep their mark and do not run twice.
      raw_ = fromRaw;
      // The ticks taken from dt are not given back; completeRequested_ makes the next round run to
      // the end, where dt no longer matters.
      passStart_ = inclusive;
    }
  }
  running_ = false;
  // A release() asked for by a callback had to wait, as it would have emptied items_ under the
  // loop.
  if (releasePending_) release();
}

// Drops tweens and callbacks even while others hold a handle. This also frees a sequence whose own
// callback captured its handle and so kept it alive.
void Sequence::release() {
  if (running_) {
    releasePending_ = true;
    return;
  }
  releasePending_ = false;
  // Moved out first: a callback may hold the last reference to this very sequence, so nothing
  // here may touch a member once these locals go.
  std::vector<Item> items = std::move(items_);
  std::function<void()> done = std::move(onComplete_);
  items_.clear();
  onComplete_ = nullptr;
}

// --- TweenEngine ---

TweenEngine::~TweenEngine() { killAll(); }

SequenceHandle TweenEngine::sequence(ObjectRef owner) {
  SequenceHandle s(new Sequence(std::move(owner), false));
  // Listed at once, so the caller should finish building before the next update: that one starts
  // it, and a sequence still empty then completes right away.
  sequences_.push_back(s);
  return s;
}

SequenceHandle TweenEngine::play(Tween tween) {
  SequenceHandle s(new Sequence(tween.target_, true));
  s->append(std::move(tween));
  sequences_.push_back(s);
  return s;
}

void TweenEngine::update(float dt) {
  if (updating_) {
    logWarning("tween engine: update from inside a tween callback ignored");
    return;
  }
  const std::int64_t ticks = toTicks(dt, "frame step");
  updating_ = true;
  // Sequences made by callbacks land behind `count` and wait for the next update.
  const size_t count = sequences_.size();
  // Held by plain pointer: while updating_ the list only grows, so none of them is released.
  for (size_t i = 0; i < count; ++i) {
    Sequence* s = sequences_[i].get();
    // May have been killed by the callback of an earlier sequence in this same round.
    if (s->dead_) continue;
    if (!s->ownerAlive())
      s->dead_ = true;
    else if (!s->paused_)
      s->advance(ticks, false);
  }
  updating_ = false;
  purgeDead();
}

void TweenEngine::killAll() {
  // Only marks them; onComplete_ is not run. Inside an update the purge is left to its end, since
  // the loop there needs the list intact.
  for (const SequenceHandle& s : sequences_) s->dead_ = true;
  if (!updating_) purgeDead();
}

void TweenEngine::killFor(const GameObject& owner) {
  for (const SequenceHandle& s : sequences_) {
    const std::shared_ptr<GameObject> o = s->owner_.lock();
    // Compares the owner of the sequence, not the targets of its tweens. Sequences whose owner is
    // already gone are swept up as well.
    if (!o || o.get() == &owner) s->dead_ = true;
  }
  if (!updating_) purgeDead();
}

size_t TweenEngine::activeCount() const {
  return static_cast<size_t>(
      std::count_if(sequences_.begin(), sequences_.end(), [](const SequenceHandle& s) { return !s->dead_; }));
}

void TweenEngine::purgeDead() {
  std::vector<SequenceHandle> dead;
  std::erase_if(sequences_, [&](const SequenceHandle& s) {
    if (!s->dead_) return false;
    dead.push_back(s);
    return true;
  });
  // Released only after the list is in order again: destroying a callback can destroy what it
  // captured, and that may call back into the engine. The handles in `dead` keep each sequence
  // alive until its release() has returned.
  for (const SequenceHandle& s : dead) s->release();
}

}  // namespace platform
