// Faults found in review, each pinned by the case that showed it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/audio.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/controls.h"
#include "platform/resources.h"
#include "platform/sprite.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using platform::GameObject;

// A controller whose click handler gives its own object a new component, as a handler that plays
// a sound on the main camera's object does the first time (the audio source is added then).
class GrowingController : public platform::Component {
 public:
  GrowingController() {
    registerMethod("growClick", [this] {
      ++clicks;
      gameObject().addComponent<platform::AudioSource>();
    });
  }
  int clicks = 0;
};

TEST(ButtonBoundByName, HandlerThatAddsAComponentToTheControllerRunsOnceAndSafely) {
  platform::Scene scene("review");
  GameObject& camera = scene.createObject("Main Camera");
  // The controller before the camera: the components after it are still to be asked.
  auto& controller = camera.addComponent<GrowingController>();
  camera.addComponent<platform::Camera>().setMain(true);
  GameObject& buttonObject = scene.createObject("growBtn");
  auto& button = buttonObject.addComponent<platform::Button>();
  button.bindByName("growClick");

  button.click();
  button.click();

  EXPECT_EQ(controller.clicks, 2);
  EXPECT_NE(camera.getComponent<platform::AudioSource>(), nullptr);
}

// A silent 16-bit mono clip of `seconds`, as a WAV file.
void writeSilentWav(const std::filesystem::path& file, double seconds) {
  constexpr std::uint32_t kRate = 22050;
  const auto samples = static_cast<std::uint32_t>(seconds * kRate);
  const std::uint32_t dataBytes = samples * 2;
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + dataBytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(kRate);
  u32(kRate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(dataBytes);
  const std::string silence(dataBytes, '\0');
  out.write(silence.data(), static_cast<std::streamsize>(silence.size()));
}

// Two sources take turns on the mixer's channels: a source whose sound has ended must not stop
// the sound another source now plays on the channel it used before.
TEST(MixerAudio, ASourceNeverStopsTheSoundOfAnotherSourceOnItsOldChannel) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  auto mixer = std::make_shared<platform::MixerAudio>();
  if (!mixer->isOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";

  testsupport::TempFolder folder("teeter-review-audio");
  writeSilentWav(folder.path() / "short.wav", 0.05);
  writeSilentWav(folder.path() / "long.wav", 5.0);
  // Clips of this test only; the mixer decodes them at their first play.
  auto clipOf = [&](const char* file) {
    auto clip = std::make_shared<platform::AudioClip>();
    clip->path = file;
    clip->file = folder.path() / file;
    return clip;
  };
  const auto shortClip = clipOf("short.wav");
  const auto longClip = clipOf("long.wav");
  platform::services().installAudio(mixer);

  platform::Scene scene("review");
  auto& first = scene.createObject("first").addComponent<platform::AudioSource>();
  auto& second = scene.createObject("second").addComponent<platform::AudioSource>();
  first.setClip(shortClip);
  first.play();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  while (first.isPlaying() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  ASSERT_FALSE(first.isPlaying());

  second.setClip(longClip);
  second.play();
  ASSERT_TRUE(second.isPlaying());
  EXPECT_FALSE(first.isPlaying()) << "the first source reports the second one's sound as its own";
  first.stop();
  first.setClip(shortClip);
  EXPECT_TRUE(second.isPlaying()) << "the first source stopped the second one's sound";

  second.setClip(nullptr);
  first.setClip(nullptr);
  platform::services().installAudio(nullptr);
}

// The device opens on a thread of its own while the game starts: a sound asked for before it is
// open waits for it and plays, and is not lost.
TEST(MixerAudio, ASoundAskedForBeforeTheDeviceIsOpenPlays) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 0);
  testsupport::TempFolder folder("teeter-review-audio-start");
  writeSilentWav(folder.path() / "long.wav", 5.0);
  auto clip = std::make_shared<platform::AudioClip>();
  clip->path = "long.wav";
  clip->file = folder.path() / "long.wav";

  auto mixer = std::make_shared<platform::MixerAudio>();
  platform::services().installAudio(mixer);
  platform::Scene scene("review");
  auto& source = scene.createObject("source").addComponent<platform::AudioSource>();
  source.setClip(clip);
  source.play();
  if (!mixer->isOpen()) GTEST_SKIP() << "no audio device, not even the dummy one";
  EXPECT_TRUE(source.isPlaying());

  source.setClip(nullptr);
  platform::services().installAudio(nullptr);
}

}  // namespace

// Sprite metadata comes from files an artist edits: a bad pixels-per-unit or pivot keeps the
// defaults instead of giving endless or negative sizes.
TEST(SpriteMetadata, BadFieldsKeepTheirDefaults) {
  testsupport::TempFolder folder("teeter-review-sprite");
  std::filesystem::create_directories(folder.path() / "Sprites");
  const auto white = platform::findResourceFile("Sprites/white", {".png"});
  ASSERT_TRUE(white);
  std::filesystem::copy_file(*white, folder.path() / "Sprites/reviewBadMeta.png");
  std::ofstream(folder.path() / "Sprites/reviewBadMeta.sprite.json") << R"({"ppu": 0, "pivot": "centre"})";
  const auto roots = platform::resourceRoots();
  auto withFixture = roots;
  withFixture.insert(withFixture.begin(), folder.path());
  platform::setResourceRoots(withFixture);
  testsupport::WarningCapture warnings;
  const platform::SpriteRef sprite = platform::loadSprite("Sprites/reviewBadMeta");
  platform::setResourceRoots(roots);
  ASSERT_TRUE(sprite);
  EXPECT_FLOAT_EQ(sprite->pixelsPerUnit, 100.0f);
  EXPECT_FLOAT_EQ(sprite->pivot.x, 0.5f);
  EXPECT_FLOAT_EQ(sprite->size().x, 0.16f);
  EXPECT_EQ(warnings.countContaining("reviewBadMeta"), 2u);
}

// An onDestroy that adds a component to its own object must not upset the destruction walk.
TEST(SceneDestruction, OnDestroyMayAddAComponentToItsObject) {
  struct AddsOnDestroy : platform::Component {
    void onDestroy() override { gameObject().addComponent<platform::AudioSource>(); }
  };
  platform::Scene scene("review-destroy");
  platform::GameObject& object = scene.createObject("adder");
  for (int i = 0; i < 8; ++i) object.addComponent<AddsOnDestroy>();
  platform::ObjectRef ref = object.ref();
  scene.destroy(object);
  scene.finishFrame();
  EXPECT_TRUE(ref.expired());
}
