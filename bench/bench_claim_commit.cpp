// One sign-in claim of a car (the car appended to "carRoomStr", "carnum" + 1, "enterMainS" + 1)
// written to the profile file key by key, each write its own commit, against the same writes in
// one scope, one commit; both in each iteration of one run, on the same store. The store is the
// game's SQLite profile in a fresh folder under the system's temporary directory (write-ahead
// log, every commit synced), holding a prepared profile of some twenty keys. Commits are counted
// as the syncs of the profile's files, through the store's own fault point armed to count only
// (now and then SQLite folds its log into the file after a commit, a sync more). The time shown
// is the scoped claim's; the counters give the commits and the time of a claim each way and the
// ratio of the two times.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/run.h"
#include "foundation/counters.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "platform/preferences.h"
#include "platform/profile_fault.h"
#include "platform/random.h"

namespace {

namespace fs = std::filesystem;
namespace keys = teeter::keys;
using Clock = std::chrono::steady_clock;

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// The writes of the sign-in's car claim; the car list is cut back first so that it stays as
// long in every iteration.
void claimCar(platform::Preferences& prefs) {
  prefs.setString(keys::kCarRoomStr, teeter::appendCar(prefs.getString(keys::kCarRoomStr, ""), 19));
  teeter::addToCounter(prefs, keys::kCarnum, 1);
  teeter::addToCounter(prefs, keys::kEnterMainS, 1);
}

struct Claim {
  Clock::duration time{};
  long syncs = 0;
};

// Times one claim and adds it to `total`; returns its time.
template <class Write>
Clock::duration timeClaim(platform::Preferences& prefs, Claim& total, Write write) {
  prefs.setString(keys::kCarRoomStr, teeter::firstCarList());
  const long before = platform::profileIoCounts().syncs;
  const auto start = Clock::now();
  write();
  const Clock::duration took = Clock::now() - start;
  total.time += took;
  total.syncs += platform::profileIoCounts().syncs - before;
  return took;
}

void BM_SignInClaimKeyByKeyAgainstOneScope(benchmark::State& state) {
  char pattern[] = "/tmp/teeter-bench-claim-XXXXXX";
  if (!::mkdtemp(pattern)) {
    state.SkipWithError("cannot make a temporary folder");
    return;
  }
  const fs::path folder = pattern;
  platform::armProfileFault(0, nullptr);
  {
    auto prefs = platform::openProfilePreferences(folder);
    teeter::prepareProfile(*prefs, platform::LocalTime{2027, 3, 5, 10}, 1);
    Claim perKey, scoped;
    for (auto _ : state) {
      timeClaim(*prefs, perKey, [&] { claimCar(*prefs); });
      state.SetIterationTime(seconds(timeClaim(*prefs, scoped, [&] {
        platform::PreferenceScope claim(*prefs);
        claimCar(*prefs);
      })));
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["commitsKeyByKey"] = static_cast<double>(perKey.syncs) / n;
    state.counters["commitsScoped"] = static_cast<double>(scoped.syncs) / n;
    state.counters["keyByKeyUs"] = seconds(perKey.time) * 1e6 / n;
    state.counters["scopedUs"] = seconds(scoped.time) * 1e6 / n;
    state.counters["keyByKeyOverScoped"] = seconds(perKey.time) / seconds(scoped.time);
  }
  platform::disarmProfileFault();
  std::error_code ec;
  fs::remove_all(folder, ec);
}
BENCHMARK(BM_SignInClaimKeyByKeyAgainstOneScope)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(300);

}  // namespace

BENCHMARK_MAIN();
