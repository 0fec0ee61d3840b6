// The stacking field and the falling pieces, played through the harness in both play scenes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/harness.h"
#include "challenge/challenge_script.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "platform/load_check.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/canvas.h"
#include "stacking/drop.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/versus_match.h"
#include "versus/game_scene.h"

namespace {

using platform::GameObject;
using teeter::StackingField;

// The reference-screen point above the world x at depth 10 (the pool's plane).
float screenXForWorld(float worldX) {
  // 540 is the middle of the 1080-wide reference screen and 960 half of its 1920 height. At depth
  // 10 half the view is 10 * tan(30°), about 5.77 units, so one unit spans about 166 points: x =
  // 3.2 lands near 1072, still on the screen.
  return 540.0f + worldX * 960.0f / (10.0f * std::tan(platform::degToRad(30.0f)));
}

// Base for the tests below. Each test gets its own harness, loads a play scene, sends presses and
// clicks, and steps the game tick by tick; nothing advances between steps. The tests read the
// field's public state directly and sometimes set it, to reach a situation without playing up to
// it.
class StackingTest : public ::testing::Test {
 protected:
  void SetUp() override { setTuning(); }

  // What the main menu writes on every visit, and the player's first cars.
  void setTuning() {
    testsupport::prepareOneCarProfile(h.prefs());
    // The vibration tests depend on this: with kSoundState at 2 a contact does not vibrate.
    h.prefs().setInt(teeter::keys::kSoundState, 1);
  }

  // Looked up from the main camera on each call, so it follows a scene load. It needs the versus
  // controller on that camera, just as challenge() needs its own; the pointer is not checked.
  StackingField& versus() { return camera()->getComponent<teeter::gameScene>()->field; }
  teeter::challengeScript& challenge() { return *camera()->getComponent<teeter::challengeScript>(); }
  GameObject* camera() { return h.scene().mainCameraObject(); }

  GameObject& piece(StackingField& f) {
    GameObject* p = f.currentPiece();
    // gtest's ASSERT macros work only in functions returning void. The exception ends the test as
    // a failure instead of handing back a null reference.
    if (!p) throw std::runtime_error("no current piece");
    return *p;
  }

  // Loads a match in which the player holds the first piece and waits for it to finish
  // popping in.
  StackingField& startVersus() {
    testsupport::loadVersusMatch(h, true);
    // The first piece waits 1.5 s hidden and is at full size by 2.2 s, so this leaves a tenth of a
    // second to spare.
    h.stepSeconds(2.3f);
    return versus();
  }

  // A press and a lift at the same point, each given its own tick so that the field sees the press
  // before it ends. The piece keeps its x only when x is the middle of the screen, where it
  // hovers.
  void release(float x = 540.0f) {
    h.down(x, 900);
    h.step();
    h.up(x, 900);
    h.step();
  }

  // Runs until the field allows the next spawn (or `seconds` passed).
  bool waitForSettle(StackingField& f, float seconds) {
    // The flag is tested before each step, so the method returns with it still set and the spawn
    // not yet made. Callers step once more before they expect the next round. Eight seconds allow
    // 480 ticks.
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      if (f.isCanGenerateV) return true;
      h.step();
    }
    return f.isCanGenerateV;
  }

  // A marker whose top is `height` above the table: a placed "piece" for the height rules.
  GameObject& heightMarker(StackingField& f, float height) {
    // As a child of the pool the marker moves with the tower when the field shifts.
    GameObject& m = h.scene().createObject("marker", f.poolObject());
    auto& r = m.addComponent<platform::SpriteRenderer>();
    r.setSprite(platform::loadSprite("Sprites/white"));
    const float half = r.sprite()->size().y * 0.5f;
    // The position is the sprite's centre, so half its height is taken off to put the top at the
    // wanted height. x = 3 keeps it clear of the middle, where pieces hover.
    m.setPosition({3.0f, f.tableObject()->position().y + height - half, 0.0f});
    // The stack top is measured over haddrope, so without this entry the marker would not count.
    f.haddrope.push_back(m.ref());
    return m;
  }

  teeter::Harness h;
};

