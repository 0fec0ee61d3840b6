/*
 * Simulates particles in fixed ticks and emits them in bursts and as a steady stream. play() seeds
 * the private random source once, resets the stream and emits the burst; update() then ages and
 * moves the living particles, removes the expired ones and emits what the rate owes. Particles are
 * stored in the space that spaceMatrix() maps to the world, so emit() and whoever reads their
 * positions must agree on it.
 */
#include "platform/particles.h"

#include <cmath>
#include <cstdint>
#include <limits>

#include "platform/canvas.h"
#include "platform/component_registry.h"
#include "platform/engine.h"

namespace platform {
namespace {

Color lerp(Color a, Color b, float t) {
  return {platform::lerp(a.r, b.r, t), platform::lerp(a.g, b.g, t), platform::lerp(a.b, b.b, t),
          platform::lerp(a.a, b.a, t)};
}

// The nearest canvas counts, starting with the object itself; nullptr means the emitter is under
// none.
GameObject* canvasObjectOf(const GameObject& object) {
  Canvas* canvas = object.getComponentInParent<Canvas>();
  return canvas ? &canvas->gameObject() : nullptr;
}

}  // namespace

void ParticleSystem::start() {
  if (settings_.playOnAwake) play();
}

// Particles still alive are kept when play() is called again. With a rate of 0 only the burst
// comes out.
void ParticleSystem::play() {
  if (!seeded_) {
    // One draw from the game's source: the effect repeats for a seed without taking the
    // game's draws one by one.
    random_.setSeed(static_cast<uint64_t>(random().range(0, std::numeric_limits<int>::max())));
    seeded_ = true;
  }
  emitting_ = settings_.rate > 0.0f;
  streamTime_ = 0.0f;
  owed_ = 0.0f;
  emit(settings_.burst);
}

void ParticleSystem::stop() {
  emitting_ = false;
  owed_ = 0.0f;
}

// Particles follow the emitter unless worldSpace is set; then they follow the canvas above it, or
// stay in plain world coordinates without one.
Affine2 ParticleSystem::spaceMatrix() const {
  if (!settings_.worldSpace) return gameObject().worldMatrix();
  const GameObject* canvas = canvasObjectOf(gameObject());
  return canvas ? canvas->worldMatrix() : Affine2{};
}

// A sprite with 100 pixels per unit gives 0.01 outside a canvas; under one, a pixel is a unit.
float ParticleSystem::unitsPerPixel(const Sprite& sprite) const {
  return canvasObjectOf(gameObject()) ? 1.0f : 1.0f / sprite.pixelsPerUnit;
}

Color ParticleSystem::colorOf(const Particle& p) const {
  return lerp(settings_.startColor, settings_.endColor, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

// endSize is a factor on the start size, not a size: start 2 with endSize 0.5 is 1.5 at half life.
float ParticleSystem::sizeOf(const Particle& p) const {
  return p.startSize * platform::lerp(1.0f, settings_.endSize, std::clamp(p.age / p.lifetime, 0.0f, 1.0f));
}

void ParticleSystem::emit(int count) {
  // What exceeds the room is dropped, not postponed: with 95 of 100 alive, a request for 10 emits
  // 5.
  const int room = std::max(0, settings_.maxParticles - static_cast<int>(particles_.size()));
  count = std::min(count, room);
  if (count <= 0) return;
  // From the emitter's own space into the space the particles live in.
  const Affine2 toSpace =
      settings_.worldSpace ? spaceMatrix().inverse() * gameObject().worldMatrix() : Affine2{};
  const auto& sprites = settings_.sprites;
  for (int i = 0; i < count; ++i) {
    Particle p;
    if (!sprites.empty())
      p.sprite = sprites[static_cast<size_t>(random_.range(0, static_cast<int>(sprites.size())))];
    // The area is centred on the emitter: a width of 4 gives x from -2 to 2.
    const Vec2 start{draw({-0.5f, 0.5f}) * settings_.area.x, draw({-0.5f, 0.5f}) * settings_.area.y};
    const float angle =
        degToRad(settings_.direction + draw({-0.5f * settings_.spread, 0.5f * settings_.spread}));
    const float speed = draw(settings_.speed);
    p.position = toSpace.apply(start);
    // A velocity takes only the linear part of the map; the translation would add the emitter's
    // place to it.
    p.velocity = toSpace.applyLinear({std::cos(angle) * speed, std::sin(angle) * speed});
    p.rotation = draw(settings_.rotation);
    p.angularSpeed = draw(settings_.angularSpeed);
    p.startSize = draw(settings_.size);
    // A life of no length would never be seen: it lasts at least one tick.
    p.lifetime = std::max(draw(settings_.lifetime), kTickSeconds);
    particles_.push_back(std::move(p));
  }
}

void ParticleSystem::update() {
  const float dt = kTickSeconds;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity.y -= settings_.gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.angularSpeed * dt;
  }
  // Removed before emission, so that the expired make room under maxParticles for this tick's new
  // particles.
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });
  if (!emitting_) return;
  streamTime_ += dt;
  if (!settings_.loop && streamTime_ > settings_.duration) {
    emitting_ = false;
    return;
  }
  // Carries the fraction over between ticks: at 0.4 a tick, three ticks emit 0, 0 and 1, leaving
  // 0.2 owed.
  owed_ += settings_.rate * dt;
  const int due = static_cast<int>(owed_);
  owed_ -= static_cast<float>(due);
  emit(due);
}

// Two keys differ from their fields: "color" sets startColor and "order" sets sortingOrder.
void registerParticleComponents() {
  registerComponentType("ParticleSystem", [](const SceneFields& f) {
    auto system = std::make_unique<ParticleSystem>();
    ParticleSettings& s = system->settings();
    f.assign(s.sprites, "sprites");
    f.assign(s.burst, "burst");
    f.assign(s.rate, "rate");
    f.assign(s.duration, "duration");
    f.assign(s.loop, "loop");
    f.assign(s.maxParticles, "maxParticles");
    f.assign(s.lifetime, "lifetime");
    f.assign(s.speed, "speed");
    f.assign(s.direction, "direction");
    f.assign(s.spread, "spread");
    f.assign(s.area, "area");
    f.assign(s.gravity, "gravity");
    f.assign(s.rotation, "rotation");
    f.assign(s.angularSpeed, "angularSpeed");
    f.assign(s.size, "size");
    f.assign(s.endSize, "endSize");
    f.assign(s.startColor, "color");
    f.assign(s.endColor, "endColor");
    f.assign(s.worldSpace, "worldSpace");
    f.assign(s.sortingOrder, "order");
    f.assign(s.playOnAwake, "playOnAwake");
    return system;
  });
}

}  // namespace platform
