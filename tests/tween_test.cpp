/*
 * Drives a scene's tweens by hand in steps of a sixtieth of a second and checks where values,
 * callbacks and sequences stand after a counted number of steps. Easing curves are checked first
 * as plain functions, then sequences built from tweens, intervals and callbacks. A sequence has to
 * be built before the first update that advances it, and what it animates is read back from game
 * objects or captured variables. Destroyed objects go in two stages, marked by destroy and removed
 * by finishFrame, and the lifetime tests look at both.
 */
#include "platform/tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/easing.h"
#include "platform/graphic.h"
#include "platform/scene.h"
#include "support/log_capture.h"

namespace {

using platform::Ease;
using platform::GameObject;
using platform::Graphic;
using platform::LoopType;
using platform::Scene;
using platform::SequenceHandle;
using platform::Tween;
using platform::Vec3;
using testsupport::WarningCapture;

// Times in the tests are counted in these steps: 30 make 0.5 s and 90 make 1.5 s. The value has no
// exact binary form, so a test that expects a landing on an exact frame also fails if rounding in
// the summed time pushes an end one update later.
constexpr float kFrame = 1.0f / 60;

// Gives a test its own scene with two objects: owner is mostly what a sequence is tied to, piece
// is what gets moved. The references point into the scene, so scene has to stay declared before
// them.
class TweenTest : public ::testing::Test {
 protected:
  // Advances the tweens and nothing else. Objects passed to destroy stay merely marked until the
  // test itself calls finishFrame.
  void frames(int count) {
    for (int i = 0; i < count; ++i) scene.tweens().update(kFrame);
  }
  // A linear move of x to `to`, so that mid values are easy to state.
  static Tween slideX(GameObject& o, float to, float seconds) {
    return Tween::moveX(o, to, seconds).setEase(Ease::Linear);
  }

  Scene scene{"t"};
  GameObject& owner = scene.createObject("owner");
  GameObject& piece = scene.createObject("piece");
};

// --- Easing ---

TEST(EasingTest, EveryCurveStartsAtZeroEndsAtOneAndRoundTripsItsName) {
  for (Ease e : platform::allEases()) {
    SCOPED_TRACE(std::string(platform::easeName(e)));
    // The ends are compared exactly, since later tests expect a finished tween to sit on its
    // target with no rounding left over.
    EXPECT_EQ(platform::evaluate(e, 0.0f), 0.0f);
    EXPECT_EQ(platform::evaluate(e, 1.0f), 1.0f);
    EXPECT_EQ(platform::easeFromName(platform::easeName(e)), e);
  }
}

// The expected values follow from the curve formulas. OutQuint at 0.5 is 1 - 0.5^5 = 0.96875, and
// InOutQuad at 0.25 is 2 * 0.25^2 = 0.125.
TEST(EasingTest, KnownMidValues) {
  struct Case {
    Ease ease;
    float t;
    float expected;
  };
  const Case cases[] = {
      {Ease::Linear, 0.5f, 0.5f},
      {Ease::Linear, 0.25f, 0.25f},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutSine, 0.5f, 0.5f},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InCirc, 0.5f, 1.0f - std::sqrt(0.75f)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(platform::easeName(c.ease)) + " at " + std::to_string(c.t));
    EXPECT_NEAR(platform::evaluate(c.ease, c.t), c.expected, 1e-6f);
  }
}

TEST(EasingTest, OutBackOvershootsAndOutBounceStaysInRange) {
  // Sampled at 101 points, because the peak lies somewhere inside the curve. The curve has to rise
  // more than 5% past its target, while the bounce may touch 1 but not pass it.
  float backPeak = 0.0f;
  for (int i = 0; i <= 100; ++i) {
    const float t = i / 100.0f;
    backPeak = std::max(backPeak, platform::evaluate(Ease::OutBack, t));
    const float bounce = platform::evaluate(Ease::OutBounce, t);
    EXPECT_GE(bounce, 0.0f) << t;
    EXPECT_LE(bounce, 1.0f) << t;
  }
  EXPECT_GT(backPeak, 1.05f);
}