TEST_F(StackingTest, FirstVersusPiecePopsInAboveTheBaseline) {
  h.load("GameScene");
  h.step(1);  // the first frame spawns
  StackingField& f = versus();
  GameObject& p = piece(f);
  EXPECT_FLOAT_EQ(f.tableObject()->position().y, -5.0f);
  EXPECT_FLOAT_EQ(f.generYV, 0.0f);
  EXPECT_EQ(f.roundNum, 1);
  const float fullHeight = platform::loadSprite("Sprites/car21")->size().y;
  // The versus piece sits one full sprite height above the baseline, which is 0 here. Compare the
  // challenge scene, which places it on the baseline itself.
  EXPECT_NEAR(p.position().y, fullHeight, 1e-4f);
  EXPECT_EQ(p.localScale().x, 0.0f);
  // While hovering the piece is a trigger without a body, so it can neither fall nor push others.
  // The release changes both.
  EXPECT_TRUE(p.getComponent<platform::Collider2D>()->isTrigger());
  EXPECT_EQ(p.getComponent<platform::SpriteRenderer>()->sortingOrder(), 1);
  EXPECT_EQ(p.getComponent<platform::Rigidbody2D>(), nullptr);

  h.step(89);  // the spawn tick and 89 more: 1.5 s, still hidden
  EXPECT_EQ(p.localScale().x, 0.0f);
  h.step(1);
  EXPECT_GT(p.localScale().x, 0.0f);
  // The piece grows past its size to 1.2 in 0.3 s and shrinks back to 1 in 0.4 s. This is tick
  // 109, one past the 108 that make 1.8 s, so the peak has been reached.
  h.step(18);  // 1.8 s
  EXPECT_FLOAT_EQ(p.localScale().x, 1.2f);
  h.step(24);  // 2.2 s
  EXPECT_FLOAT_EQ(p.localScale().x, 1.0f);
  // The table grew in with the opening, and the mask is gone.
  EXPECT_FLOAT_EQ(f.tableObject()->localScale().x, 1.0f);
  EXPECT_FALSE(f.maskPanel.lock()->activeSelf());
}

TEST_F(StackingTest, SecondPieceOnALowStackKeepsBaselineZero) {
  StackingField& f = startVersus();
  release();
  ASSERT_TRUE(waitForSettle(f, 8.0f));
  h.step();
  ASSERT_EQ(f.roundNum, 2);
  // With two units of clearance a height of 3 needs exactly the 5 units between the table and
  // baseline 0. Up to there the baseline stays.
  EXPECT_LE(f.distanceHeight, 3.0f);
  EXPECT_FLOAT_EQ(f.generYV, 0.0f);
}

TEST_F(StackingTest, DragMovesOnlyXAndFollowsPastTheTableEdge) {
  StackingField& f = startVersus();
  GameObject& p = piece(f);
  const platform::Vec3 before = p.position();
  const float farRight = 3.2f;  // beyond the table's right edge (about 2.3)
  h.down(540, 900);
  h.step();
  // The pointer also travels 600 points in y, to show that the vertical part of a drag is ignored.
  h.move(screenXForWorld(farRight), 300);
  h.step();
  EXPECT_NEAR(p.position().x, farRight, 0.01f);
  EXPECT_FLOAT_EQ(p.position().y, before.y);
  EXPECT_FLOAT_EQ(p.position().z, before.z);
  EXPECT_GT(p.position().x, f.tableWidthC * 0.5f);
  EXPECT_TRUE(f.isHadTouch);
  EXPECT_EQ(p.getComponent<platform::Rigidbody2D>(), nullptr);  // still hovering
}

TEST_F(StackingTest, PressOnTheRotateButtonNeitherMovesNorReleases) {
  StackingField& f = startVersus();
  GameObject& p = piece(f);
  const platform::Vec2 button = platform::rectOf(*h.find("rotateBtn")).screenRect().center();
  // screenRect is in pixels of the actual screen, while the harness takes points on the 1080 by
  // 1920 reference screen.
  const float refX = button.x * 1080.0f / platform::screenSize().width;
  const float refY = button.y * 1920.0f / platform::screenSize().height;
  h.down(refX, refY);
  h.step();
  // Elsewhere on the screen this movement would drag the piece and the lift would drop it. The
  // press began on the button, so neither may happen.
  h.move(refX - 20, refY);
  h.step();
  h.up(refX - 20, refY);
  h.step();
  EXPECT_FLOAT_EQ(p.position().x, 0.0f);
  // A release clears this flag, so finding it set shows that the piece is still the player's to
  // turn.
  EXPECT_TRUE(f.isCanClickBtnV);
  EXPECT_EQ(p.getComponent<platform::Rigidbody2D>(), nullptr);
}

