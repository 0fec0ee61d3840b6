#include "platform/scene_file.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "platform/canvas.h"
#include "platform/component_registry.h"
#include "platform/json_text.h"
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
    std::ifstream in(*file, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error("bad data file " + file->string() + ": cannot be read");
    try {
      parsed = parseJsonText(text);
    } catch (const JsonTextError& e) {
      throw std::runtime_error("bad data file " + file->string() + ": " + e.what());
    }
  }
  auto& slot = cache[path];
  slot = std::move(parsed);
  return slot ? &*slot : nullptr;
}

// Read from an entry whose fields were checked while its templates were applied.
Vec3 readVec3(const nlohmann::json& entry, const char* key, Vec3 fallback) {
  auto it = entry.find(key);
  if (it == entry.end()) return fallback;
  return {(*it)[0].get<float>(), (*it)[1].get<float>(), it->size() == 3 ? (*it)[2].get<float>() : fallback.z};
}

// Where an entry stands in its file: the names of the entries around it, outermost first, and
// its own. An entry without a name is called by its list and index ("children[2]").
thread_local std::vector<std::string> placePath;

std::string entryLabel(const nlohmann::json& entry, const char* list, size_t index) {
  if (entry.is_object())
    if (auto it = entry.find("name"); it != entry.end() && it->is_string()) return it->get<std::string>();
  return std::string(list) + "[" + std::to_string(index) + "]";
}

// The place of the entry `label` inside the entries of placePath.
std::string placeOf(std::string_view label) {
  std::string place;
  for (const std::string& outer : placePath)
    if (!outer.empty()) place += outer + "/";  // a template's unnamed top entry
  return place + std::string(label);
}

[[noreturn]] void refuse(std::string_view label, std::string what) {
  throw SceneFileError({currentLoadFile(), placeOf(label), std::move(what)});
}

// The entry `label` is the place of whatever is refused meanwhile.
class InsideEntry {
 public:
  explicit InsideEntry(std::string label) { placePath.push_back(std::move(label)); }
  ~InsideEntry() { placePath.pop_back(); }
  InsideEntry(const InsideEntry&) = delete;
  InsideEntry& operator=(const InsideEntry&) = delete;
};

// A file of its own (a template) has places of its own.
class InsideFile {
 public:
  InsideFile() : outer_(std::exchange(placePath, {})) {}
  ~InsideFile() { placePath = std::move(outer_); }
  InsideFile(const InsideFile&) = delete;
  InsideFile& operator=(const InsideFile&) = delete;

 private:
  std::vector<std::string> outer_;
};

bool isVector(const nlohmann::json& value) {
  if (!value.is_array() || value.size() < 2 || value.size() > 3) return false;
  return std::all_of(value.begin(), value.end(), [](const nlohmann::json& v) { return v.is_number(); });
}

// Refuses an entry whose own fields cannot be built, before anything of it is used.
void checkEntry(const nlohmann::json& entry, std::string_view label) {
  if (!entry.is_object())
    refuse(label, std::string("an object entry must be a JSON object, not ") + entry.type_name());
  if (auto it = entry.find("name"); it != entry.end() && !it->is_string())
    refuse(label, "\"name\" must be a text, not " + it->dump());
  if (auto it = entry.find("rename"); it != entry.end() && !it->is_string())
    refuse(label, "\"rename\" must be a text, not " + it->dump());
  if (auto it = entry.find("template"); it != entry.end() && !it->is_string())
    refuse(label, "\"template\" must be a path such as \"Prefabs/ui/button\"");
  if (auto it = entry.find("active"); it != entry.end() && !it->is_boolean())
    refuse(label, "\"active\" must be true or false");
  for (const char* key : {"position", "rotation", "scale"})
    if (auto it = entry.find(key); it != entry.end() && !isVector(*it))
      refuse(label, std::string("\"") + key + "\" must be [x, y] or [x, y, z]");
  for (const char* key : {"components", "children"})
    if (auto it = entry.find(key); it != entry.end() && !it->is_array())
      refuse(label, std::string("\"") + key + "\" must be a list");
  if (auto it = entry.find("components"); it != entry.end()) {
    for (size_t i = 0; i < it->size(); ++i) {
      const nlohmann::json& component = (*it)[i];
      if (!component.is_object() || !component.contains("type") || !component["type"].is_string())
        refuse(label, "\"components\"[" + std::to_string(i) + "] must be an object with a \"type\" text");
    }
  }
}