TEST(EasingTest, OutOfRangeTimesAreClamped) {
  EXPECT_EQ(platform::evaluate(Ease::OutBack, -0.5f), 0.0f);
  EXPECT_EQ(platform::evaluate(Ease::InExpo, 2.0f), 1.0f);
  // NaN compares false with everything, so a clamp made of plain comparisons can let it through.
  // It has to count as time 0.
  EXPECT_EQ(platform::evaluate(Ease::OutQuad, std::nanf("")), 0.0f);
}

TEST(EasingTest, UnknownNameGivesTheDefaultAndIsLogged) {
  WarningCapture log;
  EXPECT_EQ(platform::easeFromName("OutWobble"), platform::kDefaultEase);
  EXPECT_EQ(log.countContaining("OutWobble"), 1u);
  EXPECT_EQ(platform::easeFromName("outback"), platform::kDefaultEase);  // names are exact
}

// --- Timing ---

TEST_F(TweenTest, PopInHoldsWaitsAndLandsOnEachValueToTheFrame) {
  // Set before the first update: the pop starts from this zero scale once the 1.5 s wait is over.
  piece.setLocalScale({0, 0, 0});
  scene.tweens()
      .sequence(owner.ref())
      ->appendInterval(1.5f)
      .append(Tween::scale(piece, 1.2f, 0.3f))
      .appendInterval(0.3f)
      .append(Tween::scale(piece, 1.0f, 0.1f));

  // Frame 90 is exactly where the scale tween begins, so its progress is still 0. The next frame
  // is the first to show a change.
  frames(90);  // 1.5 s
  EXPECT_EQ(piece.localScale().x, 0.0f);
  frames(1);
  EXPECT_GT(piece.localScale().x, 0.0f);
  // 90 + 1 + 17 = 108 frames, the end of the 0.3 s tween. The target is met exactly, not
  // approximately.
  frames(17);  // 1.8 s
  EXPECT_EQ(piece.localScale().x, 1.2f);
  EXPECT_EQ(piece.localScale().z, 1.2f);
  frames(18);  // 2.1 s: the wait holds
  EXPECT_EQ(piece.localScale().x, 1.2f);
  frames(1);
  EXPECT_LT(piece.localScale().x, 1.2f);
  EXPECT_EQ(scene.tweens().activeCount(), 1u);
  // 126 + 1 + 5 = 132 frames. The sequence leaves the active count in the same update that reaches
  // its end.
  frames(5);  // 2.2 s
  EXPECT_EQ(piece.localScale().y, 1.0f);
  EXPECT_EQ(scene.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, CallbackRunsInTheUpdateWhereElapsedTimeFirstReachesIt) {
  struct Case {
    float at;
    int frame;  // 1-based update in which it must run
  };
  // A time between two frames belongs to the later one: 0.02 s is 1.2 frames, so update 2, and
  // 2.01 s is 120.6 frames, so update 121. A time that falls on a frame, such as 0.5 s, belongs to
  // that frame.
  const Case cases[] = {{0.0f, 1}, {0.01f, 1}, {kFrame, 1}, {0.02f, 2}, {0.5f, 30}, {1.5f, 90}, {2.01f, 121}};
  std::vector<int> ranAt(std::size(cases), 0);
  int frame = 0;
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  // Zero means the callback has not run, which works because frames count from 1. A second run
  // stores -1, so a repeat fails the comparison as surely as a wrong frame. The index is captured
  // by value because it changes with the loop.
  for (size_t i = 0; i < std::size(cases); ++i)
    seq->insertCallback(cases[i].at, [&ranAt, &frame, i] { ranAt[i] = ranAt[i] == 0 ? frame : -1; });
  // Uses the outer frame variable, which the callbacks read by reference. A loop variable of its
  // own would leave them recording 0.
  for (frame = 1; frame <= 150; ++frame) scene.tweens().update(kFrame);
  for (size_t i = 0; i < std::size(cases); ++i)
    EXPECT_EQ(ranAt[i], cases[i].frame) << "callback at " << cases[i].at;
}

TEST_F(TweenTest, NewSequenceAdvancesByTheFullStepInItsFirstUpdate) {
  scene.tweens().play(slideX(piece, 60.0f, 1.0f));
  frames(1);
  // 60 units in 60 frames is one unit a frame, so a first update that merely started the tween
  // would leave x at 0.
  EXPECT_FLOAT_EQ(piece.position().x, 1.0f);
}

TEST_F(TweenTest, TweensWithoutANamedCurveUseTheDefaultEasing) {
  scene.tweens().play(Tween::moveX(piece, 10.0f, 1.0f));
  frames(30);
  EXPECT_FLOAT_EQ(piece.position().x, 10.0f * platform::evaluate(platform::kDefaultEase, 0.5f));
}

TEST_F(TweenTest, StartValueIsTakenWhenTheTweenStartsNotWhenItIsBuilt) {
  scene.tweens().sequence(owner.ref())->appendInterval(0.5f).append(slideX(piece, 10.0f, 0.5f));
  frames(10);
  // Moved during the wait, after the tween was built. The move therefore runs from 4 to 10, and
  // halfway through it x is 4 + 6 * 0.5 = 7. A start value read at build time would give 5.
  piece.setPosition({4, 2, 0});
  frames(35);  // 0.25 s into the move
  EXPECT_FLOAT_EQ(piece.position().x, 7.0f);
  EXPECT_EQ(piece.position().y, 2.0f);
}

TEST_F(TweenTest, FinishedTweenDoesNotOverwriteLaterChanges) {
  // The trailing interval keeps the sequence running after the move has ended, which is when a
  // finished tween could still write its end value.
  scene.tweens().sequence(owner.ref())->append(slideX(piece, 10.0f, 0.5f)).appendInterval(1.0f);
  frames(30);
  ASSERT_EQ(piece.position().x, 10.0f);
  piece.setPosition({3, 0, 0});
  frames(10);
  EXPECT_EQ(piece.position().x, 3.0f);
}

// --- Placement ---

TEST_F(TweenTest, JoinStartsWithThePreviousItemAndInsertAtItsTime) {
  GameObject& other = scene.createObject("other");
  GameObject& third = scene.createObject("third");
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  // The join shares the start of the appended move at 0 s, and the insert runs from 0.5 s to 1 s,
  // so the total stays 1 s. At 0.75 s the inserted move is half done, which gives y = 2.
  seq->append(slideX(piece, 10.0f, 1.0f))
      .join(Tween::scale(other, 2.0f, 1.0f).setEase(Ease::Linear))
      .insert(0.5f, Tween::moveY(third, 4.0f, 0.5f).setEase(Ease::Linear));
  EXPECT_FLOAT_EQ(seq->duration(), 1.0f);

  frames(30);
  EXPECT_FLOAT_EQ(piece.position().x, 5.0f);
  EXPECT_FLOAT_EQ(other.localScale().x, 1.5f);
  EXPECT_EQ(third.position().y, 0.0f);
  frames(15);
  EXPECT_FLOAT_EQ(third.position().y, 2.0f);
  frames(15);
  EXPECT_EQ(piece.position().x, 10.0f);
  EXPECT_EQ(other.localScale().x, 2.0f);
  EXPECT_EQ(third.position().y, 4.0f);
  EXPECT_FALSE(seq->isActive());
}

TEST_F(TweenTest, AppendGoesAfterEverythingPlacedAndPrependShiftsIt) {
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  // The insert ends at 2.5 s, and append goes on from there to 3 s, not from time 0.
  seq->insert(2.0f, slideX(piece, 1.0f, 0.5f)).append(slideX(piece, 3.0f, 0.5f));
  EXPECT_FLOAT_EQ(seq->duration(), 3.0f);
  // The prepended second moves the two tweens to 3 s and 3.5 s. The interval then covers 4 to 4.25
  // s, and the joined tween runs from 4 to 4.5 s, so it sets the new duration.
  seq->prependInterval(1.0f).appendInterval(0.25f).join(slideX(piece, 5.0f, 0.5f));
  EXPECT_FLOAT_EQ(seq->duration(), 4.5f);  // the join starts with the interval, at 4 s
  // At 3 s the first tween has just started.
  frames(180);
  EXPECT_EQ(piece.position().x, 0.0f);
  frames(30);
  EXPECT_EQ(piece.position().x, 1.0f);
  frames(30);
  EXPECT_EQ(piece.position().x, 3.0f);
  frames(30);
  EXPECT_EQ(piece.position().x, 5.0f);
}

TEST_F(TweenTest, BuildingAfterTheStartIsIgnoredAndLogged) {
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  seq->appendInterval(1.0f);
  // One update is enough to count as started and close the sequence to further building.
  frames(1);
  WarningCapture log;
  seq->append(slideX(piece, 10.0f, 1.0f));
  EXPECT_FLOAT_EQ(seq->duration(), 1.0f);
  EXPECT_EQ(log.countContaining("append"), 1u);
  // 91 frames is about 1.5 s. Had the late tween been accepted, it would be half a second into its
  // move by now.
  frames(90);
  EXPECT_EQ(piece.position().x, 0.0f);
}

TEST_F(TweenTest, UnusableTimesCountAsZeroAndAreLogged) {
  WarningCapture log;
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  // One time is not a number and the other is negative. Both become 0, and the tween of no length
  // still puts x on its target in the first update.
  seq->appendInterval(std::nanf("")).append(Tween::moveX(piece, 10.0f, -1.0f));
  EXPECT_EQ(seq->duration(), 0.0f);
  EXPECT_EQ(log.countContaining("not a usable time"), 2u);
  frames(1);
  EXPECT_EQ(piece.position().x, 10.0f);
}

// --- Callbacks ---

TEST_F(TweenTest, CallbacksRunOnceInTimelineOrder) {
  std::string order;
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  // Callbacks at the same time run in the order they were added, so the inserted C follows A and
  // B. Y is added after X but placed earlier, so it runs first.
  seq->appendCallback([&] { order += 'A'; })
      .appendCallback([&] { order += 'B'; })
      .insertCallback(0.0f, [&] { order += 'C'; })
      .appendInterval(0.5f)
      .appendCallback([&] { order += 'X'; })
      .insertCallback(0.25f, [&] { order += 'Y'; })
      .onComplete([&] { order += '!'; });
  frames(1);
  EXPECT_EQ(order, "ABC");
  scene.tweens().update(1.0f);  // one long step crosses both later callbacks
  EXPECT_EQ(order, "ABCYX!");
  frames(60);
  EXPECT_EQ(order, "ABCYX!");
}

TEST_F(TweenTest, ThrowingCallbackIsLoggedAndTheSequenceGoesOn) {
  WarningCapture log;
  bool after = false;
  scene.tweens()
      .sequence(owner.ref())
      ->appendCallback([] { throw std::runtime_error("boom"); })
      .appendCallback([&] { after = true; });
  // Both callbacks are due in the same update, so the exception must not cut short the rest of
  // that update either.
  frames(1);
  EXPECT_TRUE(after);
  EXPECT_EQ(log.countContaining("tween callback failed: boom"), 1u);
}

TEST_F(TweenTest, CallbackKillingItsOwnSequenceStopsTheRest) {
  std::string order;
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  // The kill comes between callbacks that are all due at time 0, so it has to take effect in the
  // middle of an update. A plain kill also skips onComplete.
  seq->appendCallback([&] { order += 'A'; })
      .appendCallback([&] { seq->kill(); })
      .appendCallback([&] { order += 'B'; })
      .append(slideX(piece, 10.0f, 0.1f))
      .onComplete([&] { order += '!'; });
  frames(20);
  EXPECT_EQ(order, "A");
  EXPECT_EQ(piece.position().x, 0.0f);
  EXPECT_FALSE(seq->isActive());
}

TEST_F(TweenTest, SequenceMadeInACallbackStartsAtTheNextUpdate) {
  std::string order;
  scene.tweens().sequence(owner.ref())->appendCallback([&] {
    order += 'A';
    scene.tweens().sequence(owner.ref())->appendCallback([&] { order += 'B'; });
  });
  frames(1);
  EXPECT_EQ(order, "A");
  // The outer sequence has ended, so the one counted is the new one, still waiting for its first
  // update.
  EXPECT_EQ(scene.tweens().activeCount(), 1u);
  frames(1);
  EXPECT_EQ(order, "AB");
}

TEST_F(TweenTest, KillAllFromACallbackStopsSequencesLaterInTheSameUpdate) {
  std::string order;
  // Made first, so it runs first. The second sequence is due in the very same update and has to be
  // stopped before its turn.
  scene.tweens().sequence(owner.ref())->appendCallback([&] { scene.tweens().killAll(); });
  scene.tweens().sequence(owner.ref())->appendCallback([&] { order += 'B'; });
  frames(2);
  EXPECT_EQ(order, "");
  EXPECT_EQ(scene.tweens().activeCount(), 0u);
}

TEST_F(TweenTest, SequenceHoldingItselfInACallbackIsFreedWhenItEnds) {
  std::weak_ptr<platform::Sequence> watch;
  {
    SequenceHandle seq = scene.tweens().sequence(owner.ref());
    // Capturing the handle by value makes a cycle: the sequence owns the callback and the callback
    // owns the sequence. It is freed only if ending drops the callbacks. The toggle runs in the
    // update that reaches the end, and must not hold the sequence back.
    seq->appendInterval(0.1f).appendCallback([seq] { seq->togglePause(); });
    watch = seq;
  }
  // The block above has dropped the test's own handle, so the weak pointer expires once the scene
  // and the callback let go.
  frames(10);
  EXPECT_TRUE(watch.expired());
}

// --- Loops ---

TEST(TweenLoopTest, RestartAndYoyoEndPoints) {
  struct Case {
    LoopType type;
    int loops;
    int frames;
    float x;
    bool active;
    int callbacks;  // runs of the callback at time 0
  };
  // One pass: x from 0 to 10 in 0.5 s (30 frames), linear.
  const Case cases[] = {
      {LoopType::Restart, 3, 30, 10.0f, true, 1}, {LoopType::Restart, 3, 31, 10.0f / 30, true, 2},
      {LoopType::Restart, 3, 75, 5.0f, true, 3},  {LoopType::Restart, 3, 90, 10.0f, false, 3},
      {LoopType::Yoyo, 2, 30, 10.0f, true, 1},    {LoopType::Yoyo, 2, 45, 5.0f, true, 1},
      {LoopType::Yoyo, 2, 60, 0.0f, false, 1},    {LoopType::Yoyo, 3, 90, 10.0f, false, 2},
      {LoopType::Yoyo, -1, 600, 0.0f, true, 10},  {LoopType::Restart, -1, 601, 10.0f / 30, true, 21},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE((c.type == LoopType::Yoyo ? "yoyo x" : "restart x") + std::to_string(c.loops) + " after " +
                 std::to_string(c.frames));
    // A new scene for each case, so that no position or running sequence carries over to the next
    // row.
    Scene scene("t");
    GameObject& piece = scene.createObject("piece");
    int callbacks = 0;
    SequenceHandle seq = scene.tweens().sequence(piece.ref());
    seq->appendCallback([&] { ++callbacks; })
        .append(Tween::moveX(piece, 10.0f, 0.5f).setEase(Ease::Linear))
        .setLoops(c.loops, c.type);
    for (int i = 0; i < c.frames; ++i) scene.tweens().update(kFrame);
    EXPECT_NEAR(piece.position().x, c.x, 1e-5f);
    EXPECT_EQ(seq->isActive(), c.active);
    EXPECT_EQ(callbacks, c.callbacks);
  }
}

TEST_F(TweenTest, RestartReplaysFromTheFirstStartValues) {
  piece.addComponent<Graphic>().setAlpha(0.0f);
  piece.setLocalScale({0.5f, 0.5f, 0.5f});
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  // One pass lasts 0.25 + 0.5 + 0.25 = 1 s, or 60 frames. Reading start values afresh in the
  // second pass would start the scale at 1.7 instead of 0.5.
  seq->append(Tween::fade(piece, 1.0f, 0.25f))
      .append(Tween::scale(piece, 1.7f, 0.5f))
      .append(Tween::fade(piece, 0.0f, 0.25f))
      .setLoops(-1, LoopType::Restart);
  frames(60);  // the end of the first pass
  EXPECT_EQ(piece.getComponent<Graphic>()->alpha(), 0.0f);
  EXPECT_EQ(piece.localScale().x, 1.7f);
  frames(1);  // one frame into the second pass: back to the scene's scale, fading in from 0
  EXPECT_FLOAT_EQ(piece.getComponent<Graphic>()->alpha(),
                  platform::evaluate(platform::kDefaultEase, 1.0f / 15));
  EXPECT_EQ(piece.localScale().x, 0.5f);
}

TEST_F(TweenTest, EndlessLoopRunsUntilKilled) {
  SequenceHandle seq = scene.tweens().play(slideX(piece, 10.0f, 0.5f));
  seq->setLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < 20; ++i) {
    // 37 does not divide evenly into the 60 frames of a there-and-back run, so the samples fall on
    // different points of it.
    frames(37);
    ASSERT_GE(piece.position().x, 0.0f);
    ASSERT_LE(piece.position().x, 10.0f);
  }
  EXPECT_TRUE(seq->isActive());
  seq->kill();
  // The count drops at once, without another update. The steps below then show that nothing writes
  // x any more.
  EXPECT_EQ(scene.tweens().activeCount(), 0u);
  piece.setPosition({3, 0, 0});
  frames(30);
  EXPECT_EQ(piece.position().x, 3.0f);
}

