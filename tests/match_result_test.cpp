// The versus result: its rules as plain functions, the press routing of the reward buttons, and
// the result screen played in "GameScene" through the harness, from the fall of a piece to the
// request for the main menu.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/harness.h"
#include "effects/button_press.h"
#include "effects/digit_row.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "platform/ad_network.h"
#include "platform/ad_video_overlay.h"
#include "platform/analytics.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/particles.h"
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
#include "versus/game_scene.h"
#include "versus/result_rules.h"

namespace {

using platform::GameObject;
using teeter::ResultReward;

// --- Rules ---

TEST(ResultRulesTest, ScoreChangesByTenUpAndFiveDownNeverBelowZero) {
  // The losing cases pin the floor: 5 lost gives exactly 0, 3 lost would give -2 and a stored -5
  // would give -10, and both come out as 0. The last case shows that a win is not held to four
  // digits, since 9995 becomes 10005.
  struct Case {
    int score;
    bool won;
    int after;
  };
  const Case cases[] = {
      {50, true, 60}, {50, false, 45}, {0, true, 10}, {0, false, 0},
      {5, false, 0},  {-5, false, 0},  {3, false, 0}, {9995, true, 10005},
  };
  for (const Case& c : cases)
    EXPECT_EQ(teeter::scoreAfterResult(c.score, c.won), c.after) << c.score << (c.won ? " won" : " lost");
}

TEST(ResultRulesTest, GoldPerRewardAndFirstResult) {
  // The back button is the one reward that depends on the outcome, 20 gold for a win and 1 for a
  // loss. The video and the first result both pay 80 either way, which the loop checks.
  EXPECT_EQ(teeter::rewardGold(ResultReward::Back, true), 20);
  EXPECT_EQ(teeter::rewardGold(ResultReward::Back, false), 1);
  for (bool won : {true, false}) {
    EXPECT_EQ(teeter::rewardGold(ResultReward::Video, won), 80);
    EXPECT_EQ(teeter::rewardGold(ResultReward::FirstResult, won), 80);
  }
  EXPECT_TRUE(teeter::isFirstResult(0));
  EXPECT_FALSE(teeter::isFirstResult(1));
  EXPECT_TRUE(teeter::isFirstResult(2)) << "only 1 marks a result as seen";
}

// A route depends on scene and button together: "winAdsBtn" leads to togglePause1 in "GameScene"
// but to togglePause2 in "ChallengeScene". A pair without a route gives nullopt, as "recordAdsBtn"
// does in "GameScene" although it has a route in the other scene.
TEST(PressRoutingTest, RewardButtonsGoToTheirControllerMethodByScene) {
  struct Case {
    const char* scene;
    const char* button;
    std::optional<std::string_view> method;
  };
  const Case cases[] = {
      {"GameScene", "winAdsBtn", "togglePause1"},
      {"GameScene", "loseAdsBtn", "togglePause2"},
      {"GameScene", "winNoAdsBtn", "togglePause3"},
      {"GameScene", "loseNoAdsBtn", "togglePause4"},
      {"ChallengeScene", "recordAdsBtn", "togglePause1"},
      {"ChallengeScene", "winAdsBtn", "togglePause2"},
      {"ChallengeScene", "recordNoAdsBtn", "togglePause3"},
      {"GameScene", "recordAdsBtn", std::nullopt},
      {"GameScene", "winBackBtn", std::nullopt},
  };
  for (const Case& c : cases)
    EXPECT_EQ(teeter::pressRoute(c.scene, c.button), c.method) << c.scene << " " << c.button;
  EXPECT_TRUE(teeter::isRewardButton("loseNoAdsBtn"));
  EXPECT_FALSE(teeter::isRewardButton("winBackBtn"));
}

// --- The result screen in "GameScene" ---

// A network that fills every request at once (or never) and plays videos of `videoSeconds`.
platform::AdNetworkOptions network(bool fills, float videoSeconds = 2.0f) {
  return testsupport::instantAdNetwork(fills, videoSeconds, 3);
}

class MatchResultTest : public ::testing::Test {
 protected:
  // A profile as the main menu leaves it on its first visit: score 50, the first cars.
  void SetUp() override {
    // Tests that play several matches in a loop call SetUp() again by hand. The harness and its
    // preferences stay the same object across those calls, so such tests must afterwards set each
    // value they rely on, usually through laterResult().
    auto& p = h.prefs();
    teeter::initProfileOnMainMenuCreated(p, platform::LocalTime{.year = 2026, .month = 12, .day = 24});
    teeter::initProfileBeforeMainMenuFrame(p, platform::random(), nullptr);
    p.setInt(teeter::keys::kEffectState, 1);
    // A new recorder per SetUp() lets rewards() and events() start empty. Without it, the second
    // pass of a loop would also see the calls of the first and the exact comparisons would fail.
    analytics = std::make_shared<platform::RecordingAnalytics>();
    platform::services().installAnalytics(analytics);
  }

