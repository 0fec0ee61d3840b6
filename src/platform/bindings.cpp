/*
 * Looks up one scene object by name for the binding tables; a missing object yields nullptr, and
 * is reported only if required, with a hint when inactive objects were not searched.
 */
#include "platform/bindings.h"

#include <string>

#include "platform/load_check.h"
#include "platform/scene.h"

namespace platform {

GameObject* resolveBinding(Scene& scene, std::string_view name, bool mayBeInactive, bool required,
                           std::string_view controller) {
  GameObject* found = mayBeInactive ? scene.findIncludingInactive(name) : scene.find(name);
  if (!found && required)
    reportLoadProblem(name, "required by " + std::string(controller) + " but not in the scene" +
                                (mayBeInactive ? "" : " (or not active)"));
  return found;
}

}  // namespace platform
