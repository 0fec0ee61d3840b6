// JSON text from files a player or tester may have written by hand: settings and scene files.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// The deepest nesting of arrays and objects read: the game's own files nest 14 levels deep, and
// everything that walks a tree (the settings merge, template expansion, the object builder)
// recurses once per level, so a file nested a hundred thousand levels deep would overflow the
// stack long before it was used.
inline constexpr int kMaxJsonDepth = 128;

// Text that is not JSON, or nests deeper than kMaxJsonDepth. place() is the dotted path of object keys the
// parser had reached
// ("ads.fillRate"; array elements add nothing), empty at the top; reason() the parser's own
// message, which gives the line and column.
class JsonTextError : public std::runtime_error {
 public:
  JsonTextError(std::string place, const std::string& reason);
  const std::string& place() const { return place_; }
  const std::string& reason() const { return reason_; }

 private:
  std::string place_;
  std::string reason_;
};

// Parses `text`; throws JsonTextError. Nesting is refused as the parser opens the level beyond
// kMaxJsonDepth, before anything deeper is built.
nlohmann::json parseJsonText(std::string_view text);

}  // namespace platform