TEST_F(TweenTest, TheNewerOfTwoTweensOnOneValueGovernsIt) {
  scene.tweens().play(slideX(piece, 10.0f, 1.0f));
  frames(30);
  scene.tweens().play(slideX(piece, -10.0f, 1.0f));
  // The older one ends at 10 meanwhile. The newer one took its start from where the older one
  // had put x in the newer one's first update (31 frames into the older), and is halfway.
  frames(30);
  // The start is 10 * 31 / 60, about 5.17, so halfway to -10 x is about -2.42. The older tween
  // writes 10 in this same update and has to be overruled.
  EXPECT_FLOAT_EQ(piece.position().x, 0.5f * (10.0f * 31 / 60) + 0.5f * -10.0f);
  frames(30);
  EXPECT_EQ(piece.position().x, -10.0f);
}

// --- Easing of a whole sequence ---

TEST_F(TweenTest, SequenceEaseShapesTheWholeTimeline) {
  bool called = false;
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  // The sequence curve bends the timeline itself, while the linear tween passes the bent time on
  // unchanged. At half time that is 0.5^4 = 0.0625 s, so x is 0.625 and the callback at 0.1 s is
  // not due yet.
  seq->append(slideX(piece, 10.0f, 1.0f)).insertCallback(0.1f, [&] { called = true; }).setEase(Ease::InQuart);
  frames(30);
  EXPECT_NEAR(piece.position().x, 10.0f * 0.0625f, 1e-4f);
  EXPECT_FALSE(called);  // eased time is 0.0625 s
  frames(30);
  EXPECT_EQ(piece.position().x, 10.0f);
  EXPECT_TRUE(called);
}

