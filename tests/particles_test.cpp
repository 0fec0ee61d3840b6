// Particle effects: bursts and streams, lifetimes, motion and looks over life, simulation
// space, stopping, repeatable runs for a seed, and what scene files may say.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/harness.h"
#include "fixtures/fixture_roots.h"
#include "platform/component_registry.h"
#include "platform/load_check.h"
#include "platform/particles.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;
using platform::ParticleSettings;
using platform::ParticleSystem;

// Drives particle systems through a running harness and checks their particle lists after whole
// ticks. The fixture loads a scene once and hands out emitters that stay idle until a test calls
// play(); time then moves only through step() or stepSeconds(). A burst can be inspected right
// after play(), while a stream needs a tick first. The seed test builds a harness of its own for
// each run, and the last test goes through the component registry instead, from a JSON entry to an
// attached, playing component or to an exact error text.
constexpr const char* kConfetti = "Sprites/result/confetti1";

// The members are built in the order roots, then h, and the constructor body loads the scene after
// both. The roots therefore exist before the harness does and outlive it on the way down.
class ParticlesTest : public ::testing::Test {
 protected:
  ParticlesTest() { h.load("CoreFind"); }

  // Builds a fresh object with one emitter on it and returns the component, which belongs to that
  // object. The settings come in by value, so a test can write them inline with designated
  // initializers; C++ wants those in the order the fields are declared in.
  ParticleSystem& emitter(ParticleSettings settings, platform::Vec3 at = {}) {
    GameObject& o = h.scene().createObject("emitter" + std::to_string(count_++));
    o.setLocalPosition(at);
    auto& system = o.addComponent<ParticleSystem>();
    // Replaces whatever sprites the caller passed, so tests here name only the fields they are
    // about.
    settings.sprites = {platform::loadSprite(kConfetti)};
    system.settings() = std::move(settings);
    return system;
  }

  testsupport::FixtureRoots roots;
  teeter::Harness h;

 private:
  // Makes object names unique within a test: emitter0, emitter1 and so on.
  int count_ = 0;
};

TEST_F(ParticlesTest, ABurstEmitsItsCountAtOnceAndEachParticleDiesAtTheEndOfItsLifetime) {
  // The lifetimes are drawn from a range so that the particles die in different ticks, which gives
  // the loop below something to tell apart.
  ParticleSystem& burst = emitter({.burst = 40, .lifetime = {0.5f, 1.0f}});
  EXPECT_FALSE(burst.isPlaying());
  burst.play();
  // No step has run yet, so the 40 particles must come out of play() itself.
  EXPECT_EQ(burst.particles().size(), 40u);
  EXPECT_TRUE(burst.isPlaying());
  EXPECT_FALSE(burst.isEmitting()) << "a burst has no stream";
  for (const platform::Particle& p : burst.particles()) {
    EXPECT_GE(p.lifetime, 0.5f);
    EXPECT_LE(p.lifetime, 1.0f);
  }
  // Stops 0.05 s short of the lower bound of 0.5, so even the shortest possible life is not over.
  h.stepSeconds(0.45f);
  EXPECT_EQ(burst.particles().size(), 40u) << "none is shorter-lived than the lower bound";
  // Every particle goes in the tick its age reaches its lifetime, and not before.
  size_t alive = burst.particles().size();
  // Predicts the deaths before each tick and compares afterwards. A particle is due when its age
  // plus one tick reaches its lifetime; the count must drop by exactly the number due, which
  // catches both a late and an early removal.
  while (burst.isPlaying()) {
    std::vector<float> dueToDie;
    for (const platform::Particle& p : burst.particles())
      if (p.age + platform::kTickSeconds >= p.lifetime) dueToDie.push_back(p.lifetime);
    h.step();
    EXPECT_EQ(burst.particles().size(), alive - dueToDie.size());
    alive = burst.particles().size();
    // Also ends the loop if a particle never dies: ASSERT returns from the test, whereas EXPECT
    // would let it spin for ever.
    ASSERT_LT(h.scene().time(), 1.1f) << "the last one outlives the upper bound";
  }
  EXPECT_TRUE(burst.particles().empty());
}

