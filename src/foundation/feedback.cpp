/*
 * Gates sound and vibration on stored switch values, and applies the switch rules to the store and
 * to the button on screen. Displaying and toggling share one helper, which carries out whatever
 * step the pure rule functions return.
 */
#include "foundation/feedback.h"

#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "platform/audio.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/graphics.h"

namespace teeter {

bool playSound(platform::GameObject* object, std::string_view clipPath) {
  // A missing key reads 0 and stays silent, just as 2 does. Showing the switch once turns that 0
  // into 1.
  if (!object || platform::services().prefs().getInt(keys::kEffectState, 0) != 1) return false;
  // The object's source is reused, so a later sound on the same object replaces the earlier clip.
  auto* source = object->getComponent<platform::AudioSource>();
  if (!source) source = &object->addComponent<platform::AudioSource>();
  source->setClip(platform::loadClip(clipPath));
  source->play();
  return true;
}

bool playSoundOn(platform::Scene& scene, std::string_view objectName, std::string_view clipPath) {
  return playSound(scene.find(objectName), clipPath);
}

bool vibrate(platform::HapticPattern pattern) {
  if (platform::services().prefs().getInt(keys::kSoundState, 0) != 1) return false;
  platform::services().haptics().vibrate(pattern);
  return true;
}

namespace {

// Stores what the rule writes and puts its sprite on the switch's button.
void applySwitchStep(platform::Scene* scene, const SwitchSpec& spec, const SwitchStep& step) {
  // Stored before the scene is checked, so the setting changes even with no scene or button to
  // redraw.
  if (step.write) platform::services().prefs().setInt(spec.key, *step.write);
  if (!scene || step.look == SwitchLook::SceneSprite) return;
  const char* sprite = step.look == SwitchLook::On ? spec.onSprite : spec.offSprite;
  if (platform::GameObject* o = scene->find(spec.button))
    if (auto* image = o->getComponent<platform::Image>()) image->setSprite(platform::loadSprite(sprite));
}

}  // namespace

void showSwitch(platform::Scene* scene, const SwitchSpec& spec) {
  applySwitchStep(scene, spec, switchDisplay(platform::services().prefs().getInt(spec.key, 0)));
}

void toggleSwitch(platform::Scene* scene, const SwitchSpec& spec) {
  // A value of 0 isn't toggled, so showSwitch has to have run first on a new profile.
  applySwitchStep(scene, spec, switchToggle(platform::services().prefs().getInt(spec.key, 0)));
}

}  // namespace teeter
