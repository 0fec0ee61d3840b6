// Particle effects that replay every two seconds for as long as the screen lives: the object
// carrying it plays, before its first frame and then every 2 s, the first particle effect on
// or under each of the scene's objects "Particle1" to "Particle4".
#pragma once

#include "platform/object.h"

namespace teeter {

inline constexpr int kReplayedParticles = 4;
inline constexpr float kParticleReplaySeconds = 2.0f;

class EditParticleSystemInspector : public platform::Component {
 public:
  void awake() override;
  void start() override;
  // Replays the particles and calls itself again 2 s later.
  void playParticleAnim();
};

}  // namespace teeter