TEST_F(ParticlesTest, AStreamEmitsItsRateForItsDurationAndALoopingOneUntilStopped) {
  // A lifetime of 10 outlasts the whole test, so the particle count equals the number emitted: 30
  // a second for 1 second gives 30.
  ParticleSystem& stream = emitter({.rate = 30, .duration = 1, .lifetime = {10, 10}});
  ParticleSystem& looping = emitter({.rate = 30, .loop = true, .lifetime = {0.5f, 0.5f}});
  stream.play();
  looping.play();
  EXPECT_TRUE(stream.particles().empty()) << "a stream starts emitting with the next frame";
  h.stepSeconds(1.0f);
  // The tolerance of 1 allows for a particle that falls due right at the edge of the interval. The
  // cast is there because EXPECT_NEAR compares doubles.
  EXPECT_NEAR(static_cast<double>(stream.particles().size()), 30.0, 1.0);
  h.stepSeconds(1.0f);
  EXPECT_NEAR(static_cast<double>(stream.particles().size()), 30.0, 1.0) << "nothing after the duration";
  EXPECT_FALSE(stream.isEmitting());
  EXPECT_TRUE(stream.isPlaying()) << "its particles still fly";
  // The looping stream keeps about rate x lifetime particles alive.
  EXPECT_TRUE(looping.isEmitting());
  // 30 a second times a life of 0.5 s is 15 alive at a time, however long the stream has run.
  EXPECT_NEAR(static_cast<double>(looping.particles().size()), 15.0, 1.0);

  looping.stop();
  EXPECT_FALSE(looping.isEmitting());
  const size_t flying = looping.particles().size();
  h.step();
  // Less or equal rather than equal, because old particles may reach the end of their lives in
  // this same tick.
  EXPECT_LE(looping.particles().size(), flying) << "no new particle after stop";
  EXPECT_TRUE(looping.isPlaying()) << "the flying ones live out their lives";
  // With the single step before it this is a little more than one lifetime of 0.5 s, so even a
  // particle emitted just before stop() is gone.
  h.stepSeconds(0.5f);
  EXPECT_FALSE(looping.isPlaying());

  // The duration is long over but the 30 particles would fly for 10 seconds; clear() drops them,
  // and with neither emission nor particles left the system no longer plays.
  stream.clear();
  EXPECT_FALSE(stream.isPlaying());
  // Playing again restarts the stream.
  stream.play();
  h.stepSeconds(0.5f);
  // Half a second at 30 a second gives 15 again, so the second play() starts with a full duration
  // and no leftovers.
  EXPECT_NEAR(static_cast<double>(stream.particles().size()), 15.0, 1.0);
}

// The burst leaves room for 10 more particles under the cap of 60, which a rate of 600 fills in a
// sixtieth of a second. Without a cap the stream alone would hold 600 x 0.5 = 300 particles.
TEST_F(ParticlesTest, EmissionStopsAtTheParticleCapAndResumesWhenThereIsRoom) {
  ParticleSystem& capped =
      emitter({.burst = 50, .rate = 600, .loop = true, .maxParticles = 60, .lifetime = {0.5f, 0.5f}});
  capped.play();
  EXPECT_EQ(capped.particles().size(), 50u);
  for (int i = 0; i < 40; ++i) {
    h.step();
    ASSERT_LE(capped.particles().size(), 60u);
  }
  // By now more than a lifetime has passed, so the 50 of the burst are dead and any count of 50 or
  // more must come from the stream.
  h.stepSeconds(0.5f);
  EXPECT_GE(capped.particles().size(), 50u) << "the stream refills once the first ones died";
}

