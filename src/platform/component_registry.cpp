#include "platform/component_registry.h"

#include <map>
#include <nlohmann/json.hpp>

namespace platform {
namespace {

std::map<std::string, ComponentFactory, std::less<>>& registry() {
  static std::map<std::string, ComponentFactory, std::less<>> types;
  return types;
}

}  // namespace

void registerComponentType(std::string typeName, ComponentFactory factory) {
  registry()[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> createComponent(std::string_view typeName, const nlohmann::json& entry) {
  auto it = registry().find(typeName);
  if (it == registry().end()) return nullptr;
  return it->second(entry);
}

Color readColorField(const nlohmann::json& entry, const char* key, Color fallback) {
  auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(),
          it->size() > 3 ? (*it)[3].get<float>() : 1.0f};
}

Vec2 readVec2Field(const nlohmann::json& entry, const char* key, Vec2 fallback) {
  auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>()};
}

bool isComponentTypeRegistered(std::string_view typeName) { return registry().contains(typeName); }

}  // namespace platform
