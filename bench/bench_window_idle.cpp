// The main menu idling in the game's default window, against a window that only clears and
// presents 60 frames a second (minimal_window.c), both under Mesa's software renderer
// (LIBGL_ALWAYS_SOFTWARE=1) on the display $DISPLAY (an Xvfb of 1366 x 768 stands for a virtual
// machine or a remote desktop): the CPU time each process spends over the same seconds, once the
// menu's entrance is over, as a share of a core, and their ratio.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/window_fit.h"

extern char** environ;

namespace {

constexpr double kSettleSeconds = 4.0;   // the start and the menu's entrance
constexpr double kMeasureSeconds = 6.0;  // the idle menu

// Starts `binary` with `args`, its output thrown away; 0 when it could not start.
pid_t start(const std::string& binary, std::vector<std::string> args) {
  std::vector<char*> argv{const_cast<char*>(binary.c_str())};
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const bool started = posix_spawn(&pid, binary.c_str(), &actions, nullptr, argv.data(), environ) == 0;
  posix_spawn_file_actions_destroy(&actions);
  return started ? pid : 0;
}

// User and system CPU seconds the process has spent so far.
double cpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The fields after the command's name, which is in brackets and may hold spaces.
  std::istringstream fields(text.substr(text.rfind(')') + 2));
  std::string field;
  double ticks = 0.0;
  for (int i = 3; i <= 15 && fields >> field; ++i)
    if (i == 14 || i == 15) ticks += std::stod(field);
  return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

bool finished(pid_t pid) {
  int status = 0;
  return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The game's first window on this display: 90 % of its usable height at 9:16.
platform::PixelRect defaultWindowHere() {
  SDL_Rect usable{0, 0, 1366, 768};
  if (SDL_Init(SDL_INIT_VIDEO) == 0) {
    SDL_GetDisplayUsableBounds(0, &usable);
    SDL_Quit();
  }
  return platform::defaultWindow({usable.x, usable.y, usable.w, usable.h});
}

void BM_IdleMenuAgainstAMinimalWindow(benchmark::State& state) {
  if (!std::getenv("DISPLAY")) {
    state.SkipWithError("no display: set DISPLAY (an Xvfb will do)");
    return;
  }
  setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const platform::PixelRect window = defaultWindowHere();
  const double runSeconds = kSettleSeconds + kMeasureSeconds + 1.0;
  const std::filesystem::path profile =
      std::filesystem::temp_directory_path() / ("teeter-bench-idle-" + std::to_string(::getpid()));
  double game = 0.0, minimal = 0.0;
  int runs = 0;
  for (auto _ : state) {
    std::filesystem::remove_all(profile);
    const pid_t gamePid =
        start(TEETER_BENCH_BINARY, {"--scene", "MainScene", "--seed", "1", "--frames",
                                    std::to_string(static_cast<int>(runSeconds * 60)), "--profile", profile.string()});
    const pid_t minimalPid = start(TEETER_MINIMAL_WINDOW_BINARY, {std::to_string(runSeconds), std::to_string(window.width),
                                                                  std::to_string(window.height)});
    if (!gamePid || !minimalPid) {
      state.SkipWithError("cannot start the game or the minimal window");
      return;
    }
    std::this_thread::sleep_for(std::chrono::duration<double>(kSettleSeconds));
    const double game0 = cpuSeconds(gamePid), minimal0 = cpuSeconds(minimalPid);
    std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
    game += cpuSeconds(gamePid) - game0;
    minimal += cpuSeconds(minimalPid) - minimal0;
    const bool gameDone = finished(gamePid), minimalDone = finished(minimalPid);
    std::filesystem::remove_all(profile);
    if (!gameDone || !minimalDone) {
      state.SkipWithError(gameDone ? "the minimal window failed" : "the game failed in a window");
      return;
    }
    ++runs;
  }
  const double seconds = kMeasureSeconds * runs;
  state.counters["gameCorePercent"] = 100.0 * game / seconds;
  state.counters["minimalCorePercent"] = 100.0 * minimal / seconds;
  state.counters["gameOverMinimal"] = game / minimal;
  state.counters["windowWidth"] = window.width;
  state.counters["windowHeight"] = window.height;
}
BENCHMARK(BM_IdleMenuAgainstAMinimalWindow)->Unit(benchmark::kSecond)->Iterations(3)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
