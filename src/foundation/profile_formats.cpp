/*
 * Converts between the profile's bar-separated texts and typed values, and decides what a feedback
 * switch does next. The parsers share one splitter and one strict integer reader, but treat bad
 * input differently: car lists skip a field, rank rewards keep a default, and dates fail as a
 * whole.
 */
#include "foundation/profile_formats.h"

#include <charconv>

#include "platform/log.h"

namespace teeter {
namespace {

// The fields are views into `text`, which must outlive them. Empty fields are kept: "21||23" gives
// three, and an empty text gives one.
std::vector<std::string_view> splitBar(std::string_view text) {
  std::vector<std::string_view> fields;
  while (true) {
    const size_t bar = text.find('|');
    fields.push_back(text.substr(0, bar));
    if (bar == std::string_view::npos) break;
    text.remove_prefix(bar + 1);
  }
  return fields;
}

std::optional<int> parseInt(std::string_view field) {
  int value = 0;
  auto [end, ec] = std::from_chars(field.data(), field.data() + field.size(), value);
  // The whole field must be consumed, so "12a" is refused, as are an empty field and a number too
  // large for int. A leading minus is accepted.
  if (field.empty() || ec != std::errc{} || end != field.data() + field.size()) return std::nullopt;
  return value;
}

}  // namespace

std::vector<int> parseCarList(std::string_view text) {
  std::vector<int> cars;
  // Without this, the single empty field of an empty text would be logged as unreadable.
  if (text.empty()) return cars;
  for (std::string_view field : splitBar(text)) {
    if (auto car = parseInt(field))
      cars.push_back(*car);
    else
      platform::logWarning("car list: skipped unreadable field \"" + std::string(field) + "\"");
  }
  return cars;
}

std::string buildCarList(const std::vector<int>& cars) {
  std::string text;
  for (size_t i = 0; i < cars.size(); ++i) {
    if (i) text += '|';
    text += std::to_string(cars[i]);
  }
  return text;
}

std::string appendCar(std::string_view text, int car) {
  return text.empty() ? std::to_string(car) : std::string(text) + "|" + std::to_string(car);
}

std::string firstCarList() { return buildCarList({21, 22, 23, 24, 25, 26, 27}); }

RankRewards parseRankReward(std::string_view text) {
  RankRewards rewards{};
  const auto fields = splitBar(text);
  for (size_t i = 0; i < rewards.size(); ++i) {
    const std::string_view f = i < fields.size() ? fields[i] : std::string_view{};
    // "10" reads as car claimed and gold unclaimed. Fields past the ninth are ignored.
    const bool readable = f.size() == 2 && (f[0] == '0' || f[0] == '1') && (f[1] == '0' || f[1] == '1');
    if (!readable) {
      platform::logWarning("rank rewards: unreadable field " + std::to_string(i + 1) + " \"" +
                           std::string(f) + "\"");
      continue;
    }
    rewards[i] = {f[0] == '1', f[1] == '1'};
  }
  return rewards;
}

std::string buildRankReward(const RankRewards& rewards) {
  std::string text;
  for (size_t i = 0; i < rewards.size(); ++i) {
    if (i) text += '|';
    text += rewards[i].car ? '1' : '0';
    text += rewards[i].gold ? '1' : '0';
  }
  return text;
}

std::string buildSignDate(const platform::LocalTime& t) {
  return std::to_string(t.year) + "|" + std::to_string(t.month) + "|" + std::to_string(t.day) + "|" +
         std::to_string(t.hour) + "|" + std::to_string(t.minute) + "|" + std::to_string(t.second);
}

std::optional<platform::LocalTime> parseSignDate(std::string_view text) {
  const auto fields = splitBar(text);
  // Only the count and the integers are checked, not calendar ranges: a month of 13 passes.
  if (fields.size() != 6) return std::nullopt;
  int v[6];
  for (size_t i = 0; i < 6; ++i) {
    auto n = parseInt(fields[i]);
    if (!n) return std::nullopt;
    v[i] = *n;
  }
  return platform::LocalTime{v[0], v[1], v[2], v[3], v[4], v[5]};
}

// Compares as numbers, so "05" equals "5", and the time fields are never looked at. Three fields
// are enough here, unlike in parseSignDate.
bool sameSignDay(std::string_view a, std::string_view b) {
  const auto fa = splitBar(a), fb = splitBar(b);
  if (fa.size() < 3 || fb.size() < 3) return false;
  for (size_t i = 0; i < 3; ++i) {
    auto x = parseInt(fa[i]), y = parseInt(fb[i]);
    if (!x || !y) {
      platform::logWarning("sign date: unreadable \"" + std::string(a) + "\" or \"" + std::string(b) + "\"");
      return false;
    }
    if (*x != *y) return false;
  }
  return true;
}

SwitchStep switchDisplay(int stored) {
  switch (stored) {
    case 0:
      return {1, SwitchLook::On};
    case 1:
      return {std::nullopt, SwitchLook::On};
    case 2:
      return {std::nullopt, SwitchLook::Off};
    default:
      // An empty step writes nothing and keeps the scene's sprite, so an unknown stored value
      // survives being displayed.
      return {};
  }
}

// Toggling a stored 0 does nothing; switchDisplay is what moves it to 1.
SwitchStep switchToggle(int stored) {
  switch (stored) {
    case 2:
      return {1, SwitchLook::On};
    case 1:
      return {2, SwitchLook::Off};
    default:
      return {};
  }
}

}  // namespace teeter
