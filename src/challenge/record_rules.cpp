/*
 * Works out the end of a run from plain values and stores nothing, so the ring returned for one
 * frame has to be passed in for the next.
 */
#include "challenge/record_rules.h"

#include <algorithm>
#include <cmath>

#include "services/analytics_reports.h"

namespace teeter {

ReviveRing advanceReviveRing(ReviveRing ring, float speed, float seconds) {
  // At speed 0.2 a frame of 0.1 s takes 0.02 off the fill and turns the dot by 0.02 x 6.3 = 0.126
  // radians.
  ring.angle += speed * seconds * kReviveDotTurnPerFill;
  ring.fill = std::max(0.0f, ring.fill - speed * seconds);
  return ring;
}

RingOffset reviveDotOffset(float angle, float radius) {
  return {.x = std::cos(angle) * radius, .y = std::sin(angle) * radius};
}

int bestRoundAfterRun(int storedBest, int roundNum) {
  if (storedBest == 0 || storedBest < roundNum) return roundNum;
  return storedBest;
}

int recordRewardGold(RecordReward reward, int roundNum) {
  switch (reward) {
    case RecordReward::Free:
    case RecordReward::Video:
      return kAdvertRewardGold;
    case RecordReward::Back:
      return std::max(0, roundNum);
  }
  return 0;
}

bool isFirstRecordScreen(int enterChallengeResult) { return enterChallengeResult != 1; }

}  // namespace teeter
