/*
 * Plans one opponent piece in a single go and then plays the plan back frame by frame.
 * decideOpponentPiece draws the target, turn, waits and waypoints into OpponentState, and
 * advanceOpponent uses them up through stop flags that open one stage after another.
 * resetForOpponentPiece has to run before the stack extent is stored, since it zeroes leftX and
 * rightX, and the extent has to be stored before the decision reads it. The draws share one random
 * source, so reordering them changes the results for a given seed.
 */
#include "versus/opponent_rules.h"

#include <algorithm>
#include <cmath>

#include "platform/random.h"

namespace teeter {
namespace {

// U{1..99}: the integer draw excludes its upper bound.
int percentDraw(platform::Random& random) { return random.range(1, 100); }

// U{-360..-2}, the turn of the last band of both turn draws.
float anyTurn(platform::Random& random) { return static_cast<float>(random.range(-360, -1)); }

float gapOf(float point1, float point2) { return kWaypointGapShare * (point2 - point1); }

// The longer of two rooms that may not exist; `second` on equal lengths when `secondOnTie`.
std::optional<Room> longerRoom(std::optional<Room> first, std::optional<Room> second, bool secondOnTie) {
  if (first && second) {
    const bool takesSecond =
        secondOnTie ? second->length() >= first->length() : second->length() > first->length();
    return takesSecond ? second : first;
  }
  return first ? first : second;
}

}  // namespace

StackExtent stackExtent(std::span<const std::optional<PieceSpan>> pieces) {
  StackExtent e;
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (!pieces[i]) continue;
    const float left = pieces[i]->x - pieces[i]->width / 2.0f;
    const float right = pieces[i]->x + pieces[i]->width / 2.0f;
    // Index 0 replaces the zero extent instead of widening it. If that entry is empty, a lone
    // later piece at x 3 with width 2 gives 0 to 4, not 2 to 4.
    if (i == 0) {
      e = {left, right};
      continue;
    }
    if (left <= e.leftX) e.leftX = left;
    if (right >= e.rightX) e.rightX = right;
  }
  return e;
}

float generalTurn(int r, platform::Random& random) {
  if (r <= 20) return 0.0f;
  if (r <= 40) return -90.0f;
  if (r <= 50) return -270.0f;
  return anyTurn(random);
}

float crowdedTurn(int r, platform::Random& random) {
  if (r <= 15) return 0.0f;
  if (r <= 35) return -90.0f;
  if (r <= 55) return -270.0f;
  return anyTurn(random);
}

bool extraRound(int r) { return r >= 91; }

float clampToEdge(float x, float tableWidth, float pieceWidth) {
  const float half = tableWidth / 2.0f;
  // With a table of 10 and a piece of 2, targets strictly between -3 and 3 stay as they are, while
  // 3.5 becomes 4 and -3 becomes -4.
  if (x < half - pieceWidth && x > pieceWidth - half) return x;
  return x > 0.0f ? half - pieceWidth / 2.0f : pieceWidth / 2.0f - half;
}

int turnSteps(float randomAIRotate) {
  if (randomAIRotate == 0.0f) return 0;
  // A turn of -45 gives 1 step. The largest turn, -360 with an extra round, is -720 and gives
  // exactly 24, so the result stays within angleRandomTime.
  return std::min(kMaxTurnSteps, static_cast<int>(std::floor(std::fabs(randomAIRotate) / 30.0f)));
}

std::optional<Room> secondWaypointRoom(float point1, float point2, float p0) {
  const float g = gapOf(point1, point2);
  std::optional<Room> left, right;
  // For a range of 0 to 10 the gap is 0.3; a first point at 4 leaves 0 to 3.7 and 4.3 to 10, and
  // the right room wins with 5.7.
  if (p0 - g > point1) left = Room{point1, p0 - g};
  if (p0 + g < point2) right = Room{p0 + g, point2};
  return longerRoom(left, right, true);
}

std::optional<Room> thirdWaypointRoom(float point1, float point2, float m0, float m1) {
  const float g = gapOf(point1, point2);
  std::optional<Room> below, between;
  if (m0 - g > point1) below = Room{point1, m0 - g};
  if (m0 + g < m1 - g) between = Room{m0 + g, m1 - g};
  return longerRoom(below, between, false);
}