TEST_F(StackingTest, TwoQuickRotateClicksTurnSixtyDegreesOverTwelveTicks) {
  StackingField& f = startVersus();
  GameObject& p = piece(f);
  h.click("rotateBtn");
  h.step();  // the click lands, and the first 5 degrees are turned in the same tick
  // The second click arrives while the first is still turning. It is added to the count and runs
  // after it, neither restarting the turn nor getting lost.
  h.click("rotateBtn");
  h.step(10);
  // Eleven ticks at 5 degrees each give 55; the twelfth completes 60. The angle is negative
  // because the button turns the piece clockwise.
  EXPECT_NEAR(p.localEulerAngles().z, -55.0f, 1e-3f);
  h.step(1);
  EXPECT_NEAR(p.localEulerAngles().z, -60.0f, 1e-3f);
  // Extra ticks, to show that the turn stops by itself.
  h.step(5);
  EXPECT_NEAR(p.localEulerAngles().z, -60.0f, 1e-3f);
  EXPECT_EQ(f.rotateClickCountV, 0);
  // Each click sounds on the button itself.
  int rotateSounds = 0;
  for (const auto& s : h.audio()->played)
    rotateSounds += s.objectName == "rotateBtn" && s.clipPath == "Sounds/rotateBtn";
  EXPECT_EQ(rotateSounds, 2);
}

TEST_F(StackingTest, GuideLineMarksThePieceWhileDraggedAndGoesAtTheRelease) {
  h.prefs().setInt(teeter::keys::kScore, 149);  // below 150: the line is offered
  StackingField& f = startVersus();
  ASSERT_TRUE(f.isShowFZ);
  GameObject* line = f.fzLine.lock().get();
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->activeSelf());
  GameObject& p = piece(f);
  h.down(540, 900);
  h.step();
  h.move(screenXForWorld(0.5f), 900);
  h.step(2);
  ASSERT_TRUE(line->activeSelf());
  const platform::Bounds b = p.getComponent<platform::Collider2D>()->bounds();
  // The line takes its width and left edge from the collider's bounds at the current angle, not
  // from the sprite.
  EXPECT_FLOAT_EQ(f.fzLineW, b.max.x - b.min.x);
  EXPECT_FLOAT_EQ(line->position().x, b.min.x);
  EXPECT_FLOAT_EQ(line->position().y, p.position().y);
  const platform::Vec2 size = line->getComponent<platform::SpriteRenderer>()->size();
  EXPECT_FLOAT_EQ(size.x, f.fzLineW);
  EXPECT_FLOAT_EQ(size.y, 50.0f);
  h.up(screenXForWorld(0.5f), 900);
  h.step();
  EXPECT_FALSE(line->activeSelf());
  // The release also sets the width back to zero, besides hiding the line.
  EXPECT_FLOAT_EQ(line->getComponent<platform::SpriteRenderer>()->size().x, 0.0f);
}

TEST_F(StackingTest, NoGuideLineFromALadderScoreOf150) {
  // 150 is the first score without the line; the test above uses 149, the last one with it.
  h.prefs().setInt(teeter::keys::kScore, 150);
  StackingField& f = startVersus();
  EXPECT_FALSE(f.isShowFZ);
  h.down(540, 900);
  h.step();
  h.move(600, 900);
  h.step();
  EXPECT_FALSE(f.fzLine.lock()->activeSelf());
}

TEST_F(StackingTest, TouchHintShowsAtOnceInRoundOneAndAfterFiveIdleSecondsLater) {
  StackingField& f = startVersus();
  GameObject* hint = f.touchImg.lock().get();
  ASSERT_NE(hint, nullptr);
  EXPECT_TRUE(hint->activeSelf()) << "round 1 shows the hint at once";
  h.down(540, 900);
  h.step();
  EXPECT_FALSE(hint->activeSelf()) << "a drag hides it";
  h.up(540, 900);
  h.step();
  ASSERT_TRUE(waitForSettle(f, 8.0f));
  h.step();
  ASSERT_EQ(f.roundNum, 2);
  // In round 2 the turn may belong to the other side, and this test is about the player's own idle
  // time.
  testsupport::handTurnToPlayer(h);
  EXPECT_FALSE(hint->activeSelf());
  // The two checks at 4.9 s and 5.1 s enclose the five-second limit with a tenth of a second on
  // either side.
  h.stepSeconds(4.9f);
  EXPECT_FALSE(hint->activeSelf());
  h.stepSeconds(0.2f);
  EXPECT_TRUE(hint->activeSelf()) << "five seconds without a drag";
}

// One value of the automatic mass setting and the body it should give. With automatic mass the
// engine works the mass out from the collider's shape, so that case leaves expectMass negative.
struct TuningCase {
  int useAutoMass;
  bool expectAutoMass;
  float expectMass;  // < 0: not checked
};

// StackingTest is already a gtest fixture, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class ReleaseTuningTest : public StackingTest, public ::testing::WithParamInterface<TuningCase> {};

