// The daily sign-in of the main menu: once for every calendar day with a visit, a reward from a
// five-day cycle. The first five counted days form a first cycle with rising gold and two cars;
// from the sixth day on a cycle of smaller gold amounts repeats. The days are counted when the
// menu is created (initProfileOnMainMenuCreated in foundation/profile.h); the panel opens
// during the menu's entrance when a reward is due, and closes after the claim's animation.
//
// The rules are plain functions; SignIn is the part of `mainScript` that moves the panel.
#pragma once

#include <array>
#include <optional>
#include <string_view>
#include <vector>

#include "effects/reward_effects.h"
#include "platform/object.h"

namespace teeter {

// --- Rules ---

inline constexpr int kSignCycleDays = 5;

// One day's reward: gold or a car, never both.
struct SignReward {
  int gold = 0;
  int car = 0;  // car number, 0 for a gold day
};

inline constexpr std::array<SignReward, kSignCycleDays> kFirstCycleRewards{{
    {.gold = 100},
    {.gold = 200},
    {.car = 19},
    {.gold = 300},
    {.car = 20},
}};
inline constexpr std::array<SignReward, kSignCycleDays> kLaterCycleRewards{{
    {.gold = 50},
    {.gold = 100},
    {.gold = 50},
    {.gold = 100},
    {.gold = 150},
}};

// The day images of each cycle, day 1 to 5.
inline constexpr std::array<const char*, kSignCycleDays> kFirstCycleDaySprites{
    "Sprites/Bg_Day1_100", "Sprites/Bg_Day2_200", "Sprites/Bg_Day3", "Sprites/Bg_Day4_300",
    "Sprites/Bg_Day5"};
inline constexpr std::array<const char*, kSignCycleDays> kLaterCycleDaySprites{
    "Sprites/Bg_Day1_50", "Sprites/Bg_Day2_100", "Sprites/Bg_Day3_50", "Sprites/Bg_Day4_100",
    "Sprites/Bg_Day5_150"};

// Whether "signDay" is in the first cycle (days 1 to 5).
constexpr bool inFirstSignCycle(int signDay) { return signDay <= kSignCycleDays; }

// The day of the cycle, 1 to 5, for a "signDay" of 1 or more: the day itself in the first
// cycle, then "signDay" mod 5 with 0 read as 5 (6 gives 1, 10 gives 5). Nothing for a count
// below 1, which no visit writes.
std::optional<int> signCycleDay(int signDay);

// The reward of that day, or nothing for a count below 1.
std::optional<SignReward> signReward(int signDay);

// Whether the panel is due: on the first day once two versus results raised the visit counter
// to 3, on every later day at the first visit (the counter just reset to 1).
bool signInDue(int signDay, int enterMainS);

// --- The panel ---

// Objects of the sign-in panel, found by name when the main menu is created. `controller` is the
// main menu's controller: it owns the panel's timed calls and redraws the menu ("refreshInfo").
class SignIn {
 public:
  explicit SignIn(platform::Component& controller);

  // When the main menu is created: binds the panel, makes its background transparent black
  // and its panel scale zero, and registers the handlers on the controller.
  void awake();

  // The sign-in decision (`showQD`), made during the entrance animation.
  void showQD();
  // The claim (`qiandaoGetBtn`), the "getBtn" click.
  void qiandaoGetBtn();
  // Closing (`qiandaoAnim2`): the background fades and the panel shrinks over 0.5 s.
  void qiandaoAnim2();
  // Hides the background once the panel has closed (`hideQDBG`).
  void hideQDBG();
  // Closes the panel after the car presentation (`HideQd`).
  void HideQd();
  // Whether the panel is open or opening, and not yet closing.
  bool isOpen() const { return open_; }
  // Escape (or a gamepad's B) while the panel is open: it closes as after a claim, and an
  // unclaimed reward is left as it was, so that the next visit of the day offers it again.
  void fold();

  platform::ObjectRef qiandaoPanel;
  platform::ObjectRef qiandaoBlankBG;
  std::array<platform::ObjectRef, kSignCycleDays> dayImgs;  // "day1" .. "day5"
  platform::ObjectRef carImg1;
  platform::ObjectRef carImg2;
  platform::ObjectRef getBtn;
  std::array<const char*, kSignCycleDays> imgNames1 = kFirstCycleDaySprites;
  std::array<const char*, kSignCycleDays> imgNames2 = kLaterCycleDaySprites;
  // World positions of the five day images, recorded when the panel opens and at the claim.
  std::vector<float> dayPosX;
  std::vector<float> dayPosY;

 private:
  // `qiandaoAnim1`: the background fades in to 0.75 and the panel pops to full size.
  void qiandaoAnim1();
  void recordDayPositions();
  // `carAnim`: the won car flies from its day image to the screen centre, then the panel closes.
  void carAnim(int car, int day);
  platform::GameObject* panelChild(std::string_view name) const;

  platform::Component& controller_;
  RewardEffects effects_;
  bool open_ = false;
};

}  // namespace teeter
