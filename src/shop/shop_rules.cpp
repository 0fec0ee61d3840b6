/*
 * Holds the shop's calculations, free of scene objects and stored state: how a car is obtained,
 * which slots a page covers, what a draw may pick, collection progress and the short-screen
 * layout. Pages count from 0 and slots from 1, and carIndexs maps a slot to its car number, so
 * slots and cars must not be mixed up.
 */
#include "shop/shop_rules.h"

#include <algorithm>

namespace teeter {

namespace {

constexpr int kDayThreeCar = 19;
constexpr int kDayFiveCar = 20;
constexpr int kFirstRankCar = 28;
constexpr int kLastRankCar = 36;

}  // namespace

// Any number outside the two special groups counts as Lottery: 19 and 20 are SignIn, 28 to 36
// Rank, 27 and 37 Lottery.
CarClass carClass(int car) {
  if (car == kDayThreeCar || car == kDayFiveCar) return CarClass::SignIn;
  if (car >= kFirstRankCar && car <= kLastRankCar) return CarClass::Rank;
  return CarClass::Lottery;
}

platform::LocalText unlockText(int car, int signDay, int rankScore) {
  switch (carClass(car)) {
    case CarClass::SignIn:
      return {.key = car == kDayThreeCar ? "shop.unlockDay3" : "shop.unlockDay5",
              .args = {std::to_string(signDay)}};
    case CarClass::Rank:
      return {.key = "shop.unlockRank", .args = {std::to_string(rankScore)}};
    case CarClass::Lottery:
      break;
  }
  return {};
}

int firstSlotOfPage(int page) { return page * kSlotsPerPage + 1; }

int pageOfSlot(int slot) { return (slot - 1) / kSlotsPerPage; }

// Keeps the position within the page: the third slot of one page becomes the third slot of the
// other.
int sameSlotOnPage(int slot, int page) { return firstSlotOfPage(page) + (slot - 1) % kSlotsPerPage; }

bool isOwned(const std::vector<int>& owned, int car) {
  return std::find(owned.begin(), owned.end(), car) != owned.end();
}

namespace {

// The page's slots whose car is not owned and passes `keep`.
template <class Keep>
std::vector<int> unownedSlots(int page, const std::vector<int>& carIndexs, const std::vector<int>& owned,
                              Keep keep) {
  std::vector<int> slots;
  for (int slot = firstSlotOfPage(page); slot < firstSlotOfPage(page + 1); ++slot) {
    // Slots beyond the end of carIndexs are skipped, so a partly filled page is not read out of
    // bounds.
    if (slot < 1 || slot > static_cast<int>(carIndexs.size())) continue;
    const int car = carIndexs[slot - 1];
    if (!isOwned(owned, car) && keep(car)) slots.push_back(slot);
  }
  return slots;
}

}  // namespace

bool pageHasDrawableCar(int page, const std::vector<int>& carIndexs, const std::vector<int>& owned) {
  return !unownedSlots(page, carIndexs, owned, [](int car) {
            return carClass(car) == CarClass::Lottery;
          }).empty();
}

std::vector<int> drawCandidates(int page, const std::vector<int>& carIndexs, const std::vector<int>& owned) {
  return unownedSlots(page, carIndexs, owned, [](int car) { return carClass(car) != CarClass::SignIn; });
}

// The limits belong to the slower step: exactly 1.5 s gives 8 frames and exactly 2.5 s gives 16.
int flashPeriodFrames(float seconds) {
  if (seconds < 1.5f) return 4;
  if (seconds < 2.5f) return 8;
  return 16;
}

// Repeats and numbers outside the shop's range do not count, so {3, 3, 0} gives 1.
int collectedCars(const std::vector<int>& owned) {
  std::vector<int> cars;
  for (const int car : owned)
    if (car >= 1 && car <= kShopSlotCount && !isOwned(cars, car)) cars.push_back(car);
  return static_cast<int>(cars.size());
}

std::string progressText(int collected) {
  return std::to_string(collected) + "/" + std::to_string(kShopSlotCount);
}

float progressFill(int collected) {
  return std::clamp(static_cast<float>(collected) / static_cast<float>(kShopSlotCount), 0.0f, 1.0f);
}

ShortScreenLayout shortScreenLayout(const ShortScreenColumn& c) {
  // Full height of the page and progress blocks together, before scaling.
  const float stacked = 2.0f * (c.pageHalf + c.progressHalf);
  const float room = c.pictureY - c.dotsTop - 3.0f * kShortScreenGap;
  // The scale at which three gaps of kShortScreenGap just fit; the max keeps the divisor from
  // reaching zero.
  const float fits = room / std::max(1.0f, c.pictureHalf + stacked);
  const float scale = std::clamp(fits, kShortScreenMinScale, kShortScreenScale);
  // Spreads what is left over three equal gaps. With dotsTop 0, pictureY 80, halves of 20
  // (picture), 10 (page) and 5 (progress) and scale 1, the gap is (80 - 20 - 30) / 3 = 10,
  // progressY 15 and pagesY 40. When the minimum scale applies, the gap can fall below
  // kShortScreenGap.
  const float gap = (c.pictureY - c.pictureHalf * scale - c.dotsTop - stacked * scale) / 3.0f;
  const float progressY = c.dotsTop + gap + c.progressHalf * scale;
  return {.scale = scale,
          .pagesY = progressY + c.progressHalf * scale + gap + c.pageHalf * scale,
          .progressY = progressY};
}

}  // namespace teeter
