#include "platform/scene_file.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <optional>
#include <stdexcept>
#include <vector>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"

namespace platform {
namespace {

std::map<std::string, std::optional<nlohmann::json>, std::less<>>& fileCache() {
  static std::map<std::string, std::optional<nlohmann::json>, std::less<>> cache;
  return cache;
}

const nlohmann::json* loadCached(const std::string& path) {
  auto& cache = fileCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second ? &*it->second : nullptr;
  std::optional<nlohmann::json> parsed;
  if (auto file = findResourceFile(path, {".json"})) {
    std::ifstream in(*file);
    try {
      parsed = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
      throw std::runtime_error("bad data file " + file->string() + ": " + e.what());
    }
  }
  auto& slot = cache[path];
  slot = std::move(parsed);
  return slot ? &*slot : nullptr;
}

Vec3 readVec3(const nlohmann::json& entry, const char* key, Vec3 fallback) {
  auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  if (!it->is_array() || it->size() < 2 || it->size() > 3)
    throw std::runtime_error(std::string("\"") + key + "\" must be [x, y] or [x, y, z]");
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() == 3 ? (*it)[2].get<float>() : fallback.z};
}

std::string entryName(const nlohmann::json& entry) {
  auto it = entry.find("name");
  return it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

[[noreturn]] void refuse(const nlohmann::json& entry, std::string what) {
  throw SceneFileError({currentLoadFile(), entryName(entry), std::move(what)});
}

// The templates being applied on this thread, outermost first: a template met again uses itself.
thread_local std::vector<std::string> applying;

const nlohmann::json& listIn(const nlohmann::json& entry, const char* key) {
  static const nlohmann::json none = nlohmann::json::array();
  auto it = entry.find(key);
  if (it == entry.end()) return none;
  if (!it->is_array()) refuse(entry, std::string("\"") + key + "\" must be a list");
  return *it;
}

nlohmann::json expandEntry(const nlohmann::json& entry);

// The index of the first element of `list` not yet `taken` that has `key` equal to `value`;
// list.size() when there is none.
size_t firstUntaken(const nlohmann::json& list, const std::vector<bool>& taken, const char* key,
                    const nlohmann::json& value) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (taken[i] || !list[i].is_object()) continue;
    if (auto it = list[i].find(key); it != list[i].end() && *it == value) return i;
  }
  return list.size();
}

// Adds `change`'s components to `base`'s, each setting its fields in the first component of its
// type that no earlier one has set, or added after them.
void applyComponents(nlohmann::json& base, const nlohmann::json& change) {
  nlohmann::json components = base.value("components", nlohmann::json::array());
  std::vector<bool> taken(components.size(), false);
  for (const nlohmann::json& component : listIn(change, "components")) {
    const size_t i = component.is_object() && component.contains("type")
                         ? firstUntaken(components, taken, "type", component["type"])
                         : components.size();
    if (i == components.size()) {
      components.push_back(component);
      taken.push_back(true);
      continue;
    }
    for (const auto& field : component.items()) components[i][field.key()] = field.value();
    taken[i] = true;
  }
  if (!components.empty()) base["components"] = std::move(components);
}

void applyChange(nlohmann::json& base, const nlohmann::json& change, bool isTemplateChild);

// Adds `change`'s children to `base`'s: one named like a child of the template changes the first
// such child not already changed; the others (and any naming a template) are added after them.
void applyChildren(nlohmann::json& base, const nlohmann::json& change) {
  nlohmann::json children = base.value("children", nlohmann::json::array());
  std::vector<bool> taken(children.size(), false);
  for (const nlohmann::json& child : listIn(change, "children")) {
    const bool mayMatch = child.is_object() && !child.contains("template") && child.contains("name");
    const size_t i = mayMatch ? firstUntaken(children, taken, "name", child["name"]) : children.size();
    if (i == children.size()) {
      children.push_back(expandEntry(child));
      taken.push_back(true);
      continue;
    }
    applyChange(children[i], child, true);
    taken[i] = true;
  }
  if (!children.empty()) base["children"] = std::move(children);
}

// Changes `base` (a template's object, or a child of it) by `change`, as scene_file.h tells.
void applyChange(nlohmann::json& base, const nlohmann::json& change, bool isTemplateChild) {
  for (const char* key : {"name", "active", "position", "rotation", "scale"})
    if (auto it = change.find(key); it != change.end()) base[key] = *it;
  if (auto it = change.find("rename"); it != change.end()) {
    if (!isTemplateChild) refuse(change, "\"rename\" renames only a child taken from a template");
    base["name"] = *it;
  }
  applyComponents(base, change);
  applyChildren(base, change);
}

