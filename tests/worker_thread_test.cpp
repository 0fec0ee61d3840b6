// The worker thread the analytics writer runs on: nothing posted is lost, not even when it stops
// with work queued; a full queue refuses; a handler's own time comes; and destruction joins.
#include "platform/worker_thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Worker = platform::WorkerThread<int>;
constexpr std::chrono::seconds kBoundedWait{5};  // real time; the worker answers in microseconds

// What a handler saw, safe to read from the test's thread.
struct Seen {
  std::mutex mutex;
  std::vector<int> items;
  std::vector<bool> stoppingCalls;
  std::thread::id thread;

  Worker::Handler handler() {
    return [this](std::vector<int>& batch, bool stopping) -> std::optional<Worker::Clock::time_point> {
      std::lock_guard lock(mutex);
      items.insert(items.end(), batch.begin(), batch.end());
      stoppingCalls.push_back(stopping);
      thread = std::this_thread::get_id();
      return std::nullopt;
    };
  }
};

TEST(WorkerThreadTest, StopHandsEveryQueuedItemOverInOrderAndRefusesLaterOnes) {
  Seen seen;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  Worker worker(seen.handler(), {.prepare = [released] { released.wait(); }});
  for (int i = 0; i < 100; ++i) ASSERT_TRUE(worker.post(i));
  release.set_value();
  worker.stop();

  std::vector<int> expected(100);
  for (int i = 0; i < 100; ++i) expected[static_cast<size_t>(i)] = i;
  EXPECT_EQ(seen.items, expected);
  ASSERT_FALSE(seen.stoppingCalls.empty());
  EXPECT_TRUE(seen.stoppingCalls.back()) << "the last call is marked as the last";
  EXPECT_NE(seen.thread, std::this_thread::get_id());
  EXPECT_FALSE(worker.post(100)) << "a stopped worker takes nothing";
}

TEST(WorkerThreadTest, FullQueueRefusesWhileTheWorkerIsBusy) {
  Seen seen;
  std::promise<void> release;
  std::shared_future<void> released = release.get_future().share();
  {
    Worker worker(seen.handler(), {.capacity = 3, .prepare = [released] { released.wait(); }});
    EXPECT_TRUE(worker.post(1));
    EXPECT_TRUE(worker.post(2));
    EXPECT_TRUE(worker.post(3));
    EXPECT_FALSE(worker.post(4));
    release.set_value();
    ASSERT_TRUE(worker.waitUntilIdle(kBoundedWait));
    EXPECT_TRUE(worker.post(5)) << "room again once the worker took the batch";
  }
  EXPECT_EQ(seen.items, (std::vector<int>{1, 2, 3, 5}));
}

// A handler that keeps each item until its own call comes back, as work held until it is due.
// Idle means nothing held either.
TEST(WorkerThreadTest, HandlerIsCalledAgainAtTheTimeItAsksAndIdleWaitsForIt) {
  std::mutex mutex;
  std::vector<int> held, done;
  Worker worker([&](std::vector<int>& batch, bool) -> std::optional<Worker::Clock::time_point> {
    std::lock_guard lock(mutex);
    done.insert(done.end(), held.begin(), held.end());
    held = batch;
    if (held.empty()) return std::nullopt;
    return Worker::Clock::now() + std::chrono::milliseconds(1);
  });
  ASSERT_TRUE(worker.post(7));
  ASSERT_TRUE(worker.waitUntilIdle(kBoundedWait));
  std::lock_guard lock(mutex);
  EXPECT_EQ(done, std::vector<int>{7});
  EXPECT_TRUE(held.empty());
}

TEST(WorkerThreadTest, DestructionJoinsAfterTheLastCallFinished) {
  std::atomic<bool> lastCallFinished{false};
  {
    Worker worker([&](std::vector<int>&, bool stopping) -> std::optional<Worker::Clock::time_point> {
      if (stopping) {
        std::this_thread::yield();
        lastCallFinished = true;
      }
      return std::nullopt;
    });
    worker.post(1);
  }
  EXPECT_TRUE(lastCallFinished);
}

}  // namespace
