// What a worker's owner hands it: the handler of its batches and its options. Shared by the
// threaded worker (worker_thread.h) and the one that runs as a frame step (frame_step_worker.h).
#pragma once

#include <chrono>
#include <cstddef>
#include <functional>
#include <limits>
#include <optional>
#include <vector>

namespace platform {

template <class Item>
struct WorkerTypes {
  using Clock = std::chrono::steady_clock;

  // `items`: what was posted since the last call, in order (empty when only the handler's own
  // time came). `stopping`: the last call, which must settle everything it is given.
  // Returns when to be called again even if nothing new is posted; nullopt: only for new items.
  using Handler = std::function<std::optional<Clock::time_point>(std::vector<Item>& items, bool stopping)>;

  struct Options {
    std::size_t capacity = std::numeric_limits<std::size_t>::max();  // items the queue holds
    // Runs on the worker before it takes its first item (to open what it writes to).
    std::function<void()> prepare;
  };
};

}  // namespace platform
