// The player profile: every key of the preferences store with its type.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "platform/texts.h"

namespace teeter {

enum class PrefType { Int, Float, Text };

namespace keys {
// Progress
inline constexpr const char* kMoney = "money";
inline constexpr const char* kScore = "score";
inline constexpr const char* kBestScore = "bestScore";
inline constexpr const char* kHeighestRecord = "heighestRecord";
inline constexpr const char* kCarRoomStr = "carRoomStr";
inline constexpr const char* kCarnum = "carnum";
inline constexpr const char* kMainCar = "mainCar";
inline constexpr const char* kName = "name";
inline constexpr const char* kRankReward = "rankReward";
// Sign-in and one-time flags
inline constexpr const char* kSignDate = "signDate";
inline constexpr const char* kSignDay = "signDay";
inline constexpr const char* kEnterMainS = "enterMainS";
inline constexpr const char* kEnterResult = "enterResult";
inline constexpr const char* kEnterChallengeResult = "enterChallengeResult";
// Hand-over between scenes
inline constexpr const char* kOppentName = "oppentName";
inline constexpr const char* kOppentScore = "oppentScore";
inline constexpr const char* kExpressIndex1 = "expressIndex1";
inline constexpr const char* kExpressIndex2 = "expressIndex2";
// Feedback switches: "effectState" is sound effects, "soundState" is vibration.
inline constexpr const char* kEffectState = "effectState";
inline constexpr const char* kSoundState = "soundState";
// The language of every text: "zh" (also when missing) or "en" (platform/texts.h).
inline constexpr const char* kLanguage = platform::kLanguagePreference;
// Physics tuning
inline constexpr const char* kMass = "mass";
inline constexpr const char* kLinearDrag = "linearDrag";
inline constexpr const char* kAngularDrag = "AngularDrag";
inline constexpr const char* kGravityScale = "gravityScale";
inline constexpr const char* kUseAutoMass = "useAutoMass";
inline constexpr const char* kOpenJimuMaterial = "openJimuMaterial";
inline constexpr const char* kFriction = "friction";
inline constexpr const char* kBounciness = "bounciness";
}  // namespace keys

struct ProfileKey {
  const char* name;
  PrefType type;
};
// Every key of the profile, once.
std::span<const ProfileKey> profileKeys();

// The type of a profile key; nothing for a key the game does not know.
std::optional<PrefType> profileKeyType(std::string_view key);

}  // namespace teeter
