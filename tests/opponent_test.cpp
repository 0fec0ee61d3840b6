// The computer opponent: its decisions as plain functions (extent, target, turn, waypoints,
// per-piece plan and its playing out), their shares over many seeded pieces, and a piece it
// plays in "GameScene".
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "app/harness.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "foundation/resource_paths.h"
#include "stacking/stacking_field.h"
#include "support/versus_match.h"
#include "versus/computer_opponent.h"
#include "versus/game_scene.h"
#include "versus/opponent_rules.h"

namespace {

using namespace teeter;

constexpr float kFrame = 1.0f / 60.0f;

// A table 10 wide, as in the examples of the opponent's rules: narrow below 3 units of room.
OpponentState onTableOfTen(float leftX, float rightX) {
  OpponentState s;
  s.maxLimitX = kFreeRoomShareOfTable * 10.0f;
  s.leftX = leftX;
  s.rightX = rightX;
  return s;
}

PieceSituation situationOnTableOfTen(bool stackEmpty, int roundNum = 2) {
  return {.stackEmpty = stackEmpty, .tableWidth = 10.0f, .pieceWidth = 0.0f, .roundNum = roundNum};
}

// --- The stack's extent ---

TEST(OpponentRules, StackExtent) {
  using Spans = std::vector<std::optional<PieceSpan>>;
  const struct {
    const char* what;
    Spans pieces;
    float leftX, rightX;
  } cases[] = {
      {"empty stack: both 0", {}, 0.0f, 0.0f},
      {"one piece sets both edges", {PieceSpan{3.0f, 2.0f}}, 2.0f, 4.0f},
      {"the first entry sets them even away from 0", {PieceSpan{-4.0f, 1.0f}}, -4.5f, -3.5f},
      {"later pieces widen",
       {PieceSpan{0.0f, 2.0f}, PieceSpan{-2.0f, 1.0f}, PieceSpan{3.0f, 2.0f}},
       -2.5f,
       4.0f},
      {"later pieces never narrow", {PieceSpan{0.0f, 6.0f}, PieceSpan{1.0f, 1.0f}}, -3.0f, 3.0f},
      {"a listed-twice piece changes nothing", {PieceSpan{1.0f, 2.0f}, PieceSpan{1.0f, 2.0f}}, 0.0f, 2.0f},
      {"a gone first entry widens from (0, 0)", {std::nullopt, PieceSpan{3.0f, 2.0f}}, 0.0f, 4.0f},
      {"gone later entries are skipped", {PieceSpan{-1.0f, 2.0f}, std::nullopt}, -2.0f, 0.0f},
  };
  for (const auto& c : cases) {
    const StackExtent e = stackExtent(c.pieces);
    EXPECT_FLOAT_EQ(e.leftX, c.leftX) << c.what;
    EXPECT_FLOAT_EQ(e.rightX, c.rightX) << c.what;
  }
}

// --- Turns and the edge ---

TEST(OpponentRules, TurnBands) {
  platform::Random random(7);
  const struct {
    int r;
    float general, crowded;  // 1 stands for "a draw from U{-360..-2}"
  } cases[] = {{1, 0, 0},      {15, 0, 0},      {16, 0, -90},    {20, 0, -90},     {21, -90, -90},
               {35, -90, -90}, {36, -90, -270}, {40, -90, -270}, {41, -270, -270}, {50, -270, -270},
               {51, 1, -270},  {55, 1, -270},   {56, 1, 1},      {99, 1, 1}};
  auto check = [](float expected, float got, int r, const char* draw) {
    if (expected == 1.0f) {
      EXPECT_LE(got, -2.0f) << draw << " r=" << r;
      EXPECT_GE(got, -360.0f) << draw << " r=" << r;
      EXPECT_EQ(got, std::floor(got)) << draw << " r=" << r;
    } else {
      EXPECT_EQ(got, expected) << draw << " r=" << r;
    }
  };
  for (const auto& c : cases) {
    check(c.general, generalTurn(c.r, random), c.r, "general");
    check(c.crowded, crowdedTurn(c.r, random), c.r, "crowded");
  }
  EXPECT_FALSE(extraRound(90));
  EXPECT_TRUE(extraRound(91));
  EXPECT_TRUE(extraRound(99));
}

TEST(OpponentRules, TurnSteps) {
  const struct {
    float rotate;
    int steps;
  } cases[] = {{0, 0}, {-2, 0}, {-29, 0}, {-30, 1}, {-89, 2}, {-90, 3}, {-270, 9}, {-630, 21}, {-720, 24}};
  for (const auto& c : cases) EXPECT_EQ(turnSteps(c.rotate), c.steps) << c.rotate;
}

TEST(OpponentRules, EdgeClamp) {
  // Table 10 wide: the edge test uses the whole piece width, the new value half of it.
  const struct {
    float x, pieceWidth, expected;
  } cases[] = {
      {4.9f, 0.0f, 4.9f}, {5.0f, 0.0f, 5.0f}, {5.2f, 0.0f, 5.0f},   {-5.2f, 0.0f, -5.0f}, {3.9f, 1.0f, 3.9f},
      {4.0f, 1.0f, 4.5f}, {4.2f, 1.0f, 4.5f}, {-4.0f, 1.0f, -4.5f}, {-3.9f, 1.0f, -3.9f}, {0.0f, 0.0f, 0.0f},
  };
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(clampToEdge(c.x, 10.0f, c.pieceWidth), c.expected) << c.x << " w=" << c.pieceWidth;
  // A zero target on a table narrower than twice the piece is pulled to the left edge.
  EXPECT_FLOAT_EQ(clampToEdge(0.0f, 1.0f, 1.0f), 0.0f);
  EXPECT_FLOAT_EQ(clampToEdge(0.1f, 1.0f, 1.0f), 0.0f);
}

// --- Waypoints ---

TEST(OpponentRules, WaypointRooms) {
  // Two points on [0, 10] with p0 = 2: g = 0.3, the right room [2.3, 10] is the longer.
  std::optional<Room> second = secondWaypointRoom(0.0f, 10.0f, 2.0f);
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(second->low, 2.3f);
  EXPECT_FLOAT_EQ(second->high, 10.0f);
  second = secondWaypointRoom(0.0f, 10.0f, 8.0f);
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(second->low, 0.0f);
  EXPECT_FLOAT_EQ(second->high, 7.7f);
  // Equal rooms: the right one.
  second = secondWaypointRoom(0.0f, 10.0f, 5.0f);
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(second->low, 5.3f);
  // Only one room: at the range's end.
  second = secondWaypointRoom(0.0f, 10.0f, 10.0f);
  ASSERT_TRUE(second);
  EXPECT_FLOAT_EQ(second->high, 9.7f);
  // An empty range has no room.
  EXPECT_FALSE(secondWaypointRoom(0.0f, 0.0f, 0.0f));

  // Three points with p0 = 5, p1 = 9 on [0, 10]: m = (5, 9, 10); room A [0, 4.7] beats room B
  // [5.3, 8.7].
  std::optional<Room> third = thirdWaypointRoom(0.0f, 10.0f, 5.0f, 9.0f);
  ASSERT_TRUE(third);
  EXPECT_FLOAT_EQ(third->low, 0.0f);
  EXPECT_FLOAT_EQ(third->high, 4.7f);
  // Room B longer: m = (1, 9).
  third = thirdWaypointRoom(0.0f, 10.0f, 1.0f, 9.0f);
  ASSERT_TRUE(third);
  EXPECT_FLOAT_EQ(third->low, 1.3f);
  EXPECT_FLOAT_EQ(third->high, 8.7f);
  // Neither: m0 at the range's start and m1 right beside it.
  EXPECT_FALSE(thirdWaypointRoom(0.0f, 10.0f, 0.0f, 0.5f));
}

TEST(OpponentRules, WaypointsAreAscendingInRangeAndApart) {
  platform::Random random(11);
  for (int i = 0; i < 2000; ++i) {
    const int n = 1 + i % 3;
    const std::vector<float> points = randomPointPos(-3.0f, 4.0f, n, random);
    ASSERT_EQ(points.size(), static_cast<size_t>(n));
    EXPECT_TRUE(std::is_sorted(points.begin(), points.end()));
    for (float p : points) {
      // The second point of a range with no room is 0, which lies inside this one.
      EXPECT_GE(p, -3.0f);
      EXPECT_LE(p, 4.0f);
    }
    if (n == 2) {
      EXPECT_GE(points[1] - points[0], 0.03f * 7.0f - 1e-4f);
    }
  }
  // A range that holds a single value: the second point falls back to 0, and the third is then
  // drawn between that 0 and the range.
  EXPECT_EQ(randomPointPos(2.0f, 2.0f, 2, random), (std::vector<float>{0.0f, 2.0f}));
  const std::vector<float> three = randomPointPos(2.0f, 2.0f, 3, random);
  ASSERT_EQ(three.size(), 3u);
  EXPECT_EQ(three[0], 0.0f);
  EXPECT_EQ(three[2], 2.0f);
  EXPECT_GE(three[1], 0.0f);
  EXPECT_LE(three[1], 2.0f);
}

// --- Targets over many seeded draws ---

struct TargetShares {
  int draws = 0;
  int zeroTurns = 0;
  float minX = 1e9f, maxX = -1e9f;
  std::vector<float> xs;
};

TargetShares drawTargets(OpponentState state, const PieceSituation& situation, int draws, uint64_t seed) {
  platform::Random random(seed);
  TargetShares t;
  t.draws = draws;
  for (int i = 0; i < draws; ++i) {
    decideTarget(state, situation, random);
    if (state.randomAIRotate == 0.0f) ++t.zeroTurns;
    t.minX = std::min(t.minX, state.randomAIX);
    t.maxX = std::max(t.maxX, state.randomAIX);
    t.xs.push_back(state.randomAIX);
  }
  return t;
}

double share(int count, int of) { return static_cast<double>(count) / of; }

TEST(OpponentRules, UniformTargetsAndTheirTurnDraw) {
  // On the table of ten: an empty stack aims within the middle half with the general turn draw
  // (0 in 20 of 99); stack edges at -4.5 and 4.6 leave 0.5 and 0.4 units of room, both narrow,
  // so the target is U[-3.5, 3.6] with the crowded draw (0 in 15 of 99). A zero turn keeps 0
  // only without the extra round (90 of 99).
  const struct {
    const char* what;
    float leftX, rightX;
    bool empty;
    float low, high;
    double zeroShare;
  } cases[] = {
      {"empty stack", 0.0f, 0.0f, true, -2.5f, 2.5f, 20.0 / 99.0 * 90.0 / 99.0},
      {"both sides narrow", -4.5f, 4.6f, false, -3.5f, 3.6f, 15.0 / 99.0 * 90.0 / 99.0},
  };
  for (const auto& c : cases) {
    const TargetShares t =
        drawTargets(onTableOfTen(c.leftX, c.rightX), situationOnTableOfTen(c.empty), 20000, 3);
    EXPECT_GE(t.minX, c.low) << c.what;
    EXPECT_LE(t.maxX, c.high) << c.what;
    EXPECT_LT(t.minX, c.low + 0.05f) << c.what;
    EXPECT_GT(t.maxX, c.high - 0.05f) << c.what;
    EXPECT_NEAR(share(t.zeroTurns, t.draws), c.zeroShare, 0.01) << c.what;
  }
}

TEST(OpponentRules, WideSidesOnATableOfTen) {
  // Stack edges at -1 and 1: 4 units of room on each side, the left wins; 80 of 99 draws aim
  // at its middle, -3; the rest lie within the stack.
  const TargetShares t = drawTargets(onTableOfTen(-1.0f, 1.0f), situationOnTableOfTen(false), 20000, 5);
  const int atMiddle = static_cast<int>(std::count(t.xs.begin(), t.xs.end(), -3.0f));
  EXPECT_NEAR(share(atMiddle, t.draws), 80.0 / 99.0, 0.01);
  for (float x : t.xs) {
    if (x == -3.0f) continue;
    EXPECT_GE(x, -1.0f);
    EXPECT_LE(x, 1.0f);
  }
  // Only the right side wide: its middle.
  const TargetShares right = drawTargets(onTableOfTen(-2.5f, 1.0f), situationOnTableOfTen(false), 2000, 6);
  EXPECT_NEAR(share(static_cast<int>(std::count(right.xs.begin(), right.xs.end(), 3.0f)), right.draws),
              80.0 / 99.0, 0.03);
}

// --- The per-piece plan ---

TEST(OpponentRules, PlanSharesOverManySeededPieces) {
  platform::Random random(2024);
  constexpr int kPieces = 100000;
  int moveType[4] = {}, moveCounts[5] = {}, zeroTurn = 0, extraRound = 0;
  float lowestTurn = 0.0f, highestTurn = -1000.0f;
  for (int i = 0; i < kPieces; ++i) {
    OpponentState s = onTableOfTen(0, 0);
    decideOpponentPiece(s, situationOnTableOfTen(true), random);
    ++moveType[s.MoveType];
    if (s.MoveType != 1) ++moveCounts[s.moveCount];
    const float turn = s.randomAIRotate;
    if (turn == 0.0f) ++zeroTurn;
    // Below -360 only a turn that is not 0 with the extra round.
    if (turn < -360.0f) ++extraRound;
    lowestTurn = std::min(lowestTurn, turn);
    if (turn != 0.0f) highestTurn = std::max(highestTurn, turn);
  }
  EXPECT_NEAR(share(moveType[1], kPieces), 29.0 / 99.0, 0.005);
  EXPECT_NEAR(share(moveType[2], kPieces), 50.0 / 99.0, 0.005);
  EXPECT_NEAR(share(moveType[3], kPieces), 20.0 / 99.0, 0.004);
  for (int n = 1; n <= 3; ++n)
    EXPECT_NEAR(share(moveCounts[n], moveType[2] + moveType[3]), 1.0 / 3.0, 0.01) << n;
  EXPECT_EQ(moveCounts[4], 0);
  // The general draw on an empty stack: 0 in 20 of 99, and then no extra round (9 of 99).
  EXPECT_NEAR(share(zeroTurn, kPieces), 20.0 / 99.0 * 90.0 / 99.0, 0.004);
  EXPECT_NEAR(share(extraRound, kPieces), 79.0 / 99.0 * 9.0 / 99.0, 0.003);
  // U{-360..-2} reaches both ends: -360 with the extra round is -720.
  EXPECT_EQ(lowestTurn, -720.0f);
  EXPECT_EQ(highestTurn, -2.0f);
}

TEST(OpponentRules, PlanTimesLieInTheirRanges) {
  platform::Random random(77);
  int longPauses = 0, pieces = 0;
  for (int i = 0; i < 20000; ++i) {
    const int round = 1 + i % 3;
    OpponentState s = onTableOfTen(-1.0f, 1.0f);
    decideOpponentPiece(s, situationOnTableOfTen(false, round), random);
    ++pieces;
    const float wait = s.randomDropTime - (round == 1 ? 1.0f : 0.0f);
    ASSERT_GE(wait, 0.5f);
    ASSERT_LE(wait, 2.0f);
    ASSERT_GE(s.rotateQmove, 0.5f);
    ASSERT_LE(s.rotateQmove, 1.5f);
    ASSERT_GE(s.beforeDropTime, 0.1f);
    ASSERT_LE(s.beforeDropTime, 1.0f);
    ASSERT_EQ(s.remianRotateCount, turnSteps(s.randomAIRotate));
    int longOnes = 0;
    for (int k = 0; k < s.remianRotateCount; ++k) {
      const float pause = s.angleRandomTime[static_cast<size_t>(k)];
      ASSERT_GE(pause, 0.1f);
      ASSERT_LE(pause, 3.0f);
      if (pause >= 1.0f) ++longOnes;
      // Between 0.5 and 1 only a long pause could lie, and long ones start at 1.
      ASSERT_FALSE(pause > 0.5f && pause < 1.0f);
    }
    ASSERT_LE(longOnes, 1);
    EXPECT_EQ(s.triggerLongTime, longOnes == 1);
    longPauses += longOnes;

    const size_t dwells = s.MoveType == 1 ? 0 : static_cast<size_t>(s.moveCount) + (s.MoveType == 3 ? 1 : 0);
    ASSERT_EQ(s.moveIntervalTime.size(), dwells);
    ASSERT_EQ(s.movePointPos.size(), s.MoveType == 1 ? 0 : static_cast<size_t>(s.moveCount));
    for (size_t k = 0; k < dwells; ++k) {
      const bool first3 = s.MoveType == 3 && k == 0;
      ASSERT_GE(s.moveIntervalTime[k], first3 ? 1.0f : 0.1f);
      ASSERT_LE(s.moveIntervalTime[k], first3 ? 2.0f : 0.5f);
    }
    if (s.MoveType == 3) {
      ASSERT_GE(s.extraPointer, -5.4f);
      ASSERT_LE(s.extraPointer, 5.4f);
    }
    const float from = s.MoveType == 3 ? s.extraPointer : 0.0f;
    for (float p : s.movePointPos) {
      // A second waypoint without room falls back to 0, which this range always holds.
      ASSERT_GE(p, std::min({from, s.randomAIX, 0.0f}));
      ASSERT_LE(p, std::max({from, s.randomAIX, 0.0f}));
    }
  }
  // About one piece in ten with turns gets a long pause; none gets two.
  EXPECT_GT(longPauses, 0);
  EXPECT_LT(longPauses, pieces / 2);
}

// Plays a decided piece out frame by frame; returns the frames until the drop.
struct Playout {
  int frames = 0;
  int turnFrames = 0;
  std::vector<float> xs;  // every x the piece was set to, in order
};
Playout playOut(OpponentState& s) {
  Playout p;
  float sight = 0.0f;
  while (!s.isStopDrop && p.frames < 60 * 120) {
    const OpponentFrame f = advanceOpponent(s, sight, kFrame);
    ++p.frames;
    if (f.turns) ++p.turnFrames;
    if (f.moveToX && (p.xs.empty() || p.xs.back() != *f.moveToX)) p.xs.push_back(*f.moveToX);
  }
  return p;
}

TEST(OpponentRules, TurnStepsArePlayedOutInFramesOfFiveDegrees) {
  const struct {
    float rotate;
    int steps;
  } cases[] = {{-89.0f, 2}, {-270.0f - 360.0f, 21}, {0.0f, 0}, {-29.0f, 0}};
  for (const auto& c : cases) {
    OpponentState s;
    s.ishadGetRandomResult = true;
    s.randomAIRotate = c.rotate;
    s.remianRotateCount = turnSteps(c.rotate);
    s.angleRandomTime.fill(0.2f);
    s.randomDropTime = 0.5f;
    s.rotateQmove = 0.5f;
    s.beforeDropTime = 0.1f;
    s.randomAIX = 1.5f;
    const Playout p = playOut(s);
    EXPECT_EQ(p.turnFrames, c.steps * 6) << c.rotate;
    EXPECT_EQ(s.remianRotateCount, 0);
    EXPECT_EQ(p.xs, std::vector<float>{1.5f});
  }
}

TEST(OpponentRules, PieceTimingFollowsItsDraws) {
  // The whole piece: wait, per step six frames and its pause, the pre-move wait, the dwells
  // actually used, the pre-drop wait; each stage may run over by a frame or two.
  platform::Random random(99);
  for (int i = 0; i < 300; ++i) {
    OpponentState s = onTableOfTen(-1.0f, 1.5f);
    decideOpponentPiece(s, situationOnTableOfTen(false, 1 + i % 2), random);
    float expected = s.randomDropTime + s.rotateQmove + s.beforeDropTime;
    for (int k = 0; k < s.remianRotateCount; ++k)
      expected += 6 * kFrame + s.angleRandomTime[static_cast<size_t>(k)];
    if (s.MoveType != 1)
      for (int k = 0; k < s.moveCount; ++k) expected += s.moveIntervalTime[static_cast<size_t>(k)];
    const std::vector<float> waypoints = s.movePointPos;
    const float target = s.randomAIX;
    const int steps = s.remianRotateCount;
    const int stages = steps + (s.MoveType == 1 ? 0 : s.moveCount) + 4;
    const Playout p = playOut(s);
    const float took = p.frames * kFrame;
    EXPECT_GE(took, expected - kFrame) << i;
    EXPECT_LE(took, expected + 2 * stages * kFrame) << i;
    EXPECT_EQ(p.turnFrames, steps * 6);
    // The waypoints in ascending order, then the target.
    std::vector<float> visited = waypoints;
    visited.push_back(target);
    visited.erase(std::unique(visited.begin(), visited.end()), visited.end());
    EXPECT_EQ(p.xs, visited) << i;
  }
}

// --- In the scene ---

TEST(OpponentScene, PlaysItsPieceInGameSceneAndItLands) {
  Harness h;
  writeTuningValues(h.prefs());
  h.prefs().setString(keys::kCarRoomStr, "21|22|23");
  testsupport::loadVersusMatch(h, /*playerFirst=*/false);
  gameScene& game = testsupport::versusController(h);
  StackingField& field = game.field;
  ComputerOpponent& opponent = game.opponent;
  ASSERT_GT(field.tableWidthC, 0.0f);
  EXPECT_FLOAT_EQ(opponent.maxLimitX, 0.3f * field.tableWidthC);
  ASSERT_TRUE(game.isOppentOrder);
  platform::GameObject* piece = field.currentPiece();
  ASSERT_NE(piece, nullptr);

  // The decision comes in the first frame after the spawn.
  EXPECT_FALSE(opponent.ishadGetRandomResult);
  h.step();
  ASSERT_TRUE(opponent.ishadGetRandomResult);
  // An empty stack: aimed within the middle half of the table; round 1 waits a second more.
  EXPECT_LE(std::fabs(opponent.randomAIX), field.tableWidthC / 4.0f);
  EXPECT_GE(opponent.randomDropTime, 1.5f - 2 * kFrame);
  const int steps = opponent.remianRotateCount;
  EXPECT_EQ(steps, turnSteps(opponent.randomAIRotate));

  int frames = 1;
  while (!opponent.isStopDrop && frames < 60 * 40) {
    h.step();
    ++frames;
  }
  ASSERT_TRUE(opponent.isStopDrop);
  ASSERT_EQ(field.currentPiece(), piece);
  // At least the first round's wait, the pauses and the waits before moving and dropping.
  EXPECT_GE(frames, 90 + steps * 6 + 30 + 6);
  EXPECT_FLOAT_EQ(piece->position().x, opponent.randomAIX);
  const float turned = -30.0f * static_cast<float>(steps);
  EXPECT_NEAR(std::remainder(piece->eulerAngles().z - turned, 360.0f), 0.0f, 0.01f);
  // The drop: a falling body with continuous collision, the countdown stopped, the player's
  // control flag and the sounds left alone.
  auto* body = piece->getComponent<platform::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->collisionDetection(), platform::CollisionDetectionMode2D::Continuous);
  EXPECT_FALSE(piece->getComponent<platform::Collider2D>()->isTrigger());
  EXPECT_FALSE(game.beginCountDown);
  EXPECT_TRUE(field.isCanClickBtnV);
  EXPECT_FALSE(std::any_of(h.audio()->played.begin(), h.audio()->played.end(),
                           [](const platform::PlayedSound& s) { return s.clipPath == kDropSound; }));

