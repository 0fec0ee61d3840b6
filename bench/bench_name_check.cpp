// One check of a player name against the whole "banid" table (every ID from 1 to 4039 looked up
// and searched for) against the name expression alone, both timed in each iteration of one run.
// The table is loaded before timing starts, as it is after the first check of a run. The name is
// valid, so the check reaches the last ID: the dearest case. Reports the time of each and the
// ratio of the whole check to the expression.
#include <benchmark/benchmark.h>

#include <chrono>

#include "foundation/tables.h"
#include "menu/name_entry.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kValidName = "玩家Player2024";

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_NameCheckAgainstExpressionAlone(benchmark::State& state) {
  teeter::banidReader::Lookup(teeter::kFirstBannedWordId);  // loads the table
  Clock::duration check{}, expression{};
  for (auto _ : state) {
    const auto e0 = Clock::now();
    benchmark::DoNotOptimize(teeter::fitsNameExpression(kValidName));
    const auto e1 = Clock::now();
    benchmark::DoNotOptimize(teeter::judgeInputSuccess(kValidName));
    const auto c1 = Clock::now();
    state.SetIterationTime(seconds(c1 - e1));
    expression += e1 - e0;
    check += c1 - e1;
  }
  int words = 0;
  for (int id = teeter::kFirstBannedWordId; id <= teeter::kLastBannedWordId; ++id)
    words += teeter::banidReader::Lookup(id) != nullptr;
  const auto n = static_cast<double>(state.iterations());
  state.counters["words"] = words;
  state.counters["checkUs"] = seconds(check) * 1e6 / n;
  state.counters["expressionUs"] = seconds(expression) * 1e6 / n;
  state.counters["checkOverExpression"] = seconds(check) / seconds(expression);
}
BENCHMARK(BM_NameCheckAgainstExpressionAlone)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20000);

}  // namespace

BENCHMARK_MAIN();
