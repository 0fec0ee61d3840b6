// The scene contract: what a scene or template names must exist. One check serves the game's
// own files (resources/) and the broken fixtures that show each refusal.
//
// A file is loaded in the headless harness inside a LoadProblemLog and run for one tick. What
// the loading reports is kept: a controller's missing required object (its bindings), a sprite,
// sound or template path that names nothing, an unknown enum string. A file the loader refuses
// outright (a missing template) is one problem with the loader's message. A scene is then also
// checked for the handlers its controls name: a Button's bound method must be a method of some
// component of the scene's main-camera object. A template alone has no controller to check its
// handlers against; a scene that uses it checks them.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "app/harness.h"
#include "platform/load_check.h"

namespace testsupport {

// The problems of the scene "Scenes/<name>" or the template "Prefabs/<path>", by resource path.
// A template is instantiated into the empty fixture scene "Empty", which needs the fixture
// folder among the resource roots (FixtureRoots).
std::vector<platform::LoadProblem> sceneContractProblems(teeter::Harness& harness, const std::string& file);
// The problems of every file, in order.
std::vector<platform::LoadProblem> sceneContractProblems(teeter::Harness& harness,
                                                         const std::vector<std::string>& files);

// The resource paths of every scene (Scenes/*.json) and template (Prefabs/**.json) under
// `root`, scenes first, each group sorted.
std::vector<std::string> scenesAndTemplatesIn(const std::filesystem::path& root);

// One line per problem, for a failure message.
std::string describe(const std::vector<platform::LoadProblem>& problems);

}  // namespace testsupport
