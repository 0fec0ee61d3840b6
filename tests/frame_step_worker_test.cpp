// The worker that runs as a step of the frame loop (the browser's one-thread build of the
// analytics writer) keeps the threaded worker's promises: items in the order
// posted, the rest handed over on stopping, a full queue refusing, the handler's own time coming
// no earlier than it asked, and all of it on the frame thread, only inside runFrameSteps().
#include "platform/frame_step_worker.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

using Worker = platform::FrameStepWorker<int>;
using std::chrono::milliseconds;

struct Seen {
  std::vector<std::vector<int>> batches;
  std::vector<bool> stopping;
  std::vector<std::thread::id> threads;
  int prepared = 0;

  Worker::Handler handler() {
    return [this](std::vector<int>& batch, bool last) -> std::optional<Worker::Clock::time_point> {
      batches.push_back(batch);
      stopping.push_back(last);
      threads.push_back(std::this_thread::get_id());
      return std::nullopt;
    };
  }
  Worker::Options options(std::size_t capacity = 1000) {
    return {.capacity = capacity, .prepare = [this] { ++prepared; }};
  }
};

TEST(FrameStepWorkerTest, FrameStepsHandOverWhatWasPostedInOrderOnTheFrameThread) {
  Seen seen;
  Worker worker(seen.handler(), seen.options());
  EXPECT_TRUE(worker.post(1));
  EXPECT_TRUE(worker.post(2));
  EXPECT_TRUE(seen.batches.empty()) << "nothing runs outside a frame step";
  EXPECT_EQ(seen.prepared, 0);
  platform::runFrameSteps();
  platform::runFrameSteps();  // nothing new: the handler is not called
  worker.post(3);
  platform::runFrameSteps();
  EXPECT_EQ(seen.batches, (std::vector<std::vector<int>>{{1, 2}, {3}}));
  EXPECT_EQ(seen.stopping, (std::vector<bool>{false, false}));
  EXPECT_EQ(seen.prepared, 1);
  for (auto id : seen.threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST(FrameStepWorkerTest, StopHandsOverTheRestOnceAndLeavesTheFrameLoop) {
  Seen seen;
  auto worker = std::make_unique<Worker>(seen.handler(), seen.options(2));
  EXPECT_TRUE(worker->post(1));
  EXPECT_TRUE(worker->post(2));
  EXPECT_FALSE(worker->post(3)) << "a full queue refuses";
  worker->stop();
  EXPECT_FALSE(worker->post(4)) << "a stopped worker takes nothing";
  worker->stop();
  worker.reset();
  platform::runFrameSteps();  // a step of a worker that is gone must not run
  EXPECT_EQ(seen.batches, (std::vector<std::vector<int>>{{1, 2}}));
  EXPECT_EQ(seen.stopping, (std::vector<bool>{true}));
  EXPECT_EQ(seen.prepared, 1) << "even a worker stopped before its first step is prepared once";
}

// A handler that holds its items until a time of its own has come.
TEST(FrameStepWorkerTest, HandlerIsCalledAgainOnlyOnceItsTimeHasComeAndIdleWaitsForIt) {
  std::vector<int> held, done;
  int calls = 0;
  Worker worker([&](std::vector<int>& batch, bool) -> std::optional<Worker::Clock::time_point> {
    ++calls;
    if (!batch.empty()) {
      held = batch;
      return Worker::Clock::now() + milliseconds(30);
    }
    done.insert(done.end(), held.begin(), held.end());
    held.clear();
    return std::nullopt;
  });
  worker.post(7);
  platform::runFrameSteps();
  platform::runFrameSteps();
  EXPECT_EQ(calls, 1) << "called again before its time";
  EXPECT_FALSE(worker.waitUntilIdle(milliseconds(0)));
  EXPECT_TRUE(worker.waitUntilIdle(std::chrono::seconds(5)));
  EXPECT_EQ(done, std::vector<int>{7});
  EXPECT_EQ(calls, 2);
}

// A step may end another worker (a client gone with its scene): that worker's step is skipped in
// the same frame, and what it held goes to its last call.
TEST(FrameStepWorkerTest, AStepThatEndsAnotherWorkerSkipsThatWorkersStep) {
  Seen second;
  std::unique_ptr<Worker> other;
  Worker first([&](std::vector<int>&, bool) -> std::optional<Worker::Clock::time_point> {
    other.reset();
    return std::nullopt;
  });
  other = std::make_unique<Worker>(second.handler(), second.options());
  other->post(5);
  first.post(1);
  platform::runFrameSteps();
  EXPECT_EQ(other, nullptr);
  EXPECT_EQ(second.batches, (std::vector<std::vector<int>>{{5}}));
  EXPECT_EQ(second.stopping, (std::vector<bool>{true}));
}

}  // namespace
