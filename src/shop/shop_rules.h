// The shop's rules as plain functions: the class of each car, the unlock text of a locked one,
// which slots of a page can be drawn, the shuffle and the pace of the draw's highlight, and the
// collection progress. Nothing here touches a scene or the store.
#pragma once

#include <string>
#include <vector>

#include "platform/texts.h"

namespace teeter {

inline constexpr int kShopSlotCount = 36;
inline constexpr int kSlotsPerPage = 9;
inline constexpr int kShopPageCount = kShopSlotCount / kSlotsPerPage;
inline constexpr int kDrawPrice = 200;            // gold per draw
inline constexpr float kDrawFlashSeconds = 3.5f;  // the highlight runs this long
inline constexpr float kWinRefreshDelaySeconds = 0.5f;
inline constexpr float kShopEffectSeconds = 2.0f;  // the win effect and the tip stay this long
inline constexpr float kMoreGoldTipY = 440.0f;     // screen pixels

enum class CarClass {
  Lottery,  // drawn in the shop
  SignIn,   // cars 19 and 20, from the daily sign-in
  Rank,     // cars 28 to 36, from the rank ladder
};
CarClass carClass(int car);

// What a locked sign-in or rank car says it takes: "签到 2/3 天" (day 3's car, 19),
// "签到 2/5 天" (day 5's, 20), "积分 300 获得" (a rank car, `rankScore` its table value);
// no text for a lottery car.
platform::LocalText unlockText(int car, int signDay, int rankScore);

// Slots 9p + 1 to 9p + 9 of page p (0 to 3), 1-based slot numbers.
int firstSlotOfPage(int page);
int pageOfSlot(int slot);
// The slot in the same place of the grid on `page` as `slot` on its own page.
int sameSlotOnPage(int slot, int page);

// `carIndexs` holds the car of each slot (entry i - 1 for slot i); `owned` the cars owned.
bool isOwned(const std::vector<int>& owned, int car);
// Whether the page holds a car that is not owned and comes from the lottery.
bool pageHasDrawableCar(int page, const std::vector<int>& carIndexs, const std::vector<int>& owned);
// The draw's candidates: the page's slots, ascending, whose car is not owned and is neither
// sign-in car. (Rank cars stay out only because their page offers no draw.)
std::vector<int> drawCandidates(int page, const std::vector<int>& carIndexs, const std::vector<int>& owned);

// The shuffle of the draw is the matchmaking's `luanXu` (menu/matchmaking_rules.h): a random
// order of all entries but the last, followed by the last entry.

// Frames between two steps of the highlight `seconds` into the draw: 4, then 8 from 1.5 s,
// then 16 from 2.5 s.
int flashPeriodFrames(float seconds);

// The progress: the cars collected followed by "/36", and the bar's fill count / 36 within
// [0, 1]. The count is that of the car list, each car once: the stored "carnum" is raised by the
// sign-in and the shop only, so a collection with rank cars would read short by them.
int collectedCars(const std::vector<int>& owned);
std::string progressText(int collected);
float progressFill(int collected);

// A screen at most 1.5 times as tall as wide shrinks the large picture, the pages of slots, the
// progress bar and the bottom row to 0.8, or further where the column below would not fit in the
// height: from the page dots up, a gap, the progress bar, a gap, the first page of slots, a gap,
// and the picture hanging from its place near the top. Units are reference pixels (a screen
// 1080 wide), y upward from the screen's bottom; sizes at scale 1.
struct ShortScreenColumn {
  float pictureY = 0.0f;      // the picture's centre
  float pictureHalf = 0.0f;   // half the picture's height
  float pageHalf = 0.0f;      // half the height of a page's slots, the edges of its rows included
  float progressHalf = 0.0f;  // half the progress bar's height
  float dotsTop = 0.0f;       // the top edge of the page dots, which keep their size
};
struct ShortScreenLayout {
  float scale = 1.0f;
  float pagesY = 0.0f;     // the centre of the pages
  float progressY = 0.0f;  // the centre of the progress bar
};
inline constexpr float kShortScreenScale = 0.8f;
inline constexpr float kShortScreenMinScale = 0.2f;  // a screen wider than tall gets no smaller
inline constexpr float kShortScreenGap = 8.0f;       // the least room between two parts
// The room the column leaves over is shared out evenly between its three gaps.
ShortScreenLayout shortScreenLayout(const ShortScreenColumn& c);

}  // namespace teeter
