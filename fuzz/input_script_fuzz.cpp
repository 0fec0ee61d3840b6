// Feeds arbitrary bytes to the input-script reader. A script may be read or refused with a
// UsageError naming its line; anything else (a crash, a sanitizer report, another exception, a
// tick past the run's limit or out of order) is a bug.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "app/input_script.h"
#include "app/options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view source(reinterpret_cast<const char*>(data), size);
  try {
    uint64_t lastTick = 0;
    for (const teeter::ScriptEvent& e : teeter::parseInputScript(source)) {
      if (e.tick >= teeter::kRunTickLimit || e.tick < lastTick || e.line < 1) std::abort();
      lastTick = e.tick;
    }
  } catch (const teeter::UsageError&) {
    // A refused script: the message names the line.
  }
  return 0;
}
