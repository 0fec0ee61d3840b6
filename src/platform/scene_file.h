// Scene and template files: JSON trees of objects with their components.
//
// An object entry: {"name": ..., "active": true, "position": [x, y, z], "rotation": [x, y, z],
// "scale": [x, y, z], "components": [{"type": ..., fields...}], "children": [...]}.
// A template file holds one object entry; a scene file {"objects": [...]}. The files are kept
// in one written form by tools/scenefmt.
//
// Templates. An entry {"template": "Prefabs/ui/button", ...} is the template's object changed by
// what the entry gives:
// - "name", "active", "position", "rotation" and "scale" replace the template's;
// - a component whose "type" is that of one of the template's components sets its fields in
//   the first such component not already changed by the entry; any other component is added
//   after the template's;
// - a child whose "name" is that of one of the template's children changes the first such child
//   not already changed, by these same rules (so a label's text or a digit's sprite can be set
//   deep in the tree), and may give it a new name with "rename"; a child that names a template
//   of its own, or no child of the template, is added after the template's children.
// Templates may use templates. A template that names a missing template, or itself, refuses to
// build with a SceneFileError.
//
// Every entry is checked before it is used: it is a JSON object, "name", "rename" and "template"
// are texts, "active" is true or false, "position", "rotation" and "scale" are [x, y] or
// [x, y, z], "components" is a list of objects each with a "type" text and "children" a list.
// A file that breaks any of these, or whose components refuse their fields, is refused as a
// whole with a SceneFileError naming the file and the object's path in it ("Canvas/okBtn"; an
// entry without a name is called by its list and index, "children[2]").
#pragma once

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string_view>

#include "platform/load_check.h"
#include "platform/object.h"

namespace platform {

class Scene;

// A scene or template that cannot be built as written: it is not shaped as told above, a
// template it names does not exist or uses itself, or a "rename" renames nothing. The problem
// names the file the fault is written in (a template's own file for a fault inside it) and the
// object; what() is its message:
// "Scenes/GameScene: object \"Canvas/rotateBtn\": no template \"Prefabs/ui/nowhere\"".
class SceneFileError : public std::runtime_error {
 public:
  explicit SceneFileError(LoadProblem problem);
  const LoadProblem& problem() const { return problem_; }

 private:
  LoadProblem problem_;
};

// The template at `path` ("Prefabs/car21") with every template it uses applied, cached for the
// run; nullptr when there is no such file. Throws std::runtime_error when the file is not valid
// JSON, SceneFileError when it is not one object entry or a template it uses cannot be applied.
const nlohmann::json* loadTemplate(std::string_view path);

// `entry` with its own template and those of all its descendants applied: the tree as it is
// built, with no "template" left in it. Faults are reported as coming from the file of the
// innermost LoadFileScope. Throws SceneFileError.
nlohmann::json expandTemplates(const nlohmann::json& entry);

// The parsed scene file "Scenes/<name>"; nullptr when there is no such scene. Throws
// std::runtime_error when the file is not valid JSON, SceneFileError when it is not an object
// with a list "objects".
const nlohmann::json* loadSceneFile(std::string_view name);

// Builds the object tree of `entry` under `parent` (nullptr: a root). Components wake once the
// whole tree exists, so that each sees its siblings and children in awake().
// Throws SceneFileError naming the object and field for malformed entries and for a template
// that cannot be applied.
GameObject& buildObjectTree(Scene& scene, const nlohmann::json& entry, GameObject* parent);

// Builds every root of a scene file's "objects" before any component wakes, as a scene's
// objects all exist before the first of them is created for the game. Templates are applied
// to every root before the first object is made, so a refused scene leaves nothing behind.
// Problems reported meanwhile name the file "Scenes/<scene name>".
void buildSceneObjects(Scene& scene, const nlohmann::json& objects);

}  // namespace platform