// The templates being applied on this thread, outermost first: a template met again uses itself.
thread_local std::vector<std::string> applying;

// A list of a checked entry; empty when the entry has none.
const nlohmann::json& listIn(const nlohmann::json& entry, const char* key) {
  static const nlohmann::json none = nlohmann::json::array();
  auto it = entry.find(key);
  return it == entry.end() ? none : *it;
}

nlohmann::json expandEntry(const nlohmann::json& entry, const std::string& label);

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

void applyChange(nlohmann::json& base, const nlohmann::json& change, bool isTemplateChild,
                 const std::string& label);

// Adds `change`'s children to `base`'s: one named like a child of the template changes the first
// such child not already changed; the others (and any naming a template) are added after them.
void applyChildren(nlohmann::json& base, const nlohmann::json& change) {
  nlohmann::json children = base.value("children", nlohmann::json::array());
  std::vector<bool> taken(children.size(), false);
  const nlohmann::json& changes = listIn(change, "children");
  for (size_t n = 0; n < changes.size(); ++n) {
    const nlohmann::json& child = changes[n];
    const std::string label = entryLabel(child, "children", n);
    const bool mayMatch = child.is_object() && !child.contains("template") && child.contains("name");
    const size_t i = mayMatch ? firstUntaken(children, taken, "name", child["name"]) : children.size();
    if (i == children.size()) {
      children.push_back(expandEntry(child, label));
      taken.push_back(true);
      continue;
    }
    checkEntry(child, label);
    applyChange(children[i], child, true, label);
    taken[i] = true;
  }
  if (!children.empty()) base["children"] = std::move(children);
}

// Changes `base` (a template's object, or a child of it) by the checked entry `change`, as
// scene_file.h tells.
void applyChange(nlohmann::json& base, const nlohmann::json& change, bool isTemplateChild,
                 const std::string& label) {
  for (const char* key : {"name", "active", "position", "rotation", "scale"})
    if (auto it = change.find(key); it != change.end()) base[key] = *it;
  if (auto it = change.find("rename"); it != change.end()) {
    if (!isTemplateChild) refuse(label, "\"rename\" renames only a child taken from a template");
    base["name"] = *it;
  }
  applyComponents(base, change);
  InsideEntry inside(label);
  applyChildren(base, change);
}

nlohmann::json expandEntry(const nlohmann::json& entry, const std::string& label) {
  checkEntry(entry, label);
  auto it = entry.find("template");
  if (it == entry.end()) {
    nlohmann::json plain = nlohmann::json::object();
    applyChange(plain, entry, false, label);
    return plain;
  }
  const std::string path = it->get<std::string>();
  if (std::find(applying.begin(), applying.end(), path) != applying.end()) {
    std::string chain;
    for (const std::string& used : applying) chain += used + " -> ";
    refuse(label, "template \"" + path + "\" uses itself (" + chain + path + ")");
  }
  const nlohmann::json* base = loadTemplate(path);
  if (!base) refuse(label, "no template \"" + path + "\"");
  nlohmann::json expanded = *base;
  applyChange(expanded, entry, false, label);
  return expanded;
}

