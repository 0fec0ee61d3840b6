// Rules of the player profile: the text formats of its compound keys, the first values the
// main menu writes, and when sounds play and the device vibrates.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform/preferences.h"

namespace platform {
class GameObject;
class Random;
class Scene;
}  // namespace platform

namespace teeter {

// --- Car list ("carRoomStr"): car numbers joined by "|" ---

// The cars of a car list in stored order. Fields that are not decimal integers are skipped
// (and logged); the stored text itself is never changed by reading it.
std::vector<int> parseCarList(std::string_view text);
std::string buildCarList(const std::vector<int>& cars);
// The text with "|" and the car appended (just the number when the list is empty).
std::string appendCar(std::string_view text, int car);
// Cars 21 to 27, owned from the start: "21|22|23|24|25|26|27".
std::string firstCarList();
inline constexpr int kFirstCarCount = 7;

// --- Rank rewards ("rankReward"): nine two-character fields joined by "|" ---

struct RankTierClaims {
  bool car = false;   // first character
  bool gold = false;  // second character
};
using RankRewards = std::array<RankTierClaims, 9>;  // index tier - 1

// Unreadable fields (wrong length, characters other than "0"/"1", missing fields) read as
// unclaimed and are logged.
RankRewards parseRankReward(std::string_view text);
std::string buildRankReward(const RankRewards& rewards);
inline constexpr const char* kFirstRankReward = "00|00|00|00|00|00|00|00|00";

// --- Sign date ("signDate"): year|month|day|hour|minute|second without leading zeros ---

std::string buildSignDate(const platform::LocalTime& t);
// Nothing when the text does not hold six decimal fields.
std::optional<platform::LocalTime> parseSignDate(std::string_view text);
// Whether the two texts name the same calendar day (year, month and day fields). Texts that
// cannot be read count as different days.
bool sameSignDay(std::string_view a, std::string_view b);

// --- Feedback ---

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

// Display rule: 0 is written as 1 and shown on; 1 on; 2 off; anything else keeps the scene's
// sprite and writes nothing. The sprite goes on the button found in `scene` (when given).
void showSwitch(platform::Scene* scene, const SwitchSpec& spec);
// Toggle rule: 2 -> 1 (on), 1 -> 2 (off), anything else does nothing.
void toggleSwitch(platform::Scene* scene, const SwitchSpec& spec);

// --- Main-menu initialisation ---

// When the main menu is created: the tuning values, the day count, the first car list and the
// first rank reward record.
void initProfileOnMainMenuCreated(platform::Preferences& prefs, const platform::LocalTime& now);
// Before the main menu's first frame: the displayed car, the first score, the height record and
// the two switches (shown on `scene` when given). Returns the chosen "mainCar", or nothing when
// the car list holds no car.
std::optional<int> initProfileBeforeMainMenuFrame(platform::Preferences& prefs, platform::Random& random,
                                                  platform::Scene* scene);

// Writes the five tuning values the main menu writes on every visit (its first step).
void writeTuningValues(platform::Preferences& prefs);

// Tuning values the main menu writes.
inline constexpr float kTuningMass = 1.0f;
inline constexpr float kTuningLinearDrag = 0.2f;
inline constexpr float kTuningAngularDrag = 2.0f;
inline constexpr float kTuningGravityScale = 1.0f;
inline constexpr int kTuningUseAutoMass = 1;
inline constexpr int kFirstScore = 50;

}  // namespace teeter
