#include "app/harness.h"
#include "app/showroom.h"
#include "platform/component_registry.h"
#include "platform/engine.h"

namespace teeter {

void registerGameComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  platform::registerPlatformComponents();
  platform::registerSimpleComponentType<showroomScript>("showroomScript");
}

}  // namespace teeter
