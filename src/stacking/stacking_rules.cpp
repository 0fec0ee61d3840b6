/*
 * Computes the field's decisions from plain numbers and keeps no state: callers pass in the old
 * timer, baseline or count and store what comes back. Random draws come from the generator the
 * caller supplies, so a result depends only on the arguments and that generator.
 */
#include "stacking/stacking_rules.h"

#include "platform/random.h"

namespace teeter {

int tableDesign(int r) {
  constexpr int kUpperBounds[8] = {50, 56, 64, 72, 80, 87, 94, 100};
  // The bounds are cumulative, so the first one above r wins: 55 passes 50 and stops at 56, giving
  // design 2. Values of 100 or more fall through to 8.
  for (int design = 0; design < 8; ++design)
    if (r < kUpperBounds[design]) return design + 1;
  return 8;
}

float stackTop(float tableY, std::span<const std::optional<float>> pieceTops, std::optional<float> floor) {
  float top = tableY;
  for (size_t i = 0; i < pieceTops.size(); ++i)
    if (pieceTops[i] && (i == 0 || *pieceTops[i] > top)) top = *pieceTops[i];
  if (floor && top < *floor) return *floor;
  return top;
}

SpawnBaseline spawnBaseline(float tableNow, float top, float oldBaseline, float tableY, float upHeight) {
  const float h = top - tableNow;
  const float oldOffset = oldBaseline - tableY;
  // With the table at -5, an old baseline of 0 and upHeight 2, a top at -1 gives 4 + 2 > 5 and a
  // baseline of 1; a top at -3 gives 4 and keeps 0.
  if (h > 0.0f && h + upHeight > oldOffset) return {tableNow + h + upHeight, h};
  return {tableNow + oldOffset, h};
}

bool shiftDue(float height, float limitY3V, int downCount) {
  return (height >= limitY3V && downCount == 0) ||
         (downCount >= 1 && height >= limitY3V + kShiftThresholdStep * static_cast<float>(downCount));
}

ShiftFrame advanceShift(float timerV, float downDistanceC, float frameTime) {
  // Tested before stepping, so the finishing frame moves nothing and resets the timer for the next
  // shift.
  if (timerV >= downDistanceC) return {0.0f, 0.0f, true};
  const float step = frameTime * kShiftSpeed;
  return {timerV + step, step, false};
}

float popInWait(int roundNum, float firstRoundWait) {
  return roundNum == 1 ? firstRoundWait : kLaterPopInWait;
}

std::optional<int> uniformCar(const std::vector<int>& cars, platform::Random& random) {
  if (cars.empty()) return std::nullopt;
  return cars[static_cast<size_t>(random.range(0, static_cast<int>(cars.size())))];
}

std::optional<PreviewedCar> previewedCar(const std::vector<int>& cars, int nextIndex,
                                         platform::Random& random) {
  if (cars.empty()) return std::nullopt;
  const int count = static_cast<int>(cars.size());
  // Covers both the initial -1 and an index left over from a longer list.
  if (nextIndex < 0 || nextIndex >= count) nextIndex = random.range(0, count);
  return PreviewedCar{cars[static_cast<size_t>(nextIndex)], nextIndex, random.range(0, count)};
}

TurnFrame advanceTurn(int clicks, float turnedDegrees) {
  turnedDegrees += kTurnStepDegrees;
  // Restarting at 0 lets the next queued click begin on the following frame.
  if (turnedDegrees >= kTurnClickDegrees) return {clicks - 1, 0.0f};
  return {clicks, turnedDegrees};
}

HintFrame advanceTouchHint(float generTime, float frameTime) {
  if (generTime < kTouchHintDelay) return {generTime + frameTime, false};
  return {generTime, true};
}

bool guideLineOffered(int ladderScore) { return ladderScore < kGuideLineScoreLimit; }

Stillness stillnessAfterFrame(Stillness before, float x, float y, float frameTime) {
  // A change in either coordinate restarts the clock at 0, and that frame's time is not counted.
  if (x != before.x || y != before.y) return {x, y, 0.0f};
  return {x, y, before.stayTime + frameTime};
}

bool contactMayVibrate(bool isCanZD, float zdDelt) { return isCanZD && zdDelt >= kVibrationInterval; }

float windForceX(int windType, float mass) {
  switch (windType) {
    case 2:
      return kWindForcePerMass * mass;
    case 1:
      return -kWindForcePerMass * mass;
    default:
      return 0.0f;
  }
}

}  // namespace teeter