TEST_F(TweenTest, EaseOnAPlayedTweenSetsItsOwnCurve) {
  // Play hands back a sequence, yet the curve set on it replaces the tween's default one. Applied
  // on top of the default instead, it would not give 5 at half time.
  scene.tweens().play(Tween::moveX(piece, 10.0f, 1.0f))->setEase(Ease::Linear);
  frames(30);
  EXPECT_FLOAT_EQ(piece.position().x, 5.0f);
}

// --- Kinds ---

TEST_F(TweenTest, EachKindDrivesItsOwnValue) {
  GameObject& parent = scene.createObject("parent");
  // The parent's offset of 100 keeps world and local positions apart: the child has to reach its
  // target in local terms while its parent is moving too.
  parent.setPosition({100, 0, 0});
  GameObject& child = scene.createObject("child", &parent);
  float fill = 0.0f;
  Vec3 vector{1, 1, 1};
  child.addComponent<Graphic>();
  scene.tweens()
      .sequence(owner.ref())
      ->append(Tween::move(piece, {1, 2, 3}, 0.5f))
      .join(Tween::moveLocal(child, {4, 5, 6}, 0.5f))
      .join(Tween::moveY(parent, 7.0f, 0.5f))
      .join(Tween::scaleY(child, 0.0f, 0.5f))
      .join(Tween::rotate(piece, {0, 0, 90}, 0.5f))
      .join(Tween::fade(child, 0.25f, 0.5f))
      .join(Tween::fill(
          owner, [&] { return fill; }, [&](float v) { fill = v; }, 1.0f, 0.5f))
      .join(Tween::value(
          owner, [&] { return vector; }, [&](Vec3 v) { vector = v; }, Vec3{2, 3, 4}, 0.5f));
  frames(30);
  EXPECT_EQ(piece.position(), (Vec3{1, 2, 3}));
  EXPECT_EQ(child.localPosition(), (Vec3{4, 5, 6}));
  EXPECT_EQ(parent.position(), (Vec3{100, 7, 0}));
  EXPECT_EQ(child.localScale(), (Vec3{1, 0, 1}));
  EXPECT_EQ(piece.localEulerAngles(), (Vec3{0, 0, 90}));
  EXPECT_EQ(child.getComponent<Graphic>()->alpha(), 0.25f);
  EXPECT_EQ(fill, 1.0f);
  EXPECT_EQ(vector, (Vec3{2, 3, 4}));
}

