// Data tables: the loader hook, one reader per table, and the rank tier of a ladder score.
//
// Each table ("banid", "rank", "shop") is read whole on its first lookup and then kept for the
// rest of the run as a map from record ID to record. Readers and the hook live on the main
// thread only; nothing here takes a lock.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/records.h"
#include "foundation/table_bytes.h"
#include "foundation/table_schema.h"

namespace teeter {

// Where table bytes come from. Tests and tools install their own loader; by default the bytes
// are the text asset "Tables/<name>" of the resource store.
class TableBytesLoader {
 public:
  using Loader = std::function<std::optional<std::vector<uint8_t>>(const std::string& tableName)>;

  // The installed loader, or DefaultLoader when none is installed.
  static const Loader& Load();
  // Installs `loader` for every later table load; an empty function brings DefaultLoader back.
  static void Load(Loader loader);

  static std::optional<std::vector<uint8_t>> DefaultLoader(const std::string& tableName);
};

// Holds one table. All three readers are this template; see the aliases below.
template <class Record>
class TableReader {
 public:
  using Map = std::unordered_map<int32_t, Record>;

  // Reads the table through the loader hook into a fresh map that replaces the current one.
  // Returns false, leaving the table as it was, when the hook has no bytes. On bytes that break
  // the layout it throws TableReadError; the table then counts as loaded and keeps the records
  // read before the fault.
  static bool Load();

  // The stored record with this ID, or nullptr. Loads the table first if it is not loaded yet
  // (so the first lookup may throw TableReadError as Load does). The pointer stays valid until
  // the table is loaded again or reset.
  static Record* Lookup(int32_t key);

  static bool IsLoaded() { return table().has_value(); }

  // Back to unloaded, so the next lookup reads the table again. For tests.
  static void Reset() { table().reset(); }

 private:
  static std::optional<Map>& table() {
    static std::optional<Map> loaded;
    return loaded;
  }
};

using banidReader = TableReader<banid>;
using rankReader = TableReader<rank>;
using shopReader = TableReader<shop>;

extern template class TableReader<banid>;
extern template class TableReader<rank>;
extern template class TableReader<shop>;

class TableManager {
 public:
  // Loads "banid", "rank" and "shop" in that order. Tables also load on their own on their first
  // lookup, so nothing needs to call this.
  static void LoadTables();
};

// The rank tier of a ladder score, 0 to 9: the last tier among 1 to 9, in that order, whose
// `point` the score reaches; 0 when it reaches none. Screens show tier t with rank icon t + 1.
int judgeRank(int score);

}  // namespace teeter