// The label of an entry that heads its file or stands alone: its name, if it has one.
std::string topLabel(const nlohmann::json& entry) {
  auto it = entry.is_object() ? entry.find("name") : entry.end();
  return entry.is_object() && it != entry.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::map<std::string, std::optional<nlohmann::json>, std::less<>>& templateCache() {
  static std::map<std::string, std::optional<nlohmann::json>, std::less<>> cache;
  return cache;
}

// Builds an entry whose templates are all applied (expandTemplates), so its own fields are
// checked already; what its components make of their fields is checked here.
GameObject& buildInactive(Scene& scene, const nlohmann::json& entry, GameObject* parent, bool& wantActive,
                          const std::string& label) {
  if (!entry.contains("name")) refuse(label, "an object entry needs a \"name\"");
  const std::string name = entry["name"].get<std::string>();
  GameObject& object = scene.createObject(name, parent);
  try {
    wantActive = entry.value("active", true);
    // Built inactive, so that no component wakes before the tree is complete.
    object.setActive(false);
    object.setLocalPosition(readVec3(entry, "position", {}));
    object.setLocalEulerAngles(readVec3(entry, "rotation", {}));
    object.setLocalScale(readVec3(entry, "scale", {1, 1, 1}));
    for (const auto& c : listIn(entry, "components")) {
      const std::string type = c["type"].get<std::string>();
      auto component = createComponent(type, c, name);
      if (!component) refuse(label, "unknown component type \"" + type + "\"");
      object.attach(std::move(component));
    }
    const nlohmann::json& children = listIn(entry, "children");
    InsideEntry inside(label);
    for (size_t i = 0; i < children.size(); ++i) {
      bool childActive = true;
      GameObject& child =
          buildInactive(scene, children[i], &object, childActive, entryLabel(children[i], "children", i));
      child.setActive(childActive);  // parent still inactive: nothing wakes yet
    }
  } catch (const SceneFileError&) {
    // Leave no half-built object behind (it is inactive, so nothing of it runs meanwhile).
    scene.destroy(object);
    throw;
  } catch (const std::exception& e) {
    scene.destroy(object);
    refuse(label, e.what());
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
    InsideFile places;
    if (!raw->is_object())
      refuse("", std::string("a template must be one object entry, not ") + raw->type_name());
    applying.push_back(key);
    try {
      expanded = expandEntry(*raw, topLabel(*raw));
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

nlohmann::json expandTemplates(const nlohmann::json& entry) { return expandEntry(entry, topLabel(entry)); }

const nlohmann::json* loadSceneFile(std::string_view name) {
  const std::string path = "Scenes/" + std::string(name);
  const nlohmann::json* file = loadCached(path);
  if (!file) return nullptr;
  auto refuseFile = [&](std::string what) { throw SceneFileError({path, "", std::move(what)}); };
  if (!file->is_object())
    refuseFile(std::string("a scene file must be an object {\"objects\": [...]}, not ") + file->type_name());
  auto objects = file->find("objects");
  if (objects == file->end()) refuseFile("a scene file must list its objects in \"objects\"");
  if (!objects->is_array()) refuseFile("\"objects\" must be a list");
  return file;
}

GameObject& buildObjectTree(Scene& scene, const nlohmann::json& entry, GameObject* parent) {
  bool active = true;
  const std::string label = topLabel(entry);
  GameObject& built = buildInactive(scene, expandEntry(entry, label), parent, active, label);
  built.setActive(active);
  return built;
}

void buildSceneObjects(Scene& scene, const nlohmann::json& objects) {
  LoadFileScope file("Scenes/" + scene.name());
  InsideFile places;
  std::vector<nlohmann::json> entries;
  std::vector<std::string> labels;
  for (size_t i = 0; i < objects.size(); ++i) {
    labels.push_back(entryLabel(objects[i], "objects", i));
    entries.push_back(expandEntry(objects[i], labels.back()));
  }
  std::vector<std::pair<GameObject*, bool>> built;
  for (size_t i = 0; i < entries.size(); ++i) {
    bool active = true;
    built.emplace_back(&buildInactive(scene, entries[i], nullptr, active, labels[i]), active);
  }
  // Laid out for the screen before anything wakes, so that every component finds its objects
  // where they stand on this screen.
  layOutCanvases(scene);
  scene.activateTogether(built);
}

}  // namespace platform