TEST_P(ReleaseTuningTest, ReleaseMakesASolidContinuousBodyWithTheTuningOfThatMoment) {
  StackingField& f = startVersus();
  // Changed after the spawn: the values at the release count.
  h.prefs().setInt(teeter::keys::kUseAutoMass, GetParam().useAutoMass);
  // Reaches the body only when the setting is 0. With 7 neither branch applies and the mass stays
  // at a new body's 1.0 despite the 3.5 stored here.
  h.prefs().setFloat(teeter::keys::kMass, 3.5f);
  h.prefs().setFloat(teeter::keys::kLinearDrag, 0.7f);
  h.prefs().setFloat(teeter::keys::kAngularDrag, 1.5f);
  h.prefs().setFloat(teeter::keys::kGravityScale, 0.5f);
  GameObject& p = piece(f);
  release();
  auto* body = p.getComponent<platform::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(p.getComponent<platform::Collider2D>()->isTrigger());
  // Continuous detection keeps a fast falling piece from passing through a thin collider between
  // two physics steps.
  EXPECT_EQ(body->collisionDetection(), platform::CollisionDetectionMode2D::Continuous);
  EXPECT_EQ(body->useAutoMass(), GetParam().expectAutoMass);
  if (GetParam().expectMass >= 0) {
    EXPECT_FLOAT_EQ(body->mass(), GetParam().expectMass);
  }
  EXPECT_FLOAT_EQ(body->drag(), 0.7f);
  EXPECT_FLOAT_EQ(body->angularDrag(), 1.5f);
  EXPECT_FLOAT_EQ(body->gravityScale(), 0.5f);
  EXPECT_FALSE(f.isCanClickBtnV);
}

// 0: set mass; 1: automatic mass; any other value leaves the new body's setting (off).
INSTANTIATE_TEST_SUITE_P(UseAutoMass, ReleaseTuningTest,
                         ::testing::Values(TuningCase{0, false, 3.5f}, TuningCase{1, true, -1.0f},
                                           TuningCase{7, false, 1.0f}));

TEST_F(StackingTest, DropSoundOnlyWhileSoundEffectsAreOn) {
  for (int effect : {1, 2}) {
    h.prefs().setInt(teeter::keys::kEffectState, effect);
    startVersus();
    // Drops what was played during the opening, so that only sounds from the release are counted.
    h.audio()->played.clear();
    release();
    int drops = 0;
    for (const auto& s : h.audio()->played)
      drops += s.clipPath == "Sounds/drop" && s.objectName == "Main Camera";
    EXPECT_EQ(drops, effect == 1 ? 1 : 0) << "effectState " << effect;
  }
}

TEST_F(StackingTest, PieceAtRestForOneSecondSettlesAndAllowsTheNextSpawn) {
  StackingField& f = startVersus();
  GameObject& p = piece(f);
  release();
  ASSERT_TRUE(waitForSettle(f, 8.0f));
  auto* d = p.getComponent<teeter::drop>();
  EXPECT_TRUE(d->ishadGener);
  // isDropZore is set at the first contact and is cleared again by settling.
  EXPECT_FALSE(d->isDropZore);
  EXPECT_FALSE(d->isCanZD);
  EXPECT_GE(d->stayTime, 1.0f);
  // Below five seconds the body has not been taken away, so the one found next is still the body
  // from the release.
  EXPECT_LT(d->deleteRigidTime, 5.0f);
  EXPECT_NE(p.getComponent<platform::Rigidbody2D>(), nullptr);
  h.step();
  EXPECT_EQ(f.roundNum, 2);
  EXPECT_NE(f.currentPiece(), &p);
}

TEST_F(StackingTest, PieceKeptMovingLosesItsBodyAfterFiveSecondsThenSettlesWithADefaultBody) {
  StackingField& f = startVersus();
  GameObject& p = piece(f);
  release();
  auto* d = p.getComponent<teeter::drop>();
  while (!d->isDropZore) h.step();
  // Keep it creeping so that it is never exactly still.
  int ticks = 0;
  // Five seconds are 300 ticks; the limit of 400 ends the loop if the body is never removed.
  while (p.getComponent<platform::Rigidbody2D>() && ticks < 400) {
    const platform::Vec3 at = p.position();
    // Stillness needs an exactly unchanged position, so a step of 0.0001 per tick keeps stayTime
    // from growing while deleteRigidTime runs on.
    p.setPosition({at.x + 1e-4f, at.y, at.z});
    h.step();
    ++ticks;
  }
  EXPECT_NEAR(d->deleteRigidTime, 5.0f, 0.05f);
  EXPECT_FALSE(d->ishadGener);
  // Frozen now: it settles one second later and gets a body with the engine's defaults.
  h.stepSeconds(1.05f);
  EXPECT_TRUE(d->ishadGener);
  auto* body = p.getComponent<platform::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(body->useAutoMass());
  EXPECT_FLOAT_EQ(body->mass(), 1.0f);
  EXPECT_FLOAT_EQ(body->angularDrag(), 0.05f);
  // The release would have set Continuous. This body is added after settling and does not go
  // through the release tuning.
  EXPECT_EQ(body->collisionDetection(), platform::CollisionDetectionMode2D::Discrete);
}

