/*
 * Reads and writes the tables' binary layout: 4-byte integers, lowest byte first, and texts
 * preceded by their byte count in 7-bit groups. The reader keeps one offset, checks the bytes left
 * before it advances, and throws TableReadError when they run out. Texts it reads pass through the
 * UTF-8 decoder, which swaps ill-formed parts for U+FFFD.
 */
#include "foundation/table_bytes.h"

namespace teeter {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD in UTF-8

// Length of the well-formed sequence that starts at `pos`, or 0 if none does. `next` receives
// the position where an ill-formed subpart ends: the first byte that cannot continue it.
size_t wellFormedLength(std::string_view s, size_t pos, size_t& next) {
  const auto lead = static_cast<uint8_t>(s[pos]);
  if (lead < 0x80) {
    return 1;
  }
  // Continuation count and the allowed range of the first continuation byte, which rules out
  // overlong forms, surrogates and values above U+10FFFF.
  size_t continuations = 0;
  uint8_t low = 0x80;
  uint8_t high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    continuations = 1;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    continuations = 2;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    continuations = 3;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    // A stray continuation byte or an impossible lead such as 0xFF is an ill-formed part of one
    // byte.
    next = pos + 1;
    return 0;
  }
  size_t at = pos + 1;
  for (size_t k = 0; k < continuations; ++k, ++at) {
    if (at >= s.size()) {
      next = at;
      return 0;
    }
    const auto byte = static_cast<uint8_t>(s[at]);
    if (byte < low || byte > high) {
      // The offending byte is left for the next round, as it may start a character: E2 82 41 gives
      // one U+FFFD and then "A".
      next = at;
      return 0;
    }
    // Only the first continuation byte has a narrowed range; later ones take 80 to BF.
    low = 0x80;
    high = 0xBF;
  }
  return continuations + 1;
}

}  // namespace

std::string decodeUtf8Lossy(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t next = pos;
    const size_t length = wellFormedLength(bytes, pos, next);
    if (length > 0) {
      out.append(bytes.substr(pos, length));
      pos += length;
    } else {
      out.append(kReplacement);
      // `next` lies at least one byte past `pos` here, so the loop always ends.
      pos = next;
    }
  }
  return out;
}

// `pos` must lie inside `bytes`, because the lead byte is read without a check. An ill-formed
// start gives 0.
size_t utf8SequenceLength(std::string_view bytes, size_t pos) {
  size_t next = pos;
  return wellFormedLength(bytes, pos, next);
}

bool isValidUtf8(std::string_view bytes) {
  size_t pos = 0;
  while (pos < bytes.size()) {
    size_t next = pos;
    const size_t length = wellFormedLength(bytes, pos, next);
    if (length == 0) {
      return false;
    }
    pos += length;
  }
  return true;
}

ByteReader::ByteReader(std::span<const uint8_t> bytes, std::string_view tableName)
    : bytes_(bytes), tableName_(tableName) {}

void ByteReader::fail(const std::string& what) const {
  throw TableReadError("table \"" + std::string(tableName_) + "\", byte " + std::to_string(offset_) + " of " +
                       std::to_string(bytes_.size()) + ": " + what);
}

uint8_t ByteReader::readByte(const char* inside) {
  if (offset_ >= bytes_.size()) {
    fail(std::string("the bytes end inside ") + inside);
  }
  return bytes_[offset_++];
}

int32_t ByteReader::readInt32() {
  // The offset never passes the size, so this subtraction cannot wrap.
  if (bytes_.size() - offset_ < 4) {
    fail("the bytes end inside a 4-byte integer");
  }
  uint32_t value = 0;
  for (size_t i = 0; i < 4; ++i) {
    // Built by shifts, so the machine's own byte order does not matter: 2C 01 00 00 gives 44 + 256
    // = 300.
    value |= static_cast<uint32_t>(bytes_[offset_ + i]) << (8 * i);
  }
  offset_ += 4;
  return static_cast<int32_t>(value);
}

std::string ByteReader::readText() {
  // Five groups of 7 bits hold any 32-bit count; a fifth byte that asks for more is corrupt.
  constexpr size_t kMaxCountBytes = 5;
  uint64_t length = 0;
  for (size_t i = 0;; ++i) {
    const uint8_t byte = readByte("a text length");
    // The low seven bits carry the count and the top bit says that more follow: AC 02 gives 44 +
    // (2 << 7) = 300. Five groups make 35 bits, hence the 64-bit sum.
    length |= static_cast<uint64_t>(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) {
      break;
    }
    if (i + 1 == kMaxCountBytes) {
      fail("a text length goes on past 5 bytes");
    }
  }
  if (length > bytes_.size() - offset_) {
    fail("a text of " + std::to_string(length) + " bytes runs past the end");
  }
  const auto* start = reinterpret_cast<const char*>(bytes_.data() + offset_);
  // Advances by the stored length, not the decoded one, which can be longer after replacements.
  offset_ += static_cast<size_t>(length);
  return decodeUtf8Lossy(std::string_view(start, static_cast<size_t>(length)));
}

void ByteWriter::writeInt32(int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (size_t i = 0; i < 4; ++i) {
    bytes_.push_back(static_cast<uint8_t>(bits >> (8 * i)));
  }
}

void ByteWriter::writeText(std::string_view utf8) {
  auto length = static_cast<uint32_t>(utf8.size());
  // A count of 200 is written as C8 01, and an empty text as a single 0 byte.
  while (length >= 0x80) {
    bytes_.push_back(static_cast<uint8_t>(length | 0x80));
    length >>= 7;
  }
  bytes_.push_back(static_cast<uint8_t>(length));
  bytes_.insert(bytes_.end(), utf8.begin(), utf8.end());
}

}  // namespace teeter
