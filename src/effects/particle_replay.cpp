/*
 * Keeps particle effects replaying through a method that plays them and then schedules itself by
 * name. awake registers that name before start makes the first call, and a missing object or
 * particle system is passed over.
 */
#include "effects/particle_replay.h"

#include <string>

#include "platform/particles.h"
#include "platform/scene.h"

namespace teeter {

void EditParticleSystemInspector::awake() {
  registerMethod("playParticleAnim", [this] { playParticleAnim(); });
}

void EditParticleSystemInspector::start() { playParticleAnim(); }

void EditParticleSystemInspector::playParticleAnim() {
  for (int i = 1; i <= kReplayedParticles; ++i)
    if (platform::GameObject* holder = scene().find("Particle" + std::to_string(i)))
      if (auto* particles = holder->getComponentInChildren<platform::ParticleSystem>()) particles->play();
  invoke("playParticleAnim", kParticleReplaySeconds);
}

}  // namespace teeter
