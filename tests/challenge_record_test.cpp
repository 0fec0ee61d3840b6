// The end of a challenge run: its rules as plain functions, and the revive panel and the record
// screen played in "ChallengeScene" through the harness, from the first fall to the request for
// the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/harness.h"
#include "challenge/challenge_gold.h"
#include "challenge/challenge_record.h"
#include "challenge/challenge_script.h"
#include "challenge/record_rules.h"
#include "effects/digit_row.h"
#include "effects/result_camera.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/ad_network.h"
#include "platform/ad_video_overlay.h"
#include "platform/analytics.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "services/analytics_reports.h"
#include "support/ad_options.h"
#include "support/analytics_calls.h"
#include "support/digit_rows.h"
#include "support/scene_objects.h"
#include "support/versus_match.h"

namespace {

using platform::GameObject;
using teeter::RecordReward;

// --- Rules ---

TEST(RecordRulesTest, TheRingEmptiesInFiveSecondsWhileItsDotTurnsOnceFromTheBottom) {
  // The ring is a plain value: each call takes the last state and returns the next, so the test
  // can run it without a scene. The cap of 1000 frames turns a ring that fails to empty into a
  // failed check instead of an endless loop.
  teeter::ReviveRing ring;
  int frames = 0;
  while (ring.fill > 0.0f && frames < 1000) {
    ring = teeter::advanceReviveRing(ring, teeter::kReviveRingSpeed, 1.0f / 60.0f);
    ++frames;
  }
  // Five seconds at 60 frames is 300; the one frame of slack allows for rounding in the repeated
  // 1/60 steps.
  EXPECT_NEAR(frames, 300, 1) << "5 s at 60 frames a second";
  EXPECT_EQ(ring.fill, 0.0f) << "never below empty";
  // The angle is in radians and starts at minus a quarter turn, the bottom. It grows by 6.3 in the
  // five seconds, a little over the 6.283 of a full turn, and the tolerance covers one frame's
  // share of about 0.021.
  EXPECT_NEAR(ring.angle, -1.5707964f + 6.3f, 0.03f) << "about one turn, anticlockwise";

  struct Case {
    float angle;
    float x, y;
  };
  // Angle 0 points right and y grows upward, so a quarter turn back from it is the bottom and half
  // a turn is the left, each at the full radius of 100.
  const Case cases[] = {{-1.5707964f, 0.0f, -100.0f}, {0.0f, 100.0f, 0.0f}, {3.1415927f, -100.0f, 0.0f}};
  for (const Case& c : cases) {
    const teeter::RingOffset o = teeter::reviveDotOffset(c.angle, 100.0f);
    EXPECT_NEAR(o.x, c.x, 1e-3f) << c.angle;
    EXPECT_NEAR(o.y, c.y, 1e-3f) << c.angle;
  }
}

TEST(RecordRulesTest, BestRoundGoldPerRewardAndFirstRecordScreen) {
  struct BestCase {
    int stored, rounds, best;
  };
  // The larger of the two wins. Equal values leave the best as it was, and a negative stored value
  // loses to a real round: -3 and 2 give 2.
  const BestCase bests[] = {{0, 7, 7}, {0, 0, 0}, {5, 12, 12}, {12, 5, 12}, {12, 12, 12}, {-3, 2, 2}};
  for (const BestCase& c : bests)
    EXPECT_EQ(teeter::bestRoundAfterRun(c.stored, c.rounds), c.best) << c.stored << " / " << c.rounds;

  // Free and Video pay a flat 80 whatever the round, while Back pays one gold per round. A
  // negative round count pays 0, so the reward cannot take gold away.
  for (int rounds : {0, 1, 37}) {
    EXPECT_EQ(teeter::recordRewardGold(RecordReward::Free, rounds), 80);
    EXPECT_EQ(teeter::recordRewardGold(RecordReward::Video, rounds), 80);
    EXPECT_EQ(teeter::recordRewardGold(RecordReward::Back, rounds), rounds);
  }
  EXPECT_EQ(teeter::recordRewardGold(RecordReward::Back, -4), 0);
  EXPECT_TRUE(teeter::isFirstRecordScreen(0));
  EXPECT_FALSE(teeter::isFirstRecordScreen(1));
  EXPECT_TRUE(teeter::isFirstRecordScreen(2)) << "only 1 marks a record screen as seen";
}

// --- The revive panel and the record screen in "ChallengeScene" ---

class ChallengeRecordTest : public ::testing::Test {
 protected:
  // The tests that loop over cases call this again for each pass. Installing a new recorder
  // empties the events and rewards of the pass before; the harness itself stays the same one.
  void SetUp() override {
    testsupport::prepareOneCarProfile(h.prefs());
    h.prefs().setInt(teeter::keys::kSoundState, 1);
    analytics = std::make_shared<platform::RecordingAnalytics>();
    platform::services().installAnalytics(analytics);
  }

