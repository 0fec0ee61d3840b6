// A worker whose handler runs as a step of the frame loop instead of on a thread of its own, for
// the browser, which gives the game one thread: runFrameSteps(), called once per display frame,
// hands each worker what was posted since and calls it again once the time it asked for has
// come. The interface and its promises are those of the threaded worker (worker_thread.h): items
// reach the handler in the order posted, and stopping hands the rest over in one last call
// marked `stopping`.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "platform/worker_types.h"

namespace platform {

// Runs the handler of every worker that has items or whose time has come (frame loop only).
void runFrameSteps();

namespace frame_steps {
// Each worker adds its step when it starts and removes it when it stops.
void add(void* owner, std::function<void()> step);
void remove(void* owner);
}  // namespace frame_steps

template <class Item>
class FrameStepWorker {
 public:
  using Clock = std::chrono::steady_clock;
  using Handler = typename WorkerTypes<Item>::Handler;
  using Options = typename WorkerTypes<Item>::Options;

  explicit FrameStepWorker(Handler handler, Options options = {})
      : handler_(std::move(handler)), options_(std::move(options)) {
    frame_steps::add(this, [this] { runWhenDue(); });
  }
  ~FrameStepWorker() { stop(); }
  FrameStepWorker(const FrameStepWorker&) = delete;
  FrameStepWorker& operator=(const FrameStepWorker&) = delete;

  // Queues `item` for the next frame step. Returns false, keeping nothing, when the queue is
  // full or the worker has stopped.
  bool post(Item item) {
    if (stopped_ || queue_.size() >= options_.capacity) return false;
    queue_.push_back(std::move(item));
    return true;
  }

  // Runs the handler until the queue is empty and it asked for no later call: with one thread
  // nothing else could get there, so the wait for a later call is spent here.
  void waitUntilIdle() {
    while (!idle()) runWhenDue();
  }
  template <class Rep, class Period>
  bool waitUntilIdle(std::chrono::duration<Rep, Period> timeout) {
    const auto giveUp = Clock::now() + std::chrono::duration_cast<Clock::duration>(timeout);
    while (!idle() && Clock::now() < giveUp) runWhenDue();
    return idle();
  }

  // Hands the rest of the queue to the handler. Further calls do nothing.
  void stop() {
    if (stopped_) return;
    stopped_ = true;
    frame_steps::remove(this);
    prepareOnce();
    std::vector<Item> items;
    items.swap(queue_);
    handler_(items, true);
    recall_.reset();
  }

 private:
  bool idle() const { return stopped_ || (queue_.empty() && !recall_); }

  void prepareOnce() {
    if (prepared_) return;
    prepared_ = true;
    if (options_.prepare) options_.prepare();
  }

  // Calls the handler with what was posted, or with nothing once its own time has come.
  void runWhenDue() {
    if (stopped_) return;
    const bool due = recall_ && Clock::now() >= *recall_;
    if (queue_.empty() && !due) return;
    prepareOnce();
    std::vector<Item> items;
    items.swap(queue_);
    recall_ = handler_(items, false);
  }

  const Handler handler_;
  const Options options_;
  std::vector<Item> queue_;
  std::optional<Clock::time_point> recall_;  // when the handler asked to be called again
  bool prepared_ = false;
  bool stopped_ = false;
};

}  // namespace platform