std::vector<float> randomPointPos(float point1, float point2, int n, platform::Random& random) {
  auto drawIn = [&](std::optional<Room> room, float otherwise) {
    return room ? random.range(room->low, room->high) : otherwise;
  };
  std::vector<float> points{random.range(point1, point2)};
  if (n >= 2) points.push_back(drawIn(secondWaypointRoom(point1, point2, points[0]), 0.0f));
  if (n == 3) {
    // Adding point2 to the two drawn points makes it the highest of the three, so m[0] and m[1]
    // are the drawn ones in order. It also serves as the third waypoint when neither room exists.
    std::array<float, 3> m{points[0], points[1], point2};
    std::sort(m.begin(), m.end());
    points = {m[0], m[1], drawIn(thirdWaypointRoom(point1, point2, m[0], m[1]), m[2])};
  }
  std::sort(points.begin(), points.end());
  return points;
}

void resetForOpponentPiece(OpponentState& state) {
  // The elapsed counters are left alone here, because advanceOpponent zeroes them as each step or
  // waypoint finishes.
  state.leftX = 0.0f;
  state.rightX = 0.0f;
  state.triggerLongTime = false;
  state.isStopRQM = false;
  state.isStopDrop = false;
  state.ishadGetRandomResult = false;
  state.isStopOppentRotate = false;
  state.isStopOppentMove = false;
}

void decideTarget(OpponentState& s, const PieceSituation& situation, platform::Random& random) {
  const float w = situation.tableWidth;
  bool crowded = false;
  if (situation.stackEmpty) {
    s.randomAIX = random.range(-w / 4.0f, w / 4.0f);
  } else {
    // Free room is measured from the table edge to the stack. A table of 10 with a stack from -2
    // to 3 has 3 free on the left and 2 on the right; aiming at the middle of the left side gives
    // -3.5.
    const float freeLeft = s.leftX + w / 2.0f;
    const float freeRight = w / 2.0f - s.rightX;
    if (freeLeft < s.maxLimitX && freeRight < s.maxLimitX) {
      s.randomAIX = random.range(s.leftX + s.areaLimitX, s.rightX - s.areaLimitX);
      crowded = true;
    } else {
      // At the default 0.8, draws 1 to 80 of 99 aim at the free side. The left side is taken first
      // when both are wide enough.
      const bool aimsAtMiddle = static_cast<float>(percentDraw(random)) <= s.maxRandom1 * 100.0f;
      if (!aimsAtMiddle)
        s.randomAIX = random.range(s.leftX, s.rightX);
      else if (freeLeft >= s.maxLimitX)
        s.randomAIX = (s.leftX - w / 2.0f) / 2.0f;
      else
        s.randomAIX = (s.rightX + w / 2.0f) / 2.0f;
    }
  }
  const int turnDraw = percentDraw(random);
  s.randomAIRotate = crowded ? crowdedTurn(turnDraw, random) : generalTurn(turnDraw, random);
  if (extraRound(percentDraw(random))) s.randomAIRotate -= 360.0f;
  // Clamping comes last so that it covers the targets of all branches above.
  s.randomAIX = clampToEdge(s.randomAIX, w, situation.pieceWidth);
}