TEST_F(ParticlesTest, ParticlesFlyWithinTheirSpreadFallWithGravityAndChangeOverTheirLives) {
  // A spread of 60 around direction 90 means 30 degrees to either side, so launch angles from 60
  // to 120. The fixed lifetime of 2 puts all 300 particles at exactly half their life after one
  // second.
  ParticleSystem& cone = emitter({.burst = 300,
                                  .lifetime = {2, 2},
                                  .speed = {2, 4},
                                  .direction = 90,
                                  .spread = 60,
                                  .rotation = {-30, 30},
                                  .angularSpeed = {90, 90},
                                  .size = {0.5f, 1.5f},
                                  .endSize = 0.0f,
                                  .startColor = {1, 0, 0, 1},
                                  .endColor = {0, 0, 1, 0}},
                                 {3, 1, 0});
  cone.play();
  // The extremes start beyond the far end of the expected ranges, so the first particle replaces
  // them. An angle below zero, from a particle flying downwards, would pull lowestAngle under 60
  // and fail.
  float lowestAngle = 180, highestAngle = 0, slowest = 10, fastest = 0;
  for (const platform::Particle& p : cone.particles()) {
    const float angle = platform::radToDeg(std::atan2(p.velocity.y, p.velocity.x));
    lowestAngle = std::min(lowestAngle, angle);
    highestAngle = std::max(highestAngle, angle);
    const float speed = platform::length(p.velocity);
    slowest = std::min(slowest, speed);
    fastest = std::max(fastest, speed);
    EXPECT_NEAR(p.position.x, 3.0f, 1e-5f) << "emitted at the emitter";
    EXPECT_NEAR(p.position.y, 1.0f, 1e-5f);
    EXPECT_GE(p.rotation, -30.0f);
    EXPECT_LE(p.rotation, 30.0f);
  }
  EXPECT_GE(lowestAngle, 60.0f - 1e-3f);
  EXPECT_LE(highestAngle, 120.0f + 1e-3f);
  // Someone must land in the outer 3 degrees on each side, which is 5% of the cone. If the angles
  // are drawn evenly, 300 particles all miss one such edge with a chance of 0.95^300, about one in
  // five million.
  EXPECT_LT(lowestAngle, 63.0f) << "the whole cone is used";
  EXPECT_GT(highestAngle, 117.0f);
  EXPECT_GE(slowest, 2.0f - 1e-4f);
  EXPECT_LE(fastest, 4.0f + 1e-4f);

  // Halfway through its life a particle is half its start size and half faded to the end colour.
  const platform::Particle first = cone.particles().front();
  // The variable first is a copy and keeps the launch values, while later refers to the live
  // particle. Both mean the same one, since no particle dies before 2 seconds and so none leaves
  // the front of the list.
  h.stepSeconds(1.0f);
  const platform::Particle& later = cone.particles().front();
  EXPECT_NEAR(cone.sizeOf(later), first.startSize * 0.5f, 1e-3f);
  const platform::Color c = cone.colorOf(later);
  // Red runs from 1 to 0, blue from 0 to 1 and alpha from 1 to 0, so all three meet at 0.5
  // halfway.
  EXPECT_NEAR(c.r, 0.5f, 1e-3f);
  EXPECT_NEAR(c.b, 0.5f, 1e-3f);
  EXPECT_NEAR(c.a, 0.5f, 1e-3f);
  EXPECT_NEAR(later.rotation, first.rotation + 90.0f, 1e-2f);
  EXPECT_NEAR(later.position.x, 3.0f + first.velocity.x, 1e-3f) << "straight on without gravity";
  EXPECT_NEAR(later.position.y, 1.0f + first.velocity.y, 1e-3f);

  // Gravity pulls along -y: one second of it at 9.81 takes about 4.9 units off the climb.
  ParticleSystem& falling = emitter({.burst = 1, .lifetime = {5, 5}, .speed = {3, 3}, .gravity = 9.81f});
  falling.play();
  h.stepSeconds(1.0f);
  // No direction is given, so this relies on the default being straight up. The expected height is
  // 3 - 4.905 = -1.905; the tolerance is wide because moving in ticks is off by about half a tick
  // times gravity, 0.08 at a sixtieth of a second. The velocity is a plain sum and has no such
  // error.
  EXPECT_NEAR(falling.particles().front().position.y, 3.0f - 0.5f * 9.81f, 0.1f);
  EXPECT_NEAR(falling.particles().front().velocity.y, 3.0f - 9.81f, 1e-3f);
}

