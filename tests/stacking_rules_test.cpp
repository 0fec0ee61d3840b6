// The stacking field's rules as plain functions: stack top, baseline, shift, pop-in wait, car
// choice, turn, touch hint, and the pieces' fall-off, stillness, vibration and wind.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/random.h"
#include "stacking/stacking_rules.h"

namespace {

using namespace teeter;

// One tick at 60 frames a second. 1/60 has no exact binary form, so sums of it land slightly off,
// and the timing tests below allow a frame of slack or a small tolerance.
constexpr float kFrame = 1.0f / 60.0f;

TEST(StackingRules, TableDesignFollowsTheWeights) {
  const struct {
    // r runs from 0 to 99, and each pair of entries gives the first and last r of one design. The
    // spans are 50, 6, 8, 8, 8, 7, 7 and 6 wide, so design 1 gets half of the draws.
    int r, design;
  } cases[] = {{0, 1},  {49, 1}, {50, 2}, {55, 2}, {56, 3}, {63, 3}, {64, 4}, {71, 4},
               {72, 5}, {79, 5}, {80, 6}, {86, 6}, {87, 7}, {93, 7}, {94, 8}, {99, 8}};
  for (const auto& c : cases) EXPECT_EQ(tableDesign(c.r), c.design) << c.r;
}

TEST(StackingRules, StackTop) {
  using Tops = std::vector<std::optional<float>>;
  const struct {
    const char* what;
    // One entry per listed piece; nullopt stands for a piece that is gone. Position matters: the
    // entry at index 0 replaces the table height, while later ones can only raise the result. So
    // {-9} gives -9, but {nullopt, -6} stays at the table's -5. The floor is applied last.
    Tops tops;
    std::optional<float> floor;
    float expected;
  } cases[] = {
      {"no piece: the table", {}, std::nullopt, -5.0f},
      {"no piece, with a floor: the floor", {}, -3.8f, -3.8f},
      {"the highest of the pieces", {-3.0f, -1.0f, -2.0f}, std::nullopt, -1.0f},
      {"the first entry sets it even below the table", {-9.0f}, std::nullopt, -9.0f},
      {"later entries only raise it", {-9.0f, -9.5f, -7.0f}, std::nullopt, -7.0f},
      {"a gone first entry leaves the table", {std::nullopt, -6.0f}, std::nullopt, -5.0f},
      {"gone entries are skipped", {-3.0f, std::nullopt, -2.5f}, std::nullopt, -2.5f},
      {"never below the floor", {-4.5f}, -3.8f, -3.8f},
      {"a stack above the floor", {-1.0f}, -3.8f, -1.0f},
  };
  for (const auto& c : cases) EXPECT_FLOAT_EQ(stackTop(-5.0f, c.tops, c.floor), c.expected) << c.what;
}

TEST(StackingRules, SpawnBaseline) {
  // Table created at -5 (tableY), two units of clearance.
  const struct {
    const char* what;
    float tableNow, top, oldBaseline;
    // distanceHeight is top minus tableNow. The old offset is oldBaseline minus the original table
    // height, and the larger of that offset and the height plus clearance is added to tableNow.
    // After a shift: 1 + 7.5 = 8.5, plus 2 is 10.5, which beats 2.5 + 5 = 7.5, so generYV is -7.5
    // + 10.5 = 3.
    float generYV, distanceHeight;
  } cases[] = {
      {"first piece: empty stack", -5.0f, -5.0f, 0.0f, 0.0f, 0.0f},
      {"low stack keeps the old offset", -5.0f, -2.0f, 0.0f, 0.0f, 3.0f},
      {"stack plus clearance above the old offset", -5.0f, 0.5f, 0.0f, 2.5f, 5.5f},
      {"after a shift, counted from the moved table", -7.5f, 1.0f, 2.5f, 3.0f, 8.5f},
      {"shifted, low stack: the offset moves with the table", -7.5f, -5.5f, 2.5f, 0.0f, 2.0f},
      {"a stack below the table keeps the offset", -5.0f, -6.0f, 1.0f, 1.0f, -1.0f},
  };
  for (const auto& c : cases) {
    const SpawnBaseline b = spawnBaseline(c.tableNow, c.top, c.oldBaseline, -5.0f, 2.0f);
    EXPECT_FLOAT_EQ(b.generYV, c.generYV) << c.what;
    EXPECT_FLOAT_EQ(b.distanceHeight, c.distanceHeight) << c.what;
  }
  // h + upHeight equal to the old offset: the offset stays (the rule asks for "greater").
  EXPECT_FLOAT_EQ(spawnBaseline(-5.0f, -2.0f, 0.0f, -5.0f, 2.0f).generYV, 0.0f);
  // Height 3 plus 2.5 gives 5.5, just over the old offset of 5, so the baseline becomes -5 + 5.5 =
  // 0.5.
  EXPECT_FLOAT_EQ(spawnBaseline(-5.0f, -2.0f, 0.0f, -5.0f, 2.5f).generYV, 0.5f);
}

TEST(StackingRules, ShiftIsDueFromEightThenEveryTwoAndAHalf) {
  const struct {
    float height;
    // The limit is 8 + 2.5 * downCount and counts as reached when equal: 10.5 after one shift, 13
    // after two. A negative count is never due, although the formula alone would give 5.5 for -1
    // and let 9 pass.
    int downCount;
    bool due;
  } cases[] = {
      {7.9f, 0, false},  {8.0f, 0, true},   {20.0f, 0, true},  {8.0f, 1, false},
      {10.4f, 1, false}, {10.5f, 1, true},  {12.9f, 2, false}, {13.0f, 2, true},
      {15.5f, 3, true},  {15.4f, 3, false}, {-1.0f, 0, false}, {9.0f, -1, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(shiftDue(c.height, 8.0f, c.downCount), c.due) << c.height << " after " << c.downCount;
}

TEST(StackingRules, ShiftRunsAtTenUnitsPerSecondAndEndsOneFrameAfterCoveringItsLength) {
  for (int shift = 0; shift < 3; ++shift) {
    float timerV = 0.0f, moved = 0.0f;
    int frames = 0;
    // The caller keeps timerV between frames and passes it back in. A frame moves 1/6 unit, so 2.5
    // units take 15 frames, or 16 when rounding leaves the sum just short. The frame that reports
    // finished moves nothing.
    for (ShiftFrame f = advanceShift(timerV, 2.5f, kFrame); !f.finished;
         f = advanceShift(timerV, 2.5f, kFrame)) {
      EXPECT_FLOAT_EQ(f.moveBy, 10.0f * kFrame);
      timerV = f.timerV;
      moved += f.moveBy;
      ASSERT_LT(++frames, 100);
    }
    EXPECT_GE(moved, 2.5f - 1e-4f) << "shift " << shift;
    EXPECT_LE(moved, 2.5f + 10.0f * kFrame + 1e-4f) << "shift " << shift;
    EXPECT_GE(frames, 15);
    EXPECT_LE(frames, 16);
  }
  // A timer already past the length ends the shift at once and is handed back as zero.
  const ShiftFrame done = advanceShift(2.6f, 2.5f, kFrame);
  EXPECT_TRUE(done.finished);
  EXPECT_EQ(done.moveBy, 0.0f);
  EXPECT_EQ(done.timerV, 0.0f) << "the next shift starts from nothing";
}

TEST(StackingRules, PopInWaitsLongerOnlyInRoundOne) {
  EXPECT_FLOAT_EQ(popInWait(1, 1.5f), 1.5f);
  EXPECT_FLOAT_EQ(popInWait(1, 0.5f), 0.5f);
  // From round 2 on the second argument is ignored and the wait is a fixed 0.01 s.
  EXPECT_FLOAT_EQ(popInWait(2, 1.5f), 0.01f);
  EXPECT_FLOAT_EQ(popInWait(40, 0.5f), 0.01f);
}

TEST(StackingRules, UniformCarDrawsOnceFromTheList) {
  EXPECT_EQ(uniformCar({}, platform::random()), std::nullopt);
  const std::vector<int> cars{21, 22, 23, 24};
  // Two generators with the same seed: b replays the draws that uniformCar makes on a. An extra or
  // missing draw inside the function would put them out of step and fail a later pass.
  platform::Random a(7), b(7);
  for (int i = 0; i < 50; ++i) {
    const std::optional<int> car = uniformCar(cars, a);
    ASSERT_TRUE(car);
    EXPECT_EQ(*car, cars[static_cast<size_t>(b.range(0, 4))]) << "one draw per choice, in list order";
  }
  EXPECT_EQ(uniformCar({9}, a), 9);
}

TEST(StackingRules, PreviewedCarComesNextAndANewNextIsDrawn) {
  const std::vector<int> cars{21, 22, 23};
  platform::Random random(3);
  EXPECT_EQ(previewedCar({}, 0, random), std::nullopt);
  // With three cars the valid indices are 0 to 2, so 3 is the first one past the end.
  for (int nextIndex : {-1, 3, 7}) {
    // No "next" yet, or one that no longer fits the list: one is drawn first.
    platform::Random a(11), b(11);
    const std::optional<PreviewedCar> chosen = previewedCar(cars, nextIndex, a);
    ASSERT_TRUE(chosen);
    // b must be drawn in this order: first the index of the car to play, then the next one.
    EXPECT_EQ(chosen->car, cars[static_cast<size_t>(b.range(0, 3))]) << nextIndex;
    EXPECT_EQ(chosen->nextIndex, b.range(0, 3)) << nextIndex;
  }
  platform::Random a(5), b(5);
  const std::optional<PreviewedCar> chosen = previewedCar(cars, 2, a);
  ASSERT_TRUE(chosen);
  EXPECT_EQ(chosen->car, 23) << "the previewed car";
  EXPECT_EQ(chosen->index, 2);
  // A valid index costs a single draw, for the new next car; the previewed one is taken as it is.
  EXPECT_EQ(chosen->nextIndex, b.range(0, 3));
  EXPECT_GE(chosen->nextIndex, 0);
  EXPECT_LT(chosen->nextIndex, 3);
}

TEST(StackingRules, OneClickTurnsThirtyDegreesOverSixFrames) {
  TurnFrame t{2, 0.0f};
  int frames = 0;
  // Each call turns 5 degrees. The sixth brings a click to 30, so it lowers clicksLeft and sets
  // turnedDegrees back to 0 for the next click.
  while (t.clicksLeft > 0) {
    t = advanceTurn(t.clicksLeft, t.turnedDegrees);
    ++frames;
    if (frames == 6) {
      EXPECT_EQ(t.clicksLeft, 1);
    }
    if (frames == 5) {
      EXPECT_FLOAT_EQ(t.turnedDegrees, 25.0f);
    }
  }
  EXPECT_EQ(frames, 12);
  EXPECT_EQ(t.turnedDegrees, 0.0f);
}

TEST(StackingRules, TouchHintAfterFiveSecondsWithoutADrag) {
  HintFrame h{};
  int frames = 0;
  while (!h.shows) {
    h = advanceTouchHint(h.generTime, kFrame);
    ASSERT_LT(++frames, 1000);
  }
  EXPECT_GE(h.generTime, 5.0f);
  // Two frames of tolerance absorb the rounding in the summed frame times.
  EXPECT_NEAR(frames / 60.0f, 5.0f, 2.0f / 60.0f);
  EXPECT_TRUE(advanceTouchHint(h.generTime, kFrame).shows) << "it stays";
}

TEST(StackingRules, GuideLineBelowALadderScoreOf150) {
  EXPECT_TRUE(guideLineOffered(0));
  EXPECT_TRUE(guideLineOffered(149));
  EXPECT_FALSE(guideLineOffered(150));
  EXPECT_FALSE(guideLineOffered(400));
}

TEST(PieceRules, FallOutLineIsFiveBelowTheTableAndOnItCountsAsOnTheField) {
  EXPECT_FLOAT_EQ(fallOutLine(-5.0f), -10.0f);
  EXPECT_FLOAT_EQ(fallOutLine(-12.5f), -17.5f);
  EXPECT_TRUE(onField(-10.0f, -5.0f));
  // The line for a table at -5 is -10, and a piece exactly on it still counts as on the field.
  EXPECT_FALSE(onField(-10.01f, -5.0f));
  EXPECT_TRUE(onField(3.0f, -5.0f));
}

TEST(PieceRules, StillnessCountsOnlyExactlyUnchangedPositions) {
  Stillness s{};
  // The empty state holds position (0, 0), so the first real position counts as a move and leaves
  // the timer at zero.
  s = stillnessAfterFrame(s, 0.5f, -4.0f, kFrame);
  EXPECT_EQ(s.stayTime, 0.0f) << "the first frame sees it arrive";
  for (int i = 0; i < 59; ++i) s = stillnessAfterFrame(s, 0.5f, -4.0f, kFrame);
  EXPECT_NEAR(s.stayTime, 59.0f / 60.0f, 1e-5f);
  // Nudged by the least amount: it starts over.
  s = stillnessAfterFrame(s, 0.5f, -4.0f + 1e-6f, kFrame);
  EXPECT_EQ(s.stayTime, 0.0f);
  EXPECT_FLOAT_EQ(s.y, -4.0f + 1e-6f);
  // 61 frames rather than 60, since sixty rounded steps may add up to slightly less than one
  // second.
  for (int i = 0; i < 61; ++i) s = stillnessAfterFrame(s, 0.5f, s.y, kFrame);
  EXPECT_GE(s.stayTime, 1.0f);
}

TEST(PieceRules, VibrationNeedsPermissionAndASecondSinceTheLast) {
  EXPECT_TRUE(contactMayVibrate(true, 1.0f));
  EXPECT_TRUE(contactMayVibrate(true, 3.0f));
  EXPECT_FALSE(contactMayVibrate(true, 0.99f));
  EXPECT_FALSE(contactMayVibrate(false, 5.0f)) << "a settled piece never vibrates";
}

TEST(PieceRules, WindPushesByAHundredTimesTheMass) {
  const struct {
    // Type 2 pushes towards positive x and type 1 towards negative x; other values, negative ones
    // included, give no force.
    int windType;
    float mass, force;
  } cases[] = {{2, 1.5f, 150.0f}, {1, 1.5f, -150.0f}, {0, 1.5f, 0.0f}, {3, 2.0f, 0.0f}, {-1, 2.0f, 0.0f}};
  for (const auto& c : cases) EXPECT_FLOAT_EQ(windForceX(c.windType, c.mass), c.force) << c.windType;
}

}  // namespace
