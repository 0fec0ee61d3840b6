// Component types by name, so that scene and template files can name them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/object.h"
#include "platform/scene_fields.h"

namespace platform {

// Builds a component from the fields of its entry in a scene or template file. Throws
// std::runtime_error for bad fields.
using ComponentFactory = std::function<std::unique_ptr<Component>(const SceneFields&)>;

void registerComponentType(std::string typeName, ComponentFactory factory);
// nullptr when the type is unknown. `entry` is the whole JSON object, including "type";
// `objectName` names the object it is built for, in the load problems its fields report.
std::unique_ptr<Component> createComponent(std::string_view typeName, const nlohmann::json& entry,
                                           std::string_view objectName = {});
bool isComponentTypeRegistered(std::string_view typeName);

// For components whose file entry carries no fields.
template <class T>
void registerSimpleComponentType(std::string typeName) {
  registerComponentType(std::move(typeName), [](const SceneFields&) { return std::make_unique<T>(); });
}

}  // namespace platform