TEST_F(ParticlesTest, WorldSpaceParticlesStayWhereTheyWereEmittedAndLocalOnesFollowTheEmitter) {
  ParticleSystem& world =
      emitter({.burst = 1, .lifetime = {5, 5}, .speed = {1, 1}, .direction = 0}, {2, 0, 0});
  ParticleSystem& local = emitter(
      {.burst = 1, .lifetime = {5, 5}, .speed = {1, 1}, .direction = 0, .worldSpace = false}, {2, 0, 0});
  world.play();
  local.play();
  h.stepSeconds(1.0f);
  // Both emitters move only after the flight, and no tick follows, so any difference in where the
  // particles are drawn comes from spaceMatrix() alone.
  world.gameObject().setLocalPosition({2, 5, 0});
  local.gameObject().setLocalPosition({2, 5, 0});
  // Takes a particle's stored position to the place it is drawn at. The local one is stored
  // relative to its emitter: 1 along x plus the emitter's 2 gives 3.
  auto drawnAt = [](const ParticleSystem& s) {
    return s.spaceMatrix().apply(s.particles().front().position);
  };
  EXPECT_NEAR(drawnAt(world).x, 3.0f, 1e-3f);
  EXPECT_NEAR(drawnAt(world).y, 0.0f, 1e-3f) << "left behind";
  EXPECT_NEAR(drawnAt(local).x, 3.0f, 1e-3f);
  EXPECT_NEAR(drawnAt(local).y, 5.0f, 1e-3f) << "carried along";
  // A turned emitter sends its particles along its own direction.
  ParticleSystem& turned = emitter({.burst = 1, .lifetime = {5, 5}, .speed = {1, 1}, .direction = 0});
  // Turned before play(), because the burst takes its direction at the moment it is emitted. A
  // quarter turn takes direction 0, along x, to y.
  turned.gameObject().setLocalEulerAngles({0, 0, 90});
  turned.play();
  EXPECT_NEAR(turned.particles().front().velocity.x, 0.0f, 1e-5f);
  EXPECT_NEAR(turned.particles().front().velocity.y, 1.0f, 1e-5f);
}

TEST(ParticleRunsTest, AnEffectRepeatsForASeedAndDiffersForAnother) {
  testsupport::FixtureRoots roots;
  // One complete run in a harness of its own, so no random state carries over from the run before.
  // Nearly all the drawn settings are real ranges, which gives a changed seed many places to show.
  auto run = [](uint64_t seed) {
    teeter::HarnessOptions options;
    options.seed = seed;
    teeter::Harness h(options);
    h.load("CoreFind");
    auto& system = h.scene().createObject("confetti").addComponent<ParticleSystem>();
    system.settings() = {
        .sprites = {platform::loadSprite(kConfetti), platform::loadSprite("Sprites/result/confetti2")},
        .burst = 20,
        .rate = 10,
        .loop = true,
        .lifetime = {1, 3},
        .speed = {1, 5},
        .spread = 360,
        .area = {2, 1},
        .gravity = 2,
        .rotation = {0, 360},
        .angularSpeed = {-180, 180},
        .size = {0.5f, 1}};
    system.play();
    h.stepSeconds(2.0f);
    std::vector<float> state;
    // Flattens the particles into plain numbers that compare exactly. The last character of the
    // sprite's name stands for which sprite was drawn, as the two paths differ only there.
    for (const platform::Particle& p : system.particles())
      state.insert(state.end(), {p.position.x, p.position.y, p.rotation, p.startSize, p.lifetime,
                                 static_cast<float>(p.sprite->name.back())});
    return state;
  };
  const std::vector<float> first = run(7);
  // Two empty lists would be equal too, so the comparison below means something only if particles
  // are alive.
  EXPECT_FALSE(first.empty());
  EXPECT_EQ(run(7), first);
  EXPECT_NE(run(8), first);
}

