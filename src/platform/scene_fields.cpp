/*
 * Reads typed values out of one component's JSON entry and checks their form on the way. The typed
 * getters reach the entry through find(), so an absent key gives an empty optional and is no
 * error. A value of the wrong JSON type ends in fail(), which throws. A well-formed path that
 * names no asset goes to reportLoadProblem() instead and is left out of the result. The component
 * and object names serve only to say in those messages where the problem is.
 */
#include "platform/scene_fields.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/load_check.h"
#include "platform/scene_file.h"

namespace platform {
namespace {

// Both bounds are inclusive. The getters call this before they index the list or convert its
// items, so neither step can meet a missing or non-numeric item.
bool isNumberList(const nlohmann::json& value, size_t minSize, size_t maxSize) {
  if (!value.is_array() || value.size() < minSize || value.size() > maxSize) return false;
  for (const nlohmann::json& item : value)
    if (!item.is_number()) return false;
  return true;
}

// What `load` makes of the path at `key`: nothing when the key is absent, and nothing (reported
// as a load problem) when the path names no `kind`.
template <class Load>
auto resource(const SceneFields& fields, const char* key, const char* kind, Load load) {
  // The type follows what `load` returns, a sprite handle or a plain pointer alike. A null one is
  // never stored, so a filled optional holds something usable.
  std::optional<decltype(load(std::string()))> result;
  const std::optional<std::string> path = fields.string(key);
  if (!path) return result;
  if (auto loaded = load(*path))
    result = std::move(loaded);
  else
    reportLoadProblem(fields.object(),
                      fields.component() + "." + key + ": no " + kind + " \"" + *path + "\"");
  return result;
}

}  // namespace

SceneFields::SceneFields(const nlohmann::json& entry, std::string_view component, std::string_view object)
    : entry_(entry), component_(component), object_(object) {}

bool SceneFields::contains(const char* key) const { return find(key) != nullptr; }

// The pointer leads into the entry itself. A key written with null still counts as present:
// contains() is true for it and the typed getters throw.
const nlohmann::json* SceneFields::find(const char* key) const {
  if (!entry_.is_object()) return nullptr;
  auto it = entry_.find(key);
  return it == entry_.end() ? nullptr : &*it;
}

// Always throws, and the getters rely on it: they go on to convert the value right after the
// check, without a return.
void SceneFields::fail(const char* key, std::string_view what) const {
  throw std::runtime_error(component_ + "." + key + ": " + std::string(what));
}

void SceneFields::reportUnknownName(const char* key, std::string_view name,
                                    std::span<const std::string_view> known) const {
  std::string list;
  // The separator goes before each name but the first, so "a" and "b" become "a, b".
  for (std::string_view k : known) list += (list.empty() ? "" : ", ") + std::string(k);
  reportLoadProblem(object_, component_ + "." + key + ": unknown value \"" + std::string(name) +
                                 "\" (known: " + list + ")");
}

std::optional<bool> SceneFields::boolean(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_boolean()) fail(key, "must be true or false");
  return v->get<bool>();
}

std::optional<int> SceneFields::integer(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  // A whole number written with a fraction part (48.0) is still a whole number.
  const double d = v->is_number() ? v->get<double>() : 0.5;
  // A value that is no number arrives as 0.5, which differs from its floor 0 and fails just as
  // 48.5 does. The range is checked while the value is still a double, because converting one that
  // does not fit an int is undefined.
  if (d != std::floor(d) || d < std::numeric_limits<int>::min() || d > std::numeric_limits<int>::max())
    fail(key, "must be a whole number");
  return static_cast<int>(d);
}

std::optional<float> SceneFields::number(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_number()) fail(key, "must be a number");
  return v->get<float>();
}

std::optional<std::string> SceneFields::string(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_string()) fail(key, "must be a text");
  return v->get<std::string>();
}

std::optional<Vec2> SceneFields::vec2(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  if (!isNumberList(*v, 2, 2)) fail(key, "must be [x, y]");
  return Vec2{(*v)[0].get<float>(), (*v)[1].get<float>()};
}

std::optional<Vec3> SceneFields::vec3(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  if (!isNumberList(*v, 3, 3)) fail(key, "must be [x, y, z]");
  return Vec3{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>()};
}

std::optional<Color> SceneFields::color(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  if (!isNumberList(*v, 3, 4)) fail(key, "must be [r, g, b] or [r, g, b, a]");
  // Three numbers give an opaque colour: [1, 0.5, 0] gets alpha 1.
  return Color{(*v)[0].get<float>(), (*v)[1].get<float>(), (*v)[2].get<float>(),
               v->size() > 3 ? (*v)[3].get<float>() : 1.0f};
}

std::optional<std::vector<Vec2>> SceneFields::vec2List(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_array()) fail(key, "must be a list of [x, y]");
  // An empty list in the entry gives an empty vector, which callers can tell from the empty
  // optional of an absent key.
  std::vector<Vec2> points;
  for (const nlohmann::json& p : *v) {
    if (!isNumberList(p, 2, 2)) fail(key, "every point must be [x, y]");
    points.push_back({p[0].get<float>(), p[1].get<float>()});
  }
  return points;
}

std::optional<Range> SceneFields::range(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  // A single number is a range of no width: 5 gives 5 to 5.
  if (v->is_number()) return Range{v->get<float>(), v->get<float>()};
  if (!isNumberList(*v, 2, 2)) fail(key, "must be [min, max] or a number");
  return Range{(*v)[0].get<float>(), (*v)[1].get<float>()};
}

std::optional<SpriteRef> SceneFields::sprite(const char* key) const {
  return resource(*this, key, "sprite", [](const std::string& path) { return loadSprite(path); });
}

std::optional<std::vector<SpriteRef>> SceneFields::spriteList(const char* key) const {
  const nlohmann::json* v = find(key);
  if (!v) return std::nullopt;
  if (!v->is_array() ||
      !std::all_of(v->begin(), v->end(), [](const nlohmann::json& p) { return p.is_string(); }))
    fail(key, "must be a list of sprite paths");
  std::vector<SpriteRef> sprites;
  for (const nlohmann::json& p : *v) {
    const std::string path = p.get<std::string>();
    // An unknown path leaves no gap: of three paths with the second unknown, two sprites remain
    // and the third moves to index 1.
    if (SpriteRef sprite = loadSprite(path))
      sprites.push_back(std::move(sprite));
    else
      reportLoadProblem(object_, component_ + "." + key + ": no sprite \"" + path + "\"");
  }
  return sprites;
}

std::optional<ClipRef> SceneFields::clip(const char* key) const {
  return resource(*this, key, "sound", [](const std::string& path) { return loadClip(path); });
}

std::optional<std::string> SceneFields::templatePath(const char* key) const {
  // The template is loaded only to check that it exists. The caller gets the path, read again from
  // the same key.
  if (!resource(*this, key, "template", [](const std::string& path) { return loadTemplate(path); }))
    return std::nullopt;
  return string(key);
}

}  // namespace platform
