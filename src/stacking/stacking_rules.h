// The rules of the stacking field and its pieces, as plain functions of numbers: how high the
// tower stands, when the field shifts and by how much, where and when the next piece comes,
// which car it is, when a piece has settled or fallen off. The field and the pieces move
// objects, play sounds and start tweens around these; nothing here touches a scene.
//
// Lengths are world units (the table is created at y = -5), times seconds, angles degrees.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace platform {
class Random;
}

namespace teeter {

inline constexpr float kShiftSpeed = 10.0f;         // units per second of a running shift
inline constexpr float kShiftThresholdStep = 2.5f;  // growth of the shift threshold per shift
inline constexpr float kFallOutDepth = 5.0f;        // below the table, a piece has fallen off
inline constexpr float kLaterPopInWait = 0.01f;     // before every pop-in after the first round
inline constexpr float kTouchHintDelay = 5.0f;      // without a drag before the hint shows
inline constexpr float kTurnStepDegrees = 5.0f;     // turned per frame, clockwise
inline constexpr float kTurnClickDegrees = 30.0f;   // one rotate click
inline constexpr int kGuideLineScoreLimit = 150;    // ladder score from which no guide line
inline constexpr float kVibrationInterval = 1.0f;   // of contact phase between two vibrations
inline constexpr float kWindForcePerMass = 100.0f;  // the challenge's push at a first contact

// --- The field ---

// The table design (1 to 8) for a draw r of 0 to 99: weights 50, 6, 8, 8, 8, 7, 7, 6 in 100.
int tableDesign(int r);

// The stack top. `pieceTops` holds the top of each listed piece in list order, nothing for a
// piece that no longer exists. With no entry it is `tableY`; the entry at index 0 sets it
// (even below the table), every later one only raises it. It is never below `floor` when one
// is given.
float stackTop(float tableY, std::span<const std::optional<float>> pieceTops,
               std::optional<float> floor = std::nullopt);

struct SpawnBaseline {
  float generYV = 0.0f;         // the new baseline, world y
  float distanceHeight = 0.0f;  // the stack height above the table
};
// The baseline a new piece is placed from: the larger of `upHeight` above the stack and the
// old baseline's offset from `tableY`, counted from where the table is now. A stack of height
// 0 or less keeps the old offset.
SpawnBaseline spawnBaseline(float tableNow, float top, float oldBaseline, float tableY, float upHeight);

// Whether a shift is due for a stack `height` above the table after `downCount` shifts: from
// `limitY3V`, then every further 2.5 units.
bool shiftDue(float height, float limitY3V, int downCount);

struct ShiftFrame {
  float timerV = 0.0f;  // distance covered by the running shift after this frame
  float moveBy = 0.0f;  // how far the field moves down in this frame
  bool finished = false;
};
// One frame of a running shift of `downDistanceC`, `timerV` covered so far: the field moves at
// 10 units per second until it has covered the length (the last step may overshoot), and the
// frame after that the shift finishes without moving.
ShiftFrame advanceShift(float timerV, float downDistanceC, float frameTime);

// The wait before a new piece starts to grow: `firstRoundWait` in round 1, 0.01 s after.
float popInWait(int roundNum, float firstRoundWait);

// --- Choosing the car ---

// Versus: a car drawn uniformly from the list; nothing for an empty list (no draw made).
std::optional<int> uniformCar(const std::vector<int>& cars, platform::Random& random);

struct PreviewedCar {
  int car = 0;        // the car of this spawn
  int index = 0;      // its index into the list
  int nextIndex = 0;  // index into the list of the car shown as "next"
};
// Challenge: the car shown as "next" at the previous spawn comes now (one is drawn when there
// is none, or when the index no longer fits the list) and the next "next" is drawn. Nothing
// for an empty list.
std::optional<PreviewedCar> previewedCar(const std::vector<int>& cars, int nextIndex,
                                         platform::Random& random);

// --- The player's control ---

struct TurnFrame {
  int clicksLeft = 0;
  float turnedDegrees = 0.0f;  // of the turn in progress
};
// One frame of turning while at least one click waits: 5 degrees more; a click is done once
// 30 degrees are turned.
TurnFrame advanceTurn(int clicks, float turnedDegrees);

struct HintFrame {
  float generTime = 0.0f;
  bool shows = false;
};
// One frame of waiting for a drag: the timer grows until it reaches 5 s, then the hint shows.
HintFrame advanceTouchHint(float generTime, float frameTime);

// The guide line is offered while the ladder score is below 150.
bool guideLineOffered(int ladderScore);

// --- The pieces ---

// The line below which a piece has fallen off; a piece exactly on it is still on the field.
// Asked by every piece every tick, so defined here.
inline float fallOutLine(float tableY) { return tableY - kFallOutDepth; }
inline bool onField(float pieceY, float tableY) { return pieceY >= fallOutLine(tableY); }

// The versus stillness clock: the position seen in the last contact-phase frame and how long
// it has stayed exactly the same (no tolerance).
struct Stillness {
  float x = 0.0f;
  float y = 0.0f;
  float stayTime = 0.0f;
};
Stillness stillnessAfterFrame(Stillness before, float x, float y, float frameTime);

// Whether a contact may vibrate: the piece allows it and a second of its contact phase has
// passed since the last vibration. The vibration switch is the feedback rule's.
bool contactMayVibrate(bool isCanZD, float zdDelt);

// The challenge's push along x at a piece's first contact-phase frame: windType 2 pushes to
// the right, 1 to the left, anything else not at all.
float windForceX(int windType, float mass);

}  // namespace teeter
