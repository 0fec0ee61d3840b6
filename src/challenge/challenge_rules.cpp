#include "challenge/challenge_rules.h"

#include "effects/digit_row.h"

namespace teeter {

std::vector<std::optional<int>> roundCounterDigits(int roundNum) { return digitRowDigits(roundNum, 3); }

std::vector<std::optional<int>> purseDigits(int gold) { return digitRowDigits(gold, 4); }

std::string bestRoundText(int bestScore) { return "最高回合 " + std::to_string(bestScore); }

bool heightMarkerInUse(float heightRecord) { return heightRecord >= kHeightRecordInUse; }

bool heightMarkerShown(bool inUse, float distanceHeight, float heightLimit) {
  return inUse && distanceHeight >= heightLimit;
}

std::optional<float> raisedHeightRecord(float stored, float distanceHeight) {
  if (distanceHeight > stored) return distanceHeight;
  return std::nullopt;
}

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