TEST_F(StackingTest, ChallengePieceSettlesOneSecondAfterFirstContactMovingOrNot) {
  h.load("ChallengeScene");
  h.step(1);
  h.stepSeconds(1.5f);
  StackingField& f = challenge().field;
  GameObject& p = piece(f);
  EXPECT_EQ(p.getComponent<teeter::drop>(), nullptr);
  // The challenge attaches dropSimple, which counts from the first contact and does not ask for
  // stillness. The nudges below would hold back a versus piece but make no difference here.
  auto* d = p.getComponent<teeter::dropSimple>();
  ASSERT_NE(d, nullptr);
  release();
  EXPECT_EQ(p.getComponent<platform::Rigidbody2D>()->sleepMode(), platform::RigidbodySleepMode2D::NeverSleep);
  while (!d->isDropZore) h.step();
  int ticks = 0;
  while (!d->ishadGener && ticks < 200) {
    const platform::Vec3 at = p.position();
    p.setPosition({at.x + 1e-4f, at.y, at.z});
    h.step();
    ++ticks;
  }
  EXPECT_TRUE(d->ishadGener);
  EXPECT_NEAR(ticks / 60.0f, 1.0f, 0.05f);
  // Depending on the order of updates within the tick, the flag may still be set or may already
  // have been used for the next piece.
  EXPECT_TRUE(f.isCanGenerateV || f.roundNum == 2);
  EXPECT_NE(p.getComponent<platform::Rigidbody2D>(), nullptr);
}

TEST_F(StackingTest, ContactsAreListedPerColliderAndVibrateOnlyAtFirstContact) {
  StackingField& f = startVersus();
  GameObject& first = piece(f);
  release();
  ASSERT_TRUE(waitForSettle(f, 8.0f));
  const size_t vibrationsAfterFirst = h.haptics()->calls.size();
  EXPECT_EQ(vibrationsAfterFirst, 1u);
  h.step();
  testsupport::handTurnToPlayer(h);
  // Later rounds wait only 0.01 s before the pop-in, which itself takes 0.7 s, so the piece is at
  // full size by now.
  h.stepSeconds(0.8f);
  GameObject& second = piece(f);
  // Dropped half over the edge of the first piece: it touches both the piece and the table.
  h.down(540, 900);
  h.step();
  h.move(screenXForWorld(1.6f), 900);
  h.step();
  h.up(screenXForWorld(1.6f), 900);
  h.step();
  waitForSettle(f, 8.0f);
  int firstCount = 0, secondCount = 0;
  // haddrope can hold the same piece several times, one entry per contact, so the occurrences are
  // counted rather than looked up.
  for (const auto& ref : f.haddrope) {
    firstCount += ref.lock().get() == &first;
    secondCount += ref.lock().get() == &second;
  }
  // The second piece came to rest on the table beside the first one, touching both: it is
  // listed once for each contact it began, the first piece again for being struck.
  EXPECT_GE(secondCount, 2);
  EXPECT_GE(firstCount, 2);
  // Its contacts all came within its first second of contact phase: one vibration.
  EXPECT_EQ(h.haptics()->calls.size(), vibrationsAfterFirst + 1);
  const size_t settled = h.haptics()->calls.size();
  // Calls the handler directly with an empty collision, as if the settled piece were struck once
  // more.
  first.getComponent<teeter::drop>()->onCollisionEnter2D({});
  EXPECT_EQ(h.haptics()->calls.size(), settled);
}

TEST_F(StackingTest, VibrationFollowsTheVibrationSwitchOnly) {
  h.prefs().setInt(teeter::keys::kSoundState, 2);
  // Sound effects stay on while kSoundState is off, which shows that vibration does not depend on
  // the effects setting.
  h.prefs().setInt(teeter::keys::kEffectState, 1);
  StackingField& f = startVersus();
  GameObject& p = piece(f);
  release();
  auto* d = p.getComponent<teeter::drop>();
  while (!d->isDropZore) h.step();
  EXPECT_TRUE(h.haptics()->calls.empty());
  EXPECT_GE(d->zdDelt, 1.0f) << "no vibration, so the timer was not reset";
}

