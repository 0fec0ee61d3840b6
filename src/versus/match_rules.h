// The rules of a versus match, as plain functions of numbers: who holds the next piece, how
// the turn countdown ticks, where the turn banners slide. The match controller (`gameScene`)
// moves objects, plays sounds and starts tweens around these; nothing here touches a scene.
//
// Times are seconds unless a name says milliseconds; play-field lengths are world units.
#pragma once

#include <optional>

namespace platform {
class Random;
}

namespace teeter {

// --- Turn order ---

// The turn order drawn at the start and at a restart: `isOppentOrder` for a draw r of 0 to 9
// is r < 5. The first spawn flips it, so the player holds the first piece when it is false.
bool oppentOrderForDraw(int r);
bool drawOppentOrder(platform::Random& random);

// The side that holds the current piece loses when any piece falls off.
bool playerWinsFall(bool isOppentOrder);

// --- Turn countdown ---

inline constexpr int kCountdownFrom = 20;           // the number shown at the first tick
inline constexpr float kCountdownTickMs = 1000.0f;  // accumulated between two ticks
inline constexpr int kCountdownOverAt = -2;         // `daojishiCount` after the last tick

struct CountdownClock {
  float dowmcountSimple = 0.0f;  // milliseconds toward the next tick after this frame
  bool ticks = false;
};
// One frame of a running countdown: the frame time is added in milliseconds; once 1000 are
// reached the countdown ticks and the accumulator drops to 0 (the excess is lost, while a
// remainder left by a stopped countdown carries into the next one).
CountdownClock advanceCountdownClock(float dowmcountSimple, float frameSeconds);

struct CountdownTick {
  std::optional<int> shown;  // the number drawn at this tick; nothing once below 0
  int daojishiCount = 0;     // the number for the next tick
  bool over = false;         // this was the last tick
};
// A tick of the countdown showing `daojishiCount`: 20 at the first, 0 at the 21st, and the
// 22nd tick ends it without drawing.
CountdownTick countdownTick(int daojishiCount);

// --- Turn banners ---

struct BannerSlide {
  float fromX = 0.0f;
  float toX = 0.0f;  // equal to fromX when the banner does not move
};
struct TurnBanners {
  BannerSlide playing;  // the banner of the side that now plays
  BannerSlide other;    // the banner of the side that has just played
  bool slides = false;  // over kBannerSlideSeconds; round 1 places them at once
};
inline constexpr float kBannerSlideSeconds = 1.0f;
// Where the turn banners go at a spawn, in play-field x (0 is the screen's centre line) with
// `travel` the background's own width: in round 1 the playing side's banner is centred and
// the other waits at `travel`; later the banner that has just played leaves from the centre to
// -`travel` while the playing one comes in from `travel` to the centre.
TurnBanners turnBanners(int roundNum, float travel);

// `moveTurnImage`'s type: 1 when the opponent now plays, 2 when the player does.
int moveTurnImageType(bool isOppentOrder);

// --- The opening ---

// The opening's slides: the top bar comes down from 5 units above its place, the rotate
// button up from 5 units below, over 0.75 s; then the banners and the table grow in. Like the
// banners' travel, the units are those of the plane the interface was laid out in
// (canvasUnits, jingya_scripts.h).
inline constexpr float kOpeningSlideUnits = 5.0f;
inline constexpr float kOpeningSlideSeconds = 0.75f;
inline constexpr float kOpeningGrowSeconds = 0.25f;

}  // namespace teeter
