// JSON text from files a player or tester may have written by hand: settings and scene files.
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Text that is not JSON. place() is the dotted path of object keys the parser had reached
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

// Parses `text`; throws JsonTextError.
nlohmann::json parseJsonText(std::string_view text);

}  // namespace platform
