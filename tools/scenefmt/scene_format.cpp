#include "scenefmt/scene_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace scenefmt {
namespace {

using nlohmann::json;

// What a JSON object is in a scene file; it decides the order of its keys.
enum class Kind { SceneRoot, Entry, Component, Plain };

constexpr std::array<std::string_view, 9> kEntryKeys{
    "name", "rename", "template", "active", "position", "rotation", "scale", "components", "children"};
constexpr std::array<std::string_view, 1> kComponentKeys{"type"};

std::span<const std::string_view> leadingKeys(Kind kind) {
  if (kind == Kind::Entry) return kEntryKeys;
  if (kind == Kind::Component) return kComponentKeys;
  return {};
}

// The kind of the values (or of the elements of the list) under `key` of an object of `kind`.
Kind memberKind(Kind kind, std::string_view key) {
  if (kind == Kind::SceneRoot && key == "objects") return Kind::Entry;
  if (kind == Kind::Entry && key == "children") return Kind::Entry;
  if (kind == Kind::Entry && key == "components") return Kind::Component;
  return Kind::Plain;
}

std::vector<std::string> orderedKeys(const json& object, Kind kind) {
  std::vector<std::string> keys;
  const auto lead = leadingKeys(kind);
  for (std::string_view key : lead)
    if (object.contains(key)) keys.emplace_back(key);
  // The object's own map is already in byte order, which is the order of the rest.
  for (const auto& item : object.items())
    if (std::find(lead.begin(), lead.end(), item.key()) == lead.end()) keys.push_back(item.key());
  return keys;
}

bool isWide(char32_t c) {
  return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF) ||
         (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF) ||
         (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
         (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Columns `text` takes on screen: one per character, two for a wide (CJK) one.
size_t displayWidth(std::string_view text) {
  size_t width = 0;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < text.size(); ++k) c = (c << 6) | (text[i + k] & 0x3F);
    width += isWide(c) ? 2 : 1;
    i += length;
  }
  return width;
}

std::string numberText(const json& number) {
  if (number.is_number_unsigned()) return std::to_string(number.get<std::uint64_t>());
  if (number.is_number_integer()) return std::to_string(number.get<std::int64_t>());
  const double value = number.get<double>();
  // "-0" would read back as the integer 0.
  if (value == 0 && std::signbit(value)) return "-0.0";
  std::array<char, 64> buffer;
  const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  std::string text(buffer.data(), result.ptr);
  // to_chars writes "1e+20" and "1e-05"; the exponent needs neither the sign nor the zeros.
  if (const size_t e = text.find('e'); e != std::string::npos) {
    std::string exponent = text.substr(e + 1);
    const bool negative = exponent.front() == '-';
    if (exponent.front() == '-' || exponent.front() == '+') exponent.erase(0, 1);
    exponent.erase(0, exponent.find_first_not_of('0'));
    text = text.substr(0, e + 1) + (negative ? "-" : "") + exponent;
  }
  return text;
}

std::string scalarText(const json& value) {
  if (value.is_number()) return numberText(value);
  return value.dump(-1, ' ', false, json::error_handler_t::strict);
}

bool isNumberArray(const json& value) {
  return value.is_array() && !value.empty() &&
         std::all_of(value.begin(), value.end(), [](const json& v) { return v.is_number(); });
}

bool isListOfNumberArrays(const json& value) {
  return value.is_array() && !value.empty() && std::all_of(value.begin(), value.end(), isNumberArray);
}

std::string inlineText(const json& value, Kind kind) {
  if (value.is_object()) {
    std::string text = "{";
    for (const std::string& key : orderedKeys(value, kind)) {
      if (text.size() > 1) text += ", ";
      text += scalarText(key) + ": " + inlineText(value[key], memberKind(kind, key));
    }
    return text + "}";
  }
  if (value.is_array()) {
    std::string text = "[";
    for (const json& element : value) {
      if (text.size() > 1) text += ", ";
      text += inlineText(element, kind);
    }
    return text + "]";
  }
  return scalarText(value);
}

class Writer {
 public:
  std::string text;

  // Writes `value` starting at column `column` of a line indented by `indent`; `comma` tells
  // whether a comma follows it on the same line.
  void write(const json& value, Kind kind, size_t indent, size_t column, bool comma, bool mayInline = true) {
    std::string oneLine = inlineText(value, kind);
    const bool fits = column + displayWidth(oneLine) + (comma ? 1 : 0) <= kColumnLimit;
    if (!value.is_structured() || value.empty() || isNumberArray(value) || (mayInline && fits)) {
      text += oneLine;
    } else if (value.is_object()) {
      writeObject(value, kind, indent);
    } else if (isListOfNumberArrays(value)) {
      writeFilled(value, kind, indent);
    } else {
      writeArray(value, kind, indent);
    }
  }

 private:
  void writeObject(const json& object, Kind kind, size_t indent) {
    text += "{\n";
    const std::vector<std::string> keys = orderedKeys(object, kind);
    for (size_t i = 0; i < keys.size(); ++i) {
      const std::string key = scalarText(keys[i]) + ": ";
      const bool more = i + 1 < keys.size();
      text += std::string(indent + 2, ' ') + key;
      write(object[keys[i]], memberKind(kind, keys[i]), indent + 2, indent + 2 + displayWidth(key), more);
      text += more ? ",\n" : "\n";
    }
    text += std::string(indent, ' ') + "}";
  }

  void writeArray(const json& array, Kind kind, size_t indent) {
    text += "[\n";
    for (size_t i = 0; i < array.size(); ++i) {
      const bool more = i + 1 < array.size();
      text += std::string(indent + 2, ' ');
      write(array[i], kind, indent + 2, indent + 2, more);
      text += more ? ",\n" : "\n";
    }
    text += std::string(indent, ' ') + "]";
  }

  // As many elements on a line as fit, each line but the last ending in a comma.
  void writeFilled(const json& array, Kind kind, size_t indent) {
    text += "[\n";
    std::string line;
    for (const json& element : array) {
      const std::string item = inlineText(element, kind);
      const std::string longer = line.empty() ? item : line + ", " + item;
      if (line.empty() || indent + 2 + displayWidth(longer) + 1 <= kColumnLimit) {
        line = longer;
      } else {
        text += std::string(indent + 2, ' ') + line + ",\n";
        line = item;
      }
    }
    text += std::string(indent + 2, ' ') + line + "\n" + std::string(indent, ' ') + "]";
  }
};

}  // namespace

std::string formatSceneFile(const nlohmann::json& file) {
  const bool scene = file.is_object() && file.contains("objects") && !file.contains("name");
  Writer writer;
  // A file opens up at its top even when it would fit on one line.
  writer.write(file, scene ? Kind::SceneRoot : Kind::Entry, 0, 0, false, false);
  return writer.text + "\n";
}

}  // namespace scenefmt
