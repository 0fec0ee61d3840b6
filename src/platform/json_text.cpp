#include "platform/json_text.h"

#include <vector>

namespace platform {
namespace {

std::string describe(const std::string& place, const std::string& reason) {
  return place.empty() ? reason : "at \"" + place + "\": " + reason;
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
    } else if (event == Event::array_start) {
      keys_.resize(level);
      keys_.emplace_back();
    } else if (event == Event::object_start) {
      keys_.resize(level);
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
