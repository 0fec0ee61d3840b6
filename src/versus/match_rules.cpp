/*
 * These rules keep no state between calls: advanceCountdownClock says when a tick is due, and
 * countdownTick turns the current count into the number to draw, the next count and the end mark.
 */
#include "versus/match_rules.h"

#include "platform/random.h"

namespace teeter {

bool oppentOrderForDraw(int r) { return r < 5; }

bool drawOppentOrder(platform::Random& random) { return oppentOrderForDraw(random.range(0, 10)); }

bool playerWinsFall(bool isOppentOrder) { return isOppentOrder; }

CountdownClock advanceCountdownClock(float dowmcountSimple, float frameSeconds) {
  const float accumulated = dowmcountSimple + frameSeconds * 1000.0f;
  if (accumulated >= kCountdownTickMs) return {.dowmcountSimple = 0.0f, .ticks = true};
  return {.dowmcountSimple = accumulated, .ticks = false};
}

CountdownTick countdownTick(int daojishiCount) {
  CountdownTick tick{.daojishiCount = daojishiCount - 1};
  if (daojishiCount >= 0) tick.shown = daojishiCount;
  // Count 0 still draws 0 and leaves -1; count -1 draws nothing, leaves -2 and so ends the
  // countdown.
  tick.over = tick.daojishiCount == kCountdownOverAt;
  return tick;
}

TurnBanners turnBanners(int roundNum, float travel) {
  if (roundNum <= 1) return {.playing = {0.0f, 0.0f}, .other = {travel, travel}, .slides = false};
  return {.playing = {travel, 0.0f}, .other = {0.0f, -travel}, .slides = true};
}

int moveTurnImageType(bool isOppentOrder) { return isOppentOrder ? 1 : 2; }

}  // namespace teeter
