// Particle effects: a burst or a stream of sprites that fly, turn, grow or shrink and fade.
//
// A ParticleSystem on a world object draws its particles in world units, sorted with the
// sprite renderers by its sorting order and then by depth; one under a canvas draws them in
// reference pixels at its place in the canvas's tree, like an image (the win screen's
// confetti). Units below are those of the space the particles live in: world units, or the
// canvas's reference pixels.
//
// The particles draw their randomness from a source of their own, seeded from the game's
// random source when the effect first plays, so a run repeats for a seed.
#pragma once

#include <algorithm>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"
#include "platform/random.h"
#include "platform/sprite.h"

namespace platform {

struct ParticleSettings {
  std::vector<SpriteRef> sprites;  // each particle takes one of them at random
  int burst = 0;                   // particles emitted at once on play()
  float rate = 0.0f;               // particles per second while the stream runs
  float duration = 1.0f;           // seconds the stream runs after play()
  bool loop = false;               // the stream runs until stop()
  int maxParticles = 500;          // emission pauses while this many live
  Range lifetime{1.0f, 1.0f};      // seconds
  Range speed{0.0f, 0.0f};         // units per second at emission
  float direction = 90.0f;         // degrees, counter-clockwise from +x: 90 is up
  float spread = 0.0f;             // degrees, the whole width of the cone around `direction`
  Vec2 area{0.0f, 0.0f};           // width and height of the box particles start in
  float gravity = 0.0f;            // units per second², pulling towards -y
  Range rotation{0.0f, 0.0f};      // degrees at emission
  Range angularSpeed{0.0f, 0.0f};  // degrees per second
  Range size{1.0f, 1.0f};          // scale of the sprite at emission
  float endSize = 1.0f;            // scale at the end of life, as a share of the start scale
  Color startColor{};              // multiplies the sprite; reached linearly over the life
  Color endColor{};
  bool worldSpace = true;  // particles stay where they were emitted when the emitter moves
  int sortingOrder = 0;
  bool playOnAwake = false;
};

struct Particle {
  SpriteRef sprite;
  Vec2 position;  // in the simulation space (see ParticleSystem::spaceMatrix)
  Vec2 velocity;
  float rotation = 0.0f;  // degrees
  float angularSpeed = 0.0f;
  float startSize = 1.0f;
  float age = 0.0f;  // seconds
  float lifetime = 1.0f;
};

class ParticleSystem : public Component {
 public:
  ParticleSettings& settings() { return settings_; }
  const ParticleSettings& settings() const { return settings_; }

  // Emits the burst and (re)starts the stream; particles already flying go on.
  void play();
  // Ends the emission; the particles already flying live out their lives.
  void stop();
  // Removes every particle at once.
  void clear() { particles_.clear(); }
  // From play() until the emission has ended and the last particle has died.
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }

  const std::vector<Particle>& particles() const { return particles_; }
  // Maps the simulation space to the world (to screen pixels under a canvas): the world, or
  // the canvas, for world-space particles; the emitter's own transform for local ones.
  Affine2 spaceMatrix() const;
  // Units of the space per sprite pixel: reference pixels under a canvas, 1 / pixels per
  // unit in the world.
  float unitsPerPixel(const Sprite& sprite) const;
  // A particle's colour and scale at its age.
  Color colorOf(const Particle& p) const;
  float sizeOf(const Particle& p) const;

  void start() override;
  void update() override;

 private:
  void emit(int count);
  float draw(Range r) { return random_.range(std::min(r.min, r.max), std::max(r.min, r.max)); }

  ParticleSettings settings_;
  std::vector<Particle> particles_;
  Random random_;
  bool seeded_ = false;
  bool emitting_ = false;
  float streamTime_ = 0.0f;  // seconds since play()
  float owed_ = 0.0f;        // stream particles due but not yet emitted
};

void registerParticleComponents();

}  // namespace platform
