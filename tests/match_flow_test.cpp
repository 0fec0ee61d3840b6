// The versus match flow played through the harness: the turn order and its hand-over, the
// opening, the banners, the countdown and its automatic drop, the round counter, the labels,
// and the side that loses a fall.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/harness.h"
#include "effects/digit_row.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "foundation/tables.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "stacking/stacking_field.h"
#include "support/scene_objects.h"
#include "support/temp_folder.h"
#include "support/versus_match.h"
#include "versus/game_scene.h"
#include "versus/jingya_scripts.h"
#include "versus/match_rules.h"

namespace {

using platform::GameObject;
using teeter::gameScene;
using teeter::StackingField;

class MatchFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::prepareOneCarProfile(h.prefs()); }

  gameScene& game() { return testsupport::versusController(h); }
  StackingField& field() { return game().field; }
  GameObject& piece() {
    GameObject* p = field().currentPiece();
    if (!p) throw std::runtime_error("no current piece");
    return *p;
  }
  GameObject& object(const char* name) { return testsupport::sceneObject(h.scene(), name); }
  bool active(const char* name) { return object(name).activeInHierarchy(); }

  // Screen x of play-field x 0 and the banners' travel, in screen pixels.
  float centreX() const { return static_cast<float>(platform::screenSize().width / 2); }
  float travel() {
    const auto* bg = object("bg").getComponent<platform::SpriteRenderer>();
    return teeter::canvasUnits(h.scene(), bg->sprite()->size().x);
  }

  // The next piece at once, with the turn handed over: the current one goes away first, and
  // the opponent's play of it with it, so that nothing of it settles later and spawns a piece
  // of its own.
  void nextSpawn() {
    game().opponent.resetForPiece();
    piece().broadcastMessage("DetroyMe");
    field().isCanGenerateV = true;
    h.step();
  }

  void release() {
    h.down(540, 900);
    h.step();
    h.up(540, 900);
    h.step();
  }

  bool waitForSpawn(int round, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && field().roundNum < round; ++i) h.step();
    return field().roundNum >= round;
  }

  int soundsOf(const std::string& clip) const {
    int n = 0;
    for (const auto& s : h.audio()->played) n += s.clipPath == clip;
    return n;
  }

  // The digit a slot shows, or -1 for a hidden slot.
  int digitShown(const char* slot) {
    GameObject& o = object(slot);
    if (!o.activeSelf()) return -1;
    const auto& sheet = teeter::digitSprites(teeter::DigitSheet::Round);
    const auto sprite = o.getComponent<platform::Image>()->sprite();
    for (size_t d = 0; d < sheet.size(); ++d)
      if (sheet[d] == sprite) return static_cast<int>(d);
    return -2;
  }

  teeter::Harness h;
};

class TurnOrderTest : public MatchFlowTest, public ::testing::WithParamInterface<bool> {};

TEST_P(TurnOrderTest, TheDrawDecidesWhoHoldsTheFirstPieceAndTheScreenFollows) {
  const bool playerFirst = GetParam();
  testsupport::loadVersusMatch(h, playerFirst);
  ASSERT_EQ(field().roundNum, 1);
  EXPECT_EQ(game().isPlayerTurn(), playerFirst);
  EXPECT_EQ(object("rotateBtn").getComponent<platform::Button>()->interactable(), playerFirst);
  EXPECT_FLOAT_EQ(object("rotateBtn").getComponent<platform::Image>()->color().a, playerFirst ? 1.0f : 0.5f)
      << "faded while it cannot be clicked";
  EXPECT_EQ(soundsOf("Sounds/myturn"), playerFirst ? 1 : 0);
  EXPECT_EQ(active("touchImg"), playerFirst) << "the round-1 hint only for the player";
  // The banner of the side that plays is centred, the other waits one background width away;
  // both keep their height.
  GameObject& playing = object(playerFirst ? "myTurnImage" : "oppenTurnImage");
  GameObject& waiting = object(playerFirst ? "oppenTurnImage" : "myTurnImage");
  EXPECT_FLOAT_EQ(playing.position().x, centreX());
  EXPECT_FLOAT_EQ(waiting.position().x, centreX() + travel());
  EXPECT_FLOAT_EQ(playing.position().y, waiting.position().y);
  EXPECT_EQ(playing.localScale().x, 0.0f) << "the opening grows them in";
  // The countdown of the side that plays shows from the next frame.
  EXPECT_TRUE(game().beginCountDown);
  h.step();
  EXPECT_EQ(active("downCountPanel"), playerFirst);
  EXPECT_EQ(active("downCountPanel1"), !playerFirst);
}