  // It lands and settles; the next piece is the player's.
  for (int i = 0; i < 60 * 10 && field.currentPiece() == piece; ++i) h.step();
  ASSERT_NE(field.currentPiece(), piece) << "the piece settles and the next one comes";
  EXPECT_FALSE(game.isOppentOrder);
  EXPECT_FALSE(platform::isActive(field.resultPanel));
  ASSERT_FALSE(field.haddrope.empty());
  EXPECT_EQ(field.haddrope.front().lock().get(), piece);
  EXPECT_GT(piece->position().y, field.tableObject()->position().y);
  // Its stages stay finished through the player's turn.
  h.stepSeconds(1.0f);
  EXPECT_TRUE(opponent.isStopDrop);

  // The player lets the piece go where it hovers; at the next spawn the opponent starts afresh,
  // and measures the stack in its first frame.
  platform::GameObject* players = field.currentPiece();
  h.down(540, 1000);
  h.step();
  h.up(540, 1000);
  for (int i = 0; i < 60 * 10 && field.currentPiece() == players; ++i) h.step();
  ASSERT_NE(field.currentPiece(), players);
  ASSERT_TRUE(game.isOppentOrder);
  EXPECT_FALSE(opponent.ishadGetRandomResult);
  EXPECT_FALSE(opponent.isStopOppentRotate || opponent.isStopRQM || opponent.isStopOppentMove ||
               opponent.isStopDrop || opponent.triggerLongTime);
  EXPECT_EQ(opponent.leftX, 0.0f);
  h.step();
  EXPECT_TRUE(opponent.ishadGetRandomResult);
  EXPECT_LT(opponent.leftX, opponent.rightX);
}

}  // namespace
