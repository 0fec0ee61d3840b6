/*
 * Turns numbers and random draws into challenge decisions and keeps no state: pickupSpot and
 * refreshDraw advance the generator they are given, while windyRun and windOfDraw judge a draw the
 * caller has already made.
 */
#include "challenge/gold_rules.h"

#include <algorithm>

#include "platform/random.h"

namespace teeter {

bool windyRun(int draw) { return draw < kWindChancePercent; }

WindShow windOfDraw(int draw) {
  if (draw == 1) return {.windType = 1, .iconScaleX = -1.0f, .effectScaleX = kWindEffectWidth};
  return {.windType = 2, .iconScaleX = 1.0f, .effectScaleX = -kWindEffectWidth};
}

PickupSpot pickupSpot(float stackTop, platform::Random& random, Span inView) {
  const int x = random.range(kPickupLowX, kPickupHighX + 1);
  const float y = random.range(stackTop + kPickupLowRise, stackTop + kPickupHighRise);
  // A view narrower than the coin keeps it in the middle of what shows.
  if (inView.low > inView.high) return {0.5f * (inView.low + inView.high), y};
  return {std::clamp(static_cast<float>(x), inView.low, inView.high), y};
}

std::optional<RefreshDraw> refreshDraw(std::vector<int> bag, const std::vector<int>& cars, int replaced,
                                       platform::Random& random) {
  // With bag {1, 2, 2} and car 2 replaced, {1} remains. If nothing remains, the refill from cars
  // is not filtered again, so the replaced car can come straight back.
  std::erase(bag, replaced);
  if (bag.empty()) bag = cars;
  if (bag.empty()) return std::nullopt;
  const int i = random.range(0, static_cast<int>(bag.size()));
  const int car = bag[static_cast<size_t>(i)];
  return RefreshDraw{std::move(bag), car};
}

}  // namespace teeter
