#include "platform/frame_step_worker.h"

#include <algorithm>

namespace platform {
namespace {

struct Step {
  void* owner;
  std::function<void()> run;
};

std::vector<Step>& steps() {
  static std::vector<Step> value;
  return value;
}

}  // namespace

namespace frame_steps {

void add(void* owner, std::function<void()> step) { steps().push_back({owner, std::move(step)}); }

void remove(void* owner) {
  auto& all = steps();
  all.erase(std::remove_if(all.begin(), all.end(), [owner](const Step& s) { return s.owner == owner; }),
            all.end());
}

}  // namespace frame_steps

void runFrameSteps() {
  // A step may start or stop a worker, so each frame runs the steps as they stood when it began.
  std::vector<void*> owners;
  for (const Step& s : steps()) owners.push_back(s.owner);
  for (void* owner : owners) {
    auto& all = steps();
    auto it = std::find_if(all.begin(), all.end(), [owner](const Step& s) { return s.owner == owner; });
    if (it == all.end()) continue;
    const std::function<void()> run = it->run;
    run();
  }
}

}  // namespace platform
