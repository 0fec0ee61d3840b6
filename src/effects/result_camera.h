// The camera of both result screens: it starts just in front of the main camera and, once the
// result opens, backs away over the whole tower at 50 units per second until it would pass -28.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace teeter {

// World units and seconds.
inline constexpr platform::Vec3 kResultCameraStart{0.0f, 0.0f, -9.95f};
inline constexpr float kResultCameraSpeed = 50.0f;
inline constexpr float kResultCameraFarthestZ = -28.0f;

// Puts the camera at its start and hides it, until a result opens.
void placeResultCamera(const platform::ObjectRef& camera);

// One frame of the pull-back while `cameraMoveStop` is clear: shows the camera and moves it back
// by one frame's way; a step that would pass the farthest depth sets `cameraMoveStop` and leaves
// the camera where it is.
void moveResultCamera(const platform::ObjectRef& camera, bool& cameraMoveStop);

}  // namespace teeter
