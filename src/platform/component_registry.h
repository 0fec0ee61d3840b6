// Component types by name, so that scene and template files can name them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/object.h"

namespace platform {

// Builds a component from its entry in a scene or template file (the whole JSON object,
// including "type"). Throws std::runtime_error for bad fields.
using ComponentFactory = std::function<std::unique_ptr<Component>(const nlohmann::json&)>;

void registerComponentType(std::string typeName, ComponentFactory factory);
// nullptr when the type is unknown.
std::unique_ptr<Component> createComponent(std::string_view typeName, const nlohmann::json& entry);
bool isComponentTypeRegistered(std::string_view typeName);

// Fields of an entry: [r, g, b] or [r, g, b, a]; [x, y]. The fallback when the key is absent.
Color readColorField(const nlohmann::json& entry, const char* key, Color fallback);
Vec2 readVec2Field(const nlohmann::json& entry, const char* key, Vec2 fallback);

// For components whose file entry carries no fields.
template <class T>
void registerSimpleComponentType(std::string typeName) {
  registerComponentType(std::move(typeName), [](const nlohmann::json&) { return std::make_unique<T>(); });
}

}  // namespace platform
