// A halo ring that pulses for as long as its object lives: it lights up, grows to 1.7 times its
// size over a second and fades out over the next, then starts again from how the scene placed it.
#pragma once

#include "platform/object.h"

namespace teeter {

inline constexpr float kHaloLightSeconds = 0.01f;
inline constexpr float kHaloGrowSeconds = 1.0f;
inline constexpr float kHaloFadeSeconds = 1.0f;
inline constexpr float kHaloGrownScale = 1.7f;

class quanEffect : public platform::Component {
 public:
  void start() override;
};

}  // namespace teeter
