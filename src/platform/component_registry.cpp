/*
 * Keeps one process-wide map from type name to factory, which registration fills and component
 * creation searches.
 */
#include "platform/component_registry.h"

#include <map>

namespace platform {
namespace {

// Built on first use, so registering during static initialisation works; std::less<> lets lookups
// take a string_view without a temporary string.
std::map<std::string, ComponentFactory, std::less<>>& registry() {
  static std::map<std::string, ComponentFactory, std::less<>> types;
  return types;
}

}  // namespace

void registerComponentType(std::string typeName, ComponentFactory factory) {
  // Registering a name again replaces its factory.
  registry()[std::move(typeName)] = std::move(factory);
}

std::unique_ptr<Component> createComponent(std::string_view typeName, const nlohmann::json& entry,
                                           std::string_view objectName) {
  auto it = registry().find(typeName);
  if (it == registry().end()) return nullptr;
  return it->second(SceneFields(entry, typeName, objectName));
}

bool isComponentTypeRegistered(std::string_view typeName) { return registry().contains(typeName); }

}  // namespace platform
