// The byte format shared by every data table: little-endian 32-bit integers and texts stored as
// a variable-length byte count followed by UTF-8.
//
// A text's count is an unsigned integer in groups of 7 bits, least significant group first; a
// byte with its high bit set means another one follows, and a count takes at most 5 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace teeter {

// Raised when a table's bytes do not hold what its layout promises (cut short, a repeated ID,
// a text count that runs past the end or needs a sixth byte).
class TableReadError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Decodes UTF-8, replacing every maximal ill-formed subpart with U+FFFD (the Unicode and
// WHATWG practice), so the result is always valid UTF-8.
std::string decodeUtf8Lossy(std::string_view bytes);

bool isValidUtf8(std::string_view bytes);

// The length of the well-formed UTF-8 sequence that starts at byte `pos`, or 0 when none does.
size_t utf8SequenceLength(std::string_view bytes, size_t pos);

// Reads fields front to back from an in-memory copy of one table. Every read checks the bytes
// left and throws TableReadError naming the table and the offset.
class ByteReader {
 public:
  ByteReader(std::span<const uint8_t> bytes, std::string_view tableName);

  int32_t readInt32();
  std::string readText();

  size_t offset() const { return offset_; }
  std::string_view tableName() const { return tableName_; }

  [[noreturn]] void fail(const std::string& what) const;

 private:
  uint8_t readByte(const char* inside);

  std::span<const uint8_t> bytes_;
  std::string_view tableName_;
  size_t offset_ = 0;
};

// Appends fields in the same format; the table compiler writes tables with it.
class ByteWriter {
 public:
  void writeInt32(int32_t value);
  void writeText(std::string_view utf8);

  const std::vector<uint8_t>& bytes() const { return bytes_; }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace teeter
