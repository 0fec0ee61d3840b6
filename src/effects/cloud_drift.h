// The clouds of a menu screen: ten interface objects "cloud1" to "cloud10" that drift to the
// left, each at its own pace, and come back in past the right edge to drift across again for
// as long as the screen lives. Positions are screen pixels.
#pragma once

#include <array>

#include "platform/object.h"

namespace platform {
class Scene;
}

namespace teeter {

class CloudDrift {
 public:
  static constexpr int kClouds = 10;
  // How far past the left edge cloud i goes (its x ends at minus this), and how far past the
  // right edge it comes back in.
  static constexpr std::array<int, kClouds> kPosX{140, 60, 140, 100, 140, 140, 100, 100, 60, 100};
  // The first pass of cloud i, from where the scene put it, in seconds.
  static constexpr std::array<float, kClouds> kFirstPassSeconds{35, 28, 21, 28, 35, 42, 49, 56, 63, 70};
  // Every later pass of cloud i, from past the right edge to past the left edge.
  static float loopSeconds(int cloud) { return 21.0f + 7.0f * static_cast<float>(cloud); }

  // `cloudAnim`: collects the clouds of `scene` and sends each once, linearly, to its left end.
  void cloudAnim(platform::Scene& scene);
  // The frame step: a cloud that has reached its left end for the first time is put past the
  // right edge and crosses the screen again and again. Waits until all ten clouds are there.
  void reenter(platform::Scene& scene);

  std::array<platform::ObjectRef, kClouds> clouds;
  std::array<int, kClouds> cloudPosX = kPosX;
  std::array<bool, kClouds> cloudEnterLoop{};

 private:
  int found_ = 0;
};

}  // namespace teeter
