/*
 * A mutex-guarded list of named callbacks, filled by post() and drained in whole batches by
 * runPending().
 */
#include "platform/main_thread.h"

#include "platform/dispatch.h"

namespace platform {

MainThreadQueue& mainThreadQueue() {
  static MainThreadQueue queue;
  return queue;
}

void MainThreadQueue::post(std::string name, std::function<void()> callback) {
  std::lock_guard lock(mutex_);
  items_.push_back({std::move(name), std::move(callback)});
}

void MainThreadQueue::runPending() {
  std::vector<Item> batch;
  {
    // The lock covers the swap alone: a callback that calls post() would otherwise wait forever
    // for the mutex its own thread holds.
    std::lock_guard lock(mutex_);
    batch.swap(items_);
  }
  for (auto& item : batch) guardedCall(item.name, item.callback);
}

void MainThreadQueue::clear() {
  std::lock_guard lock(mutex_);
  items_.clear();
}

size_t MainThreadQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  return items_.size();
}

}  // namespace platform
