// The main menu's rules as plain functions: the two halos, the collected-car text, the layout
// of the mode buttons and the test panel's score. The settings panel's click and the
// wide-screen test are shared with the challenge screen (effects/screen_rules.h). Nothing here
// touches the scene or the store.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "effects/screen_rules.h"
#include "platform/math.h"

namespace teeter {

// --- Halos ---

// The shop halo: the player can afford a draw (200 gold) and the shop still has a car to win.
inline constexpr int kShopHaloMaxCars = 26;
inline constexpr int kShopHaloMinGold = 200;
bool shopHaloShown(int carnum, int money);

// The rank halo: among the fields of tiers 1 to `tier` of a "rankReward" text (split at "|"),
// one whose car or gold claim is still "0". Fields past the text's end are not looked at.
bool rankHaloShown(std::string_view rankReward, int tier);

// The shop button's count: "carnum" followed by "/27".
std::string carCountText(int carnum);

// --- Layout ---

struct MenuLayout {
  platform::Vec3 startBtn;      // world position, screen pixels
  platform::Vec3 challengeBtn;  // world position, screen pixels
  float btnPanelScale = 1.0f;   // local scale of "btnPanel" in x and y
};
// On a wide screen (isWideScreen: height at most 1.5 times the width) the mode buttons shrink
// and the challenge button moves down, by 150 pixels of a screen 1080 pixels wide and in
// proportion on others, so that on a small window it does not leave the screen.
inline constexpr float kWideButtonScale = 0.8f;
inline constexpr float kWideChallengeDrop = 150.0f;  // pixels of the 1080-wide reference
MenuLayout menuLayout(int screenWidth, int screenHeight);

// The panel above the mode buttons hangs from the screen's top edge. Its scale: 1 when its
// content, `contentHeight` pixels tall at scale 1, fits between the top edge and `margin` above
// the versus button's top edge `buttonTop`; smaller (from the top edge) when it does not.
float topPanelScale(float screenHeight, float contentHeight, float buttonTop, float margin);

// --- Entrance animation ---

inline constexpr float kCoverFadeSeconds = 0.5f;
inline constexpr float kEnterWaitSeconds = 0.5f;
inline constexpr float kPanelSlideSeconds = 0.3f;
inline constexpr float kPopSeconds = 0.5f;
inline constexpr float kChallengeDelaySeconds = 0.3f;
// Where the panels wait off screen: above the top edge, or past the right edge, in pixels.
inline constexpr float kSettingPanelAbove = 100.0f;
inline constexpr float kGoldPanelAbove = 150.0f;
inline constexpr float kSidePanelsRight = 300.0f;
inline constexpr float kSidePanelLeft = 300.0f;  // the two-players button, past the left edge

// --- Test panel ---

inline constexpr int kTestPanelGold = 2000;  // what the panel's reset leaves in the purse

// The score typed into the test panel: a whole decimal number with an optional sign, nothing
// else; nothing when the text is not one or does not fit a 32-bit integer.
std::optional<int> parseTypedScore(std::string_view text);

}  // namespace teeter
