// Easing curves: maps of normalised time t in [0, 1] to animation progress, by their usual names.
#pragma once

#include <span>
#include <string_view>

namespace platform {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// The one default easing of the whole game: every tween that names no curve of its own uses it.
constexpr Ease kDefaultEase = Ease::OutQuad;

// Progress at time t. t is clamped to [0, 1]; evaluate(e, 0) is exactly 0 and evaluate(e, 1)
// exactly 1 for every curve. Back and elastic curves leave [0, 1] in between.
float evaluate(Ease ease, float t);

// "OutBack" -> Ease::OutBack. An unknown name is logged and gives kDefaultEase.
Ease easeFromName(std::string_view name);
std::string_view easeName(Ease ease);

// Every curve, in declaration order (for tools and tests).
std::span<const Ease> allEases();

}  // namespace platform