TEST_F(StackingTest, SecondContactWithinOneSecondDoesNotVibrate) {
  StackingField& f = startVersus();
  GameObject& p = piece(f);
  auto* d = p.getComponent<teeter::drop>();
  d->onCollisionEnter2D({});
  EXPECT_EQ(h.haptics()->calls.size(), 1u);
  // The timer is set by hand and no tick runs between the calls, so the limit is tested exactly:
  // 0.99 is refused and 1.0 is accepted.
  d->zdDelt = 0.99f;
  d->onCollisionEnter2D({});
  EXPECT_EQ(h.haptics()->calls.size(), 1u);
  d->zdDelt = 1.0f;
  d->onCollisionEnter2D({});
  EXPECT_EQ(h.haptics()->calls.size(), 2u);
  // A piece touching the table and two pieces is registered three times.
  EXPECT_EQ(f.haddrope.size(), 3u);
}

TEST_F(StackingTest, HeightBelowEightNeverShifts) {
  StackingField& f = startVersus();
  // Lets go of the hovering piece, so that the field has no current one when the spawn check runs.
  f.scObject.reset();
  f.isCanGenerateV = false;
  heightMarker(f, 7.9f);
  f.isCanGenerateV = true;
  // The spawn check would create a piece in the same tick; watch the shift only.
  h.step();
  EXPECT_EQ(f.downCount, 0);
  EXPECT_FLOAT_EQ(f.tableObject()->position().y, -5.0f);
  EXPECT_NEAR(f.distanceHeight, 7.9f, 1e-4f);
}

TEST_F(StackingTest, ShiftsOnceForEveryTwoAndAHalfUnitsBeyondEight) {
  StackingField& f = startVersus();
  // Slightly above 8, because a height computed from rounded positions could otherwise fall just
  // short of the limit.
  GameObject& marker = heightMarker(f, 8.0005f);
  f.isCanGenerateV = true;
  const int roundBefore = f.roundNum;
  int shiftTicks = 0;
  // downCount rises only when the shift ends, so the loop covers its whole length. Sixty ticks are
  // far more than the 17 allowed below.
  while (f.downCount == 0 && shiftTicks < 60) {
    h.step();
    ++shiftTicks;
    if (f.downCount == 0) {
      EXPECT_EQ(f.roundNum, roundBefore) << "no spawn during the shift";
    }
  }
  ASSERT_EQ(f.downCount, 1);
  // 2.5 units at 10 units per second: 15 frames of 1/6 unit, one frame may overshoot.
  const float moved = -5.0f - f.tableObject()->position().y;
  EXPECT_GE(moved, 2.5f - 1e-3f);
  EXPECT_LE(moved, 2.5f + 1.0f / 6.0f + 1e-3f);
  EXPECT_GE(shiftTicks, 15);
  EXPECT_LE(shiftTicks, 17);
  // 0.08 is half the marker's height. An unchanged distance shows that the tower moved down
  // together with the table.
  EXPECT_NEAR(marker.position().y - f.tableObject()->position().y, 8.0005f - 0.08f, 1e-3f);
  EXPECT_EQ(f.roundNum, roundBefore + 1) << "the next piece comes in the frame the shift ends";

  // The next shift needs 10.5, then 13.0.
  auto shiftsAt = [&](float height) {
    f.scObject.reset();
    const platform::Vec3 at = marker.position();
    marker.setPosition({at.x, f.tableObject()->position().y + height - 0.08f, at.z});
    f.isCanGenerateV = true;
    const int before = f.downCount;
    for (int i = 0; i < 30 && f.downCount == before; ++i) {
      // When no shift is due the field spawns a piece and uses up the flag. Setting it again makes
      // the height be checked on each tick.
      f.isCanGenerateV = true;
      h.step();
    }
    return f.downCount > before;
  };
  EXPECT_FALSE(shiftsAt(10.4f));
  EXPECT_TRUE(shiftsAt(10.5005f));
  EXPECT_FALSE(shiftsAt(12.9f));
  EXPECT_TRUE(shiftsAt(13.0005f));
  EXPECT_EQ(f.downCount, 3);

  // The restore for a result brings the table back to -5 and the tower with it.
  const float towerOffset = marker.position().y - f.tableObject()->position().y;
  f.moveAllObjectToInitH();
  // Three shifts add up to between 7.5 and 8 units, since each may overshoot by a sixth. The
  // restore must undo the distance really moved; taking back a fixed 7.5 could miss -5.
  EXPECT_NEAR(f.tableObject()->position().y, -5.0f, 1e-4f);
  EXPECT_NEAR(marker.position().y - f.tableObject()->position().y, towerOffset, 1e-4f);
  EXPECT_FLOAT_EQ(h.find("bg")->localScale().x, 2.29f);
}