  // Loads the run with its own ad network (filling every request at once, or never) and waits
  // until the first piece can be dragged.
  void startRun(bool videoReady = false, float videoSeconds = 2.0f, uint64_t seed = 7) {
    // Network and seed are set before the load, so that the scene's first frame already runs with
    // them. The same seed repeats the same cars, wind and pickup.
    ads = std::make_shared<platform::AdNetwork>(testsupport::instantAdNetwork(videoReady, videoSeconds, 5));
    platform::connectAdVideoOverlay(*ads);
    platform::services().installAdNetwork(ads);
    platform::random().setSeed(seed);
    // Taken before the load, so menuRequests() leaves out what earlier passes of the same test
    // asked for.
    requestsBefore = h.engine().sceneRequests().size();
    h.load("ChallengeScene");
    h.step();
    // A failed ASSERT in a helper leaves only the helper. A test that must not go on after it has
    // to ask HasFatalFailure() itself.
    ASSERT_TRUE(waitForControl());
  }

  // Looked up on every call, because each startRun() loads the scene anew. References and pointers
  // got from an earlier run must not be used after that.
  teeter::challengeScript& run() {
    return *h.scene().mainCameraObject()->getComponent<teeter::challengeScript>();
  }
  teeter::StackingField& field() { return run().field; }
  teeter::ChallengeRecord& record() { return run().record; }
  GameObject& object(const char* name) { return testsupport::sceneObject(h.scene(), name); }
  bool shown(const char* name) { return object(name).activeInHierarchy(); }
  platform::Button& button(const char* name) { return *object(name).getComponent<platform::Button>(); }
  float fill() { return object("loadingBar").getComponent<platform::Image>()->fillAmount(); }
  int pref(const char* key) { return h.prefs().getInt(key, 0); }
  std::vector<platform::RewardCall> rewards() const { return testsupport::rewardCalls(*analytics); }
  std::vector<std::string> events() const { return testsupport::eventIds(*analytics); }

  // Looks before it steps, so a piece that can already be dragged costs no frame. It gives up
  // after ten seconds of frames and returns false.
  bool waitForControl() {
    for (int i = 0; i < 10 * 60; ++i) {
      if (field().currentPiece() && field().controlGate(false)) return true;
      h.step();
    }
    return false;
  }
  // The current piece, dragged by a finger to `x` reference pixels and let go.
  void dropCurrentPieceAt(float x) {
    // Press, move and release each get a frame of their own, so the game sees a drag and not a
    // single jump.
    h.down(540, 900);
    h.step();
    h.move(x, 900);
    h.step();
    h.up(x, 900);
    h.step();
  }
  // The current piece is let go over the middle of the table and stands; the next one comes.
  void placePieceOnTable() {
    // The wait ends as soon as the current piece is no longer this one, which would include having
    // none for a while. waitForControl() then insists on a real piece that can be dragged.
    GameObject* placed = field().currentPiece();
    dropCurrentPieceAt(540);
    for (int i = 0; i < 10 * 60 && field().currentPiece() == placed; ++i) h.step();
    ASSERT_NE(field().currentPiece(), placed) << "the next piece came";
    ASSERT_TRUE(waitForControl());
  }
  // The current piece is let go past the table's edge (the right one, or `x`) and falls off.
  void currentPieceFallsOff(float x = 1075) {
    // Stops at whichever panel opens first: the revive offer at a first fall, the record screen at
    // a later one. It checks nothing itself when the five seconds run out, so the caller has to
    // test for the panel it expects.
    dropCurrentPieceAt(x);
    for (int i = 0; i < 5 * 60 && !shown("resultPanel") && !shown("recordPanel"); ++i) h.step();
  }
  // A profile's later record screen with 30 gold: one piece placed, the next dropped off, the
  // revive given up; two ticks on, the screen is open.
  void openLaterRecordScreen() {
    // The value 1 marks the record screen as seen and must be stored before the screen opens;
    // otherwise only the free reward would be offered. With one piece placed and the next dropped
    // off, the run ends in round 2, so the back button takes the purse from 30 to 32.
    h.prefs().setInt(teeter::keys::kEnterChallengeResult, 1);
    h.prefs().setInt(teeter::keys::kMoney, 30);
    startRun();
    placePieceOnTable();
    currentPieceFallsOff();
    ASSERT_TRUE(h.click("giveUpBtn"));
    h.step(2);
  }
  // The digits a row shows, most significant first; -1 for a hidden slot.
  std::vector<int> digits(std::initializer_list<const char*> slots, teeter::DigitSheet sheet) {
    return testsupport::shownDigits(h.scene(), slots, sheet);
  }
  // Requests for the main menu since this run's scene loaded.
  size_t menuRequests() {
    const auto& all = h.engine().sceneRequests();
    return static_cast<size_t>(
        std::count(all.begin() + static_cast<std::ptrdiff_t>(requestsBefore), all.end(), "MainScene"));
  }

