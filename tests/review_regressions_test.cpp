// Faults found in review, each pinned by the case that showed it.
#include <gtest/gtest.h>

#include "platform/audio.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/ui.h"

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

}  // namespace
