// The text formats of the profile's compound keys and the values of its feedback switches, as
// plain functions: nothing here reads or writes the store.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/clock.h"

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

// --- Feedback switches ("effectState", "soundState"): 1 on, 2 off, 0 never set ---

enum class SwitchLook {
  On,
  Off,
  SceneSprite,  // an unknown value: the button keeps the sprite the scene gave it
};
struct SwitchStep {
  std::optional<int> write;  // the value to store, if any
  SwitchLook look = SwitchLook::SceneSprite;
};
// Display rule: 0 is written as 1 and shown on; 1 on; 2 off; anything else writes nothing.
SwitchStep switchDisplay(int stored);
// Toggle rule: 2 becomes 1 (on), 1 becomes 2 (off); anything else does nothing.
SwitchStep switchToggle(int stored);

}  // namespace teeter
