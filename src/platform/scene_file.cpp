#include "platform/scene_file.h"

#include <fstream>
#include <map>
#include <stdexcept>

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

// An entry may start from a template: {"template": "Prefabs/x", ...}. Its own name, activation
// and transform replace the template's; its components and children come after the template's.
nlohmann::json resolveTemplate(const nlohmann::json& entry) {
  auto it = entry.find("template");
  if (it == entry.end()) return entry;
  const nlohmann::json* base = loadTemplate(it->get<std::string>());
  if (!base) throw std::runtime_error("no template \"" + it->get<std::string>() + "\"");
  nlohmann::json merged = *base;
  for (const char* key : {"name", "active", "position", "rotation", "scale"})
    if (entry.contains(key)) merged[key] = entry[key];
  for (const char* list : {"components", "children"})
    if (entry.contains(list))
      for (const auto& item : entry[list]) merged[list].push_back(item);
  return merged;
}

GameObject& buildInactive(Scene& scene, const nlohmann::json& rawEntry, GameObject* parent,
                          bool& wantActive) {
  const nlohmann::json entry = resolveTemplate(rawEntry);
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

const nlohmann::json* loadTemplate(std::string_view path) { return loadCached(std::string(path)); }

const nlohmann::json* loadSceneFile(std::string_view name) {
  return loadCached("Scenes/" + std::string(name));
}

GameObject& buildObjectTree(Scene& scene, const nlohmann::json& entry, GameObject* parent) {
  bool active = true;
  GameObject& built = buildInactive(scene, entry, parent, active);
  built.setActive(active);
  return built;
}

void buildSceneObjects(Scene& scene, const nlohmann::json& objects) {
  std::vector<std::pair<GameObject*, bool>> built;
  for (const auto& entry : objects) {
    bool active = true;
    built.emplace_back(&buildInactive(scene, entry, nullptr, active), active);
  }
  scene.activateTogether(built);
}

}  // namespace platform
