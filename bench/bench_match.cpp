// A whole autoplayed versus match headless, as a multiple of real time with its start-up
// included, and one tick of a match in play against Box2D's step within it.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "app/autoplay.h"
#include "app/harness.h"
#include "app/run.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "platform/physics_box2d.h"
#include "platform/scene.h"
#include "stacking/stacking_field.h"
#include "versus/game_scene.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kMatchTickLimit = 60 * 60 * 30;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// A match as the command line starts one: the engine, the profile as the main menu prepares it,
// the scene, then the autoplay until the result has led back to the main menu.
struct AutoplayedMatch {
  explicit AutoplayedMatch(uint64_t seed, const char* scene = "GameScene")
      : h(teeter::HarnessOptions{.seed = seed}), autoplay(seed) {
    teeter::prepareProfile(h.prefs(), platform::services().clock().now(), seed);
    h.load(scene);
  }
  void play() {
    for (int t = 0; t < kMatchTickLimit && !autoplay.finished(); ++t) {
      autoplay.beforeTick(h);
      h.step();
    }
  }
  teeter::Harness h;
  teeter::Autoplay autoplay;
};

// In process: engine, profile, scene load and the whole match, one seed after another; the
// versus match (0) or the match of two people on one device, both sides autoplayed, until the
// main menu has settled after it (1).
void BM_AutoplayedMatchInProcess(benchmark::State& state) {
  const char* scene = state.range(0) == 0 ? "GameScene" : "DuoScene";
  state.SetLabel(scene);
  uint64_t seed = 1;
  double played = 0.0;
  int rounds = 0, matches = 0;
  for (auto _ : state) {
    AutoplayedMatch match(seed++, scene);
    match.play();
    played += match.autoplay.ticks() / 60.0;
    rounds += match.autoplay.rounds();
    ++matches;
  }
  // Seconds of play per second of the benchmark's time: the multiple of real time.
  state.counters["xRealTime"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
  state.counters["roundsPerMatch"] = static_cast<double>(rounds) / matches;
  state.counters["playSecondsPerMatch"] = played / matches;
}
BENCHMARK(BM_AutoplayedMatchInProcess)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// The game binary as a player starts it: process start, profile file, the whole match.
void BM_AutoplayedMatchBinary(benchmark::State& state) {
  const std::filesystem::path work =
      std::filesystem::temp_directory_path() / ("teeter-bench-match-" + std::to_string(::getpid()));
  uint64_t seed = 1;
  double played = 0.0;
  for (auto _ : state) {
    std::filesystem::remove_all(work);
    std::filesystem::create_directories(work);
    const std::string out = (work / "out").string();
    const std::string command = std::string("'") + TEETER_BENCH_BINARY + "' --headless --autoplay --seed " +
                                std::to_string(seed++) + " --profile '" + (work / "profile").string() +
                                "' >'" + out + "' 2>/dev/null";
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("the game did not finish its match");
      break;
    }
    std::ifstream in(out);
    std::string line;
    while (std::getline(in, line)) {
      const size_t at = line.find(" s of play");
      if (line.rfind("autoplay:", 0) != 0 || at == std::string::npos) continue;
      const size_t from = line.rfind(", ", at);
      played += std::stod(line.substr(from + 2, at - from - 2));
    }
  }
  std::filesystem::remove_all(work);
  state.counters["xRealTime"] = benchmark::Counter(played, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_AutoplayedMatchBinary)->Unit(benchmark::kMillisecond)->Iterations(20)->UseRealTime();

// One tick of a match in play against Box2D's own step within that tick (b2World::GetProfile):
// the same bodies in the same state at the same time. The match is
// autoplayed from its third round on (both sides' pieces on the table, the next one falling or
// hovering) for 1200 ticks, on the first seed whose match gets that far; the ticks after the
// match's result are left out of the figures.
void BM_MatchTickAgainstItsBox2DStep(benchmark::State& state) {
  // The first seed whose match reaches its third round.
  std::unique_ptr<AutoplayedMatch> found;
  for (uint64_t seed = 1; seed <= 64 && !found; ++seed) {
    auto candidate = std::make_unique<AutoplayedMatch>(seed);
    const teeter::StackingField& field =
        candidate->h.scene().mainCameraObject()->getComponent<teeter::gameScene>()->field;
    while (field.roundNum < 3 && !candidate->autoplay.reachedResult()) {
      candidate->autoplay.beforeTick(candidate->h);
      candidate->h.step();
    }
    if (!candidate->autoplay.reachedResult()) found = std::move(candidate);
  }
  if (!found) {
    state.SkipWithError("no match of the first 64 seeds reached its third round");
    return;
  }
  AutoplayedMatch& match = *found;
  Clock::duration game{};
  double box2d = 0.0;
  int bodies = 0, ticks = 0;
  for (auto _ : state) {
    match.autoplay.beforeTick(match.h);
    const bool inPlay = !match.autoplay.reachedResult();
    const auto g0 = Clock::now();
    match.h.step();
    const auto g1 = Clock::now();
    state.SetIterationTime(seconds(g1 - g0));
    // Only the ticks of the match itself count; the result screen that may follow does not.
    if (!inPlay) continue;
    // Looked up after the tick: the match may have loaded another scene with its own world.
    const b2World& world = platform::Box2DAccess::world(match.h.scene().physics());
    bodies += world.GetBodyCount();
    box2d += world.GetProfile().step * 1e-3;  // ms
    game += g1 - g0;
    ++ticks;
  }
  state.counters["ticksInPlay"] = ticks;
  state.counters["gameTickUs"] = seconds(game) * 1e6 / ticks;
  state.counters["box2dStepUs"] = box2d * 1e6 / ticks;
  state.counters["gameOverBox2D"] = seconds(game) / box2d;
  state.counters["bodies"] = static_cast<double>(bodies) / ticks;
}
BENCHMARK(BM_MatchTickAgainstItsBox2DStep)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(1200);

}  // namespace

BENCHMARK_MAIN();
