// The one written form of scene and template files, so that a diff shows what changed and a
// reader sees an object at a glance.
//
// - Two-space indents; a value that fits in 100 columns (counting a wide character as two) is
//   written on one line, anything longer is opened up one member per line.
// - Arrays of numbers (vectors, colours) always stay on one line; a list of them (a collider
//   outline) is filled line by line.
// - Numbers in their shortest form that reads back as the same number (0.1, 2, 1e-5).
// - Keys in a fixed order: in an object entry "name", "rename", "template", "active",
//   "position", "rotation", "scale", "components", "children" lead; in a component "type";
//   every other key follows in alphabetical order.
#pragma once

#include <nlohmann/json.hpp>
#include <string>

namespace scenefmt {

inline constexpr int kColumnLimit = 100;

// The text of a scene file ({"objects": [...]}) or a template file (one object entry) in the
// form above, ending in a newline. Reading it back gives `file` again. Throws
// nlohmann::json::type_error for a text that is not valid UTF-8.
std::string formatSceneFile(const nlohmann::json& file);

}  // namespace scenefmt
