/*
 * Pairs the profile's keys with their value types in one table and looks a type up by key name.
 * The lookup walks the same table that callers receive as a span.
 */
#include "foundation/profile_keys.h"

#include <array>

namespace teeter {

std::span<const ProfileKey> profileKeys() {
  using namespace keys;
  // Static storage keeps the returned span valid after the call. The size is written by hand: a
  // new key needs a row and a larger count, since an unfilled entry would hold a null name that
  // the lookup cannot compare.
  static constexpr std::array<ProfileKey, 29> kTable{{
      {kMoney, PrefType::Int},         {kScore, PrefType::Int},
      {kBestScore, PrefType::Int},     {kHeighestRecord, PrefType::Float},
      {kCarRoomStr, PrefType::Text},   {kCarnum, PrefType::Int},
      {kMainCar, PrefType::Int},       {kName, PrefType::Text},
      {kRankReward, PrefType::Text},   {kSignDate, PrefType::Text},
      {kSignDay, PrefType::Int},       {kEnterMainS, PrefType::Int},
      {kEnterResult, PrefType::Int},   {kEnterChallengeResult, PrefType::Int},
      {kOppentName, PrefType::Text},   {kOppentScore, PrefType::Int},
      {kExpressIndex1, PrefType::Int}, {kExpressIndex2, PrefType::Int},
      {kEffectState, PrefType::Int},   {kSoundState, PrefType::Int},
      {kMass, PrefType::Float},        {kLinearDrag, PrefType::Float},
      {kAngularDrag, PrefType::Float}, {kGravityScale, PrefType::Float},
      {kUseAutoMass, PrefType::Int},   {kOpenJimuMaterial, PrefType::Int},
      {kFriction, PrefType::Float},    {kBounciness, PrefType::Float},
      {kLanguage, PrefType::Text},
  }};
  return kTable;
}

std::optional<PrefType> profileKeyType(std::string_view key) {
  // The match is exact, including case: "AngularDrag" is found, "angularDrag" is not.
  for (const ProfileKey& each : profileKeys())
    if (key == each.name) return each.type;
  return std::nullopt;
}

}  // namespace teeter