TEST_F(StackingTest, PieceBelowTheFallOutLineIsRemovedAndEndsThePlay) {
  StackingField& f = startVersus();
  GameObject& p = piece(f);
  f.solidify(p);
  auto* body = p.getComponent<platform::Rigidbody2D>();
  // Without gravity the piece stays where the test puts it, so the fall-out line at -10 can be
  // tested to a hundredth.
  body->setGravityScale(0.0f);
  f.isCanClickBtnV = false;
  // Listed twice, as after two contacts, to see how many entries the removal takes out.
  f.haddrope.push_back(p.ref());
  f.haddrope.push_back(p.ref());
  // Exactly on the line it stays.
  p.setPosition({0.0f, -10.0f, 0.0f});
  h.step();
  EXPECT_FALSE(p.isDestroyed());
  EXPECT_FALSE(f.isShowResult);
  p.setPosition({0.0f, -10.01f, 0.0f});
  // Taken before the step that destroys the piece; p must not be used after it.
  platform::ObjectRef ref = p.ref();
  h.step();
  EXPECT_TRUE(ref.expired());
  EXPECT_TRUE(f.isShowResult);
  EXPECT_EQ(f.haddrope.size(), 1u) << "one occurrence removed";
  EXPECT_FLOAT_EQ(f.getHeightestY(), -5.0f) << "the stale entry is skipped";
}

TEST_F(StackingTest, VersusFallWhileTheResultPanelShowsIsLeftAlone) {
  StackingField& f = startVersus();
  GameObject& p = piece(f);
  f.solidify(p);
  p.getComponent<platform::Rigidbody2D>()->setGravityScale(0.0f);
  // With the panel showing, the fall check is skipped, although -12 lies well below the line at
  // -10.
  f.resultPanel.lock()->setActive(true);
  p.setPosition({0.0f, -12.0f, 0.0f});
  h.step(3);
  EXPECT_FALSE(p.isDestroyed());
  EXPECT_FALSE(f.isShowResult);
}

TEST_F(StackingTest, ChallengeStackTopNeverBelowTheTableTop) {
  h.load("ChallengeScene");
  h.step(1);
  StackingField& f = challenge().field;
  GameObject* t = f.tableObject();
  const platform::Bounds b = t->getComponent<platform::SpriteRenderer>()->bounds();
  // The floor is the table's position plus the full height of its sprite. Versus has no such floor
  // and falls back to the table's position.
  EXPECT_FLOAT_EQ(f.getHeightestY(), t->position().y + (b.max.y - b.min.y));
  EXPECT_FALSE(f.isShowFZ);
  // The challenge places its piece at the baseline itself: the scale is 0 before measuring.
  EXPECT_NEAR(piece(f).position().y, f.generYV, 1e-4f);
}

TEST_F(StackingTest, ChallengeFallOffFirstOffersTheReviveThenEndsThePlay) {
  h.load("ChallengeScene");
  h.step(1);
  h.stepSeconds(1.5f);
  teeter::challengeScript& c = challenge();
  // The first pass uses up the revive offer; the second drops the fresh piece the same way and
  // must end the play.
  for (int fall = 0; fall < 2; ++fall) {
    GameObject& p = piece(c.field);
    c.field.solidify(p);
    p.getComponent<platform::Rigidbody2D>()->setGravityScale(0.0f);
    p.setPosition({0.0f, -20.0f, 0.0f});
    h.step();
    if (fall == 0) {
      EXPECT_TRUE(c.isShowContinue);
      EXPECT_EQ(c.fuhuoCount, 1);
      EXPECT_FALSE(c.field.isShowResult);
      // Revived: a fresh piece.
      h.step();
      // callMethod tells whether the controller offers a handler of that name, so this also checks
      // the button's binding.
      EXPECT_TRUE(c.callMethod("continueClick"));
      h.step();
      h.stepSeconds(1.0f);
    } else {
      EXPECT_TRUE(c.field.isShowResult);
    }
  }
}

TEST_F(StackingTest, PlayScenesHaveEveryObjectTheirControllersBindAndOfferTheirModesHandlers) {
  platform::LoadProblemLog problems;
  for (const char* name : {"GameScene", "ChallengeScene"}) {
    h.load(name);
    h.step();
    // The log spans both loads, and the scene name in the message tells which one was loaded when
    // a problem turned up.
    for (const auto& p : problems.problems()) ADD_FAILURE() << name << ": " << p.message();
  }
  // Clearing and restarting the field are the match's alone.
  teeter::challengeScript& c = challenge();
  EXPECT_FALSE(c.callMethod("btner"));
  EXPECT_TRUE(c.callMethod("moveAllObjectToInitH"));
  h.load("GameScene");
  h.step();
  auto* g = camera()->getComponent<teeter::gameScene>();
  EXPECT_TRUE(g->callMethod("refreshBtnClick"));
  EXPECT_FALSE(g->callMethod("effectClick"));

  // A challenge controller in the versus scene misses its record panel (and the rest of its
  // screen), and says whose they are.
  h.scene().createObject("stray").addComponent<teeter::challengeScript>();
  ASSERT_FALSE(problems.problems().empty());
  std::vector<std::string> missing;
  for (const auto& p : problems.problems()) {
    missing.push_back(p.object);
    EXPECT_NE(p.message().find("challengeScript"), std::string::npos) << p.message();
  }
  for (const char* name : {"recordPanel", "loadingBar", "recordBackBtn"})
    EXPECT_NE(std::find(missing.begin(), missing.end(), name), missing.end()) << name;
  // The other direction: objects that both scenes have must not be reported as missing.
  for (const char* name : {"winAdsBtn", "resultCamera"})
    EXPECT_EQ(std::find(missing.begin(), missing.end(), name), missing.end()) << name << " is in both scenes";
}