nlohmann::json expandEntry(const nlohmann::json& entry) {
  // Not an object entry: left for the builder to refuse with its own message.
  if (!entry.is_object()) return entry;
  auto it = entry.find("template");
  if (it == entry.end()) {
    nlohmann::json plain = nlohmann::json::object();
    applyChange(plain, entry, false);
    return plain;
  }
  if (!it->is_string()) refuse(entry, "\"template\" must be a path such as \"Prefabs/ui/button\"");
  const std::string path = it->get<std::string>();
  if (std::find(applying.begin(), applying.end(), path) != applying.end()) {
    std::string chain;
    for (const std::string& used : applying) chain += used + " -> ";
    refuse(entry, "template \"" + path + "\" uses itself (" + chain + path + ")");
  }
  const nlohmann::json* base = loadTemplate(path);
  if (!base) refuse(entry, "no template \"" + path + "\"");
  if (!base->is_object()) refuse(entry, "template \"" + path + "\" is not an object entry");
  nlohmann::json expanded = *base;
  applyChange(expanded, entry, false);
  return expanded;
}

std::map<std::string, std::optional<nlohmann::json>, std::less<>>& templateCache() {
  static std::map<std::string, std::optional<nlohmann::json>, std::less<>> cache;
  return cache;
}

// Builds an entry whose templates are all applied (expandTemplates).
GameObject& buildInactive(Scene& scene, const nlohmann::json& entry, GameObject* parent, bool& wantActive) {
  if (!entry.is_object() || !entry.contains("name"))
    throw std::runtime_error("object entry without a \"name\"");
  const std::string name = entry["name"].get<std::string>();
  GameObject& object = scene.createObject(name, parent);
  try {
    wantActive = entry.value("active", true);
    // Built inactive, so that no component wakes before the tree is complete.
    object.setActive(false);
    object.setLocalPosition(readVec3(entry, "position", {}));
    object.setLocalEulerAngles(readVec3(entry, "rotation", {}));
    object.setLocalScale(readVec3(entry, "scale", {1, 1, 1}));
    if (auto it = entry.find("components"); it != entry.end()) {
      for (const auto& c : *it) {
        const std::string type = c.at("type").get<std::string>();
        auto component = createComponent(type, c, name);
        if (!component) throw std::runtime_error("unknown component type \"" + type + "\"");
        object.attach(std::move(component));
      }
    }
    if (auto it = entry.find("children"); it != entry.end()) {
      for (const auto& childEntry : *it) {
        bool childActive = true;
        GameObject& child = buildInactive(scene, childEntry, &object, childActive);
        child.setActive(childActive);  // parent still inactive: nothing wakes yet
      }
    }
  } catch (const std::exception& e) {
    // Leave no half-built object behind (it is inactive, so nothing of it runs meanwhile).
    scene.destroy(object);
    throw std::runtime_error("object \"" + name + "\": " + e.what());
  }
  return object;
}

}  // namespace

SceneFileError::SceneFileError(LoadProblem problem)
    : std::runtime_error(problem.message()), problem_(std::move(problem)) {}

const nlohmann::json* loadTemplate(std::string_view path) {
  auto& cache = templateCache();
  if (auto it = cache.find(path); it != cache.end()) return it->second ? &*it->second : nullptr;
  const std::string key(path);
  const nlohmann::json* raw = loadCached(key);
  std::optional<nlohmann::json> expanded;
  if (raw) {
    // Faults inside the template are its own file's.
    LoadFileScope file(key);
    applying.push_back(key);
    try {
      expanded = expandEntry(*raw);
    } catch (...) {
      applying.pop_back();
      throw;
    }
    applying.pop_back();
  }
  auto& slot = cache[key];
  slot = std::move(expanded);
  return slot ? &*slot : nullptr;
}

nlohmann::json expandTemplates(const nlohmann::json& entry) { return expandEntry(entry); }

const nlohmann::json* loadSceneFile(std::string_view name) {
  return loadCached("Scenes/" + std::string(name));
}

GameObject& buildObjectTree(Scene& scene, const nlohmann::json& entry, GameObject* parent) {
  bool active = true;
  GameObject& built = buildInactive(scene, expandEntry(entry), parent, active);
  built.setActive(active);
  return built;
}

void buildSceneObjects(Scene& scene, const nlohmann::json& objects) {
  LoadFileScope file("Scenes/" + scene.name());
  std::vector<nlohmann::json> entries;
  for (const auto& entry : objects) entries.push_back(expandEntry(entry));
  std::vector<std::pair<GameObject*, bool>> built;
  for (const auto& entry : entries) {
    bool active = true;
    built.emplace_back(&buildInactive(scene, entry, nullptr, active), active);
  }
  scene.activateTogether(built);
}

}  // namespace platform
