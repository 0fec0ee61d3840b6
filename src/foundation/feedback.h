// Sounds, vibration and the two feedback switches on screen: a sound plays only while
// "effectState" reads 1, the device vibrates only while "soundState" reads 1.
#pragma once

#include <string_view>

#include "platform/haptics.h"

namespace platform {
class GameObject;
class Scene;
}  // namespace platform

namespace teeter {

// Plays the sound at `clipPath` on `object`'s audio source (added when missing, its clip
// replaced) only while "effectState" reads 1. Returns whether it played.
bool playSound(platform::GameObject* object, std::string_view clipPath);
// The same on the scene object named `objectName`; nothing when it is not there.
bool playSoundOn(platform::Scene& scene, std::string_view objectName, std::string_view clipPath);
// Vibrates only while "soundState" reads 1. Returns whether it vibrated.
bool vibrate(platform::HapticPattern pattern);

// The two switches and their sprites.
struct SwitchSpec {
  const char* key;
  const char* button;
  const char* onSprite;
  const char* offSprite;
};
inline constexpr SwitchSpec kSoundEffectsSwitch{"effectState", "effectBtn", "Sprites/Btn_Sound",
                                                "Sprites/Btn_Sound02"};
inline constexpr SwitchSpec kVibrationSwitch{"soundState", "soundBtn", "Sprites/Btn_Shake_01",
                                             "Sprites/Btn_Shake_02"};

// The display rule of the switch on the button found in `scene` (when given).
void showSwitch(platform::Scene* scene, const SwitchSpec& spec);
// The toggle rule of the switch, its button in `scene` (when given) redrawn.
void toggleSwitch(platform::Scene* scene, const SwitchSpec& spec);

}  // namespace teeter
