// The Showroom: one tick with 36 cars resting on the tables and 36 moving through the air; the
// time from process start to the first rendered frame, headless and in a window.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/harness.h"
#include "lab/showroom.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "stacking/drop.h"

extern char** environ;

namespace {

using platform::GameObject;

void BM_ShowroomTick(benchmark::State& state) {
  teeter::HarnessOptions options;
  teeter::Harness h(options);
  h.load("Showroom");
  // All 36 cars dropped and at rest; a car that tumbled off later is replaced until 36 rest.
  h.step(36 * teeter::showroomScript::kTicksBetweenDrops + 600);
  GameObject* pool = h.find("pool");
  for (int extra = 0; pool->childCount() < 36 && extra < 40; ++extra) {
    GameObject* car = h.scene().instantiate("Prefabs/car" + std::to_string(extra % 36 + 1), pool);
    car->removeComponent<teeter::drop>();
    car->setPosition({(static_cast<float>(extra % 5) - 2.0f) * 4.75f, -2.0f, 0.0f});
    car->addComponent<platform::Rigidbody2D>().setUseAutoMass(true);
    h.step(300);
  }
  // 36 more cars that keep moving: no gravity, sliding to and fro high above the tables.
  std::vector<platform::Rigidbody2D*> moving;
  for (int i = 0; i < 36; ++i) {
    GameObject* car = h.scene().instantiate("Prefabs/car" + std::to_string(i + 1), pool);
    car->removeComponent<teeter::drop>();
    car->setPosition(
        {-8.0f + 2.8f * static_cast<float>(i % 6), 20.0f + 2.5f * static_cast<float>(i / 6), 0.0f});
    auto& body = car->addComponent<platform::Rigidbody2D>();
    body.setGravityScale(0.0f);
    body.setSleepMode(platform::RigidbodySleepMode2D::NeverSleep);
    moving.push_back(&body);
  }
  h.step();
  int resting = 0, sleeping = 0;
  for (size_t i = 0; i < pool->childCount(); ++i) {
    auto* b = pool->child(i)->getComponent<platform::Rigidbody2D>();
    if (!b || b->gravityScale() == 0.0f) continue;
    ++resting;
    sleeping += b->isSleeping();
  }
  int tick = 0;
  for (auto _ : state) {
    if (tick++ % 60 == 0) {
      const float v = (tick / 60) % 2 ? 1.0f : -1.0f;
      for (auto* b : moving) b->setVelocity({v, 0.0f});
    }
    h.step();
  }
  state.counters["bodies"] = h.scene().physics().bodyCount();
  state.counters["resting"] = resting;
  state.counters["asleep"] = sleeping;
}
BENCHMARK(BM_ShowroomTick)->Unit(benchmark::kMicrosecond);

// Runs `binary` with `args`, its output thrown away; false when it failed.
bool runProcess(const std::string& binary, std::vector<std::string> args) {
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  const bool started = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  if (!started) return false;
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs the game with `args`, on a fresh profile in a folder of the benchmark's own.
bool runGame(std::vector<std::string> args) {
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("teeter-bench-start-" + std::to_string(::getpid()));
  std::filesystem::remove_all(profile);
  args.push_back("--profile");
  args.push_back(profile.string());
  const bool ok = runProcess(TEETER_BENCH_BINARY, std::move(args));
  std::filesystem::remove_all(profile);
  return ok;
}

// Starts the game, renders one frame to a PNG and exits: an upper bound of the time from process
// start to the first rendered frame.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string shot = "/tmp/teeter-bench-first-frame.png";
  for (auto _ : state)
    if (!runGame({"--headless", "--scene", "Showroom", "--frames", "0", "--screenshot", shot})) {
      state.SkipWithError("the game failed");
      break;
    }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// One of two starts timed against each other.
struct Start {
  const char* counter;  // its mean in ms is reported under this name
  std::function<bool()> run;
  const char* failure;
};

// Runs `first` and `second` one after the other in every iteration, so that both meet the
// machine alike, and reports each one's mean and `ratio`, first over second.
void alternate(benchmark::State& state, const Start& first, const Start& second, const char* ratio) {
  using Clock = std::chrono::steady_clock;
  Clock::duration spent[2]{};
  int runs = 0;
  for (auto _ : state) {
    for (int i = 0; i < 2; ++i) {
      const Start& start = i == 0 ? first : second;
      const auto t0 = Clock::now();
      if (!start.run()) {
        state.SkipWithError(start.failure);
        return;
      }
      spent[i] += Clock::now() - t0;
    }
    ++runs;
  }
  auto ms = [&](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count() / runs; };
  state.counters[first.counter] = ms(spent[0]);
  state.counters[second.counter] = ms(spent[1]);
  state.counters[ratio] = ms(spent[0]) / ms(spent[1]);
}

// A headless start that draws nothing (one tick, no screenshot) against the same start that
// renders its frame to a PNG: the share of the start that drawing costs, sprites' pixels
// included, since those are decoded when first drawn.
void BM_StartWithoutDrawing(benchmark::State& state) {
  const std::string shot = "/tmp/teeter-bench-start-shot.png";
  alternate(state,
            {"withoutDrawingMs",
             [] {
               return runGame({"--headless", "--scene", "GameScene", "--frames", "1"});
             },
             "the game failed"},
            {"withScreenshotMs",
             [&] {
               return runGame({"--headless", "--scene", "GameScene", "--frames", "1", "--screenshot", shot});
             },
             "the game failed with a screenshot"},
            "withoutOverWith");
}
BENCHMARK(BM_StartWithoutDrawing)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The game started in a window on the display ($DISPLAY) showing its first frame and one tick,
// against the smallest SDL game (minimal_window.c): a window of the game's size with a
// renderer, one cleared frame presented, and out.
void BM_WindowedStartAgainstAMinimalWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: set DISPLAY (an Xvfb will do)");
    return;
  }
  alternate(
      state,
      {"gameMs",
       [] {
         return runGame({"--scene", "GameScene", "--frames", "1"});
       },
       "the game did not start in a window"},
      {"minimalWindowMs", [] { return runProcess(TEETER_MINIMAL_WINDOW_BINARY, {}); }, "no minimal window"},
      "gameOverMinimal");
}
BENCHMARK(BM_WindowedStartAgainstAMinimalWindow)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