TEST_F(TweenTest, FadeMovesTheAlphaOfTheFirstGraphic) {
  Graphic& graphic = piece.addComponent<Graphic>();
  graphic.setColor({0.2f, 0.4f, 0.6f, 1.0f});
  scene.tweens().play(Tween::fade(piece, 0.0f, 0.5f).setEase(Ease::Linear));
  frames(15);
  // 15 of 30 frames take alpha from 1 to 0.5. The final comparison covers the whole colour, so
  // red, green and blue must come through untouched.
  EXPECT_FLOAT_EQ(graphic.alpha(), 0.5f);
  frames(15);
  EXPECT_EQ(graphic.color(), (platform::Color{0.2f, 0.4f, 0.6f, 0.0f}));
}

TEST_F(TweenTest, FadeWithoutAGraphicIsSkippedAndLogged) {
  WarningCapture log;
  bool after = false;
  scene.tweens().sequence(owner.ref())->append(Tween::fade(piece, 0.0f, 0.1f)).appendCallback([&] {
    after = true;
  });
  frames(10);
  EXPECT_TRUE(after);
  // The tween lasts 6 frames, but the warning must appear once, not once a frame.
  EXPECT_EQ(log.countContaining("nothing to animate"), 1u);
}

// --- Lifetime ---

TEST_F(TweenTest, DestroyingTheOwnerKillsItsSequencesAtOnce) {
  bool called = false;
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  seq->append(slideX(piece, 10.0f, 1.0f)).appendCallback([&] { called = true; });
  frames(30);
  scene.destroy(owner);
  frames(1);  // the owner is marked but not gone yet: already enough
  EXPECT_FALSE(seq->isActive());
  // x stays at the halfway value: the sequence neither moves on in that update nor jumps to its
  // end.
  EXPECT_FLOAT_EQ(piece.position().x, 5.0f);
  scene.finishFrame();
  frames(60);
  EXPECT_FALSE(called);
  EXPECT_FLOAT_EQ(piece.position().x, 5.0f);
}

