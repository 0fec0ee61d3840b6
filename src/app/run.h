// The whole program behind main(): parse the command line, run, write the requested files.
#pragma once

#include <nlohmann/json.hpp>

namespace platform {
class Engine;
}

namespace teeter {

// Returns the process exit status: 0 on success, 2 for bad usage, 1 for a failed run.
int runProgram(int argc, const char* const* argv);

// The state of a run as the --dump file shows it.
nlohmann::json dumpState(platform::Engine& engine);

}  // namespace teeter
