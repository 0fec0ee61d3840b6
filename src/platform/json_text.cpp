#include "platform/json_text.h"

#include <string>
#include <vector>

namespace platform {
namespace {

// One line for the log: a place deep in a tree is cut to its last keys.
std::string describe(const std::string& place, const std::string& reason) {
  constexpr size_t kShown = 80;
  if (place.empty()) return reason;
  const std::string shown = place.size() > kShown ? "..." + place.substr(place.size() - kShown) : place;
  return "at \"" + shown + "\": " + reason;
}

// The object keys open at each depth while the parser reads; an array's elements add none.
class KeyPath {
 public:
  bool onEvent(int depth, nlohmann::json::parse_event_t event, const nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    const auto level = static_cast<size_t>(depth);
    if (event == Event::key) {
      keys_.resize(level);
      if (level > 0) keys_[level - 1] = parsed.get<std::string>();
    } else if (event == Event::array_start || event == Event::object_start) {
      // `depth` counts the levels already open around this one.
      if (depth + 1 > kMaxJsonDepth)
        throw JsonTextError(dotted(), "nested deeper than " + std::to_string(kMaxJsonDepth) + " levels");
      keys_.resize(level);
      if (event == Event::array_start) keys_.emplace_back();
    }
    return true;
  }

  std::string dotted() const {
    std::string path;
    for (const std::string& key : keys_) {
      if (key.empty()) continue;
      path += (path.empty() ? "" : ".") + key;
    }
    return path;
  }

 private:
  std::vector<std::string> keys_;
};

}  // namespace

JsonTextError::JsonTextError(std::string place, const std::string& reason)
    : std::runtime_error(describe(place, reason)), place_(std::move(place)), reason_(reason) {}

nlohmann::json parseJsonText(std::string_view text) {
  KeyPath path;
  try {
    return nlohmann::json::parse(
        text, [&path](int depth, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
          return path.onEvent(depth, event, parsed);
        });
  } catch (const nlohmann::json::exception& e) {
    throw JsonTextError(path.dotted(), e.what());
  }
}

}  // namespace platform
