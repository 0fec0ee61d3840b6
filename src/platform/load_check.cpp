/*
 * Reports loading problems to the log and to the collectors alive on the same thread.
 * LoadFileScope pushes and pops file names around a build, and reportLoadProblem() stamps each
 * problem with the top one. Both stacks are per thread, so loads on different threads do not mix.
 */
#include "platform/load_check.h"

#include <algorithm>

#include "platform/log.h"

namespace platform {
namespace {

thread_local std::vector<std::string> fileStack;
thread_local std::vector<LoadProblemLog*> liveLogs;

}  // namespace

std::string LoadProblem::message() const {
  std::string text;
  if (!file.empty()) text += file + ": ";
  if (!object.empty()) text += "object \"" + object + "\": ";
  return text + what;
}

void reportLoadProblem(std::string_view object, std::string what) {
  LoadProblem problem{currentLoadFile(), std::string(object), std::move(what)};
  logWarning(problem.message());
  for (LoadProblemLog* log : liveLogs) log->problems_.push_back(problem);
}

LoadFileScope::LoadFileScope(std::string file) { fileStack.push_back(std::move(file)); }
LoadFileScope::~LoadFileScope() { fileStack.pop_back(); }

const std::string& currentLoadFile() {
  static const std::string none;
  return fileStack.empty() ? none : fileStack.back();
}

LoadProblemLog::LoadProblemLog() { liveLogs.push_back(this); }
// Found by address, so logs may end in any order.
LoadProblemLog::~LoadProblemLog() { liveLogs.erase(std::find(liveLogs.begin(), liveLogs.end(), this)); }

}  // namespace platform
