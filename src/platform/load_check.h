// Problems in what a scene or template names: an object a controller needs, a handler a control
// calls, a sprite, sound, font or template path, an enum string. Each is written to the log as
// a warning and kept by every live LoadProblemLog, which is how the scene checks in the tests
// see them. The game goes on: a missing thing leaves the step that needs it without effect.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct LoadProblem {
  std::string file;    // "Scenes/GameScene", "Prefabs/car21"; empty when built by code
  std::string object;  // the object's name (or path) the problem belongs to
  std::string what;    // what is missing or wrong: "required object \"maskPanel\" (gameScene)"

  // "Scenes/GameScene: object \"bg\": no sprite \"Sprites/bgx\""
  std::string message() const;
};

// Logs the problem as a warning and records it in every live LoadProblemLog. `file` is taken
// from the innermost LoadFileScope of this thread.
void reportLoadProblem(std::string_view object, std::string what);

// The file being built, for the problems reported meanwhile. Scopes nest (a template inside a
// scene): the innermost one names the file.
class LoadFileScope {
 public:
  explicit LoadFileScope(std::string file);
  ~LoadFileScope();
  LoadFileScope(const LoadFileScope&) = delete;
  LoadFileScope& operator=(const LoadFileScope&) = delete;
};

// The file named by the innermost LoadFileScope, or "" outside any.
const std::string& currentLoadFile();

// Keeps every problem reported on this thread while it lives.
class LoadProblemLog {
 public:
  LoadProblemLog();
  ~LoadProblemLog();
  LoadProblemLog(const LoadProblemLog&) = delete;
  LoadProblemLog& operator=(const LoadProblemLog&) = delete;

  const std::vector<LoadProblem>& problems() const { return problems_; }
  void clear() { problems_.clear(); }

 private:
  friend void reportLoadProblem(std::string_view, std::string);
  std::vector<LoadProblem> problems_;
};

}  // namespace platform
