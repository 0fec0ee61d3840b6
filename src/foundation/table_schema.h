// Field lists of the stored tables: the one description of each record layout that the game's
// readers and the table compiler (tools/tablec) both walk, so the two cannot drift apart.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

#include "foundation/records.h"
#include "foundation/table_bytes.h"

namespace teeter {

// One stored field: its name in the text sources and the record member it fills.
template <class Record, class Value>
struct TableField {
  std::string_view name;
  Value Record::*member;
};

// Specialised for every stored record type with `tableName` (the file under "Tables/") and
// `fields` (a tuple of TableField in file order; the first one is the key `ID`).
template <class Record>
struct TableSchema;

template <>
struct TableSchema<banid> {
  static constexpr std::string_view tableName = "banid";
  static constexpr auto fields =
      std::make_tuple(TableField<banid, int32_t>{"ID", &banid::ID},
                      TableField<banid, std::string>{"sensitivetype", &banid::sensitivetype},
                      TableField<banid, std::string>{"sensitivewords", &banid::sensitivewords});
};

template <>
struct TableSchema<rank> {
  static constexpr std::string_view tableName = "rank";
  static constexpr auto fields = std::make_tuple(TableField<rank, int32_t>{"ID", &rank::ID},
                                                 TableField<rank, int32_t>{"point", &rank::point},
                                                 TableField<rank, int32_t>{"arewards", &rank::arewards},
                                                 TableField<rank, int32_t>{"brewards", &rank::brewards});
};

template <>
struct TableSchema<shop> {
  static constexpr std::string_view tableName = "shop";
  static constexpr auto fields = std::make_tuple(
      TableField<shop, int32_t>{"ID", &shop::ID}, TableField<shop, int32_t>{"shopid", &shop::shopid},
      TableField<shop, int32_t>{"carid", &shop::carid}, TableField<shop, int32_t>{"rank", &shop::rank},
      TableField<shop, int32_t>{"sign", &shop::sign});
};

inline void readField(ByteReader& in, int32_t& value) { value = in.readInt32(); }
inline void readField(ByteReader& in, std::string& value) { value = in.readText(); }

// Reads one record field by field in file order.
template <class Record>
Record readRecord(ByteReader& in) {
  Record record;
  std::apply([&](const auto&... field) { (readField(in, record.*(field.member)), ...); },
             TableSchema<Record>::fields);
  return record;
}

// Reads the record count and then that many records, handing each to `onRecord(record, index)`
// as soon as it is complete, so a fault later in the file leaves the earlier ones delivered.
// A count of 0 or below is an empty table; bytes after the last record are ignored. Nothing is
// reserved from the count, so a corrupt huge count costs no memory before the bytes run out.
template <class Record, class OnRecord>
void readTable(std::span<const uint8_t> bytes, OnRecord&& onRecord) {
  ByteReader in(bytes, TableSchema<Record>::tableName);
  const int32_t count = in.readInt32();
  for (int32_t index = 0; index < count; ++index) {
    Record record;
    try {
      record = readRecord<Record>(in);
    } catch (const TableReadError& error) {
      throw TableReadError(std::string(error.what()) + " (record " + std::to_string(index + 1) + " of " +
                           std::to_string(count) + ")");
    }
    onRecord(std::move(record), index);
  }
}

}  // namespace teeter
