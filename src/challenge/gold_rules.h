// The rules of the challenge's gold pickups, piece refresh and wind, as plain functions of
// numbers and draws. The challenge controller moves objects, plays sounds and starts tweens
// around them; nothing here touches a scene.
//
// Lengths are world units, times seconds.
#pragma once

#include <optional>
#include <vector>

namespace platform {
class Random;
}

namespace teeter {

inline constexpr int kWindChancePercent = 30;      // runs with wind, of every 100
inline constexpr float kWindGravityScale = 1.41f;  // of a piece released in a windy run
inline constexpr float kWindEffectWidth = 3.0f;    // the streaks' horizontal scale
// A pickup floats over the stack top, at a whole x from kPickupLowX to kPickupHighX.
inline constexpr int kPickupLowX = -3;
inline constexpr int kPickupHighX = 2;
inline constexpr float kPickupLowRise = 1.0f;
inline constexpr float kPickupHighRise = 5.0f;
inline constexpr float kPickupZ = -1.0f;
inline constexpr int kPickupGold = 1;
// Pickups can be taken until this long after a spawn.
inline constexpr float kCollectionWindowSeconds = 0.5f;
// The refresh: the replacement waits a second after the video's closing work, the old piece
// shrinks away, the new one pops in after a pause.
inline constexpr float kRefreshDelaySeconds = 1.0f;
inline constexpr float kRefreshShrinkSeconds = 0.5f;
inline constexpr float kRefreshGrowSeconds = 0.3f;
inline constexpr float kRefreshPauseSeconds = 0.3f;
inline constexpr float kRefreshSettleSeconds = 0.1f;
inline constexpr float kRefreshPopScale = 1.2f;
// The refresh button grows in at a spawn and shrinks away at a release.
inline constexpr float kRefreshButtonSeconds = 0.1f;

// Whether a run is windy, for a draw of 0 to 99.
bool windyRun(int draw);

// The wind of one spawn and how its indicators face, for a draw of 1 or 2.
struct WindShow {
  int windType = 0;           // 1 towards negative x, 2 towards positive x
  float iconScaleX = 1.0f;    // "windIcon" points towards positive x at scale 1
  float effectScaleX = 1.0f;  // "windEffect" streams towards negative x at a positive scale
};
WindShow windOfDraw(int draw);

// Where a pickup floats over a stack whose top is at `stackTop`: x a whole number from -3 to
// 2, y from 1 to 5 above the top; x is drawn first. `inView` is the span of x over which the
// pickup's centre keeps the whole coin in the picture at its depth: a whole x outside it (-3
// on a 9:16 screen) stands at its nearer end instead.
struct PickupSpot {
  float x = 0.0f;
  float y = 0.0f;
};
struct Span {
  float low = static_cast<float>(kPickupLowX);
  float high = static_cast<float>(kPickupHighX);
};
PickupSpot pickupSpot(float stackTop, platform::Random& random, Span inView = {});

// The refresh bag after handing out a replacement for car `replaced`: every entry equal to it
// leaves the bag, an empty bag is filled again from `cars`, and the car at a random index of
// the bag is handed out (it stays in the bag). Nothing when there are no cars at all.
struct RefreshDraw {
  std::vector<int> bag;
  int car = 0;
};
std::optional<RefreshDraw> refreshDraw(std::vector<int> bag, const std::vector<int>& cars, int replaced,
                                       platform::Random& random);

}  // namespace teeter
