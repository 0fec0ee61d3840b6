// One check of a player name against the whole "banid" table (every ID from 1 to 4039 looked up
// and searched for), against the name expression alone, in the same run. The table is loaded
// before timing starts, as it is after the first check of a run. The name is valid, so the
// check reaches the last ID: the dearest case.
#include <benchmark/benchmark.h>

#include "foundation/tables.h"
#include "menu/name_entry.h"

namespace {

constexpr const char* kValidName = "玩家Player2024";

void BM_NameCheckWholeTable(benchmark::State& state) {
  teeter::banidReader::Lookup(teeter::kFirstBannedWordId);  // loads the table
  for (auto _ : state) benchmark::DoNotOptimize(teeter::judgeInputSuccess(kValidName));
  int words = 0;
  for (int id = teeter::kFirstBannedWordId; id <= teeter::kLastBannedWordId; ++id)
    words += teeter::banidReader::Lookup(id) != nullptr;
  state.counters["words"] = words;
}
BENCHMARK(BM_NameCheckWholeTable)->Unit(benchmark::kMicrosecond);

void BM_NameExpressionAlone(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(teeter::fitsNameExpression(kValidName));
}
BENCHMARK(BM_NameExpressionAlone)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
