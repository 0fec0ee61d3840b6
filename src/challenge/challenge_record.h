// The end of a challenge run: the revive offer with its countdown ring, and the record screen
// with its camera move and rewards, as the challenge controller calls them in the order of its
// creation, start and frame.
#pragma once

#include "platform/object.h"

namespace teeter {

class challengeScript;

class ChallengeRecord {
 public:
  explicit ChallengeRecord(challengeScript& owner) : owner_(owner) {}

  // The revive countdown runs.
  bool showContinue = false;

  // Creation: "recordUpPanel" placed above the screen, the revive button's pulse, the record
  // buttons hidden, "resultCamera" placed and hidden, "resultPanel" and "recordPanel" hidden;
  // the objects and handlers of both panels are bound.
  void created() {}
  // Before the first frame: the revive ring's radius, angle and speed.
  void prepareReviveRing() {}
  // Frame step 2: the revive countdown, while `showContinue` is set.
  void reviveCountdownStep() {}
  // Frame step 3: the revive offer opens.
  void showContinueResult() {}
  // Frame step 4: the record screen opens.
  void showRecordResult() {}
  // Frame step 5: the result camera backs away while it moves.
  void moveResultCamera() {}

 private:
  challengeScript& owner_;
};

}  // namespace teeter