TEST_F(TweenTest, SceneDestructionOfTheOwnerRemovesItsSequences) {
  GameObject& child = scene.createObject("child", &owner);
  // This tween is played on the child, which goes when its parent is destroyed. With the owner's
  // own sequence gone as well, the one tied to piece is what remains, and no update is needed for
  // that.
  scene.tweens().play(slideX(child, 10.0f, 1.0f));
  scene.tweens().sequence(owner.ref())->appendInterval(1.0f);
  scene.tweens().sequence(piece.ref())->appendInterval(1.0f);
  scene.destroy(owner);
  scene.finishFrame();
  EXPECT_EQ(scene.tweens().activeCount(), 1u);
}

TEST_F(TweenTest, OwnerDestroyedByItsOwnCallbackStopsTheRest) {
  bool after = false;
  // Both callbacks are due at time 0, so the owner has to be checked again between callbacks and
  // not just at the start of an update.
  scene.tweens().sequence(owner.ref())->appendCallback([&] { scene.destroy(owner); }).appendCallback([&] {
    after = true;
  });
  frames(1);
  EXPECT_FALSE(after);
}

TEST_F(TweenTest, GoneTargetIsSkippedAndTheSequenceGoesOn) {
  GameObject& coin = scene.createObject("coin");
  bool after = false;
  scene.tweens()
      .sequence(owner.ref())
      ->append(slideX(coin, 10.0f, 0.5f))
      .join(slideX(piece, 10.0f, 0.5f))
      .appendCallback([&] { after = true; });
  frames(10);
  // The target goes but the owner stays, so the sequence lives on and the joined move still
  // reaches 10. The coin reference is dangling once finishFrame has run and must not be used after
  // that.
  scene.destroy(coin);
  scene.finishFrame();
  frames(20);
  EXPECT_TRUE(after);
  EXPECT_EQ(piece.position().x, 10.0f);
}

