// The player profile's first values: what the main menu writes on each visit and before its
// first frame. The formats of its compound keys are in profile_formats.h, the sound and
// vibration rules in feedback.h.
#pragma once

#include <optional>

#include "platform/clock.h"
#include "platform/preferences.h"

namespace platform {
class Random;
class Scene;
}  // namespace platform

namespace teeter {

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
