#include "effects/screen_rules.h"

namespace teeter {

std::optional<float> settingPanelTarget(float scaleY) {
  if (scaleY == 0.0f) return 1.0f;
  if (scaleY == 1.0f) return 0.0f;
  return std::nullopt;
}

bool isWideScreen(int width, int height) {
  // height / width <= 1.5, in whole numbers so that exactly 1.5 counts.
  return width > 0 && 2LL * height <= 3LL * width;
}

}  // namespace teeter