TEST(TweenSceneTest, NothingRunsAfterTheSceneEnds) {
  // Held by pointer so that the scene can end in the middle of the test while the handle lives on.
  auto scene = std::make_unique<Scene>("t");
  GameObject& owner = scene->createObject("owner");
  bool called = false;
  SequenceHandle seq = scene->tweens().sequence(owner.ref());
  seq->appendInterval(1.0f).appendCallback([&] { called = true; }).onComplete([&] { called = true; });
  scene->tweens().update(kFrame);
  scene.reset();
  EXPECT_FALSE(seq->isActive());
  // On a live sequence this would run the callback and onComplete. After the scene has ended, both
  // calls have to do nothing.
  seq->kill(true);
  seq->togglePause();
  EXPECT_FALSE(called);
}

// --- Pause and kill ---

TEST_F(TweenTest, PauseFreezesAndResumes) {
  SequenceHandle seq = scene.tweens().play(slideX(piece, 10.0f, 1.0f));
  frames(30);
  seq->togglePause();
  EXPECT_FALSE(seq->isPlaying());
  EXPECT_TRUE(seq->isActive());
  frames(30);
  EXPECT_FLOAT_EQ(piece.position().x, 5.0f);
  seq->togglePause();
  EXPECT_TRUE(seq->isPlaying());
  // 30 frames before the pause plus 29 after it make 59 of 60. The 30 paused frames do not count,
  // so the end comes one frame later.
  frames(29);
  EXPECT_TRUE(seq->isActive());
  frames(1);
  EXPECT_EQ(piece.position().x, 10.0f);
  EXPECT_FALSE(seq->isActive());
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEnd) {
  std::string order;
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  seq->append(slideX(piece, 10.0f, 1.0f))
      .appendCallback([&] { order += 'A'; })
      .append(Tween::scale(piece, 2.0f, 1.0f))
      .onComplete([&] { order += '!'; });
  frames(10);
  // The jump works through the timeline in order. The scale tween, not due until 1 s, still has to
  // start and reach its target, and A runs before the completion callback.
  seq->kill(true);
  EXPECT_EQ(piece.position().x, 10.0f);
  EXPECT_EQ(piece.localScale().x, 2.0f);
  EXPECT_EQ(order, "A!");
  EXPECT_FALSE(seq->isActive());
  frames(10);
  EXPECT_EQ(order, "A!");
}

