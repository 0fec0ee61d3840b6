// Where the portrait picture goes on a desktop: the rules that size the window and fit the
// picture into it, as plain functions of rectangles.
#pragma once

#include <optional>

namespace platform {

struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const PixelRect&) const = default;
};

// The picture is portrait, 9 wide to 16 high, like the phone it was made for.
constexpr int kPictureAspectWidth = 9;
constexpr int kPictureAspectHeight = 16;

// The largest 9:16 rectangle inside `area`, centred in it: bars left and right of a wide area
// (pillarbox), above and below a tall one (letterbox). Each side is at least 1 pixel.
PixelRect fitPicture(PixelRect area);

// The shapes of the phones the game lays itself out for, height over width: from 4:3 (a 3:4
// screen) to 21:9.
constexpr int kWidestPhone[2] = {3, 4};
constexpr int kTallestPhone[2] = {9, 21};

// The screen the game takes in `area` as a phone's: the area itself when it has a portrait
// phone's shape (3:4 to 9:21), otherwise the largest rectangle of the nearest of those shapes,
// centred in it. Each side is at least 1 pixel.
PixelRect fitPhoneScreen(PixelRect area);

// The share of the display's usable height a new window takes.
constexpr double kDefaultWindowShare = 0.9;

// A first window on a display whose usable area (without panels and docks) is `usable`:
// 90 % of its height at 9:16, narrower when the area is narrow, centred in it.
PixelRect defaultWindow(PixelRect usable);

// The smallest window the game lets itself be made: 270 x 480, where the picture's buttons are
// still large enough to press and its texts to read; on a display whose usable area is smaller,
// the largest 9:16 size inside it.
constexpr int kMinimumWindowWidth = 270;
constexpr int kMinimumWindowHeight = 480;
PixelRect minimumWindow(PixelRect usable);

// A remembered window placed again: kept where it was when its title bar (the top 32 pixels
// of its width) is still on one of `displays` (usable areas), moved only as far as it takes to
// stand on that display whole; otherwise centred on the first. Never larger than its display,
// nor smaller than the minimum window of it. nullopt for an empty list.
std::optional<PixelRect> restoreWindow(PixelRect remembered, const PixelRect* displays, int displayCount);

}  // namespace platform
