// The service locator: every service works before anything is installed, and installing nullptr
// or resetting brings the defaults back.
#include <gtest/gtest.h>

#include <memory>

#include "platform/scene.h"
#include "platform/services.h"

namespace {

using platform::services;

// services() hands out shared state, so it is reset before each test and again after it; otherwise
// a service installed by one test would reach the next.
class ServicesTest : public ::testing::Test {
 protected:
  ServicesTest() { services().reset(); }
  ~ServicesTest() override { services().reset(); }
};

TEST_F(ServicesTest, EveryDefaultWorksWithNothingInstalled) {
  platform::Services& s = services();
  s.prefs().setInt("money", 7);
  EXPECT_EQ(s.prefs().getInt("money"), 7);

  // There is nothing to read back here; the call only has to return.
  s.haptics().vibrate(platform::HapticPattern::Failure);

  platform::Scene scene("Silent");
  auto& source = scene.createObject("speaker").addComponent<platform::AudioSource>();
  source.setClip(std::make_shared<platform::AudioClip>(platform::AudioClip{"Sounds/drop", "drop.wav"}));
  source.play();
  // With the default audio a clip that was played does not count as playing, and stop() must still
  // be accepted.
  EXPECT_FALSE(source.isPlaying());
  source.stop();

  EXPECT_GE(s.clock().now().year, 2000);

  s.analytics().onEvent("shopAdv", {{"enter", 1}});
  // The default analytics is itself a recorder, which lets the event be counted without installing
  // one.
  auto* recorded = dynamic_cast<platform::RecordingAnalytics*>(&s.analytics());
  ASSERT_NE(recorded, nullptr);
  EXPECT_EQ(recorded->calls().size(), 1u);

  platform::AdNetwork& network = s.adNetwork();
  EXPECT_EQ(&s.adNetwork(), &network) << "the default network is made once";
  EXPECT_NE(network.createAdNative(), nullptr);
}

TEST_F(ServicesTest, InstallingNullOrResettingReturnsToTheDefaults) {
  platform::Services& s = services();
  auto haptics = std::make_shared<platform::RecordingHaptics>();
  s.installHaptics(haptics);
  s.haptics().vibrate(platform::HapticPattern::Default);
  EXPECT_EQ(haptics->calls.size(), 1u);
  s.installHaptics(nullptr);
  s.haptics().vibrate(platform::HapticPattern::Default);
  // The test's own pointer keeps the removed recorder readable; its count staying at 1 proves that
  // the second vibration went elsewhere.
  EXPECT_EQ(haptics->calls.size(), 1u);
  EXPECT_EQ(dynamic_cast<platform::RecordingHaptics*>(&s.haptics()), nullptr);

  auto network = std::make_shared<platform::AdNetwork>();
  s.installAdNetwork(network);
  s.installPrefs(platform::makeMemoryPreferences());
  s.prefs().setInt("money", 7);
  s.reset();
  // The local pointer keeps the old network alive, so its address cannot be reused and the
  // comparison is sound.
  EXPECT_NE(&s.adNetwork(), network.get());
  EXPECT_EQ(s.prefs().getInt("money", -1), -1);
}

}  // namespace