TEST_F(TweenTest, KillWithCompleteFromItsOwnCallbackFinishesInThatUpdate) {
  std::string order;
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  seq->appendCallback([&] {
       order += 'A';
       // Called while the sequence is in the middle of its own update. The rest has to finish
       // without running this callback a second time, which would show as another A.
       seq->kill(true);
     })
      .append(slideX(piece, 10.0f, 1.0f))
      .appendCallback([&] { order += 'B'; })
      .onComplete([&] { order += '!'; });
  frames(1);
  EXPECT_EQ(order, "AB!");
  EXPECT_EQ(piece.position().x, 10.0f);
}

TEST_F(TweenTest, KillWithCompleteEndsAnEndlessLoopAtTheEndOfItsPass) {
  SequenceHandle seq = scene.tweens().play(slideX(piece, 10.0f, 0.5f));
  seq->setLoops(-1, LoopType::Restart);
  // 40 frames is 10 into the second pass. An endless loop has no last pass to play out, so
  // completing stops at the end of the current one.
  frames(40);
  seq->kill(true);
  EXPECT_EQ(piece.position().x, 10.0f);
  EXPECT_FALSE(seq->isActive());
}

TEST_F(TweenTest, KillPlaysOutRemainingPassesOfAFiniteLoop) {
  int runs = 0;
  SequenceHandle seq = scene.tweens().sequence(owner.ref());
  seq->appendCallback([&] { ++runs; }).append(slideX(piece, 10.0f, 0.5f)).setLoops(4, LoopType::Yoyo);
  // This update already runs the callback of the first pass. The kill plays out the remaining
  // three and adds one more run, from the third.
  frames(1);
  seq->kill(true);
  EXPECT_EQ(runs, 2);                   // the forward passes
  EXPECT_EQ(piece.position().x, 0.0f);  // an even yoyo ends where it began
}

}  // namespace
