// Feeds arbitrary bytes to every table reader through the loader hook. A reader may accept the
// bytes or throw TableReadError; anything else (a crash, a sanitizer report, another exception,
// a runaway allocation) is a bug.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/tables.h"

namespace {

template <class Reader>
void loadAndLookUp(int32_t firstId) {
  Reader::Reset();
  try {
    Reader::Load();
  } catch (const teeter::TableReadError&) {
    // Expected for most inputs; the records read before the fault must still be usable.
  }
  // The keys the screens ask for, plus the one the bytes themselves start with.
  for (int32_t key = 0; key <= 40; ++key) {
    Reader::Lookup(key);
  }
  Reader::Lookup(firstId);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<uint8_t> bytes(data, data + size);
  teeter::TableBytesLoader::Load(
      [&bytes](const std::string&) -> std::optional<std::vector<uint8_t>> { return bytes; });
  int32_t firstId = 0;
  if (size >= 8) {
    firstId =
        static_cast<int32_t>(static_cast<uint32_t>(data[4]) | static_cast<uint32_t>(data[5]) << 8 |
                             static_cast<uint32_t>(data[6]) << 16 | static_cast<uint32_t>(data[7]) << 24);
  }
  loadAndLookUp<teeter::banidReader>(firstId);
  loadAndLookUp<teeter::rankReader>(firstId);
  loadAndLookUp<teeter::shopReader>(firstId);
  teeter::judgeRank(firstId);
  return 0;
}