  // A profile that has seen a result before, with this score and gold.
  void laterResult(int score, int money) {
    // The value 1 makes isFirstResult() false, so the result offers the video and back buttons.
    // Left at 0, it would offer the single no-video button and presses on the back button would
    // find it hidden.
    h.prefs().setInt(teeter::keys::kEnterResult, 1);
    h.prefs().setInt(teeter::keys::kScore, score);
    h.prefs().setInt(teeter::keys::kMoney, money);
  }

  // Loads the match with its own ad network, on the first seed that gives the first piece to
  // the player (or to the opponent), and waits until that piece has popped in.
  void startMatch(bool playerFirst, bool videoReady = false, float videoSeconds = 2.0f) {
    ads = std::make_shared<platform::AdNetwork>(network(videoReady, videoSeconds));
    platform::connectAdVideoOverlay(*ads);
    platform::services().installAdNetwork(ads);
    requestsBefore = h.engine().sceneRequests().size();
    testsupport::loadVersusMatch(h, playerFirst);
    h.stepSeconds(2.3f);
    ASSERT_NE(field().currentPiece(), nullptr);
  }

  // Looked up afresh on each call because startMatch() loads the scene again. A reference kept
  // from before that load would point into the previous scene, and the same goes for field(),
  // result() and object().
  teeter::gameScene& game() { return *h.scene().mainCameraObject()->getComponent<teeter::gameScene>(); }
  teeter::StackingField& field() { return game().field; }
  teeter::MatchResult& result() { return game().result; }
  GameObject& object(const char* name) { return testsupport::sceneObject(h.scene(), name); }
  // Asks for the whole chain of parents, so a button that is itself active still counts as not
  // shown while its panel is hidden.
  bool shown(const char* name) { return object(name).activeInHierarchy(); }
  platform::Button& button(const char* name) { return *object(name).getComponent<platform::Button>(); }
  // A key that was never written reads as 0, so this cannot tell a missing key from a stored zero.
  int pref(const char* key) { return h.prefs().getInt(key, 0); }

  // The current piece falls off the table; runs until the result opens. The player's is dragged
  // past the table's edge and let go as a finger would; the opponent's is dropped there as the
  // opponent's own drop does.
  void currentPieceFallsOff() {
    GameObject& piece = *field().currentPiece();
    if (game().isPlayerTurn()) {
      testsupport::dragCurrentPieceOffTheTable(h);
      ASSERT_GT(piece.position().x, field().tableWidthC * 0.5f + 0.5f) << "let go past the table's edge";
    } else {
      game().opponent.resetForPiece();
      piece.setPosition({6.0f, piece.position().y, piece.position().z});
      field().solidify(piece);
    }
    ASSERT_TRUE(runUntilResult());
  }
  bool runUntilResult() {
    for (int i = 0; i < 5 * 60 && !shown("resultPanel"); ++i) h.step();
    return shown("resultPanel");
  }
  // The purse's four digits for `gold`; -1 for a hidden slot.
  static std::vector<int> row(int gold) {
    std::vector<int> out;
    for (const auto& d : teeter::digitRowDigits(gold, 4)) out.push_back(d.value_or(-1));
    return out;
  }

  std::vector<platform::RewardCall> rewards() const { return testsupport::rewardCalls(*analytics); }
  std::vector<std::string> events() const { return testsupport::eventIds(*analytics); }
  // The digits a row shows, most significant first; -1 for a hidden slot.
  std::vector<int> digits(std::initializer_list<const char*> slots, teeter::DigitSheet sheet) {
    return testsupport::shownDigits(h.scene(), slots, sheet);
  }
  // The sheet must be the one the row is drawn from, because a digit is recognised by its sprite.
  // The purse uses Small, while the rounds and scores on the result screens use Large.
  std::vector<int> purse() { return digits({"zst1", "zst2", "zst3", "zst4"}, teeter::DigitSheet::Small); }
  // The coin flight's return: "MainScene" does not exist yet, so the request is what is seen.
  bool mainMenuRequested() {
    // Compares the part of the list after requestsBefore. No entry gives false, exactly one
    // "MainScene" gives true, and more than one also fails the test on the spot, which catches a
    // return that is asked for twice.
    const auto& all = h.engine().sceneRequests();
    const std::vector<std::string> requests(all.begin() + static_cast<std::ptrdiff_t>(requestsBefore),
                                            all.end());
    EXPECT_LE(requests.size(), 1u) << "one return per result";
    return requests == std::vector<std::string>{"MainScene"};
  }

