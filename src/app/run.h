// The whole program behind main(): parse the command line, run, write the requested files.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>

#include "platform/clock.h"

namespace platform {
class Engine;
class Preferences;
}  // namespace platform

namespace teeter {

// Returns the process exit status: 0 on success, 2 for bad usage, 1 for a failed run, 3 when
// another game is running with the same profile (this one then writes nothing).
int runProgram(int argc, const char* const* argv);

// Whether the main menu has ever prepared this profile: each of its visits writes "signDate",
// which nothing else writes.
bool profilePrepared(platform::Preferences& prefs);

// Prepares the profile as a visit to the main menu does: the tuning values, the sign-in day,
// the first car list and rank record, the displayed car, the first score and both switches.
// The displayed car is drawn from a random source of its own, seeded with `seed`, so that the
// scene that follows sees the same draws whether or not the profile was prepared.
void prepareProfile(platform::Preferences& prefs, const platform::LocalTime& now, uint64_t seed);

// The state of a run as the --dump file shows it.
nlohmann::json dumpState(platform::Engine& engine);

}  // namespace teeter
