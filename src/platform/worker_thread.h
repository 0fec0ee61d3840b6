// A thread of its own for work the frame thread hands over: items are posted to a queue, and the
// worker hands each batch of them to its handler, in the order posted. The handler may also ask
// to be called again at a time of its choosing (work it holds until it is due).
//
// Stopping (stop() or destruction) hands whatever is still queued to the handler in one last
// call marked `stopping`, then joins the thread; no posted item is lost on the way. The handler
// runs on the worker, never under the queue's lock, so posting never waits for it.
//
// The owner declares its WorkerThread after everything the handler uses, so that the thread is
// joined before those go.
#pragma once

#ifdef __EMSCRIPTEN__
// The browser gives the game one thread: there the same worker is a step of the frame loop.
#include "platform/frame_step_worker.h"

namespace platform {
template <class Item>
using WorkerThread = FrameStepWorker<Item>;
}  // namespace platform
#else

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

#include "platform/worker_types.h"

namespace platform {

template <class Item>
class WorkerThread {
 public:
  using Clock = std::chrono::steady_clock;
  using Handler = typename WorkerTypes<Item>::Handler;
  using Options = typename WorkerTypes<Item>::Options;

  // Starts the thread.
  explicit WorkerThread(Handler handler, Options options = {})
      : handler_(std::move(handler)), options_(std::move(options)), thread_([this] { run(); }) {}

  ~WorkerThread() { stop(); }
  WorkerThread(const WorkerThread&) = delete;
  WorkerThread& operator=(const WorkerThread&) = delete;

  // Queues `item` and wakes the worker. Returns false, keeping nothing, when the queue is full
  // or the worker has stopped.
  bool post(Item item) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_ || queue_.size() >= options_.capacity) return false;
      queue_.push_back(std::move(item));
    }
    wake_.notify_one();
    return true;
  }

  // Waits until the queue is empty, the handler is not running and it asked for no later call.
  void waitUntilIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return idleLocked(); });
  }
  // The same, giving up after `timeout` of real time. Returns whether it became idle.
  template <class Rep, class Period>
  bool waitUntilIdle(std::chrono::duration<Rep, Period> timeout) {
    std::unique_lock lock(mutex_);
    return idle_.wait_for(lock, timeout, [this] { return idleLocked(); });
  }

  // Hands the rest of the queue to the handler and joins the thread. Further calls do nothing.
  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    wake_.notify_one();
    if (thread_.joinable()) thread_.join();
  }

 private:
  bool idleLocked() const { return queue_.empty() && !running_ && !recall_; }

  void run() {
    if (options_.prepare) options_.prepare();
    std::vector<Item> items;
    bool last = false;
    while (!last) {
      {
        std::unique_lock lock(mutex_);
        auto ready = [this] { return stopping_ || !queue_.empty(); };
        if (recall_)
          wake_.wait_until(lock, *recall_, ready);
        else
          wake_.wait(lock, ready);
        items.swap(queue_);
        last = stopping_;
        running_ = true;
      }
      const std::optional<Clock::time_point> recall = handler_(items, last);
      items.clear();
      {
        std::lock_guard lock(mutex_);
        running_ = false;
        recall_ = last ? std::nullopt : recall;
      }
      idle_.notify_all();
    }
  }

  const Handler handler_;
  const Options options_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::vector<Item> queue_;
  std::optional<Clock::time_point> recall_;  // when the handler asked to be called again
  bool running_ = false;                     // the handler holds a batch
  bool stopping_ = false;
  std::thread thread_;  // last: started once everything above is ready
};

}  // namespace platform

#endif
