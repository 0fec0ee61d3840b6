// The ambient motion of the play screens and the particle replay: the ten clouds behind the
// field of both play scenes drift left at their own paces and start again from the right, three
// of them taken over by a loop at 25 s; particles named "Particle1" to "Particle4" replay every
// two seconds.
#include <gtest/gtest.h>

#include <string>

#include "app/harness.h"
#include "effects/cloud_drift.h"
#include "effects/particle_replay.h"
#include "fixtures/fixture_roots.h"
#include "platform/particles.h"
#include "platform/scene.h"
#include "support/versus_match.h"

namespace {

using platform::GameObject;
using teeter::kPlayClouds;

class PlayCloudsTest : public ::testing::TestWithParam<const char*> {
 protected:
  PlayCloudsTest() { testsupport::prepareOneCarProfile(h.prefs()); }
  GameObject& cloud(int i) { return *h.find("cloud" + std::to_string(i + 1)); }
  // Where cloud i stands `seconds` into a pass from `fromX`.
  static float along(int i, float fromX, float seconds) {
    const teeter::CloudRow& row = kPlayClouds[static_cast<size_t>(i)];
    return fromX + (row.toX - fromX) * seconds / row.seconds;
  }

  teeter::Harness h{{.seed = 5}};
};

TEST_P(PlayCloudsTest, CloudsDriftLeftAndStartAgainFromTheRight) {
  h.load(GetParam());
  std::vector<float> ys;
  for (int i = 0; i < teeter::CloudDrift::kClouds; ++i)
    ys.push_back(h.find("cloud" + std::to_string(i + 1))->position().y);
  h.step(1);
  for (int i = 0; i < teeter::CloudDrift::kClouds; ++i) {
    EXPECT_FLOAT_EQ(cloud(i).position().z, teeter::kPlayCloudDepth) << i;
    EXPECT_FLOAT_EQ(cloud(i).position().y, ys[static_cast<size_t>(i)]) << "the y is kept: " << i;
    EXPECT_NEAR(cloud(i).position().x, kPlayClouds[static_cast<size_t>(i)].fromX, 0.05f) << i;
  }
  h.stepSeconds(13.0f);
  EXPECT_NEAR(cloud(0).position().x, along(0, 6.0f, 13.0f), 0.05f);  // halfway from 6 to -10
  EXPECT_NEAR(cloud(9).position().x, along(9, 13.0f, 13.0f), 0.05f);

  // Just before 25 s cloud 1 is still on its first pass, near -8.17; then it jumps to 12.
  h.stepSeconds(11.9f);
  EXPECT_NEAR(cloud(1).position().x, -8.17f, 0.1f);
  h.stepSeconds(0.2f);
  EXPECT_NEAR(cloud(1).position().x, along(1, 12.0f, 0.1f), 0.1f);
  EXPECT_NEAR(cloud(4).position().x, along(4, 11.0f, 0.1f), 0.1f);
  EXPECT_NEAR(cloud(7).position().x, along(7, 12.0f, 0.1f), 0.1f);
  // Cloud 0 reached -10 at 26 s and started again from 6.
  h.stepSeconds(1.9f);
  EXPECT_NEAR(cloud(0).position().x, along(0, 6.0f, 1.0f), 0.1f);
  // At 30 s the taken-over first pass of cloud 1 would have ended: the loop goes on regardless.
  h.stepSeconds(5.0f);
  EXPECT_NEAR(cloud(1).position().x, along(1, 12.0f, 7.0f), 0.1f);
  // The loop of cloud 1 starts again from 12 after its 30 s pass.
  h.stepSeconds(24.0f);
  EXPECT_NEAR(cloud(1).position().x, along(1, 12.0f, 1.0f), 0.1f);
  for (int i = 0; i < teeter::CloudDrift::kClouds; ++i)
    EXPECT_FLOAT_EQ(cloud(i).position().y, ys[static_cast<size_t>(i)]) << "the y is kept: " << i;
}

INSTANTIATE_TEST_SUITE_P(BothPlayScreens, PlayCloudsTest, ::testing::Values("GameScene", "ChallengeScene"));

TEST(ParticleReplay, TheFourParticlesPlayAgainEveryTwoSeconds) {
  testsupport::FixtureRoots roots;
  teeter::Harness h({.seed = 2});
  h.load("ParticleReplay");
  auto particles = [&](const char* name) {
    return h.scene().find(name)->getComponentInChildren<platform::ParticleSystem>()->particles().size();
  };
  const char* replayed[] = {"Particle1", "Particle2", "Particle3", "Particle4"};
  h.step(1);
  for (const char* name : replayed) EXPECT_EQ(particles(name), 5u) << name << " plays before the first frame";
  EXPECT_EQ(particles("Particle5"), 0u) << "only the first four are replayed";
  h.stepSeconds(1.0f);
  for (const char* name : replayed) EXPECT_EQ(particles(name), 0u) << name << " has died out";
  for (int round = 1; round <= 3; ++round) {
    h.stepSeconds(1.0f);
    for (const char* name : replayed) EXPECT_EQ(particles(name), 5u) << name << " round " << round;
    h.stepSeconds(1.0f);
    for (const char* name : replayed) EXPECT_EQ(particles(name), 0u) << name << " round " << round;
  }
}

}  // namespace
