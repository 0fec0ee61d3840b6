// Callbacks handed to the frame thread (Event Queue): posted from any thread, the frame thread
// included, and run on the frame thread at the start of a tick (the ad network answers just
// before they run), in the order posted.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace platform {

class MainThreadQueue {
 public:
  void post(std::string name, std::function<void()> callback);
  // Runs everything posted so far (each guarded); callbacks posted meanwhile wait a tick.
  void runPending();
  // Drops everything not yet run (a scene change ends pending callbacks of the old scene).
  void clear();
  size_t pendingCount() const;

 private:
  struct Item {
    std::string name;
    std::function<void()> callback;
  };
  mutable std::mutex mutex_;
  std::vector<Item> items_;
};

MainThreadQueue& mainThreadQueue();

}  // namespace platform