TEST_F(StackingTest, NoPieceToCreateIsLoggedOncePerCauseAndAgainInTheNextScene) {
  testsupport::WarningCapture warnings;
  h.prefs().setString(teeter::keys::kCarRoomStr, "");
  h.load("GameScene");
  // The field tries again on the following ticks, so thirty of them would show a warning that
  // repeats.
  h.step(30);
  EXPECT_EQ(warnings.countContaining("no piece to create"), 1u);
  EXPECT_EQ(warnings.countContaining("car list is empty"), 1u);
  EXPECT_EQ(versus().currentPiece(), nullptr);

  // Another cause is logged once of its own.
  versus().carList = {21};
  // The list now has a car, so the check gets past the first cause and stops at the missing pool.
  versus().pool.reset();
  h.step(30);
  EXPECT_EQ(warnings.countContaining("no piece to create: no pool"), 1u);
  // 99 has no template, and the pool is put back so that this is the one cause left.
  versus().carList = {99};
  versus().pool = h.find("pool")->ref();
  h.step(30);
  EXPECT_EQ(warnings.countContaining("no piece to create: no template \"Prefabs/car99\""), 1u);
  EXPECT_EQ(warnings.countContaining("no piece to create"), 3u);

  h.load("ChallengeScene");
  h.step(30);
  EXPECT_EQ(warnings.countContaining("car list is empty"), 2u) << "a new scene logs it afresh";
}

TEST_F(StackingTest, ExampleScriptPlaysAMatchWhoseTowerTheDumpShows) {
  const testsupport::TempFolder folder("teeter-six-pieces");
  const std::string dump = (folder.path() / "dump.json").string();
  const std::string profile = (folder.path() / "profile").string();
  // Runs the built program as a separate process, with a fixed seed and its own profile folder so
  // that the match repeats. The car list is in single quotes because the shell would read | as a
  // pipe.
  const std::string command = std::string(TEETER_BINARY) + " --headless --seed 57 --profile " + profile +
                              " --scene GameScene --input " +
                              TEETER_SOURCE_DIR "/examples/six_pieces.txt --frames 2400 --dump " + dump +
                              " --pref 'carRoomStr=21|22|23|24|25|26|27' --pref useAutoMass=1 --pref mass=1"
                              " --pref linearDrag=0.2 --pref AngularDrag=2 --pref gravityScale=1 2>/dev/null";
  const int status = std::system(command.c_str());
  ASSERT_EQ(status, 0);
  std::ifstream in(dump);
  const auto state = nlohmann::json::parse(in);
  EXPECT_EQ(state["scene"], "GameScene");
  EXPECT_EQ(state["tick"], 2400);
  std::vector<float> heights;
  float tableY = 0;
  bool resultShown = false;
  for (const auto& o : state["objects"]) {
    const std::string path = o["path"];
    // rfind with position 0 tests whether the path starts with the prefix, which picks out the
    // pool's children. Index 1 of the position is y.
    if (path.rfind("phyLayer/pool/", 0) == 0) heights.push_back(o["position"][1]);
    if (path == "phyLayer/table") tableY = o["position"][1];
    // The panel belongs to the scene from the start, so this check relies on the dump listing
    // active objects only.
    resultShown |= o["name"] == "resultPanel";
  }
  // Both sides' cars, none fallen off: the tower grew past the first shift of the field.
  ASSERT_GE(heights.size(), 6u) << "the match of seed 57 changed: pick a seed whose match places "
                                   "six cars (see examples/six_pieces.txt)";
  EXPECT_FALSE(resultShown);
  // The table starts at -5 and goes down only by a shift, so a lower value proves that at least
  // one took place.
  EXPECT_LT(tableY, -5.0f);
  for (const float y : heights) EXPECT_GT(y, tableY);
  EXPECT_GT(*std::max_element(heights.begin(), heights.end()) - tableY, 6.0f);
}

}  // namespace