  teeter::Harness h;
  std::shared_ptr<platform::RecordingAnalytics> analytics;
  // Held by the fixture as well as by the services, since the video overlay is connected through a
  // plain reference to the network.
  std::shared_ptr<platform::AdNetwork> ads;
  size_t requestsBefore = 0;  // scene requests of the runs before this one
};

TEST_F(ChallengeRecordTest, FirstFallOffersTheReviveAndTheRingRunsOutInFiveSecondsOntoTheRecordScreen) {
  startRun();
  EXPECT_FALSE(shown("resultPanel"));
  EXPECT_FALSE(shown("recordPanel"));
  currentPieceFallsOff();
  ASSERT_TRUE(shown("resultPanel"));
  EXPECT_FALSE(shown("recordPanel"));
  EXPECT_EQ(run().fuhuoCount, 1);
  EXPECT_TRUE(record().showContinue);
  EXPECT_EQ(h.haptics()->calls.back(), platform::HapticPattern::Failure);
  // The run ended in its first round, so the tens slot is hidden and only the units slot shows a
  // 1.
  EXPECT_EQ(digits({"winRound1", "winRound2"}, teeter::DigitSheet::Round), (std::vector<int>{-1, 1}));
  EXPECT_FALSE(field().controlGate(false)) << "no control under the revive panel";

  // The dot rides the ring at its radius, anticlockwise from the bottom.
  const platform::Vec3 centre = object("loadingBar").position();
  ASSERT_GT(record().r, 0.0f);
  // A quarter of the five seconds: the fill drops from 1 to 0.75, and the dot goes from -1.571 by
  // 6.3 / 4 = 1.575 to about 0, the right-hand side.
  h.stepSeconds(1.25f);
  EXPECT_NEAR(fill(), 0.75f, 0.01f);
  const platform::Vec3 dot = object("loadingBarPoint").position();
  EXPECT_NEAR(std::hypot(dot.x - centre.x, dot.y - centre.y), record().r, 0.01f);
  EXPECT_GT(dot.x, centre.x + record().r * 0.9f) << "a quarter turn: at the right";

  // 1.25 + 3.6 is 4.85 s, just short of the end; the 0.2 s after it carry the ring past 5 s.
  h.stepSeconds(3.6f);
  EXPECT_TRUE(shown("resultPanel")) << "4.9 s in, the ring still runs";
  EXPECT_GT(fill(), 0.0f);
  h.stepSeconds(0.2f);
  EXPECT_FALSE(shown("resultPanel"));
  EXPECT_TRUE(shown("recordPanel"));
  EXPECT_FALSE(record().showContinue);
  EXPECT_TRUE(events().empty()) << "running out sends nothing";
  EXPECT_EQ(h.audio()->played.back().clipPath, teeter::kOverSound);
  EXPECT_FLOAT_EQ(object("bg").localScale().x, 2.29f);
}

TEST_F(ChallengeRecordTest, DecliningTheReviveSendsItsEventAndOpensTheRecordScreen) {
  startRun();
  currentPieceFallsOff();
  ASSERT_TRUE(shown("resultPanel"));
  h.stepSeconds(0.5f);
  ASSERT_TRUE(h.click("giveUpBtn"));
  h.step(2);
  // Comparing the whole list also proves that nothing else was sent, neither for the fall nor for
  // the opening of the record screen.
  EXPECT_EQ(events(), std::vector<std::string>{std::string(teeter::kEventSingleModeReturn1)});
  EXPECT_FALSE(shown("resultPanel"));
  EXPECT_TRUE(shown("recordPanel"));
  EXPECT_FALSE(record().showContinue);
}

TEST_F(ChallengeRecordTest, AFallWhileTheReviveIsOfferedChangesNothing) {
  startRun();
  placePieceOnTable();
  GameObject* first = field().haddrope.front().lock().get();
  ASSERT_NE(first, nullptr);
  currentPieceFallsOff();
  ASSERT_TRUE(shown("resultPanel"));
  const float before = fill();
  // Puts the resting piece beside the table and a little higher, so nothing holds it up. A body at
  // rest may be asleep, and physics would leave it hanging there until it is woken.
  first->setPosition({6.0f, first->position().y + 1.0f, first->position().z});
  first->getComponent<platform::Rigidbody2D>()->wakeUp();
  // The piece is destroyed once it has fallen off, so the wait asks this reference, which then
  // locks to null. The raw pointer must not be read after that.
  const platform::ObjectRef knocked = first->ref();
  // Three seconds at most, so the five-second countdown cannot run out meanwhile and open the
  // record screen by itself.
  for (int i = 0; i < 3 * 60 && knocked.lock(); ++i) h.step();
  ASSERT_FALSE(knocked.lock()) << "the knocked piece fell off";
  EXPECT_TRUE(shown("resultPanel"));
  EXPECT_FALSE(shown("recordPanel"));
  EXPECT_FALSE(field().isShowResult);
  EXPECT_FALSE(run().isShowContinue);
  EXPECT_EQ(run().fuhuoCount, 1);
  EXPECT_LT(fill(), before) << "the countdown goes on";
  const auto& calls = h.haptics()->calls;
  EXPECT_EQ(std::count(calls.begin(), calls.end(), platform::HapticPattern::Failure), 1)
      << "one failure vibration, at the first fall only";
}

TEST_F(ChallengeRecordTest, TwoPiecesFallingInTheSameFrameAreOneFallThatOffersTheRevive) {
  startRun();
  placePieceOnTable();
  GameObject* standing = field().haddrope.front().lock().get();
  GameObject* current = field().currentPiece();
  ASSERT_NE(standing, nullptr);
  ASSERT_NE(current, nullptr);
  // The current piece still hovers without a body; the loop below needs its Rigidbody2D.
  field().solidify(*current);
  // Without gravity and at the same depth far below the table, both pieces are found fallen in the
  // same frame, instead of one after the other.
  for (GameObject* piece : {standing, current}) {
    piece->getComponent<platform::Rigidbody2D>()->setGravityScale(0.0f);
    piece->setPosition({0.0f, -20.0f, 0.0f});
  }
  h.step(2);
  EXPECT_TRUE(shown("resultPanel"));
  EXPECT_FALSE(shown("recordPanel"));
  // A fall counted twice would show here: the second would use up the offer and end the run.
  EXPECT_FALSE(field().isShowResult);
  EXPECT_TRUE(record().showContinue);
}

struct ReviveCase {
  const char* how;
  bool video;
};

TEST_F(ChallengeRecordTest, TheReviveKeepsTheTowerTheNextPieceIsANewRoundAndASecondFallEndsTheRun) {
  for (const ReviveCase& c : {ReviveCase{"revive video", true}, ReviveCase{"continueClick", false}}) {
    SCOPED_TRACE(c.how);
    // A fresh recorder for each way of reviving, so the exact event lists below hold only this
    // pass.
    SetUp();
    startRun(/*videoReady=*/c.video);
    placePieceOnTable();
    GameObject* standing = field().haddrope.front().lock().get();
    ASSERT_NE(standing, nullptr);
    currentPieceFallsOff();
    ASSERT_TRUE(shown("resultPanel"));
    // Round 1 was placed and round 2 fell off. The revive does not give round 2 back, so the next
    // piece counts as round 3.
    ASSERT_EQ(field().roundNum, 2);
    const platform::Vec3 at = standing->position();
    const platform::ObjectRef pickup = run().gold.cold;
    ASSERT_TRUE(pickup.lock()) << "a gold pickup floats over the tower";
    const platform::Vec3 pickupAt = pickup.lock()->position();

    if (c.video) {
      h.stepSeconds(0.2f);
      ASSERT_TRUE(h.click("winAdsBtn"));
      h.step(2);
      EXPECT_EQ(events(), std::vector<std::string>{std::string(teeter::kEventSingleModeAdv1)});
      EXPECT_FALSE(record().showContinue) << "the countdown stops as the video shows";
      // The fill is read once the video is up and must be the same a second later. If the ring ran
      // on behind the video, it could open the record screen before the revive arrives.
      const float stopped = fill();
      h.stepSeconds(1.0f);
      EXPECT_FLOAT_EQ(fill(), stopped);
      // The video lasts two seconds and is closed after about one, so the revive does not depend
      // on watching it to the end. The gold of the record screen's video does.
      ASSERT_TRUE(h.click(platform::kAdCloseButton));
      h.step(2);
      EXPECT_TRUE(shown("resultPanel")) << "the revive comes 0.5 s after the close";
      h.stepSeconds(0.5f);
      EXPECT_FALSE(shown("maskPanel"));
    } else {
      // Calls the handler by its name without any video, which is why no ad network with a ready
      // video is needed in this pass.
      EXPECT_TRUE(run().callMethod("continueClick"));
    }
    EXPECT_FALSE(shown("resultPanel"));
    EXPECT_TRUE(rewards().empty()) << "a revive pays nothing";
    ASSERT_TRUE(waitForControl());
    EXPECT_EQ(field().roundNum, 3) << "the piece after the revive is a new round";
    EXPECT_NEAR(standing->position().x, at.x, 0.01f) << "the tower stays";
    EXPECT_NEAR(standing->position().y, at.y, 0.01f) << "the tower stays";
    EXPECT_EQ(field().haddrope.front().lock().get(), standing);
    ASSERT_TRUE(pickup.lock()) << "the pickup stays";
    EXPECT_EQ(pickup.lock()->position(), pickupAt);
    EXPECT_EQ(run().gold.cold.lock(), pickup.lock()) << "no second pickup while one exists";

    // The one revive of the run is spent, so this fall goes straight to the record screen, which
    // shows the three rounds reached.
    currentPieceFallsOff();
    EXPECT_FALSE(shown("resultPanel")) << "no second offer";
    EXPECT_TRUE(shown("recordPanel"));
    EXPECT_EQ(digits({"recordRound1", "recordRound2"}, teeter::DigitSheet::Round), (std::vector<int>{-1, 3}));
  }
}

TEST_F(ChallengeRecordTest, ARevivePressWithoutAReadyVideoLeavesTheCountdownRunning) {
  startRun(/*videoReady=*/false);
  currentPieceFallsOff();
  h.stepSeconds(0.2f);
  ASSERT_TRUE(h.click("winAdsBtn"));
  h.step();
  // The press only switches the button off. The countdown stops when a video really shows, so
  // without one the player still gets to the record screen after the five seconds.
  EXPECT_FALSE(button("winAdsBtn").interactable());
  EXPECT_TRUE(record().showContinue);
  EXPECT_TRUE(events().empty());
  h.stepSeconds(4.9f);
  EXPECT_TRUE(shown("recordPanel"));
}

TEST_F(ChallengeRecordTest, TheRecordScreenStoresANewBestRoundBeforeAnyButtonAndShowsItsRows) {
  // `rounds` 0 plays the run as it comes (one round); otherwise the run is taken to that round.
  struct Case {
    int stored, rounds, best;
  };
  // In turn: a first best of 1, a stored 23 that one round does not beat, 12 beating 5, and 37
  // staying below 40. The last two also fill both digit slots.
  for (const Case& c : {Case{0, 0, 1}, Case{23, 0, 23}, Case{5, 12, 12}, Case{40, 37, 40}}) {
    SCOPED_TRACE(std::to_string(c.stored) + " stored, round " + std::to_string(c.rounds));
    SetUp();
    h.prefs().setInt(teeter::keys::kBestScore, c.stored);
    startRun();
    currentPieceFallsOff();
    ASSERT_TRUE(shown("resultPanel"));
    // Set after the fall and before the give-up, because the record screen takes the round count
    // when it opens. This spares the test playing 37 rounds.
    if (c.rounds > 0) field().roundNum = c.rounds;
    const int rounds = field().roundNum;
    // The digits expected in two slots: 12 gives 1 and 2, while 7 gives a hidden slot and 7. It
    // holds for numbers up to 99.
    const auto pair = [](int n) { return std::vector<int>{n >= 10 ? n / 10 : -1, n % 10}; };
    ASSERT_TRUE(h.click("giveUpBtn"));
    h.step(2);
    ASSERT_TRUE(shown("recordPanel"));
    // No button of the record screen has been pressed yet, so leaving the game here would not lose
    // the new best.
    EXPECT_EQ(pref(teeter::keys::kBestScore), c.best);
    EXPECT_EQ(digits({"bestRound1", "bestRound2"}, teeter::DigitSheet::Small), pair(c.best));
    EXPECT_EQ(digits({"recordRound1", "recordRound2"}, teeter::DigitSheet::Round), pair(rounds));
    EXPECT_EQ(digits({"totalM1", "totalM2"}, teeter::DigitSheet::Large), pair(rounds))
        << "the back button's gold";
  }
}

// The record screen of a windy run: the wind's icon and streaks leave with the play screen, the
// purse is drawn over the record screen (its canvas after the screen's own), and a one-digit
// round stands in the middle of its two slots.
TEST_F(ChallengeRecordTest, TheRecordScreenHidesTheWindKeepsThePurseOnTopAndCentresItsDigits) {
  uint64_t seed = 1;
  // The wind is drawn from the seed, so runs are started until one is windy. When none of the 63
  // seeds gives wind, the loop ends at 64 and the check after it fails.
  for (; seed < 64; ++seed) {
    SetUp();
    startRun(false, 2.0f, seed);
    if (run().gold.isShowWind) break;
  }
  ASSERT_LT(seed, 64u) << "a seed gives a windy run";
  ASSERT_TRUE(shown("windIcon"));
  ASSERT_TRUE(shown("windEffect"));
  // Read while the run is still being played, because the record screen moves the units slot when
  // the tens slot is hidden.
  const float tens = object("recordRound1").localPosition().x;
  const float units = object("recordRound2").localPosition().x;
  // Wind type 1 pushes toward negative x, so the piece is dropped past the left edge; otherwise it
  // goes past the right one. Dropped on the other side, it could be blown back over the table.
  currentPieceFallsOff(run().windType == 1 ? 5.0f : 1075.0f);  // on the side the wind blows to
  ASSERT_TRUE(h.click("giveUpBtn"));
  h.step(2);
  ASSERT_TRUE(shown("recordPanel"));
  EXPECT_FALSE(shown("windIcon"));
  EXPECT_FALSE(shown("windEffect"));

  const auto canvases = platform::canvasesInDrawingOrder(h.scene());
  // Gives a canvas's place in the drawing order, where a later one covers an earlier one. A canvas
  // that is not drawn gets the size of the list, which is why the purse's place is also checked to
  // be below that size.
  const auto at = [&](const char* name) {
    return std::find(canvases.begin(), canvases.end(), object(name).getComponent<platform::Canvas>()) -
           canvases.begin();
  };
  EXPECT_LT(at("Canvas"), at("Canvas1")) << "the purse is drawn last";
  EXPECT_LT(at("Canvas1"), static_cast<std::ptrdiff_t>(canvases.size()));

  ASSERT_LT(field().roundNum, 10);
  EXPECT_FALSE(object("recordRound1").activeSelf());
  // With one digit left, the units slot stands at the mean of the two slots' usual places.
  EXPECT_FLOAT_EQ(object("recordRound2").localPosition().x, (tens + units) / 2.0f);
}

TEST_F(ChallengeRecordTest, TheRecordScreenHeaderSlidesInAndTheResultCameraBacksAwayToTwentyEight) {
  startRun();
  GameObject& cam = object("resultCamera");
  EXPECT_FALSE(cam.activeSelf());
  EXPECT_FLOAT_EQ(cam.position().z, -9.95f);
  GameObject& header = object("recordUpPanel");
  const float top = static_cast<float>(platform::screenSize().height);
  currentPieceFallsOff();
  ASSERT_TRUE(h.click("giveUpBtn"));
  h.step(2);
  // The header starts above the screen's upper edge and comes to rest exactly on it, centred.
  EXPECT_GT(header.position().y, top);
  EXPECT_TRUE(cam.activeSelf());
  EXPECT_FALSE(record().cameraMoveStop);
  h.stepSeconds(0.4f);
  EXPECT_FLOAT_EQ(header.position().y, top);
  EXPECT_FLOAT_EQ(header.position().x, static_cast<float>(platform::screenSize().width) / 2.0f);
  EXPECT_TRUE(record().cameraMoveStop);
  // The camera may stop short of its farthest point by less than one frame's travel, 50 / 60 or
  // about 0.83 units, but must not go past it.
  EXPECT_GE(cam.position().z, teeter::kResultCameraFarthestZ);
  EXPECT_LT(cam.position().z, teeter::kResultCameraFarthestZ + 50.0f / 60.0f);
}

// The sky behind the record screen: the background and its five mirrored copies, grown for the
// pulled-back camera, lie edge to edge in two rows of three, none apart from or over the next,
// and reach past that camera's view on both sides and below.
TEST_F(ChallengeRecordTest, TheRecordScreensSkyIsSixCopiesEdgeToEdgeBeyondThePulledBackView) {
  startRun();
  currentPieceFallsOff();
  ASSERT_TRUE(h.click("giveUpBtn"));
  h.stepSeconds(0.5f);
  // The view worked out below uses the camera's position, so it has to stand at its farthest
  // first.
  ASSERT_TRUE(record().cameraMoveStop);
  auto box = [&](const char* name) {
    return object(name).getComponent<platform::SpriteRenderer>()->bounds();
  };
  const platform::Bounds middle = box("bg");
  const float width = middle.size().x, height = middle.size().y;
  const platform::SpriteRenderer& picture = *object("bg").getComponent<platform::SpriteRenderer>();
  EXPECT_NEAR(width, picture.sprite()->size().x * teeter::kRecordBackgroundScale, 1e-3f);
  const char* const grid[2][3] = {{"bgLeft", "bg", "bgRight"}, {"bgBelowLeft", "bgBelow", "bgBelowRight"}};
  for (int row = 0; row < 2; ++row)
    for (int column = 0; column < 3; ++column) {
      const char* name = grid[row][column];
      const platform::Bounds b = box(name);
      // Column 1 is the middle, so the columns start one width to its left, at it, and one width
      // to its right; the second row hangs one height lower. With a left edge at -5 and a width of
      // 10 they start at -15, -5 and 5.
      const float left = middle.min.x + static_cast<float>(column - 1) * width;
      const float top = middle.max.y - static_cast<float>(row) * height;
      EXPECT_NEAR(b.min.x, left, 1e-3f) << name;
      EXPECT_NEAR(b.max.x, left + width, 1e-3f) << name;
      EXPECT_NEAR(b.max.y, top, 1e-3f) << name;
      EXPECT_NEAR(b.min.y, top - height, 1e-3f) << name;
    }
  // What the camera sees at its farthest, at the background's depth.
  const platform::Vec3 eye = object("resultCamera").position();
  // Half of a 60-degree vertical view: at a distance of 10 the camera sees 10 x 0.577 = 5.77 units
  // up and down. The screen's aspect ratio turns that into the half width.
  const float halfHeight = (object("bg").position().z - eye.z) * std::tan(platform::degToRad(30.0f));
  const float halfWidth = halfHeight * static_cast<float>(platform::screenSize().width) /
                          static_cast<float>(platform::screenSize().height);
  EXPECT_LT(box("bgLeft").min.x, eye.x - halfWidth);
  EXPECT_GT(box("bgRight").max.x, eye.x + halfWidth);
  EXPECT_LT(box("bgBelow").min.y, eye.y - halfHeight);
}

TEST_F(ChallengeRecordTest, TheFirstRecordScreenOffersOnlyTheFreeReward) {
  startRun();
  const int gold = pref(teeter::keys::kMoney);
  currentPieceFallsOff();
  ASSERT_TRUE(h.click("giveUpBtn"));
  h.step(2);
  // The screen is marked as seen when it opens, not when its reward is taken, so the next run's
  // record screen is already a later one.
  EXPECT_EQ(pref(teeter::keys::kEnterChallengeResult), 1);
  EXPECT_TRUE(shown("recordNoAdsBtn"));
  EXPECT_FALSE(shown("recordAdsBtn"));
  EXPECT_FALSE(shown("recordBackBtn"));
  h.stepSeconds(0.75f);
  EXPECT_NEAR(object("recordNoAdsBtn").localScale().x, 1.1f, 0.02f) << "grown, then pulsing";

  ASSERT_TRUE(h.click("recordNoAdsBtn"));
  h.step();
  // The gold is in the purse one frame after the press; the flying coins only show it. The final
  // check makes sure their landing does not pay again.
  EXPECT_EQ(pref(teeter::keys::kMoney), gold + 80);
  EXPECT_EQ(rewards(), (std::vector<platform::RewardCall>{{80.0, std::string(teeter::kReasonAdvertReward)}}));
  EXPECT_EQ(events(), std::vector<std::string>{std::string(teeter::kEventSingleModeReturn1)});
  EXPECT_TRUE(shown("maskPanel"));
  // Only the back button sets this flag; the free reward leaves it false.
  EXPECT_FALSE(run().clickNoThanks);
  EXPECT_FALSE(button("recordNoAdsBtn").interactable());
  EXPECT_NE(h.find("cold0"), nullptr) << "the coins fly";

  // The coins land after 1.3 s and the amount rises under the purse; the main menu follows.
  h.stepSeconds(1.35f);
  EXPECT_NE(h.find("fontEffect"), nullptr);
  EXPECT_EQ(menuRequests(), 0u);
  // Unlike the back button, the free reward waits for the rising amount as well as for the coins
  // before it asks for the main menu.
  h.stepSeconds(1.1f);
  EXPECT_EQ(menuRequests(), 1u);
  EXPECT_EQ(pref(teeter::keys::kMoney), gold + 80) << "paid once";
}

TEST_F(ChallengeRecordTest, LaterRecordScreensPayTheRoundsByTheBackButtonUsableAfterTwoSeconds) {
  openLaterRecordScreen();
  if (HasFatalFailure()) return;
  EXPECT_TRUE(shown("recordAdsBtn"));
  EXPECT_TRUE(shown("recordBackBtn"));
  EXPECT_FALSE(shown("recordNoAdsBtn"));
  EXPECT_FALSE(button("recordBackBtn").interactable());
  EXPECT_FLOAT_EQ(object("recordBackBtn").getComponent<platform::Image>()->alpha(), 0.0f);
  // No video is ready: its button shows only the spinner, and the back button still pays.
  h.stepSeconds(0.8f);
  ASSERT_TRUE(h.click("recordAdsBtn"));
  h.step();
  EXPECT_FALSE(button("recordAdsBtn").interactable());
  EXPECT_TRUE(shown("maskLoading"));
  EXPECT_FALSE(shown("maskPanel"));
  EXPECT_EQ(events(), std::vector<std::string>{std::string(teeter::kEventSingleModeReturn1)});
  // With the 0.8 s above this makes 1.9 s; the frame taken off is the one stepped after the video
  // press.
  h.stepSeconds(1.1f - 1.0f / 60.0f);
  // The click is delivered and returns true even though the button is still locked, so only the
  // unchanged purse shows that the press did nothing.
  ASSERT_TRUE(h.click("recordBackBtn"));
  h.step();
  EXPECT_EQ(pref(teeter::keys::kMoney), 30) << "not usable before 2 s";

  h.stepSeconds(0.2f);
  EXPECT_TRUE(button("recordBackBtn").interactable());
  ASSERT_TRUE(h.click("recordBackBtn"));
  h.step();
  EXPECT_EQ(pref(teeter::keys::kMoney), 32) << "the rounds reached";
  EXPECT_EQ(rewards(),
            (std::vector<platform::RewardCall>{{2.0, std::string(teeter::kReasonSettlementReward)}}));
  EXPECT_EQ(events(), (std::vector<std::string>{std::string(teeter::kEventSingleModeReturn1),
                                                std::string(teeter::kEventSingleModeReturn2)}));
  EXPECT_TRUE(run().clickNoThanks);
  EXPECT_TRUE(shown("maskPanel"));
  // The mask that went up with the first press catches this one; without it the rounds could be
  // paid twice while the coins fly.
  ASSERT_TRUE(h.click("recordBackBtn"));
  h.step();
  EXPECT_EQ(pref(teeter::keys::kMoney), 32) << "a second press lands on the mask";

  EXPECT_EQ(menuRequests(), 0u);
  h.stepSeconds(1.4f);
  EXPECT_EQ(menuRequests(), 1u) << "the main menu at once after the coins";
}

TEST_F(ChallengeRecordTest, EscapeGivesUpTheReviveAndLeavesTheRecordScreenOnlyByAUsableBackButton) {
  h.prefs().setInt(teeter::keys::kMoney, 30);
  startRun();
  placePieceOnTable();
  currentPieceFallsOff();
  ASSERT_TRUE(shown("resultPanel"));
  // Escape acts as the give-up button here: the same event is sent and the record screen opens.
  h.key("Escape");
  h.step(2);
  EXPECT_EQ(events(), std::vector<std::string>{std::string(teeter::kEventSingleModeReturn1)});
  EXPECT_FALSE(shown("resultPanel"));
  ASSERT_TRUE(shown("recordPanel"));
  // The first record screen offers only the free reward: Escape takes nothing from it.
  ASSERT_FALSE(shown("recordBackBtn"));
  // Longer than the two seconds after which a back button becomes usable, so it is the missing
  // button and not the delay that stops Escape.
  h.stepSeconds(2.5f);
  h.key("Escape");
  h.step();
  EXPECT_EQ(pref(teeter::keys::kMoney), 30);
  EXPECT_TRUE(rewards().empty());
  EXPECT_TRUE(button("recordNoAdsBtn").interactable());
  h.stepSeconds(3.0f);
  EXPECT_EQ(menuRequests(), 0u);
}

// The revive card starts the keys on its video; they reach the give-up below it, and the record
// screen that follows starts them on its reward.
TEST_F(ChallengeRecordTest, TheKeysStartOnTheReviveVideoAndThenOnTheRecordScreensReward) {
  startRun();
  const int gold = pref(teeter::keys::kMoney);
  currentPieceFallsOff();
  ASSERT_TRUE(shown("resultPanel"));
  platform::EventSystem& focus = platform::eventSystem();
  EXPECT_FALSE(focus.focusShown()) << "the car was played with a finger";
  // The first key only brings up the focus, on the button the panel had already chosen; it presses
  // nothing.
  h.key("Tab");
  h.step();
  ASSERT_TRUE(focus.focusShown());
  EXPECT_EQ(focus.currentFocus(), &object("winAdsBtn"));
  h.key("Down");
  h.step();
  EXPECT_EQ(focus.currentFocus(), &object("giveUpBtn"));
  h.key("Space");
  h.step(2);
  EXPECT_EQ(events(), std::vector<std::string>{std::string(teeter::kEventSingleModeReturn1)});
  ASSERT_TRUE(shown("recordPanel"));
  // By now the reward button has grown to its size, as the free reward test checks after the same
  // wait.
  h.stepSeconds(0.75f);
  EXPECT_EQ(focus.currentFocus(), &object("recordNoAdsBtn"));
  EXPECT_TRUE(focus.focusShown());
  h.key("Return");
  h.step();
  EXPECT_EQ(pref(teeter::keys::kMoney), gold + 80);
  EXPECT_FALSE(button("recordNoAdsBtn").interactable());
}

TEST_F(ChallengeRecordTest, EscapeOnALaterRecordScreenPaysAsItsBackButtonOnceUsableAndOnce) {
  openLaterRecordScreen();
  if (HasFatalFailure()) return;
  ASSERT_TRUE(shown("recordBackBtn"));
  // Just under the two seconds; the 0.2 s further down go past them, so the same key is tried on
  // both sides of the limit.
  h.stepSeconds(1.9f);
  h.key("Escape");
  h.step();
  EXPECT_EQ(pref(teeter::keys::kMoney), 30) << "not before the back button is usable";
  h.stepSeconds(0.2f);
  ASSERT_TRUE(button("recordBackBtn").interactable());
  h.key("Escape");
  h.step();
  EXPECT_EQ(pref(teeter::keys::kMoney), 32);
  EXPECT_EQ(rewards(),
            (std::vector<platform::RewardCall>{{2.0, std::string(teeter::kReasonSettlementReward)}}));
  EXPECT_TRUE(run().clickNoThanks);
  // The back button has already been used, so Escape must not pay the rounds again while the coins
  // fly.
  h.key("Escape");
  h.step();
  EXPECT_EQ(pref(teeter::keys::kMoney), 32) << "paid once";
  h.stepSeconds(1.4f);
  EXPECT_EQ(menuRequests(), 1u);
}

TEST_F(ChallengeRecordTest, TheRecordVideoPaysEightyOnlyWhenWatchedAndItsCoinsFlyAfterTheClose) {
  struct Case {
    bool watched;
    int gold;
  };
  // Both cases start with 10 gold, so the purse ends at 10 when the video is closed early and at
  // 90 when it is watched.
  for (const Case& c : {Case{false, 0}, Case{true, 80}}) {
    SCOPED_TRACE(c.watched ? "watched" : "closed early");
    SetUp();
    h.prefs().setInt(teeter::keys::kEnterChallengeResult, 1);
    h.prefs().setInt(teeter::keys::kMoney, 10);
    startRun(/*videoReady=*/true);
    currentPieceFallsOff();
    ASSERT_TRUE(h.click("giveUpBtn"));
    h.step(2);
    h.stepSeconds(0.8f);
    ASSERT_TRUE(h.click("recordAdsBtn"));
    h.step(2);
    EXPECT_EQ(events().back(), std::string(teeter::kEventSingleModeAdv2));
    EXPECT_TRUE(shown("maskPanel"));
    // The video lasts two seconds: 2.1 s sees it through, 0.5 s does not.
    h.stepSeconds(c.watched ? 2.1f : 0.5f);
    ASSERT_TRUE(h.click(platform::kAdCloseButton));
    h.step(2);
    // The gold is paid at the close, before the coins appear, so the purse does not wait for the
    // half second or for the flight.
    EXPECT_EQ(pref(teeter::keys::kMoney), 10 + c.gold);
    EXPECT_EQ(h.find("cold0"), nullptr);
    h.stepSeconds(0.5f);
    // The coins fly in both cases, even when the early close paid nothing, and so lead to the main
    // menu either way.
    EXPECT_NE(h.find("cold0"), nullptr) << "the coins fly 0.5 s after the close";
    h.stepSeconds(2.5f);
    EXPECT_EQ(menuRequests(), 1u) << "the rising amount of 80 ends the run either way";
  }
}

}  // namespace