  teeter::Harness h;
  std::shared_ptr<platform::RecordingAnalytics> analytics;
  std::shared_ptr<platform::AdNetwork> ads;
  size_t requestsBefore = 0;  // scene requests of the matches before this one
};

TEST_F(MatchResultTest, WhoHoldsTheCurrentPieceWhenItFallsLoses) {
  for (bool opponentHolds : {true, false}) {
    SCOPED_TRACE(opponentHolds ? "opponent's piece" : "player's piece");
    laterResult(100, 0);
    startMatch(/*playerFirst=*/!opponentHolds);
    // Read before the fall because the count goes up as the result opens, not when the player
    // leaves it.
    const int visits = pref(teeter::keys::kEnterMainS);
    currentPieceFallsOff();
    EXPECT_FALSE(field().isShowResult) << "the request is consumed";
    EXPECT_TRUE(shown("mainColdPanel"));
    EXPECT_EQ(pref(teeter::keys::kEnterMainS), visits + 1);
    EXPECT_TRUE(h.audio()->played.back().clipPath == "Sounds/over");
    EXPECT_FLOAT_EQ(object("bg").localScale().x, 2.29f);
    auto* cam = object("resultCamera").getComponent<platform::Camera>();
    for (const char* canvas : {"Canvas", "Canvas1"})
      EXPECT_EQ(object(canvas).getComponent<platform::Canvas>()->worldCamera(), cam);
    // The panel opens with neither outcome visible. The win or lose screen follows 0.3 s later,
    // which is why the outcome is checked after a further wait.
    EXPECT_FALSE(shown("winPanel"));
    EXPECT_FALSE(shown("losePanel"));
    h.stepSeconds(0.3f);
    EXPECT_EQ(shown("winPanel"), opponentHolds);
    EXPECT_EQ(shown("losePanel"), !opponentHolds);
    EXPECT_EQ(shown("sahuaPanel2"), opponentHolds) << "confetti on a win only";
    for (const char* emitter : teeter::kConfettiNames)
      EXPECT_EQ(object(emitter).getComponent<platform::ParticleSystem>()->isPlaying(), opponentHolds)
          << emitter;
    EXPECT_EQ(result().winShown(), opponentHolds);
  }
}

TEST_F(MatchResultTest, FallAfterTheNextPieceExistsCountsAgainstItsHolder) {
  laterResult(100, 0);
  startMatch(/*playerFirst=*/true);  // the player places the first piece well
  GameObject* first = field().currentPiece();
  h.down(540, 900);
  h.step();
  h.up(540, 900);
  h.step();
  // The first piece has to settle before the next one spawns, so this waits up to 10 seconds of
  // game time for the current piece to change. The old pointer stays usable because a placed piece
  // remains in the scene.
  for (int i = 0; i < 10 * 60 && field().currentPiece() == first; ++i) h.step();
  ASSERT_NE(field().currentPiece(), first) << "the next piece exists";
  ASSERT_EQ(field().roundNum, 2);
  ASSERT_TRUE(game().isOppentOrder) << "the turn passed to the opponent with the spawn";
  first->setPosition({6.0f, first->position().y + 1.0f, first->position().z});
  // A settled body may be asleep, and the physics does not simulate a sleeping body. Moving the
  // piece past the table is therefore not enough: without waking it, it could hang in the air and
  // no result would come.
  first->getComponent<platform::Rigidbody2D>()->wakeUp();
  ASSERT_TRUE(runUntilResult());
  h.stepSeconds(0.3f);
  EXPECT_TRUE(shown("winPanel")) << "the first piece was the player's, the current one is not";
  // Rounds played, the piece in hand included, and the score before its change.
  EXPECT_EQ(digits({"winRound1", "winRound2"}, teeter::DigitSheet::Large), (std::vector<int>{-1, 2}));
  EXPECT_EQ(digits({"winScore1", "winScore2", "winScore3", "winScore4"}, teeter::DigitSheet::Large),
            (std::vector<int>{-1, 1, 0, 0}));
}

TEST_F(MatchResultTest, ResultCameraBacksAwayToTwentyEightAndStops) {
  startMatch(/*playerFirst=*/false);
  auto& cam = object("resultCamera");
  EXPECT_FALSE(cam.activeSelf());
  EXPECT_FLOAT_EQ(cam.position().z, -9.95f);
  currentPieceFallsOff();
  h.step();
  EXPECT_TRUE(cam.activeSelf());
  EXPECT_LT(cam.position().z, -9.95f);
  EXPECT_FALSE(result().cameraMoveStop);
  h.stepSeconds(0.4f);
  EXPECT_TRUE(result().cameraMoveStop);
  // The camera moves in steps of up to 50/60, about 0.83 units a frame, and must stop without
  // passing -28, so it may rest anywhere from -28 to about -27.17. From -9.95 that is some 18
  // units, or 0.36 s at 50 units a second, which fits in the 0.4 s stepped above.
  EXPECT_GE(cam.position().z, -28.0f);
  EXPECT_LT(cam.position().z, -28.0f + 50.0f / 60.0f);
  EXPECT_FLOAT_EQ(cam.position().x, 0.0f);
}

TEST_F(MatchResultTest, FirstResultOfAFreshProfileLostOffersOnlyTheNoVideoButton) {
  startMatch(/*playerFirst=*/true);
  EXPECT_EQ(pref(teeter::keys::kScore), 50);
  // The starting gold is read rather than assumed, and the checks below are relative to it.
  const int gold = pref(teeter::keys::kMoney);
  currentPieceFallsOff();
  // The key is already 1 when the result opens, yet the button for a first result is the one shown
  // afterwards. The choice must rest on the value from before this write; testing the key later
  // would offer the wrong buttons.
  EXPECT_EQ(pref(teeter::keys::kEnterResult), 1);
  h.stepSeconds(0.4f);
  EXPECT_TRUE(shown("loseNoAdsBtn"));
  for (const char* hidden : {"loseAdsBtn", "loseBackBtn", "winNoAdsBtn"})
    EXPECT_FALSE(shown(hidden)) << hidden;
  EXPECT_EQ(digits({"loseScore1", "loseScore2", "loseScore3", "loseScore4"}, teeter::DigitSheet::Large),
            (std::vector<int>{-1, -1, 5, 0}));

  ASSERT_TRUE(h.click("loseNoAdsBtn"));
  h.step();
  // The press stores the new score and gold at once, 50 - 5 = 45 and 80 more gold, before any
  // animation. The coin flight changes just what the purse displays, so the stored and the shown
  // amount differ until it ends.
  EXPECT_EQ(pref(teeter::keys::kScore), 45);
  EXPECT_EQ(pref(teeter::keys::kMoney), gold + 80);
  EXPECT_TRUE(shown("maskPanel"));
  EXPECT_FALSE(button("loseNoAdsBtn").interactable());
  EXPECT_FLOAT_EQ(object("loseNoAdsBtn").localScale().x, 0.9f);
  EXPECT_EQ(rewards(),
            (std::vector<platform::RewardCall>{{80.0, std::string(teeter::kReasonSettlementReward)}}));
  EXPECT_TRUE(events().empty());
  EXPECT_EQ(purse(), row(gold)) << "the purse changes when the coins arrive";

  // The coin flight ends after 1.3 s with the rising amount, then the main menu is asked for.
  h.stepSeconds(1.35f);
  EXPECT_NE(h.find("fontEffect"), nullptr);
  EXPECT_FALSE(mainMenuRequested());
  h.stepSeconds(1.1f);
  EXPECT_EQ(h.find("fontEffect"), nullptr);
  EXPECT_TRUE(mainMenuRequested());
  EXPECT_EQ(purse(), row(gold + 80));
  EXPECT_EQ(pref(teeter::keys::kScore), 45) << "one score change";
}

// A match played with a finger leaves the highlight hidden on the result; the first key shows
// it on the reward button showing, and Return presses that button as a click does.
TEST_F(MatchResultTest, TheKeysStartOnTheRewardButtonShowingAndReturnPaysIt) {
  startMatch(/*playerFirst=*/true);
  const int gold = pref(teeter::keys::kMoney);
  currentPieceFallsOff();
  h.stepSeconds(0.4f);
  EXPECT_FALSE(platform::eventSystem().focusShown());
  h.key("Down");
  h.step();
  ASSERT_TRUE(platform::eventSystem().focusShown());
  EXPECT_EQ(platform::eventSystem().currentFocus(), &object("loseNoAdsBtn"));
  h.key("Return");
  h.step();
  EXPECT_EQ(pref(teeter::keys::kMoney), gold + 80);
  EXPECT_EQ(pref(teeter::keys::kScore), 45);
  EXPECT_FALSE(button("loseNoAdsBtn").interactable());
  EXPECT_FLOAT_EQ(object("loseNoAdsBtn").localScale().x, 0.9f);
  h.stepSeconds(2.5f);
  EXPECT_TRUE(mainMenuRequested());
}

TEST_F(MatchResultTest, LaterWinWithTheBackButtonReturnsWithoutARisingAmount) {
  laterResult(100, 30);
  startMatch(/*playerFirst=*/false);
  currentPieceFallsOff();
  EXPECT_EQ(purse(), (std::vector<int>{-1, -1, 3, 0}));
  h.stepSeconds(0.4f);
  EXPECT_TRUE(shown("winAdsBtn"));
  EXPECT_FALSE(shown("winNoAdsBtn"));
  EXPECT_TRUE(shown("winBackBtn"));
  EXPECT_FALSE(button("winBackBtn").interactable()) << "clickable from 2.3 s";
  EXPECT_FLOAT_EQ(object("winBackBtn").getComponent<platform::Image>()->alpha(), 0.0f);
  // The click reports success although the disabled button ignores it, so its return value does
  // not tell whether the button reacted. The unchanged score of 100 is the real check.
  ASSERT_TRUE(h.click("winBackBtn"));
  h.step();
  EXPECT_EQ(pref(teeter::keys::kScore), 100);

  h.stepSeconds(2.0f);  // 2.4 s into the result
  EXPECT_TRUE(button("winBackBtn").interactable());
  ASSERT_TRUE(h.click("winBackBtn"));
  h.step();
  // The win adds 10 to the score of 100 and 20 to the purse of 30. Unlike the first-result button,
  // the back button also sends an analytics event of its own.
  EXPECT_EQ(pref(teeter::keys::kScore), 110);
  EXPECT_EQ(pref(teeter::keys::kMoney), 50);
  EXPECT_EQ(events(), std::vector<std::string>{std::string(teeter::kEventBattleModeReturn)});
  EXPECT_EQ(rewards(),
            (std::vector<platform::RewardCall>{{20.0, std::string(teeter::kReasonSettlementReward)}}));
  EXPECT_TRUE(game().clickNoThanks);
  // A second press lands on the mask.
  ASSERT_TRUE(h.click("winBackBtn"));
  h.step();
  EXPECT_EQ(pref(teeter::keys::kScore), 110);

  // The flight lasts about 1.3 s from the press, so these two waits sit on either side of its end.
  // Without a rising amount the main menu is requested right then, about a second sooner than
  // after the first-result button.
  h.stepSeconds(1.25f);
  EXPECT_FALSE(mainMenuRequested());
  EXPECT_EQ(purse(), (std::vector<int>{-1, -1, 3, 0})) << "the purse changes when the coins arrive";
  h.stepSeconds(0.1f);
  EXPECT_TRUE(mainMenuRequested());
  EXPECT_EQ(h.find("fontEffect"), nullptr);
  EXPECT_EQ(purse(), (std::vector<int>{-1, -1, 5, 0}));
}

TEST_F(MatchResultTest, LossWithTheBackButtonAtScoreZeroKeepsZero) {
  laterResult(0, 7);
  startMatch(/*playerFirst=*/true);
  currentPieceFallsOff();
  h.stepSeconds(2.4f);
  ASSERT_TRUE(h.click("loseBackBtn"));
  h.step();
  EXPECT_EQ(pref(teeter::keys::kScore), 0);
  // The score stays at 0 instead of going to -5, while the gold still grows by the 1 paid for a
  // loss, from 7 to 8.
  EXPECT_EQ(pref(teeter::keys::kMoney), 8);
  EXPECT_EQ(rewards(),
            (std::vector<platform::RewardCall>{{1.0, std::string(teeter::kReasonSettlementReward)}}));
}

TEST_F(MatchResultTest, VideoWithoutAReadyVideoThenBackChangesTheScoreOnce) {
  laterResult(100, 0);
  startMatch(/*playerFirst=*/false, /*videoReady=*/false);
  currentPieceFallsOff();
  h.stepSeconds(0.5f);
  ASSERT_TRUE(h.click("winAdsBtn"));
  h.step();
  // With no video ready, the press brings up the loading mask instead of the mask that ends the
  // result. Score and events stay untouched, because they change when a video shows and not when
  // it is asked for.
  EXPECT_TRUE(shown("maskLoading"));
  EXPECT_FALSE(shown("maskPanel"));
  EXPECT_FALSE(button("winAdsBtn").interactable());
  EXPECT_FLOAT_EQ(object("winAdsBtn").localScale().x, 0.9f);
  EXPECT_EQ(pref(teeter::keys::kScore), 100);
  EXPECT_TRUE(events().empty());

  h.stepSeconds(2.0f);
  ASSERT_TRUE(h.click("winBackBtn"));
  h.step();
  // The vain video press must leave the result open for another button. The back button then gives
  // its usual 10 points and 20 gold, and the score has moved once, not twice.
  EXPECT_EQ(pref(teeter::keys::kScore), 110);
  EXPECT_EQ(pref(teeter::keys::kMoney), 20);
  EXPECT_FLOAT_EQ(object("winAdsBtn").localScale().x, 0.9f) << "the pressed button stays pressed";
}

// The gold is what the video adds to the purse of 10, and the rewards are the full list of reward
// calls expected, empty when the video is closed early.
struct VideoCase {
  bool watchToEnd;
  int gold;
  std::vector<platform::RewardCall> rewards;
};

TEST_F(MatchResultTest, VideoChangesTheScoreWhenShownAndPaysOnlyWhenWatched) {
  const VideoCase cases[] = {
      {false, 0, {}},
      {true, 80, {{80.0, std::string(teeter::kReasonAdvertReward)}}},
  };
  for (const VideoCase& c : cases) {
    SCOPED_TRACE(c.watchToEnd ? "watched" : "closed early");
    SetUp();
    laterResult(100, 10);
    startMatch(/*playerFirst=*/true, /*videoReady=*/true, 2.0f);
    currentPieceFallsOff();
    h.stepSeconds(0.5f);
    ASSERT_TRUE(h.click("loseAdsBtn"));
    h.step(2);
    // A loss costs its 5 points as soon as the video shows, 100 to 95, so closing it early cannot
    // avoid the change. The gold is decided later, at the close.
    EXPECT_EQ(pref(teeter::keys::kScore), 95) << "changed as the video shows";
    EXPECT_EQ(events(), std::vector<std::string>{std::string(teeter::kEventBattleModeLoseAdv)});
    EXPECT_TRUE(shown("maskPanel"));
    EXPECT_NE(h.find("adOverlay"), nullptr);
    EXPECT_FALSE(game().clickNoThanks);

    // The video runs for 2 seconds, so 2.1 s takes it past its end and 0.5 s leaves it unfinished.
    // The close button is there in both cases, and the time already played decides the payment.
    h.stepSeconds(c.watchToEnd ? 2.1f : 0.5f);
    ASSERT_TRUE(h.click(platform::kAdCloseButton));
    h.step(2);
    EXPECT_EQ(pref(teeter::keys::kMoney), 10 + c.gold);
    EXPECT_EQ(rewards(), c.rewards);
    EXPECT_EQ(h.find("cold0"), nullptr);
    h.stepSeconds(0.5f);
    EXPECT_NE(h.find("cold0"), nullptr) << "the coins fly 0.5 s after the close";
    // The flight starts 0.5 s after the close and takes about 1.3 s, so the rising amount appears
    // near 1.8 s. These waits reach a little over 1.9 s, and the next one outlasts the rising
    // amount.
    h.stepSeconds(1.4f);
    EXPECT_NE(h.find("fontEffect"), nullptr) << "the rising amount shows 80 either way";
    h.stepSeconds(1.1f);
    EXPECT_TRUE(mainMenuRequested());
    EXPECT_EQ(pref(teeter::keys::kScore), 95);
    // The purse ends on the stored gold, whatever amount was shown rising: 10 + 80 = 90 after a
    // watched video, and still 10 after one closed early.
    EXPECT_EQ(purse(), c.gold ? (std::vector<int>{-1, -1, 9, 0}) : (std::vector<int>{-1, -1, 1, 0}));
  }
}

// Gold, ladder score and the result count stop at the largest whole number instead of wrapping
// round to a negative purse.
TEST_F(MatchResultTest, RewardsAtTheLimitOfACounterKeepItThere) {
  struct Case {
    const char* name;
    bool playerFirst;  // the player's piece falls: a loss
    const char* backButton;
    int score, money, enterMainS;
    int scoreAfter, moneyAfter;
  };
  // Each row starts at or near a limit. A purse 10 short of the maximum would pass it by 10 with
  // the 20 gold of a win and stops at INT_MAX instead. The rows also show that the counters are
  // held separately: a full purse does not keep the score from moving.
  const Case cases[] = {
      {"win, full purse", false, "winBackBtn", 100, INT_MAX, 0, 110, INT_MAX},
      {"win, purse 10 short", false, "winBackBtn", 100, INT_MAX - 10, 0, 110, INT_MAX},
      {"win, highest score", false, "winBackBtn", INT_MAX, 30, 0, INT_MAX, 50},
      {"loss, full purse, most results", true, "loseBackBtn", 100, INT_MAX, INT_MAX, 95, INT_MAX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SetUp();
    laterResult(c.score, c.money);
    h.prefs().setInt(teeter::keys::kEnterMainS, c.enterMainS);
    startMatch(c.playerFirst);
    currentPieceFallsOff();
    // The expected value is chosen with a condition because adding 1 to INT_MAX is undefined for a
    // signed int, and the test itself must not do that.
    EXPECT_EQ(pref(teeter::keys::kEnterMainS), c.enterMainS == INT_MAX ? INT_MAX : c.enterMainS + 1);
    h.stepSeconds(2.4f);
    ASSERT_TRUE(h.click(c.backButton));
    h.step();
    EXPECT_EQ(pref(teeter::keys::kScore), c.scoreAfter);
    EXPECT_EQ(pref(teeter::keys::kMoney), c.moneyAfter);
  }
}

TEST_F(MatchResultTest, AWatchedVideoAtAFullPurseKeepsItFull) {
  for (const int money : {INT_MAX, INT_MAX - 1}) {
    SCOPED_TRACE(money);
    SetUp();
    laterResult(100, money);
    startMatch(/*playerFirst=*/true, /*videoReady=*/true, 2.0f);
    currentPieceFallsOff();
    h.stepSeconds(0.5f);
    ASSERT_TRUE(h.click("loseAdsBtn"));
    h.step(2);
    h.stepSeconds(2.1f);
    ASSERT_TRUE(h.click(platform::kAdCloseButton));
    h.step(2);
    EXPECT_EQ(pref(teeter::keys::kMoney), INT_MAX);
    // The report carries the full 80 even though the purse could take just 0 or 1 more. The limit
    // applies to the stored gold, not to what is sent to analytics.
    EXPECT_EQ(rewards(),
              (std::vector<platform::RewardCall>{{80.0, std::string(teeter::kReasonAdvertReward)}}));
  }
}

// The back buttons are ordinary buttons with press feedback: no shrink while disabled, a
// shrink while pressed, back to 1 as soon as the finger slides off, and no click then.
TEST_F(MatchResultTest, BackButtonShrinksWhilePressedOnlyOnceClickable) {
  laterResult(100, 0);
  startMatch(/*playerFirst=*/false);
  currentPieceFallsOff();
  h.stepSeconds(0.5f);
  GameObject& back = object("winBackBtn");
  const platform::Vec2 centre = back.getComponent<platform::RectTransform>()->screenRect().center();
  // The rectangle is in screen pixels, but the harness takes touches in units of the reference
  // width. One factor serves both axes, since the scale follows the width alone.
  const float toReference = platform::kReferenceWidth / static_cast<float>(platform::screenSize().width);
  const float x = centre.x * toReference, y = centre.y * toReference;
  h.down(x, y);
  h.step();
  EXPECT_FLOAT_EQ(back.localScale().x, 1.0f) << "disabled: no shrink";
  h.up(x, y);
  h.step();

  h.stepSeconds(2.0f);
  h.down(x, y);
  h.step();
  EXPECT_FLOAT_EQ(back.localScale().x, teeter::kPressedScale);
  // The finger moves well off the button while still down. That must undo the shrink immediately,
  // and the later release outside must not count as a click, so the score stays at 100.
  h.move(x, y + 400.0f);
  h.step();
  EXPECT_FLOAT_EQ(back.localScale().x, 1.0f) << "the finger slid off";
  h.up(x, y + 400.0f);
  h.step();
  EXPECT_EQ(pref(teeter::keys::kScore), 100) << "released off the button: no click";
  EXPECT_TRUE(button("winBackBtn").interactable());
}

// The reveal: buttons grow from 0.3 s, pulse from 1.05 s, the back button fades in from 2.3 s.
// The lose screen's no-video button pulses in 0.5 s, the other three in 0.75 s.
TEST_F(MatchResultTest, RevealTimingsAndTheLoseScreensFasterPulse) {
  // No earlier result is set up here, so this is a first result and the no-video button is the one
  // on view. The other buttons still run their animations while hidden, which is why their scale
  // and clickable state can be timed in the same match.
  startMatch(/*playerFirst=*/true);
  currentPieceFallsOff();
  GameObject& adsButton = object("loseAdsBtn");
  GameObject& noAdsButton = object("loseNoAdsBtn");
  GameObject& back = object("loseBackBtn");
  GameObject& header = object("loseUpPanel");
  // Taken while the lose screen is still hidden and the header is at its resting place. This is
  // the height it must come back to after dropping in.
  const float headerY = header.position().y;
  int headerBack = -1;
  // Ticks from the opening until each button first shrinks back to 1, and until the no-video
  // button is back at 1.1.
  int adsAtOne = -1, noAdsAtOne = -1, noAdsBack = -1, backClickable = -1;
  for (int tick = 1; tick <= 180; ++tick) {
    h.step();
    // The opening frame itself counts towards the delay, so 0.3 s, or 18 frames, is reached on the
    // 17th step after it.
    if (tick == 16) {
      EXPECT_FALSE(shown("losePanel"));
    } else if (tick == 17) {
      EXPECT_TRUE(shown("losePanel")) << "0.3 s from the opening frame";
      EXPECT_GT(header.position().y, headerY + 100.0f) << "the header drops in from above";
    }
    if (tick > 17 && headerBack < 0 && std::abs(header.position().y - headerY) < 1e-3f) headerBack = tick;
    // A button passes through scale 1 while it grows from nothing to 1.1. Looking from tick 61 on
    // skips that growth, so the first value back at 1 belongs to the pulse that starts at 1.05 s.
    const bool grown = tick > 60;
    if (grown && adsAtOne < 0 && adsButton.localScale().x <= 1.0001f) adsAtOne = tick;
    if (grown && noAdsAtOne < 0 && noAdsButton.localScale().x <= 1.0001f) noAdsAtOne = tick;
    // The return to 1.1 counts once the button has been down at 1. Without that order the size
    // reached at the end of the growth would be taken for the end of the first pulse.
    if (noAdsAtOne > 0 && noAdsBack < 0 && noAdsButton.localScale().x >= 1.0999f) noAdsBack = tick;
    if (backClickable < 0 && button("loseBackBtn").interactable()) backClickable = tick;
  }
  ASSERT_GT(noAdsAtOne, 0);
  // The first shrink ends at 1.05 + 0.5 = 1.55 s, about tick 93, for the no-video button and at
  // 1.05 + 0.75 = 1.8 s, about tick 108, for the video button. A tolerance of two frames absorbs
  // the rounding of times to whole ticks.
  EXPECT_NEAR(noAdsAtOne / 60.0f, 1.05f + 0.5f, 2.0f / 60.0f);
  EXPECT_NEAR(adsAtOne / 60.0f, 1.05f + 0.75f, 2.0f / 60.0f);
  EXPECT_NEAR((noAdsBack - noAdsAtOne) / 60.0f, 0.5f, 1.0f / 60.0f);
  EXPECT_NEAR(backClickable / 60.0f, 2.3f, 1.0f / 60.0f);
  EXPECT_NEAR((headerBack - 17) / 60.0f, 0.3f, 1.0f / 60.0f);
  // Three seconds in, the back button is still partly transparent although it has been clickable
  // since 2.3 s: it accepts presses from the start of its fade, not from the end.
  EXPECT_LT(back.getComponent<platform::Image>()->alpha(), 1.0f);
  h.stepSeconds(1.0f);
  EXPECT_FLOAT_EQ(back.getComponent<platform::Image>()->alpha(), 1.0f);
  EXPECT_FLOAT_EQ(result().tweener4->duration(), 0.5f);
  EXPECT_FLOAT_EQ(result().tweener3->duration(), 0.75f);
  // The pulse is still running about 4 s into the result, long after one shrink and return of 0.5
  // s each, so it repeats.
  EXPECT_TRUE(result().tweener4->isPlaying());
}

}  // namespace

namespace {

// The lower parts of both result screens shrink to 0.8 on screens no taller than 1.5 widths.
TEST(MatchResultLayoutTest, ShortScreensShrinkTheLowerPartsOfTheResultScreens) {
  struct Case {
    int width, height;
    float scale;
  };
  // The first size lies exactly on the limit, 960 / 640 = 1.5, and must shrink, so the comparison
  // includes equality. The second is taller, 960 / 540 = 1.78, and keeps its full size.
  for (const Case& c : {Case{640, 960, 0.8f}, Case{540, 960, 1.0f}}) {
    // The screen size is fixed when the harness is created, so each case needs its own and the
    // fixture's shared one would not do.
    teeter::Harness h({.width = c.width, .height = c.height});
    h.load("GameScene");
    for (const char* name : {"winButtomPanel", "loseButtomPanel"}) {
      // The result screens are hidden when the scene has just loaded, so the lookup has to include
      // inactive objects.
      const platform::Vec3 s = h.scene().findIncludingInactive(name)->localScale();
      EXPECT_FLOAT_EQ(s.x, c.scale) << name << " at " << c.width << "x" << c.height;
      EXPECT_FLOAT_EQ(s.y, c.scale) << name;
    }
  }
}

}  // namespace