void decideOpponentPiece(OpponentState& s, const PieceSituation& situation, platform::Random& random) {
  decideTarget(s, situation, random);
  s.ishadGetRandomResult = true;

  s.randomDropTime = random.range(0.5f, 2.0f);
  if (situation.roundNum == 1) s.randomDropTime += 1.0f;

  s.remianRotateCount = turnSteps(s.randomAIRotate);
  for (int i = 0; i < s.remianRotateCount; ++i) {
    // Pauses are filled from index 0 up but played from the highest index down, so the last step
    // turned uses entry 0.
    float& pause = s.angleRandomTime[static_cast<size_t>(i)];
    if (percentDraw(random) <= 89) {
      pause = random.range(0.1f, 0.3f);
    } else if (s.triggerLongTime) {
      pause = random.range(0.1f, 0.5f);
    } else {
      // One long pause is allowed per piece; once the flag is set, later draws above 89 give at
      // most 0.5 s.
      pause = random.range(1.0f, 3.0f);
      s.triggerLongTime = true;
    }
  }

  s.rotateQmove = random.range(0.5f, 1.5f);

  const int m = percentDraw(random);
  s.movePointPos.clear();
  s.moveIntervalTime.clear();
  auto appendPoints = [&](float from) {
    s.moveCount = random.range(1, 4);
    // The target can lie on either side of the start, so the two are ordered before they serve as
    // range limits.
    const std::vector<float> points =
        randomPointPos(std::min(from, s.randomAIX), std::max(from, s.randomAIX), s.moveCount, random);
    s.movePointPos.insert(s.movePointPos.end(), points.begin(), points.end());
  };
  if (m <= 29) {
    s.MoveType = 1;
  } else if (m <= 79) {
    s.MoveType = 2;
    appendPoints(0.0f);
  } else {
    s.MoveType = 3;
    const float halfWidth = situation.pieceWidth / 2.0f;
    s.extraPointer = random.range(halfWidth - kExtraPointReach, kExtraPointReach - halfWidth);
    appendPoints(s.extraPointer);
  }

  // Move type 3 dwells longer at its first waypoint, and draws one dwell more than it uses.
  if (s.MoveType == 3) s.moveIntervalTime.push_back(random.range(1.0f, 2.0f));
  if (s.MoveType != 1)
    for (int i = 0; i < s.moveCount; ++i) s.moveIntervalTime.push_back(random.range(0.1f, 0.5f));

  s.toPoint = 0;
  s.beforeDropTime = random.range(0.1f, 1.0f);
}

OpponentFrame advanceOpponent(OpponentState& s, float& rotateAngleSightV, float frameTime) {
  OpponentFrame frame;
  if (s.randomDropTime > 0.0f) s.randomDropTime -= frameTime;

  if (!s.isStopOppentRotate) {
    if (s.randomDropTime > 0.0f) return frame;
    if (s.remianRotateCount < 1) {
      s.isStopOppentRotate = true;
    } else {
      // From 0 the angle passes the test at 0, 5, 10, 15, 20 and 25, which makes six turns of 5
      // degrees, one 30-degree step. At 30 the turning stops and the pause starts to count.
      if (rotateAngleSightV <= kOpponentTurnHold) {
        frame.turns = true;
        rotateAngleSightV += kOpponentStepDegrees;
      } else {
        s.angleTotalTime += frameTime;
      }
      if (s.angleTotalTime >= s.angleRandomTime[static_cast<size_t>(s.remianRotateCount - 1)]) {
        rotateAngleSightV = 0.0f;
        --s.remianRotateCount;
        s.angleTotalTime = 0.0f;
      }
      return frame;
    }
  }

  if (!s.isStopRQM) {
    if (s.rotateQmove > 0.0f)
      s.rotateQmove -= frameTime;
    else
      s.isStopRQM = true;
  }

  if (s.isStopRQM && !s.isStopOppentMove) {
    const size_t at = static_cast<size_t>(s.toPoint);
    if (s.MoveType != 1 && s.toPoint < s.moveCount) {
      frame.moveToX = s.movePointPos[at];
      // The waypoint is set again in each frame of its dwell, and the index moves on once the
      // elapsed time exceeds the dwell.
      if (s.moveTotalTime > s.moveIntervalTime[at]) {
        ++s.toPoint;
        s.moveTotalTime = 0.0f;
      } else {
        s.moveTotalTime += frameTime;
      }
    } else {
      frame.moveToX = s.randomAIX;
      s.isStopOppentMove = true;
    }
  }

  // The flags set above can open this stage in the same frame. Setting isStopDrop with the drop
  // makes it a one-time request.
  if (s.isStopOppentRotate && s.isStopRQM && s.isStopOppentMove && !s.isStopDrop) {
    if (s.beforeDropTime > 0.0f) {
      s.beforeDropTime -= frameTime;
    } else {
      frame.drops = true;
      s.isStopDrop = true;
    }
  }
  return frame;
}

}  // namespace teeter
