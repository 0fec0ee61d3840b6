// The objects a scene test reads by name, shown or hidden: a missing one ends the test with
// its name instead of a null pointer.
#pragma once

#include <stdexcept>
#include <string>

#include "platform/object.h"
#include "platform/scene.h"

namespace testsupport {

inline platform::GameObject& sceneObject(const platform::Scene& scene, const char* name) {
  platform::GameObject* o = scene.findIncludingInactive(name);
  if (!o) throw std::runtime_error(std::string("no object ") + name);
  return *o;
}

}  // namespace testsupport
