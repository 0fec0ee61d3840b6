// The clouds of a menu screen: ten interface objects "cloud1" to "cloud10" that drift to the
// left, each at its own pace, and come back in past the right edge to drift across again for
// as long as the screen lives. Positions are screen pixels.
#pragma once

#include <array>
#include <optional>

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

// The clouds of a play screen: ten world objects "cloud1" to "cloud10" far behind the field
// (depth 9) that drift to the left along x, each at its own pace, and start again from the right.
// Three of them make a first pass from nearer the middle and are taken over at 25 s by a loop
// from the right, so the sky is full from the first frame.
struct PlayCloudRow {
  float fromX = 0.0f;  // world units, where the cloud is put before it starts
  float toX = 0.0f;
  float seconds = 0.0f;  // per pass
  // Set: one pass only, then at kPlayCloudRestartSeconds the cloud is put here and loops to toX
  // in the same time per pass. Unset: it loops from fromX from the start.
  std::optional<float> restartFromX;
};

inline constexpr float kPlayCloudDepth = 9.0f;
inline constexpr float kPlayCloudRestartSeconds = 25.0f;
inline constexpr std::array<PlayCloudRow, CloudDrift::kClouds> kPlayClouds{{
    {.fromX = 6, .toX = -10, .seconds = 26},
    {.fromX = 6, .toX = -11, .seconds = 30, .restartFromX = 12},
    {.fromX = 13, .toX = -11, .seconds = 30},
    {.fromX = 11, .toX = -11, .seconds = 34},
    {.fromX = 3, .toX = -10, .seconds = 38, .restartFromX = 11},
    {.fromX = 12, .toX = -11, .seconds = 42},
    {.fromX = 11, .toX = -11, .seconds = 46},
    {.fromX = 4, .toX = -11, .seconds = 50, .restartFromX = 12},
    {.fromX = 9, .toX = -10, .seconds = 54},
    {.fromX = 13, .toX = -11, .seconds = 60},
}};

// `cloudEffect` of the play controllers: places the clouds of `scene` (keeping their y) and sets
// them drifting by kPlayClouds; the restart at 25 s belongs to `owner`. A missing cloud is left
// out.
void playCloudEffect(platform::Scene& scene, platform::GameObject& owner);

}  // namespace teeter
