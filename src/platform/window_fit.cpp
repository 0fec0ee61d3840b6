/*
 * Works out, as pure rectangle arithmetic, where the portrait picture, the phone-shaped screen and
 * the desktop window go. No state is kept, so each result depends on the arguments alone.
 * fitPicture is the base: defaultWindow sizes itself through it, minimumWindow falls back on it
 * for small displays, and restoreWindow takes its lower size limits from minimumWindow.
 */
#include "platform/window_fit.h"

#include <algorithm>
#include <cmath>

namespace platform {
namespace {

bool overlaps(const PixelRect& a, const PixelRect& b) {
  // The comparisons are strict, so rectangles that merely share an edge do not overlap: a title
  // bar starting at x 1920 is off a display that spans 0 to 1920.
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

PixelRect centredIn(int width, int height, const PixelRect& area) {
  return {area.x + (area.width - width) / 2, area.y + (area.height - height) / 2, width, height};
}

}  // namespace

PixelRect fitPicture(PixelRect area) {
  const int areaW = std::max(1, area.width), areaH = std::max(1, area.height);
  // An area within rounding of 9:16 is the picture already, so fitting a picture again keeps it.
  const auto across = [](int side, int from, int to) {
    return static_cast<int>(std::lround(static_cast<double>(side) * to / from));
  };
  if (across(areaH, kPictureAspectHeight, kPictureAspectWidth) == areaW ||
      across(areaW, kPictureAspectWidth, kPictureAspectHeight) == areaH)
    return {area.x, area.y, areaW, areaH};
  // Integer cross-multiplication: exact for every size, no rounding drift at 9:16 itself.
  int w = areaW, h = areaH;
  // A 1920 x 1080 area is too wide, as 1920 * 16 > 1080 * 9: the width becomes 607.5, rounded to
  // 608, and the picture stands at x 656.
  if (static_cast<long long>(areaW) * kPictureAspectHeight >
      static_cast<long long>(areaH) * kPictureAspectWidth)
    w = std::max(1, static_cast<int>(std::lround(static_cast<double>(areaH) * kPictureAspectWidth /
                                                 kPictureAspectHeight)));
  else
    h = std::max(1, static_cast<int>(std::lround(static_cast<double>(areaW) * kPictureAspectHeight /
                                                 kPictureAspectWidth)));
  w = std::min(w, areaW);
  h = std::min(h, areaH);
  return centredIn(w, h, {area.x, area.y, areaW, areaH});
}

PixelRect fitPhoneScreen(PixelRect area) {
  const long long w = std::max(1, area.width), h = std::max(1, area.height);
  // Integer cross-multiplication, as for the picture: a shape at either end is kept exactly.
  if (h * kWidestPhone[0] < w * kWidestPhone[1]) {
    // For 1920 x 1080, 1080 * 3 < 1920 * 4, so the width is 1080 * 3 / 4 = 810 at x 555. The
    // division rounds down, which keeps the result inside the area.
    const int width = std::max(1, static_cast<int>(h * kWidestPhone[0] / kWidestPhone[1]));
    return centredIn(width, static_cast<int>(h), {area.x, area.y, static_cast<int>(w), static_cast<int>(h)});
  }
  if (h * kTallestPhone[0] > w * kTallestPhone[1]) {
    const int height = std::max(1, static_cast<int>(w * kTallestPhone[1] / kTallestPhone[0]));
    return centredIn(static_cast<int>(w), height, {area.x, area.y, static_cast<int>(w), static_cast<int>(h)});
  }
  return {area.x, area.y, static_cast<int>(w), static_cast<int>(h)};
}

PixelRect defaultWindow(PixelRect usable) {
  const PixelRect share{usable.x, usable.y, usable.width,
                        static_cast<int>(std::lround(usable.height * kDefaultWindowShare))};
  const PixelRect picture = fitPicture(share);
  // Centred in the whole usable area, not in the shortened share, which would leave the window too
  // high. On 1920 x 1040 the window is 527 x 936 at (696, 52).
  return centredIn(picture.width, picture.height, usable);
}

PixelRect minimumWindow(PixelRect usable) {
  if (usable.width >= kMinimumWindowWidth && usable.height >= kMinimumWindowHeight)
    return {0, 0, kMinimumWindowWidth, kMinimumWindowHeight};
  const PixelRect fitted = fitPicture(usable);
  return {0, 0, fitted.width, fitted.height};
}

std::optional<PixelRect> restoreWindow(PixelRect remembered, const PixelRect* displays, int displayCount) {
  if (displayCount <= 0) return std::nullopt;
  const PixelRect titleBar{remembered.x, remembered.y, remembered.width, 32};
  for (int i = 0; i < displayCount; ++i) {
    const PixelRect& d = displays[i];
    // The first display in list order that the title bar touches wins, even if a later one holds
    // more of it.
    if (!overlaps(titleBar, d)) continue;
    PixelRect kept = remembered;
    const PixelRect least = minimumWindow(d);
    // The inner max keeps the upper limit from falling below the lower one, which std::clamp
    // requires; a display of zero width still has a minimum of 1. Sizes are settled before
    // positions, because the position limits use them.
    kept.width = std::clamp(kept.width, least.width, std::max(least.width, d.width));
    kept.height = std::clamp(kept.height, least.height, std::max(least.height, d.height));
    // Moved only as far as it takes to stand on the display whole.
    kept.x = std::clamp(kept.x, d.x, std::max(d.x, d.x + d.width - kept.width));
    kept.y = std::clamp(kept.y, d.y, std::max(d.y, d.y + d.height - kept.height));
    return kept;
  }
  const PixelRect& first = displays[0];
  const PixelRect least = minimumWindow(first);
  return centredIn(std::clamp(remembered.width, least.width, std::max(least.width, first.width)),
                   std::clamp(remembered.height, least.height, std::max(least.height, first.height)), first);
}

}  // namespace platform
