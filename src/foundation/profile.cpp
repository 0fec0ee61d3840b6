/*
 * Fills the preferences store in two steps when the main menu starts. The first, at creation,
 * rewrites the tuning values, counts the sign-in day and fills in a missing car list and rank
 * record. The second draws the displayed car from that list, so it has to run after the first.
 */
#include "foundation/profile.h"

#include <string>
#include <vector>

#include "foundation/counters.h"
#include "foundation/feedback.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "platform/random.h"

namespace teeter {

void writeTuningValues(platform::Preferences& prefs) {
  prefs.setFloat(keys::kMass, kTuningMass);
  prefs.setFloat(keys::kLinearDrag, kTuningLinearDrag);
  prefs.setFloat(keys::kAngularDrag, kTuningAngularDrag);
  prefs.setFloat(keys::kGravityScale, kTuningGravityScale);
  prefs.setInt(keys::kUseAutoMass, kTuningUseAutoMass);
}

void initProfileOnMainMenuCreated(platform::Preferences& prefs, const platform::LocalTime& now) {
  // One visit's writes are stored together: a day counted without the date that counted it
  // would be counted again at the next start.
  platform::PreferenceScope visit(prefs);
  writeTuningValues(prefs);

  const std::string today = buildSignDate(now);
  const std::string stored = prefs.getString(keys::kSignDate, "");
  // A visit at 23:59 and the next at 00:01 fall on two days, so the count rises by 1; a gap of
  // several days also adds just 1.
  if (stored.empty()) {
    prefs.setInt(keys::kSignDay, 1);
    prefs.setInt(keys::kEnterMainS, 1);
  } else if (!sameSignDay(stored, today)) {
    addToCounter(prefs, keys::kSignDay, 1);
    prefs.setInt(keys::kEnterMainS, 1);
  }
  // Replaces the old date only after the comparison above has used it.
  prefs.setString(keys::kSignDate, today);

  if (prefs.getString(keys::kCarRoomStr, "").empty()) {
    prefs.setString(keys::kCarRoomStr, firstCarList());
    prefs.setInt(keys::kCarnum, kFirstCarCount);
  }
  if (prefs.getString(keys::kRankReward, "").empty()) prefs.setString(keys::kRankReward, kFirstRankReward);
}

std::optional<int> initProfileBeforeMainMenuFrame(platform::Preferences& prefs, platform::Random& random,
                                                  platform::Scene* scene) {
  platform::PreferenceScope visit(prefs);
  std::optional<int> mainCar;
  const std::vector<int> cars = parseCarList(prefs.getString(keys::kCarRoomStr, ""));
  // With no readable car, the stored "mainCar" keeps its value and the result is empty.
  if (!cars.empty()) {
    mainCar = cars[static_cast<size_t>(random.range(0, static_cast<int>(cars.size())))];
    prefs.setInt(keys::kMainCar, *mainCar);
  }
  // The default of -1 marks a missing score, so a player who has fallen to 0 keeps 0.
  if (prefs.getInt(keys::kScore, -1) == -1) prefs.setInt(keys::kScore, kFirstScore);
  if (prefs.getFloat(keys::kHeighestRecord, 0.0f) == 0.0f) prefs.setFloat(keys::kHeighestRecord, 0.0f);
  showSwitch(scene, kVibrationSwitch);
  showSwitch(scene, kSoundEffectsSwitch);
  return mainCar;
}

}  // namespace teeter
