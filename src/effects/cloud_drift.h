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

// One cloud's drift along x, linear, from where it is put: once or again and again. A cloud that
// makes one pass first is taken over at kCloudRestartSeconds by a loop from `restartFromX`, in
// the same time per pass. Positions are the cloud's world x (world units for a play screen's
// clouds, screen pixels for an interface's), plus `...Widths` screen widths.
struct CloudRow {
  float fromX = 0.0f;
  float toX = 0.0f;
  float seconds = 0.0f;  // per pass
  // Set: one pass only, then the loop from here. Unset: it loops from fromX from the start.
  std::optional<float> restartFromX;
  float fromWidths = 0.0f;
  float toWidths = 0.0f;
  float restartWidths = 0.0f;
};
using CloudRows = std::array<CloudRow, CloudDrift::kClouds>;

inline constexpr float kCloudRestartSeconds = 25.0f;

// The clouds of a play screen: world objects far behind the field (depth 9) that drift left at
// their own paces and start again from the right. Three of them make a first pass from nearer
// the middle and are taken over at 25 s by a loop from the right, so the sky is full at once.
inline constexpr float kPlayCloudDepth = 9.0f;
inline constexpr CloudRows kPlayClouds{{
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

// The clouds of the earlier matchmaking screen, in screen pixels: they cross the whole screen,
// one way and the other by turns, between 13 and 29 s a pass.
inline constexpr CloudRows kOlderMatchClouds{{
    {.fromX = -200, .toX = 200, .seconds = 13, .toWidths = 1},
    {.fromX = -400, .toX = -300, .seconds = 15, .restartFromX = 400, .fromWidths = 1, .restartWidths = 1},
    {.fromX = -500, .toX = 300, .seconds = 15, .toWidths = 1},
    {.fromX = 300, .toX = -300, .seconds = 17, .fromWidths = 1},
    {.fromX = -500, .toX = -200, .seconds = 19, .restartFromX = 300, .fromWidths = 1, .restartWidths = 1},
    {.fromX = 400, .toX = -300, .seconds = 21, .fromWidths = 1},
    {.fromX = -300, .toX = 300, .seconds = 23, .toWidths = 1},
    {.fromX = 200, .toX = 300, .seconds = 25, .restartFromX = -400, .toWidths = 1},
    {.fromX = -200, .toX = 300, .seconds = 27, .toWidths = 1},
    {.fromX = 600, .toX = -300, .seconds = 29, .fromWidths = 1},
}};

// Sets the clouds "cloud1" to "cloud10" of `scene` drifting by `rows` on a screen `width` wide
// (in the units of the rows), each keeping its y; a `depth` puts them at that z. The restart at
// 25 s belongs to `owner`. A missing cloud is left out.
void driftClouds(platform::Scene& scene, platform::GameObject& owner, const CloudRows& rows, float width,
                 std::optional<float> depth = std::nullopt);

// `cloudEffect` of the play controllers: kPlayClouds at depth 9.
inline void playCloudEffect(platform::Scene& scene, platform::GameObject& owner) {
  driftClouds(scene, owner, kPlayClouds, 0.0f, kPlayCloudDepth);
}

}  // namespace teeter
