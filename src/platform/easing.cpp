/*
 * Turns a tween's progress into eased progress and maps curves to and from their names. Evaluation
 * pins both ends first and passes only values strictly between 0 and 1 to the curve formulas,
 * which work in double before the result is narrowed to float. One constant table serves both name
 * lookups and the list of curves, so a curve missing from it could still be evaluated but not
 * found by name.
 */
#include "platform/easing.h"

#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "platform/log.h"

namespace platform {

namespace {

constexpr double kPiD = 3.14159265358979323846;

// The size is written out: an extra row without raising it fails to compile, while too few rows
// would leave blank-named entries at the end.
constexpr std::array<std::pair<Ease, std::string_view>, 31> kNames{{
    {Ease::Linear, "Linear"},           {Ease::InSine, "InSine"},
    {Ease::OutSine, "OutSine"},         {Ease::InOutSine, "InOutSine"},
    {Ease::InQuad, "InQuad"},           {Ease::OutQuad, "OutQuad"},
    {Ease::InOutQuad, "InOutQuad"},     {Ease::InCubic, "InCubic"},
    {Ease::OutCubic, "OutCubic"},       {Ease::InOutCubic, "InOutCubic"},
    {Ease::InQuart, "InQuart"},         {Ease::OutQuart, "OutQuart"},
    {Ease::InOutQuart, "InOutQuart"},   {Ease::InQuint, "InQuint"},
    {Ease::OutQuint, "OutQuint"},       {Ease::InOutQuint, "InOutQuint"},
    {Ease::InExpo, "InExpo"},           {Ease::OutExpo, "OutExpo"},
    {Ease::InOutExpo, "InOutExpo"},     {Ease::InCirc, "InCirc"},
    {Ease::OutCirc, "OutCirc"},         {Ease::InOutCirc, "InOutCirc"},
    {Ease::InBack, "InBack"},           {Ease::OutBack, "OutBack"},
    {Ease::InOutBack, "InOutBack"},     {Ease::InElastic, "InElastic"},
    {Ease::OutElastic, "OutElastic"},   {Ease::InOutElastic, "InOutElastic"},
    {Ease::InBounce, "InBounce"},       {Ease::OutBounce, "OutBounce"},
    {Ease::InOutBounce, "InOutBounce"},
}};

// Derived from the name table at compile time, so the two keep the same curves in the same order.
constexpr std::array<Ease, kNames.size()> kAll = [] {
  std::array<Ease, kNames.size()> all{};
  for (size_t i = 0; i < kNames.size(); ++i) all[i] = kNames[i].first;
  return all;
}();

// Polynomial curves of degree n: in, out, and the two halves joined at t = 0.5.
double powIn(double t, int n) { return std::pow(t, n); }
double powOut(double t, int n) { return 1.0 - std::pow(1.0 - t, n); }
double powInOut(double t, int n) {
  return t < 0.5 ? std::pow(2.0, n - 1) * std::pow(t, n) : 1.0 - std::pow(-2.0 * t + 2.0, n) / 2.0;
}

// Four parabolas that meet at height 1. As n1 equals d1 squared, the first reaches 1 at t = 1 /
// d1; each later one is centred on its own offset and dips to 0.75, 0.9375 and 0.984375. Changing
// one constant alone breaks the joins.
double bounceOut(double t) {
  constexpr double n1 = 7.5625;
  constexpr double d1 = 2.75;
  if (t < 1.0 / d1) return n1 * t * t;
  if (t < 2.0 / d1) {
    t -= 1.5 / d1;
    return n1 * t * t + 0.75;
  }
  if (t < 2.5 / d1) {
    t -= 2.25 / d1;
    return n1 * t * t + 0.9375;
  }
  t -= 2.625 / d1;
  return n1 * t * t + 0.984375;
}

// The overshoot of the back curves (about 10 % beyond the end value).
constexpr double kBack = 1.70158;
constexpr double kBackInOut = kBack * 1.525;

// Expects t strictly between 0 and 1; beyond that range the circular curves could take the root of
// a negative number.
double curve(Ease ease, double t) {
  switch (ease) {
    case Ease::Linear:
      return t;
    case Ease::InSine:
      return 1.0 - std::cos(t * kPiD / 2.0);
    case Ease::OutSine:
      return std::sin(t * kPiD / 2.0);
    case Ease::InOutSine:
      return -(std::cos(kPiD * t) - 1.0) / 2.0;
    case Ease::InQuad:
      return powIn(t, 2);
    case Ease::OutQuad:
      return powOut(t, 2);
    case Ease::InOutQuad:
      return powInOut(t, 2);
    case Ease::InCubic:
      return powIn(t, 3);
    case Ease::OutCubic:
      return powOut(t, 3);
    case Ease::InOutCubic:
      return powInOut(t, 3);
    case Ease::InQuart:
      return powIn(t, 4);
    case Ease::OutQuart:
      return powOut(t, 4);
    case Ease::InOutQuart:
      return powInOut(t, 4);
    case Ease::InQuint:
      return powIn(t, 5);
    case Ease::OutQuint:
      return powOut(t, 5);
    case Ease::InOutQuint:
      return powInOut(t, 5);
    case Ease::InExpo:
      return std::pow(2.0, 10.0 * t - 10.0);
    case Ease::OutExpo:
      return 1.0 - std::pow(2.0, -10.0 * t);
    case Ease::InOutExpo:
      return t < 0.5 ? std::pow(2.0, 20.0 * t - 10.0) / 2.0 : (2.0 - std::pow(2.0, -20.0 * t + 10.0)) / 2.0;
    case Ease::InCirc:
      return 1.0 - std::sqrt(1.0 - t * t);
    case Ease::OutCirc:
      return std::sqrt(1.0 - (t - 1.0) * (t - 1.0));
    case Ease::InOutCirc:
      return t < 0.5 ? (1.0 - std::sqrt(1.0 - 4.0 * t * t)) / 2.0
                     : (std::sqrt(1.0 - std::pow(-2.0 * t + 2.0, 2)) + 1.0) / 2.0;
    // Goes below 0 before rising: t = 0.5 gives about 0.338 - 0.425 = -0.088.
    case Ease::InBack:
      return (kBack + 1.0) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
      const double u = t - 1.0;
      return 1.0 + (kBack + 1.0) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack: {
      const double u = 2.0 * t;
      const double v = u - 2.0;
      constexpr double k = kBackInOut;
      return t < 0.5 ? u * u * ((k + 1.0) * u - k) / 2.0 : (v * v * ((k + 1.0) * v + k) + 2.0) / 2.0;
    }
    case Ease::InElastic:
      return -std::pow(2.0, 10.0 * t - 10.0) * std::sin((10.0 * t - 10.75) * (2.0 * kPiD / 3.0));
    case Ease::OutElastic:
      return std::pow(2.0, -10.0 * t) * std::sin((10.0 * t - 0.75) * (2.0 * kPiD / 3.0)) + 1.0;
    case Ease::InOutElastic: {
      // At t = 0.5 the sine is -1, so both branches give 0.5 and the halves join.
      const double s = std::sin((20.0 * t - 11.125) * (2.0 * kPiD / 4.5));
      return t < 0.5 ? -(std::pow(2.0, 20.0 * t - 10.0) * s) / 2.0
                     : std::pow(2.0, -20.0 * t + 10.0) * s / 2.0 + 1.0;
    }
    // The out curve turned round in both time and value, so the small bounces come first.
    case Ease::InBounce:
      return 1.0 - bounceOut(1.0 - t);
    case Ease::OutBounce:
      return bounceOut(t);
    case Ease::InOutBounce:
      return t < 0.5 ? (1.0 - bounceOut(1.0 - 2.0 * t)) / 2.0 : (1.0 + bounceOut(2.0 * t - 1.0)) / 2.0;
  }
  // Reached only by a value that matches no case, which then moves linearly.
  return t;
}

}  // namespace

float evaluate(Ease ease, float t) {
  // The exponential and elastic curves only approach their ends, and callers rely on a tween
  // landing exactly on its start and end values, so the ends are pinned. NaN counts as the start.
  if (!(t > 0.0f)) return 0.0f;
  if (t >= 1.0f) return 1.0f;
  // Back and elastic curves can leave 0..1 here, so callers must not assume a clamped result.
  return static_cast<float>(curve(ease, t));
}

// The match is exact, including case: "outquad" is not "OutQuad", so it logs a warning and yields
// the default.
Ease easeFromName(std::string_view name) {
  for (const auto& [ease, text] : kNames)
    if (text == name) return ease;
  logWarning("unknown easing \"" + std::string(name) + "\", using " + std::string(easeName(kDefaultEase)));
  return kDefaultEase;
}

// The view points at a string literal, so it stays valid for the whole run.
std::string_view easeName(Ease ease) {
  for (const auto& [e, text] : kNames)
    if (e == ease) return text;
  return "?";
}

std::span<const Ease> allEases() { return kAll; }

}  // namespace platform
