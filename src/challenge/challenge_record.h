// The end of a challenge run: the revive offer with its countdown ring, and the record screen
// with its camera move and rewards, as the challenge controller calls them in the order of its
// creation, start and frame.
//
// At the first fall the revive panel "resultPanel" opens: a ring that empties in 5 s with a dot
// travelling along it, the rounds reached, a video button that revives and a button that gives
// up. The ring running out, giving up, or a fall after the offer opens the record screen
// "recordPanel": the result camera backs away over the whole tower, the rounds, the best round
// and the round reward show, and one reward button pays and returns to the main menu. The rules
// it follows (the ring, the best round, the gold per reward) are in record_rules.h.
#pragma once

#include <array>

#include "challenge/record_rules.h"
#include "platform/object.h"
#include "platform/tween.h"

namespace teeter {

class challengeScript;

// The record screen's entrance, seconds from its start: the header slides down, the reward
// buttons grow and then pulse, and the back button fades in and becomes usable 2 s in.
inline constexpr float kRecordHeaderSlideSeconds = 0.3f;
inline constexpr float kRecordButtonGrowSeconds = 0.75f;
inline constexpr float kRecordButtonGrownScale = 1.1f;
inline constexpr float kRecordPulseSeconds = 0.75f;    // one way of a pulse
inline constexpr float kRecordBackButtonWait = 1.25f;  // after the pulses start
inline constexpr float kRecordBackButtonFadeSeconds = 1.0f;
// The header waits this far above the top edge until the record screen opens, screen pixels.
inline constexpr float kRecordHeaderLift = 1000.0f;
// The revive button's pulse: to 1.2 in 1 s and back, endlessly.
inline constexpr float kReviveButtonPulseScale = 1.2f;
inline constexpr float kReviveButtonPulseSeconds = 1.0f;
// The background grows so that the pulled-back camera still sees it all.
inline constexpr float kRecordBackgroundScale = 2.29f;
// The scale `initRecordBtn` gives the reward video button.
inline constexpr float kRecordAdsButtonScale = 1.1f;

class ChallengeRecord {
 public:
  explicit ChallengeRecord(challengeScript& owner) : owner_(owner) {}

  // --- The revive panel ("resultPanel" is the field's) ---
  platform::ObjectRef loadingBar;                   // the countdown ring, a radially filled image
  platform::ObjectRef loadingBarPoint;              // the dot travelling along it
  platform::ObjectRef winAdsBtn;                    // the revive video button
  std::array<platform::ObjectRef, 2> winRoundImgs;  // "winRound1" (tens), "winRound2" (units)
  // The ring's radius, screen pixels: the dot's distance from the ring's centre, measured
  // before the first frame.
  float r = 0.0f;
  // The dot's angle, radians anticlockwise from the right; it starts at the ring's bottom.
  float w = kReviveDotStartAngle;
  // Fill lost per second.
  float speed = kReviveRingSpeed;
  // The dot's offset from the ring's centre, screen pixels.
  float x = 0.0f;
  float y = 0.0f;
  // The revive countdown runs.
  bool showContinue = false;

  // --- The record screen ("recordPanel" is the controller's) ---
  platform::ObjectRef recordUpPanel;                   // the top part, slid in from above
  platform::ObjectRef recordAdsBtn;                    // the reward video button of later visits
  platform::ObjectRef recordNoAdsBtn;                  // the free reward of the first visit
  platform::ObjectRef recordBackBtn;                   // the back button of later visits: the round reward
  std::array<platform::ObjectRef, 2> recordRoundImgs;  // rounds reached
  std::array<platform::ObjectRef, 2> bestRoundImgs;    // best round of all runs
  std::array<platform::ObjectRef, 2> totalMoneyImgs;   // gold the back button pays
  platform::ObjectRef resultCamera;
  // The result camera is not moving (until the record screen opens).
  bool cameraMoveStop = true;
  // Endless pulses of "recordAdsBtn" (`tweener`), "recordNoAdsBtn" (`tweener1`) and "winAdsBtn"
  // (`tweener2`).
  platform::SequenceHandle tweener, tweener1, tweener2;

  // Creation: "recordUpPanel" placed above the screen, the revive button's pulse, the record
  // buttons hidden, "resultCamera" placed and hidden, "resultPanel" and "recordPanel" hidden;
  // the objects and handlers of both panels are bound and the two videos hooked.
  void created();
  // Before the first frame: the revive ring's radius, angle and speed.
  void prepareReviveRing();
  // Frame step 2: the revive countdown, while `showContinue` is set.
  void reviveCountdownStep();
  // Frame step 3: the revive offer opens.
  void showContinueResult();
  // Frame step 4: the record screen opens.
  void showRecordResult();
  // Frame step 5: the result camera backs away while it moves.
  void moveResultCamera();

  // --- The ways out of the revive panel ---
  // Revive without a video.
  void continueClick();
  // Give up the revive: the record screen follows.
  void returnClick();
  // The revive: the current piece goes and the next spawn is allowed; tower and pickup stay.
  void initSomeInfo();

  // --- The record screen ---
  void recordEffect();
  // The back button: the round reward, and the main menu at once after the coins.
  void recordReturnClick();
  // The free reward of the first record screen (pointer-down on "recordNoAdsBtn").
  void togglePause3();
  void initRecordBtn();
  // Escape: gives up the revive as its button does, or leaves the record screen by its back
  // button once that is usable and nothing has been paid yet; otherwise nothing.
  void backKey();

 private:
  void hookVideos();
  // "recordUpPanel" waits centred, 1000 pixels above the top edge.
  void placeHeaderAboveScreen();
  void payRecordReward(int gold, bool declined);

  challengeScript& owner_;
};

}  // namespace teeter
