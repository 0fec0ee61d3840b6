#include "foundation/tables.h"

#include <utility>

#include "platform/log.h"
#include "platform/resources.h"

namespace teeter {

namespace {

TableBytesLoader::Loader& installedLoader() {
  static TableBytesLoader::Loader loader = &TableBytesLoader::DefaultLoader;
  return loader;
}

}  // namespace

const TableBytesLoader::Loader& TableBytesLoader::Load() { return installedLoader(); }

void TableBytesLoader::Load(Loader loader) {
  installedLoader() = loader ? std::move(loader) : Loader(&DefaultLoader);
}

std::optional<std::vector<uint8_t>> TableBytesLoader::DefaultLoader(const std::string& tableName) {
  return platform::loadTextAsset("Tables/" + tableName);
}

template <class Record>
bool TableReader<Record>::Load() {
  const std::string name(TableSchema<Record>::tableName);
  // A copy, so a loader that installs another loader while it runs does not destroy itself.
  const TableBytesLoader::Loader loader = TableBytesLoader::Load();
  const std::optional<std::vector<uint8_t>> bytes = loader(name);
  // Every lookup of a missing table tries again (the name check makes thousands in one click),
  // so the miss is logged once until the table turns up.
  static bool missLogged = false;
  if (!bytes) {
    if (!missLogged) {
      platform::logWarning("table \"" + name + "\" has no bytes; its lookups find nothing");
      missLogged = true;
    }
    return false;
  }
  missLogged = false;
  // The new map is in place before the first byte is read, so whatever a fault leaves behind
  // is what later lookups see, without reading the table again.
  Map& records = table().emplace();
  readTable<Record>(*bytes, [&](Record&& record, int32_t index) {
    const int32_t id = record.ID;
    if (!records.try_emplace(id, std::move(record)).second) {
      throw TableReadError("table \"" + name + "\": ID " + std::to_string(id) + " of record " +
                           std::to_string(index + 1) + " is already taken by an earlier record");
    }
  });
  return true;
}

template <class Record>
Record* TableReader<Record>::Lookup(int32_t key) {
  if (!table() && !Load()) {
    return nullptr;
  }
  const auto found = table()->find(key);
  return found == table()->end() ? nullptr : &found->second;
}

template class TableReader<banid>;
template class TableReader<rank>;
template class TableReader<shop>;

void TableManager::LoadTables() {
  banidReader::Load();
  rankReader::Load();
  shopReader::Load();
}

int judgeRank(int score) {
  constexpr int32_t kTopTier = 9;
  int tier = 0;
  for (int32_t key = 1; key <= kTopTier; ++key) {
    const rank* tierRecord = rankReader::Lookup(key);
    if (tierRecord != nullptr && tierRecord->point <= score) {
      tier = key;
    }
  }
  return tier;
}

}  // namespace teeter
