// The platform services the game reaches through one locator.
#pragma once

#include <memory>

#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform/preferences.h"

namespace platform {

struct Services {
  std::shared_ptr<Preferences> prefs;
  std::shared_ptr<Haptics> haptics;
  std::shared_ptr<AudioOutput> audio;
  std::shared_ptr<Clock> clock;
};

Services& services();

// Shorthands for the game code.
inline Preferences& prefs() { return *services().prefs; }

}  // namespace platform
