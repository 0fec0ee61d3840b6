#include "challenge/challenge_rules.h"

#include <cmath>

#include "effects/digit_row.h"

namespace teeter {

std::vector<std::optional<int>> roundCounterDigits(int roundNum) { return digitRowDigits(roundNum, 3); }

std::vector<std::optional<int>> purseDigits(int gold) { return digitRowDigits(gold, 4); }

platform::LocalText bestRoundText(int bestScore) {
  return {.key = "challenge.bestRound", .args = {std::to_string(bestScore)}};
}

bool heightMarkerInUse(float heightRecord) {
  return std::isfinite(heightRecord) && heightRecord >= kHeightRecordInUse;
}

bool heightMarkerShown(bool inUse, float distanceHeight, float heightLimit) {
  return inUse && distanceHeight >= heightLimit;
}

std::optional<float> raisedHeightRecord(float stored, float distanceHeight) {
  // A record that is no number (a damaged profile) counts as none: the first tower beats it.
  if (distanceHeight > (std::isfinite(stored) ? stored : 0.0f)) return distanceHeight;
  return std::nullopt;
}

}  // namespace teeter