INSTANTIATE_TEST_SUITE_P(PlayerFirst, TurnOrderTest, ::testing::Bool());

TEST_F(MatchFlowTest, OpeningSlidesTheBarAndButtonInThenGrowsBannersAndTableThenLiftsTheMask) {
  testsupport::loadVersusMatch(h, false);  // the first spawn starts the opening
  const float barStart = object("gameUpPanel").position().y;
  const float buttonStart = object("rotateBtn").position().y;
  EXPECT_TRUE(active("maskPanel"));
  GameObject& table = *field().tableObject();
  GameObject& playing = object("oppenTurnImage");
  GameObject& waiting = object("myTurnImage");
  EXPECT_EQ(table.localScale().x, 0.0f);

  h.step(43);  // 0.73 s into the opening
  EXPECT_EQ(waiting.localScale().x, 0.0f);
  h.step();  // 0.75 s: the slides are home, the banners and the table start to grow
  const float slide = teeter::canvasUnits(h.scene(), 5.0f);
  // The spawn's own frame already moved them a little.
  EXPECT_LE(barStart - object("gameUpPanel").position().y, slide + 1e-3f) << "from 5 units above";
  EXPECT_GT(barStart - object("gameUpPanel").position().y, 0.9f * slide);
  EXPECT_LE(object("rotateBtn").position().y - buttonStart, slide + 1e-3f) << "from 5 units below";
  EXPECT_GT(object("rotateBtn").position().y - buttonStart, 0.9f * slide);
  EXPECT_FLOAT_EQ(object("rotateBtn").position().y, game().roBtnPosY);
  EXPECT_EQ(waiting.localScale().x, 1.0f) << "the waiting banner is set at once";
  EXPECT_EQ(playing.localScale().x, 0.0f);
  EXPECT_EQ(table.localScale().x, 0.0f);
  h.step(14);
  EXPECT_GT(playing.localScale().x, 0.0f);
  EXPECT_LT(table.localScale().x, 1.0f);
  EXPECT_TRUE(active("maskPanel"));
  h.step();  // 1 s: the mask lifts
  EXPECT_FLOAT_EQ(playing.localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(table.localScale().x, 1.0f);
  EXPECT_FALSE(active("maskPanel"));
  EXPECT_EQ(game().beginTime, 2);
  // Only the first spawn opens the match.
  const float barY = object("gameUpPanel").position().y;
  nextSpawn();
  EXPECT_FLOAT_EQ(object("gameUpPanel").position().y, barY);
}

TEST_F(MatchFlowTest, LaterSpawnsSlideTheBannerThatPlayedOutAndTheOneThatPlaysIn) {
  testsupport::loadVersusMatch(h, true);
  h.stepSeconds(2.3f);
  GameObject& mine = object("myTurnImage");
  GameObject& theirs = object("oppenTurnImage");
  struct Slide {
    GameObject& out;
    GameObject& in;
  };
  // Round 2 goes to the opponent (type 1), round 3 back to the player (type 2).
  for (const Slide s : {Slide{mine, theirs}, Slide{theirs, mine}}) {
    nextSpawn();  // the spawn's own frame already moved them a little
    EXPECT_LE(s.out.position().x, centreX());
    EXPECT_GT(s.out.position().x, centreX() - 0.1f * travel());
    EXPECT_LE(s.in.position().x, centreX() + travel());
    EXPECT_GT(s.in.position().x, centreX() + 0.9f * travel());
    const float y = s.in.position().y;
    h.step(29);
    EXPECT_LT(s.out.position().x, centreX());
    EXPECT_GT(s.in.position().x, centreX());
    h.step(30);  // 1 s
    EXPECT_NEAR(s.out.position().x, centreX() - travel(), 1e-2f);
    EXPECT_NEAR(s.in.position().x, centreX(), 1e-2f);
    EXPECT_FLOAT_EQ(s.in.position().y, y);
  }
}

TEST_F(MatchFlowTest, TouchHintShowsAtOnceOnlyOnThePlayersFirstPieceOfTheMatch) {
  // The player first: at once in round 1; never on the opponent's turn, however long it lasts.
  testsupport::loadVersusMatch(h, true);
  EXPECT_TRUE(active("touchImg"));
  h.stepSeconds(2.3f);
  nextSpawn();
  EXPECT_FALSE(active("touchImg"));
  for (int i = 0; i < 330 && game().isOppentOrder; ++i) {
    h.step();
    ASSERT_FALSE(active("touchImg")) << "opponent's turn, tick " << i;
  }

  // The opponent first: nothing in round 1, and the player's first piece (round 2) only gets
  // the hint after five idle seconds, like every later piece.
  testsupport::loadVersusMatch(h, false);
  EXPECT_FALSE(active("touchImg"));
  h.stepSeconds(2.3f);
  EXPECT_FALSE(active("touchImg"));
  nextSpawn();
  ASSERT_TRUE(game().isPlayerTurn());
  EXPECT_FALSE(active("touchImg"));
  h.stepSeconds(4.9f);
  EXPECT_FALSE(active("touchImg"));
  h.stepSeconds(0.2f);
  EXPECT_TRUE(active("touchImg"));
}

TEST_F(MatchFlowTest, RotateClicksDoNothingOnTheOpponentsTurn) {
  testsupport::loadVersusMatch(h, false);
  h.stepSeconds(1.2f);  // the mask has lifted
  ASSERT_FALSE(active("maskPanel"));
  h.click("rotateBtn");
  h.step();
  h.click("rotateBtn");
  h.step();
  EXPECT_EQ(field().rotateClickCountV, 0);
  EXPECT_EQ(soundsOf("Sounds/rotateBtn"), 0) << "the button is not clickable";
  // The handler itself also checks the turn; it still sounds.
  EXPECT_TRUE(game().callMethod("rotateBtnClick"));
  EXPECT_EQ(field().rotateClickCountV, 0);
  EXPECT_EQ(soundsOf("Sounds/rotateBtn"), 1);

  // The player's turn: the same click counts.
  nextSpawn();
  ASSERT_TRUE(object("rotateBtn").getComponent<platform::Button>()->interactable());
  EXPECT_FLOAT_EQ(object("rotateBtn").getComponent<platform::Image>()->color().a, 1.0f);
  h.click("rotateBtn");
  h.step();
  EXPECT_EQ(field().rotateClickCountV, 1);
}

TEST_F(MatchFlowTest, PlayersCountdownShowsTwentyToZeroThenDropsThePieceWhereItHovers) {
  h.prefs().setInt(teeter::keys::kScore, 60);  // the guide line is offered
  testsupport::loadVersusMatch(h, true);
  // Until its first tick the clock shows 20.
  EXPECT_EQ(game().daojishiCount, 20);
  h.step();  // 1 tick after the spawn
  EXPECT_EQ(digitShown("downCountImg1"), 2);
  EXPECT_EQ(digitShown("downCountImg2"), 0);
  h.step(58);  // 59 ticks
  EXPECT_EQ(game().daojishiCount, 20);
  h.step();  // 1 s: the first tick shows 20
  EXPECT_EQ(game().daojishiCount, 19);
  EXPECT_EQ(digitShown("downCountImg1"), 2);
  EXPECT_EQ(digitShown("downCountImg3"), 2) << "both clocks are drawn";

  // Hold the piece off-centre with the guide line under it, and never let go.
  h.stepSeconds(1.5f);
  h.down(540, 900);
  h.step();
  h.move(700, 900);
  h.step(3);
  GameObject& p = piece();
  const float heldX = p.position().x;
  ASSERT_GT(heldX, 0.5f);
  GameObject& line = *field().fzLine.lock();
  ASSERT_TRUE(line.activeSelf());
  const float lineWidth = line.getComponent<platform::SpriteRenderer>()->size().x;
  ASSERT_GT(lineWidth, 0.0f);
  EXPECT_EQ(digitShown("downCountImg2"), 9) << "19 at 2.5 s";

  // 21 s: 0, the tens slot hidden.
  h.step(21 * 60 - 60 - 90 - 4);
  EXPECT_EQ(game().daojishiCount, -1);
  EXPECT_EQ(digitShown("downCountImg1"), -1);
  EXPECT_EQ(digitShown("downCountImg2"), 0);
  EXPECT_TRUE(active("downCountPanel"));
  h.step(59);
  EXPECT_EQ(p.getComponent<platform::Rigidbody2D>(), nullptr);
  const int dropsBefore = soundsOf("Sounds/drop");
  h.step();  // 22 s: the 22nd tick ends it, and the piece drops in the same frame
  auto* body = p.getComponent<platform::Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_FALSE(p.getComponent<platform::Collider2D>()->isTrigger());
  EXPECT_EQ(body->collisionDetection(), platform::CollisionDetectionMode2D::Continuous);
  EXPECT_FLOAT_EQ(p.position().x, heldX);
  EXPECT_FALSE(field().isCanClickBtnV);
  EXPECT_FALSE(game().beginCountDown);
  EXPECT_FALSE(game().myDownCountEnd);
  EXPECT_EQ(soundsOf("Sounds/drop"), dropsBefore + 1);
  EXPECT_FALSE(line.activeSelf());
  EXPECT_FLOAT_EQ(line.getComponent<platform::SpriteRenderer>()->size().x, lineWidth)
      << "unlike a release, the time-out leaves the line its size";
  // The finger lifted afterwards changes nothing.
  h.up(700, 900);
  h.step();
  EXPECT_EQ(soundsOf("Sounds/drop"), dropsBefore + 1);
  h.step();
  EXPECT_FALSE(active("downCountPanel"));
  // Between turns the hidden clock is set back to 20, and stays so.
  for (int i = 0; i < 2; ++i, h.step(30)) {
    EXPECT_EQ(digitShown("downCountImg1"), 2);
    EXPECT_EQ(digitShown("downCountImg2"), 0);
    EXPECT_EQ(digitShown("downCountImg3"), 2);
    EXPECT_EQ(digitShown("downCountImg4"), 0);
  }
}

TEST_F(MatchFlowTest, ReleaseInMidSecondCarriesTheRemainderIntoTheOpponentsCountdown) {
  testsupport::loadVersusMatch(h, true);
  h.step(120);  // the second tick
  ASSERT_EQ(game().daojishiCount, 18);
  h.step(22);
  h.down(540, 900);
  h.step();
  h.up(540, 900);
  h.step();  // released 24 ticks (0.4 s) after the tick
  EXPECT_FALSE(game().beginCountDown);
  EXPECT_NEAR(game().dowmcountSimple, 400.0f, 0.1f);
  h.stepSeconds(1.0f);
  EXPECT_NEAR(game().dowmcountSimple, 400.0f, 0.1f) << "nothing accumulates between turns";
  ASSERT_TRUE(waitForSpawn(2, 8.0f));
  ASSERT_TRUE(game().isOppentOrder);
  EXPECT_EQ(game().daojishiCount, 20);
  // The opponent's first tick comes 36 ticks (0.6 s) after its spawn, not a whole second.
  int ticks = 0;
  while (game().daojishiCount == 20 && ticks < 120) {
    h.step();
    ++ticks;
  }
  EXPECT_EQ(ticks, 36);
  EXPECT_TRUE(active("downCountPanel1"));
  EXPECT_FALSE(active("downCountPanel"));
}

TEST_F(MatchFlowTest, RoundCounterShowsOneDigitUpToNineAndTwoFromTen) {
  testsupport::loadVersusMatch(h, true);
  h.stepSeconds(1.2f);
  for (int round = 1; round <= 11; ++round) {
    if (round > 1) nextSpawn();
    ASSERT_EQ(field().roundNum, round);
    EXPECT_EQ(digitShown("round1"), round >= 10 ? round / 10 : -1) << "round " << round;
    EXPECT_EQ(digitShown("round2"), round % 10) << "round " << round;
  }
}

TEST_F(MatchFlowTest, LabelsShowBothPlayersNamesScoresAndRankIcons) {
  auto& p = h.prefs();
  p.setString(teeter::keys::kName, "小林");
  p.setInt(teeter::keys::kScore, 120);
  p.setString(teeter::keys::kOppentName, "阿飞");
  p.setInt(teeter::keys::kOppentScore, 260);
  testsupport::loadVersusMatch(h, true);
  auto text = [&](const char* name) { return object(name).getComponent<platform::Text>()->text(); };
  EXPECT_EQ(text("niText"), "小林");
  EXPECT_EQ(text("myscoreText"), "120");
  EXPECT_EQ(text("oppentNameText"), "阿飞");
  EXPECT_EQ(text("oppentScoreText"), "260");
  auto icon = [&](const char* name) { return object(name).getComponent<platform::Image>()->sprite(); };
  ASSERT_NE(teeter::judgeRank(120), teeter::judgeRank(260));
  EXPECT_EQ(icon("myRankImg"), platform::loadSprite(teeter::rankIconSprite(teeter::judgeRank(120) + 1)));
  EXPECT_EQ(icon("oppentRankImg"), platform::loadSprite(teeter::rankIconSprite(teeter::judgeRank(260) + 1)));
}

TEST_F(MatchFlowTest, MissingOpponentKeysShowAnEmptyNameAndAScoreOfZero) {
  testsupport::loadVersusMatch(h, true);
  EXPECT_EQ(object("oppentNameText").getComponent<platform::Text>()->text(), "");
  EXPECT_EQ(object("oppentScoreText").getComponent<platform::Text>()->text(), "0");
  EXPECT_EQ(object("oppentRankImg").getComponent<platform::Image>()->sprite(),
            platform::loadSprite(teeter::rankIconSprite(teeter::judgeRank(0) + 1)));
}

TEST_F(MatchFlowTest, RestartDrawsTheTurnOrderAfresh) {
  testsupport::loadVersusMatch(h, true);
  h.stepSeconds(1.2f);
  const int restarts = 200;
  int playerHolds = 0, sameAsBefore = 0;
  bool before = game().isPlayerTurn();
  for (int i = 0; i < restarts; ++i) {
    ASSERT_TRUE(game().callMethod("refreshBtnClick"));
    h.step();
    ASSERT_EQ(field().roundNum, 2 + i);
    playerHolds += game().isPlayerTurn();
    sameAsBefore += game().isPlayerTurn() == before;
    before = game().isPlayerTurn();
  }
  // A plain flip at each spawn would alternate and never repeat the holder.
  EXPECT_NEAR(playerHolds / static_cast<double>(restarts), 0.5, 0.1);
  EXPECT_NEAR(sameAsBefore / static_cast<double>(restarts), 0.5, 0.1);
}

struct FallCase {
  const char* what;
  bool afterTheNextSpawn;  // the fallen piece is the player's first; the opponent's piece exists
  bool playerWins;
};

class FallTest : public MatchFlowTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(FallTest, TheSideHoldingTheCurrentPieceLosesWhicheverPieceFell) {
  testsupport::loadVersusMatch(h, true);
  h.stepSeconds(2.3f);
  GameObject& first = piece();
  release();
  if (GetParam().afterTheNextSpawn) {
    ASSERT_TRUE(waitForSpawn(2, 8.0f));
  }
  const bool holder = game().isOppentOrder;
  platform::ObjectRef fallen = first.ref();
  first.setPosition({0.0f, -12.0f, 0.0f});
  h.step();
  EXPECT_TRUE(fallen.expired());
  EXPECT_TRUE(field().isShowResult || active("resultPanel")) << "the result is requested";
  EXPECT_EQ(game().isOppentOrder, holder) << "the turn passes only at a spawn";
  EXPECT_EQ(teeter::playerWinsFall(game().isOppentOrder), GetParam().playerWins);
}

INSTANTIATE_TEST_SUITE_P(
    Falls, FallTest,
    ::testing::Values(FallCase{"the player's piece falls before the next one exists", false, false},
                      FallCase{"the player's piece is knocked off during the opponent's turn", true, true}),
    [](const ::testing::TestParamInfo<FallCase>& c) {
      return std::string(c.param.afterTheNextSpawn ? "AfterTheNextSpawn" : "BeforeIt");
    });

// A black-box run of the game with no input at all: the player's countdown drops each of the
// player's cars where it hovers, the opponent plays its own, and the match ends on a result
// screen that the dump shows.
TEST(MatchFlowBlackBox, AMatchWithoutAnyInputEndsOnAResultScreen) {
  const testsupport::TempFolder folder("teeter-match-without-input");
  for (const int seed : {1, 2, 3}) {
    const std::string dump = (folder.path() / ("dump" + std::to_string(seed) + ".json")).string();
    const std::string profile = (folder.path() / ("profile" + std::to_string(seed))).string();
    const std::string command = std::string(TEETER_BINARY) + " --headless --scene GameScene --seed " +
                                std::to_string(seed) + " --frames 30000 --profile " + profile + " --dump " +
                                dump + " >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::ifstream in(dump);
    const auto state = nlohmann::json::parse(in);
    EXPECT_EQ(state["scene"], "GameScene") << "seed " << seed << ": no reward taken, no return";
    int screens = 0, pieces = 0;
    bool resultPanel = false, playScreen = false;
    for (const auto& o : state["objects"]) {
      const std::string name = o["name"];
      screens += name == "winPanel" || name == "losePanel";
      resultPanel |= name == "resultPanel";
      playScreen |= name == "gamePanel";
      pieces += std::string(o["path"]).rfind("phyLayer/pool/", 0) == 0;
    }
    EXPECT_TRUE(resultPanel) << "seed " << seed;
    EXPECT_EQ(screens, 1) << "seed " << seed << ": the win or the lose screen";
    EXPECT_FALSE(playScreen) << "seed " << seed;
    EXPECT_GE(pieces, 1) << "seed " << seed;
  }
}

}  // namespace
