// The Showroom: one tick with 36 cars resting on the tables and 36 moving through the air, and
// the time from process start to the first rendered frame.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>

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

// Starts the game, renders one frame to a PNG and exits: an upper bound of the time from process
// start to the first rendered frame.
void BM_StartToFirstFrame(benchmark::State& state) {
  const std::string binary = TEETER_BENCH_BINARY;
  const std::string shot = "/tmp/teeter-bench-first-frame.png";
  for (auto _ : state) {
    const char* argv[] = {binary.c_str(), "--headless", "--scene", "Showroom", "--frames", "0",
                          "--screenshot", shot.c_str(), nullptr};
    pid_t pid = 0;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    if (posix_spawn(&pid, binary.c_str(), &actions, nullptr, const_cast<char* const*>(argv), environ) != 0) {
      state.SkipWithError("cannot start the game");
      break;
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    waitpid(pid, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the game failed");
      break;
    }
  }
}
BENCHMARK(BM_StartToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