TEST_F(ParticlesTest, SceneFilesSetTheFieldsTheyNameAndPlayOnAwakePlaysBeforeTheFirstFrame) {
  // nlohmann turns a braced list into an object only if all its items are pairs starting with a
  // string; the inner lists of paths and numbers therefore stay arrays.
  const nlohmann::json entry = {{"type", "ParticleSystem"},
                                {"sprites", {kConfetti, "Sprites/result/confetti2"}},
                                {"burst", 12},
                                {"lifetime", {0.5, 2}},
                                {"speed", 3},
                                {"spread", 90},
                                {"area", {100, 0}},
                                {"endColor", {1, 1, 1, 0}},
                                {"worldSpace", false},
                                {"order", 4},
                                {"playOnAwake", true}};
  std::unique_ptr<platform::Component> made = platform::createComponent("ParticleSystem", entry, "confetti");
  // The raw pointer stays usable after made is moved into the object below, because only the
  // ownership changes hands.
  auto* system = dynamic_cast<ParticleSystem*>(made.get());
  ASSERT_NE(system, nullptr);
  const ParticleSettings& s = system->settings();
  EXPECT_EQ(s.sprites.size(), 2u);
  EXPECT_EQ(s.burst, 12);
  EXPECT_EQ(s.lifetime, (platform::Range{0.5f, 2}));
  EXPECT_EQ(s.speed, (platform::Range{3, 3})) << "a single number is a range of one value";
  EXPECT_EQ(s.spread, 90.0f);
  EXPECT_EQ(s.area, (platform::Vec2{100, 0}));
  EXPECT_EQ(s.endColor, (platform::Color{1, 1, 1, 0}));
  EXPECT_FALSE(s.worldSpace);
  EXPECT_EQ(s.sortingOrder, 4);
  const ParticleSettings defaults;
  EXPECT_EQ(s.rate, defaults.rate) << "what the entry does not name keeps its default";
  EXPECT_EQ(s.direction, defaults.direction);
  EXPECT_EQ(s.startColor, defaults.startColor);

  GameObject& o = h.scene().createObject("confetti");
  o.attach(std::move(made));
  // One tick is enough for awake and the first frame. The count is exactly 12 as no life is
  // shorter than 0.5 s and the rate was left at its default.
  h.step();
  EXPECT_EQ(system->particles().size(), 12u) << "played on awake, before its first frame";

  struct Bad {
    nlohmann::json entry;
    const char* message;
  };
  const Bad bad[] = {
      {{{"lifetime", "long"}}, "ParticleSystem.lifetime: must be [min, max] or a number"},
      {{{"lifetime", {1, 2, 3}}}, "ParticleSystem.lifetime: must be [min, max] or a number"},
      {{{"sprites", kConfetti}}, "ParticleSystem.sprites: must be a list of sprite paths"},
      {{{"burst", 2.5}}, "ParticleSystem.burst: must be a whole number"},
  };
  for (const Bad& b : bad) {
    try {
      platform::createComponent("ParticleSystem", b.entry, "x");
      // Reached only when nothing was thrown. It records the failure without leaving the loop, so
      // the remaining entries are still tried.
      ADD_FAILURE() << b.message;
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(std::string(e.what()), b.message);
    }
  }
  // A sprite that does not exist is a load problem; the others are kept.
  platform::LoadProblemLog check;
  // The log must exist before the component is created, since the missing sprite is reported
  // during creation.
  const nlohmann::json missing = {{"sprites", {kConfetti, "Sprites/noSuchConfetti"}}};
  auto kept = platform::createComponent("ParticleSystem", missing, "x");
  EXPECT_EQ(dynamic_cast<ParticleSystem&>(*kept).settings().sprites.size(), 1u);
  ASSERT_EQ(check.problems().size(), 1u);
  EXPECT_NE(check.problems().front().what.find("Sprites/noSuchConfetti"), std::string::npos);
}

}  // namespace
