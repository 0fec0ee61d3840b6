// The rules of a challenge run's end, as plain functions of numbers: the revive ring's
// countdown, the best round kept across runs and the gold each record reward pays. The revive
// panel and the record screen (challenge_record.h) move objects and write the profile around
// them.
#pragma once

namespace teeter {

// The revive ring: its fill runs from 1 down to 0 at `kReviveRingSpeed` a second, so it empties
// in 5 s, while its dot travels anticlockwise about one full turn from the bottom.
inline constexpr float kReviveRingSpeed = 0.2f;             // fill lost per second
inline constexpr float kReviveDotTurnPerFill = 6.3f;        // radians the dot turns per unit of fill
inline constexpr float kReviveDotStartAngle = -1.5707964f;  // radians: the ring's bottom

struct ReviveRing {
  float fill = 1.0f;
  float angle = kReviveDotStartAngle;  // radians, anticlockwise from the right
};

// One frame of the countdown while the ring still holds some fill: the dot turns on by
// `speed` x `seconds` x 6.3 radians and the fill drops by `speed` x `seconds`, not below 0. The
// countdown ends at the first frame that finds the fill at 0.
ReviveRing advanceReviveRing(ReviveRing ring, float speed, float seconds);

// The dot's offset from the ring's centre at `angle` on a ring of radius `radius`.
struct RingOffset {
  float x = 0.0f;
  float y = 0.0f;
};
RingOffset reviveDotOffset(float angle, float radius);

// The best round after a run that reached `roundNum`, from the stored "bestScore": the run's
// rounds when nothing is stored yet (0) or the stored best is lower, else the stored best.
int bestRoundAfterRun(int storedBest, int roundNum);

// The ways out of the record screen.
enum class RecordReward {
  Free,   // the no-video button of the profile's very first record screen
  Video,  // a rewarded video watched to its end
  Back,   // the back button: the rounds reached
};

// The gold a record reward pays: 80 for the free reward and the video, the rounds reached for
// the back button (none below 0).
int recordRewardGold(RecordReward reward, int roundNum);

// Whether a record screen is the profile's first, read from "enterChallengeResult": only 1
// means one has been seen before.
bool isFirstRecordScreen(int enterChallengeResult);

}  // namespace teeter
