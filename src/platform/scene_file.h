// Scene and template files: JSON trees of objects with their components.
//
// An object entry: {"name": ..., "active": true, "position": [x, y, z], "rotation": [x, y, z],
// "scale": [x, y, z], "components": [{"type": ..., fields...}], "children": [...]}.
// A template file holds one object entry; a scene file {"objects": [...]}.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "platform/object.h"

namespace platform {

class Scene;

// The parsed template at `path` ("Prefabs/car21"), cached for the run; nullptr when missing.
// Throws std::runtime_error when the file exists but is not valid JSON.
const nlohmann::json* loadTemplate(std::string_view path);

// The parsed scene file "Scenes/<name>"; nullptr when there is no such scene.
const nlohmann::json* loadSceneFile(std::string_view name);

// Builds the object tree of `entry` under `parent` (nullptr: a root). Components wake once the
// whole tree exists, so that each sees its siblings and children in awake().
// Throws std::runtime_error naming the object and field for malformed entries.
GameObject& buildObjectTree(Scene& scene, const nlohmann::json& entry, GameObject* parent);

// Builds every root of a scene file's "objects" before any component wakes, as a scene's
// objects all exist before the first of them is created for the game.
void buildSceneObjects(Scene& scene, const nlohmann::json& objects);

}  // namespace platform
