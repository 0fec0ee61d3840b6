// How the computer opponent places a piece, as plain functions of numbers and a random source:
// where the placed stack reaches, where it aims and how far it turns, the waits between its
// moves, the waypoints it jumps through, and one frame of playing all that out. The opponent's
// component (computer_opponent.h) reads the scene into these and moves the piece around them;
// nothing here touches a scene.
//
// Lengths are world units (the table is centred on x = 0), times seconds, angles degrees
// (negative is clockwise). U{a..b} below is a uniform integer with both bounds included, U[a, b]
// a uniform float with both bounds included.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <vector>

namespace platform {
class Random;
}

namespace teeter {

inline constexpr int kMaxTurnSteps = 24;              // the length of `angleRandomTime`
inline constexpr float kOpponentStepDegrees = 5.0f;   // turned per frame, clockwise
inline constexpr float kOpponentTurnHold = 25.0f;     // a step turns while it has turned <= this
inline constexpr float kExtraPointReach = 5.4f;       // the extra point of move type 3 lies within
inline constexpr float kWaypointGapShare = 0.03f;     // of the range kept between two waypoints
inline constexpr float kFreeRoomShareOfTable = 0.3f;  // `maxLimitX` as a share of the table width

// --- Where to aim ---

// The world x and rendered width of a listed piece; nothing for a piece that no longer exists.
struct PieceSpan {
  float x = 0.0f;
  float width = 0.0f;
};

struct StackExtent {
  float leftX = 0.0f;
  float rightX = 0.0f;
};
// The horizontal extent of the placed stack, in list order: the entry at index 0 sets it, every
// later one widens it. An empty list, or a missing first entry, widens from (0, 0).
StackExtent stackExtent(std::span<const std::optional<PieceSpan>> pieces);

// The turn draws for a draw r of U{1..99}; the last band draws again from U{-360..-2}.
float generalTurn(int r, platform::Random& random);
float crowdedTurn(int r, platform::Random& random);
// A full round more for a draw r of U{1..99} from 91 on.
bool extraRound(int r);
// A target at or beyond the table edge, less the piece's width, is pulled back to half a width
// inside the edge (the test uses the whole width, the new value half of it).
float clampToEdge(float x, float tableWidth, float pieceWidth);

// 30-degree steps of a total turn: the remainder below 30 degrees is not turned.
int turnSteps(float randomAIRotate);

// --- How to get there ---

// A stretch of x values [low, high] a waypoint may be drawn from.
struct Room {
  float low = 0.0f;
  float high = 0.0f;
  float length() const { return high - low; }
};
// The room of the second waypoint in [point1, point2] with the first at p0: the longer of the
// rooms left and right of p0, kept 3 percent of the range away from it (the right one on equal
// lengths); nothing when neither exists.
std::optional<Room> secondWaypointRoom(float point1, float point2, float p0);
// The room of the third waypoint with the lower two of (p0, p1, point2) at m0 <= m1: the longer
// of the rooms below m0 and between m0 and m1 (the lower one on equal lengths); nothing when
// neither exists.
std::optional<Room> thirdWaypointRoom(float point1, float point2, float m0, float m1);

// `n` (1 to 3) waypoints in [point1, point2], ascending, kept 3 percent of the range apart
// where there is room.
std::vector<float> randomPointPos(float point1, float point2, int n, platform::Random& random);

// The opponent's state for one piece, in the names of the game's fields.
struct OpponentState {
  bool ishadGetRandomResult = false;  // the decisions for the current piece are made
  float randomAIX = 0.0f;
  float randomAIRotate = 0.0f;
  int remianRotateCount = 0;  // 30-degree steps still to do
  // Pause after each step; entry k for the step that leaves k steps to do.
  std::array<float, kMaxTurnSteps> angleRandomTime{};
  bool triggerLongTime = false;  // a long pause has been drawn for this piece
  float angleTotalTime = 0.0f;   // pause elapsed after the current step
  float randomDropTime = 1.0f;   // wait before turning starts
  bool isStopOppentRotate = false;
  float rotateQmove = 0.0f;  // wait between turning and moving
  bool isStopRQM = false;
  int MoveType = 1;   // 1: jump to the target; 2: via waypoints from 0; 3: from an extra point
  int moveCount = 0;  // waypoints, 1 to 3 (move types 2 and 3)
  float extraPointer = 0.0f;
  std::vector<float> movePointPos;
  std::vector<float> moveIntervalTime;  // dwell at each waypoint
  int toPoint = 0;                      // waypoint being visited
  float moveTotalTime = 0.0f;           // dwell elapsed there
  bool isStopOppentMove = false;
  float beforeDropTime = 0.0f;
  bool isStopDrop = false;
  float leftX = 0.0f;  // the placed stack's extent
  float rightX = 0.0f;
  float maxLimitX = 0.0f;   // free room below which a side of the table counts as narrow
  float maxRandom1 = 0.8f;  // chance of aiming at the middle of the wide free side
  float areaLimitX = 1.0f;  // inset from the stack's edges when both sides are narrow
};

// Clears what a new opponent piece starts without (the turn hand-over).
void resetForOpponentPiece(OpponentState& state);

// The situation a decision is taken in; the stack's extent is already in the state.
struct PieceSituation {
  bool stackEmpty = true;
  float tableWidth = 0.0f;
  float pieceWidth = 0.0f;  // the piece's rendered width now, 0 or nearly so before its pop-in
  int roundNum = 0;
};
// The target and total turn (`randomAIX`, `randomAIRotate`) over the stack extent in the state
// (`leftX`, `rightX`), with its aim settings.
void decideTarget(OpponentState& state, const PieceSituation& situation, platform::Random& random);

// Every decision for one piece, in the first frame the opponent plays it: target and turn,
// waits, pauses, movement plan and dwells; sets `ishadGetRandomResult`.
void decideOpponentPiece(OpponentState& state, const PieceSituation& situation, platform::Random& random);

// --- Playing it out ---

// What one frame asks of the piece.
struct OpponentFrame {
  bool turns = false;            // rotate by -5 degrees
  std::optional<float> moveToX;  // set the piece's x
  bool drops = false;            // the piece becomes a falling body
};
// One frame of the stages of a decided piece: wait, turn, wait, move, wait, drop.
// `rotateAngleSightV` is shared with the player's turn animation.
OpponentFrame advanceOpponent(OpponentState& state, float& rotateAngleSightV, float frameTime);

}  // namespace teeter
