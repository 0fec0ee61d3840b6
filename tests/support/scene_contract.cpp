/*
 * Loads scenes and templates one at a time in the harness, runs each for a tick and gathers what
 * went wrong into one list. The path's prefix picks the route: a scene is loaded by name, a
 * template is instantiated into an empty scene. Problems reported during loading and exceptions
 * thrown by it end up in the same log, so one bad file does not stop a batch. The paths come from
 * a folder walk that yields the same form the check expects.
 */
#include "support/scene_contract.h"

#include <algorithm>
#include <exception>

#include "platform/scene.h"
#include "platform/scene_file.h"
#include "platform/controls.h"

namespace testsupport {
namespace {

constexpr std::string_view kScenePrefix = "Scenes/";
constexpr std::string_view kTemplatePrefix = "Prefabs/";
constexpr const char* kEmptyScene = "Empty";

// Without a main camera object there is no controller, so the answer is false and each handler a
// control names is reported.
bool isMethodOfController(const platform::Scene& scene, const std::string& method) {
  const platform::GameObject* controller = scene.mainCameraObject();
  if (!controller) return false;
  return std::ranges::any_of(controller->components(), [&](const auto& c) { return c->hasMethod(method); });
}

// Controls that call a controller method by name: the Button's click and the InputField's end
// of edit.
void checkNamedHandlers(const platform::Scene& scene) {
  // An empty method name means the control is bound to nothing, which is no problem.
  auto check = [&](const platform::GameObject& object, const std::string& method, const char* what) {
    if (method.empty() || isMethodOfController(scene, method)) return;
    platform::reportLoadProblem(object.path(),
                                std::string(what) + ": no handler \"" + method + "\" on the controller");
  };
  scene.forEachObject([&](platform::GameObject& object) {
    if (const auto* button = object.getComponent<platform::Button>())
      check(object, button->boundMethod(), "Button.onClick");
    if (const auto* field = object.getComponent<platform::InputField>())
      check(object, field->boundEndEditMethod(), "InputField.onEndEdit");
  });
}

// A missing folder gives an empty list, where the iterators would throw. With the prefix
// "Prefabs/", the file cars/red.json under the folder becomes "Prefabs/cars/red".
std::vector<std::string> jsonFilesUnder(const std::filesystem::path& folder, std::string_view prefix,
                                        bool recursive) {
  std::vector<std::string> paths;
  if (!std::filesystem::is_directory(folder)) return paths;
  auto add = [&](const std::filesystem::directory_entry& entry) {
    if (!entry.is_regular_file() || entry.path().extension() != ".json") return;
    std::filesystem::path relative = std::filesystem::relative(entry.path(), folder).replace_extension();
    paths.push_back(std::string(prefix) + relative.generic_string());
  };
  if (recursive)
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) add(entry);
  else
    for (const auto& entry : std::filesystem::directory_iterator(folder)) add(entry);
  // Directory iteration has no fixed order; sorting keeps the order of the reports stable.
  std::ranges::sort(paths);
  return paths;
}

}  // namespace

std::vector<platform::LoadProblem> sceneContractProblems(teeter::Harness& harness, const std::string& file) {
  platform::LoadProblemLog log;
  // Log and scope must both exist before the load starts, so that what the load reports is kept
  // and tied to this file.
  platform::LoadFileScope scope(file);
  try {
    if (file.starts_with(kScenePrefix)) {
      // The harness takes the bare name: "Scenes/GameScene" is loaded as "GameScene". A template
      // below keeps its whole path.
      harness.load(file.substr(kScenePrefix.size()));
    } else {
      harness.load(kEmptyScene);
      if (!harness.scene().instantiate(file)) platform::reportLoadProblem("", "no template \"" + file + "\"");
    }
    harness.step();
    if (file.starts_with(kScenePrefix)) checkNamedHandlers(harness.scene());
  } catch (const platform::SceneFileError& e) {
    // The refusal names its own file: the one that names the missing template.
    platform::LoadFileScope named(e.problem().file);
    platform::reportLoadProblem(e.problem().object, e.problem().what);
  } catch (const std::exception& e) {
    // Other exceptions carry no object, so the path stays empty and only the message is kept.
    platform::reportLoadProblem("", e.what());
  }
  return log.problems();
}

std::vector<platform::LoadProblem> sceneContractProblems(teeter::Harness& harness,
                                                         const std::vector<std::string>& files) {
  std::vector<platform::LoadProblem> problems;
  for (const std::string& file : files)
    std::ranges::move(sceneContractProblems(harness, file), std::back_inserter(problems));
  return problems;
}

std::vector<std::string> scenesAndTemplatesIn(const std::filesystem::path& root) {
  std::vector<std::string> files = jsonFilesUnder(root / "Scenes", kScenePrefix, false);
  std::ranges::move(jsonFilesUnder(root / "Prefabs", kTemplatePrefix, true), std::back_inserter(files));
  return files;
}

std::string describe(const std::vector<platform::LoadProblem>& problems) {
  std::string text;
  for (const platform::LoadProblem& p : problems) text += p.message() + "\n";
  return text;
}

}  // namespace testsupport
