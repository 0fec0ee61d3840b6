// The profile's counters (gold, ladder score, sign-in days, result visits) change only by adding
// to them. A change that would carry a counter past its limits stops at them: a full purse stays
// full instead of wrapping round to a negative one.
#pragma once

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

#include "platform/preferences.h"

namespace teeter {

// The lowest value a fall takes a counter to: none of them counts below nothing.
constexpr int kCounterFloor = 0;

// A sum or difference of stored values worked out in 64 bits, stopped at the ends of int.
constexpr int clampToInt(int64_t value) {
  return static_cast<int>(std::clamp<int64_t>(value, INT_MIN, INT_MAX));
}

// value + change, stopped at INT_MAX on the way up and at the floor on the way down. A value
// already below the floor rises by the change but falls no further.
constexpr int saturatingAdd(int value, int change, int floor = kCounterFloor) {
  const int64_t sum = int64_t{value} + change;
  return static_cast<int>(std::clamp<int64_t>(sum, std::min(floor, value), INT_MAX));
}

// Adds `change` to the counter at `key` (0 while missing) with saturatingAdd and writes it back.
inline void addToCounter(platform::Preferences& prefs, std::string_view key, int change) {
  prefs.setInt(key, saturatingAdd(prefs.getInt(key, 0), change));
}

}  // namespace teeter
