/*
 * Runs a camera's pull-back one frame at a time, with the caller holding both the camera reference
 * and the stop flag between calls. From -9.95 to -28 at 50 units per second takes about 0.36 s.
 */
#include "effects/result_camera.h"

#include "platform/engine.h"

namespace teeter {

void placeResultCamera(const platform::ObjectRef& camera) {
  if (platform::GameObject* cam = camera.lock().get()) {
    cam->setPosition(kResultCameraStart);
    cam->setActive(false);
  }
}

void moveResultCamera(const platform::ObjectRef& camera, bool& cameraMoveStop) {
  if (cameraMoveStop) return;
  platform::GameObject* cam = camera.lock().get();
  if (!cam) return;
  cam->setActive(true);
  const float z = cam->position().z - kResultCameraSpeed * platform::frameTime();
  if (z >= kResultCameraFarthestZ)
    cam->setPosition({0.0f, 0.0f, z});
  else
    cameraMoveStop = true;
}

}  // namespace teeter
