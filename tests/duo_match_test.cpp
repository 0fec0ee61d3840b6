// The match of two people on one device played through the harness: the name card before the
// first turn, the turns passing between the two with the countdown dropping the car of either at
// 0, the side that loses a fall, the result's rematch and way back, the emotes of both corners,
// and a whole match that leaves the profile as it found it.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "app/harness.h"
#include "effects/reward_effects.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "menu/name_entry.h"
#include "platform/analytics.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/texts.h"
#include "services/analytics_reports.h"
#include "support/analytics_calls.h"
#include "support/scene_objects.h"
#include "support/versus_match.h"
#include "versus/duo_scene.h"
#include "versus/duo_words.h"
#include "versus/jingya_scripts.h"

namespace {

using platform::GameObject;
using teeter::duoScene;

std::map<std::string, platform::PrefValue> profileOf(platform::Preferences& prefs) {
  std::map<std::string, platform::PrefValue> out;
  for (const platform::PrefEntry& e : prefs.all()) out.emplace(e.key, e.value);
  return out;
}

class DuoMatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::prepareOneCarProfile(h.prefs());
    analytics = std::make_shared<platform::RecordingAnalytics>();
    platform::services().installAnalytics(analytics);
  }

  duoScene& duo() { return *h.scene().mainCameraObject()->getComponent<duoScene>(); }
  GameObject& object(const char* name) { return testsupport::sceneObject(h.scene(), name); }
  std::string textOf(const char* name) { return object(name).getComponent<platform::Text>()->text(); }

  // Loads "DuoScene" on `seed` and closes the name card, with `secondName` typed when given.
  void startMatch(uint64_t seed = 1, const char* secondName = nullptr) {
    platform::random().setSeed(seed);
    h.load(teeter::kDuoScene);
    h.step(2);
    if (secondName) typeSecondName(secondName);
    ASSERT_TRUE(h.click("startDuoBtn"));
    h.step(2);
    ASSERT_FALSE(object("nameCard").activeSelf());
  }

  void typeSecondName(const std::string& name) {
    ASSERT_TRUE(h.click("secondNameField"));
    h.step();
    h.text(name);
    h.step();
  }

  // Ticks until round `round` has begun, at most `seconds`.
  bool waitForRound(int round, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 60) && duo().field.roundNum < round; ++i) h.step();
    return duo().field.roundNum >= round;
  }

  // A piece fell off: the result opens against the side holding the current piece.
  void fall() {
    duo().field.isShowResult = true;
    h.step();
  }

  bool clickable(const char* name) {
    auto* b = object(name).getComponent<platform::Button>();
    return b && b->interactable() && object(name).activeInHierarchy();
  }

  teeter::Harness h;
  std::shared_ptr<platform::RecordingAnalytics> analytics;
};

// The main menu's third button, on the left: the menu's button sound and press feedback, the
// mode's analytics event, and the match.
TEST_F(DuoMatchTest, TheMainMenusButtonOpensTheMatch) {
  h.load(teeter::kMainMenuScene);
  h.stepSeconds(2.0f);
  GameObject* label = teeter::findActiveObject(h.scene(), "duoBtn/Text");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->getComponent<platform::Text>()->text(), platform::localText("duo.menuButton"));
  GameObject& button = object("duoBtn");
  EXPECT_LT(button.position().x, static_cast<float>(platform::screenSize().width) / 2.0f);
  const platform::Vec2 at = h.toReference({button.position().x, button.position().y});
  h.down(at.x, at.y);
  h.step(2);
  EXPECT_LT(button.localScale().x, 1.0f) << "it shrinks while pressed";
  EXPECT_EQ(h.scene().name(), teeter::kMainMenuScene);
  h.audio()->played.clear();
  h.up(at.x, at.y);
  h.step();
  ASSERT_FALSE(h.audio()->played.empty());
  EXPECT_EQ(h.audio()->played.back().clipPath, teeter::kButtonSound);
  h.step();
  EXPECT_EQ(h.scene().name(), teeter::kDuoScene);
  EXPECT_EQ(testsupport::eventIds(*analytics).back(), teeter::kEventDuoModeEnter);
  EXPECT_TRUE(object("nameCard").activeInHierarchy());
}

TEST_F(DuoMatchTest, TheNameCardHoldsTheFirstPieceAndNamesBothPlayers) {
  h.prefs().setString(teeter::keys::kName, "小明");
  platform::random().setSeed(1);
  h.load(teeter::kDuoScene);
  h.stepSeconds(3.0f);
  EXPECT_TRUE(object("nameCard").activeInHierarchy());
  EXPECT_EQ(duo().field.roundNum, 0) << "no piece while the card is up";
  EXPECT_EQ(textOf("firstNameText"), "小明");
  EXPECT_EQ(textOf("nameCardTitle"), platform::localText("duo.cardTitle"));

  ASSERT_TRUE(h.click("startDuoBtn"));
  h.step(2);
  EXPECT_EQ(duo().field.roundNum, 1);
  EXPECT_EQ(textOf("leftNameText"), "小明");
  EXPECT_EQ(textOf("rightNameText"), "玩家2");
  EXPECT_EQ(textOf("leftTurnText"), "小明的回合");
  EXPECT_EQ(textOf("rightTurnText"), "玩家2的回合");
}

TEST_F(DuoMatchTest, PlayerTwosNameFollowsTheMenusRule) {
  struct Case {
    const char* typed;
    bool accepted;
    const char* name;  // player 2's name once accepted
  };
  const Case cases[] = {
      {"", true, "玩家2"}, {"Lily7", true, "Lily7"}, {"小红", true, "小红"},
      {"a b", false, ""},  {"名字!", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.typed);
    platform::random().setSeed(1);
    h.load(teeter::kDuoScene);
    h.step(2);
    if (*c.typed) typeSecondName(c.typed);
    ASSERT_TRUE(h.click("startDuoBtn"));
    h.step(2);
    EXPECT_EQ(object("nameCard").activeSelf(), !c.accepted);
    EXPECT_EQ(object("secondNameRefused").activeSelf(), !c.accepted);
    if (c.accepted) {
      EXPECT_EQ(duo().secondName, c.name);
      EXPECT_EQ(textOf("rightTurnText"), std::string(c.name) + "的回合");
    } else {
      EXPECT_EQ(duo().field.roundNum, 0);
      h.stepSeconds(2.1f);
      EXPECT_FALSE(object("secondNameRefused").activeSelf()) << "the refusal shows for two seconds";
    }
  }
}

TEST_F(DuoMatchTest, ARefusedProfileNamePlaysAsPlayerOne) {
  h.prefs().setString(teeter::keys::kName, "a b");
  startMatch();
  EXPECT_EQ(duo().firstName, teeter::defaultPlayerName());
}

// Nobody lets go: each countdown drops the car of whoever holds it at 0, and the next piece is
// the other person's, with the countdown of their side.
TEST_F(DuoMatchTest, TurnsAlternateAndTheCountdownDropsEitherPersonsCarAtZero) {
  startMatch();
  const bool firstRight = duo().isOppentOrder;
  for (int round = 1; round <= 3; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(waitForRound(round, 30.0f));
    const bool right = duo().isOppentOrder;
    EXPECT_EQ(right, round % 2 == 1 ? firstRight : !firstRight);
    EXPECT_TRUE(duo().isPlayerTurn());
    h.stepSeconds(2.0f);
    EXPECT_TRUE(clickable("rotateBtn")) << "the turn button is whoever's turn it is";
    EXPECT_TRUE(object(right ? "downCountPanel1" : "downCountPanel").activeSelf());
    EXPECT_FALSE(object(right ? "downCountPanel" : "downCountPanel1").activeSelf());
    GameObject* piece = duo().field.currentPiece();
    ASSERT_NE(piece, nullptr);
    EXPECT_EQ(piece->getComponent<platform::Rigidbody2D>(), nullptr) << "still hovering";
    h.stepSeconds(19.5f);  // 21.5 s after the spawn
    EXPECT_EQ(piece->getComponent<platform::Rigidbody2D>(), nullptr);
    h.stepSeconds(1.0f);  // the 22nd tick has dropped it where it hovered
    ASSERT_FALSE(piece->isDestroyed());
    EXPECT_NE(piece->getComponent<platform::Rigidbody2D>(), nullptr);
    EXPECT_FALSE(duo().field.isCanClickBtnV);
  }
}

TEST_F(DuoMatchTest, EitherPersonDragsTurnsAndDropsTheirOwnCar) {
  startMatch();
  for (int round = 1; round <= 2; ++round) {
    SCOPED_TRACE(round);
    ASSERT_TRUE(waitForRound(round, 30.0f));
    h.stepSeconds(2.0f);
    GameObject& piece = *duo().field.currentPiece();
    ASSERT_TRUE(h.click("rotateBtn"));
    h.stepSeconds(0.2f);
    EXPECT_NEAR(piece.localEulerAngles().z, -30.0f, 0.01f);
    h.down(540, 1200);
    h.step();
    h.move(700, 1200);
    h.step();
    EXPECT_GT(piece.position().x, 0.5f);
    h.up(700, 1200);
    h.step();
    EXPECT_NE(piece.getComponent<platform::Rigidbody2D>(), nullptr);
    EXPECT_FALSE(duo().beginCountDown) << "a release stops the countdown";
  }
}

// The side holding the current piece when something falls loses: the other one is named.
TEST_F(DuoMatchTest, TheResultNamesTheWinnerAndTheRoundsPlayed) {
  for (bool rightHolds : {false, true}) {
    SCOPED_TRACE(rightHolds);
    analytics->clear();
    startMatch(1, "Lily");
    duo().isOppentOrder = rightHolds;
    duo().field.roundNum = 12;
    fall();
    h.stepSeconds(1.0f);
    EXPECT_TRUE(object("duoWinPanel").activeInHierarchy());
    EXPECT_FALSE(object("gamePanel").activeSelf());
    EXPECT_EQ(textOf("winnerNameText"), std::string(rightHolds ? "玩家1" : "Lily") + "获胜");
    EXPECT_EQ(duo().firstWon(), rightHolds);
    EXPECT_TRUE(object("sahuaPanel2").activeSelf()) << "the win burst";
    EXPECT_TRUE(object("winRays").activeInHierarchy());
    EXPECT_TRUE(object("duoRound1").activeSelf());
    EXPECT_TRUE(clickable("rematchBtn"));
    EXPECT_TRUE(clickable("duoBackBtn"));
    EXPECT_FALSE(object("leftEmotePanel").activeSelf());
    EXPECT_FALSE(object("rightEmotePanel").activeSelf());
    bool reported = false;
    for (const auto& call : analytics->calls())
      if (auto* e = std::get_if<platform::EventCall>(&call); e && e->eventId == teeter::kEventDuoModeResult) {
        reported = true;
        EXPECT_EQ(e->parameters.at("rounds"), 12);
        EXPECT_EQ(e->parameters.at("winner"), rightHolds ? 1 : 2);
      }
    EXPECT_TRUE(reported);
  }
}

TEST_F(DuoMatchTest, TheRematchIsStartedByTheOtherPlayerOnAClearedField) {
  startMatch(5);
  const bool firstRight = duo().isOppentOrder;
  ASSERT_TRUE(waitForRound(1, 1.0f));
  fall();
  h.stepSeconds(1.5f);
  ASSERT_TRUE(h.click("rematchBtn"));
  h.step(3);
  EXPECT_EQ(duo().field.roundNum, 1);
  EXPECT_EQ(duo().isOppentOrder, !firstRight) << "the other player starts";
  EXPECT_FALSE(object("resultPanel").activeSelf());
  EXPECT_TRUE(object("gamePanel").activeSelf());
  EXPECT_TRUE(object("leftEmotePanel").activeSelf());
  EXPECT_EQ(object("pool").childCount(), 1u);
  EXPECT_EQ(h.scene().name(), teeter::kDuoScene);
  // And the next one goes back to the first starter.
  fall();
  h.stepSeconds(1.5f);
  ASSERT_TRUE(h.click("rematchBtn"));
  h.step(3);
  EXPECT_EQ(duo().isOppentOrder, firstRight);
}

TEST_F(DuoMatchTest, TheWayBackReturnsToTheMainMenu) {
  startMatch();
  fall();
  h.stepSeconds(1.5f);
  ASSERT_TRUE(h.click("duoBackBtn"));
  h.step(2);
  EXPECT_EQ(h.scene().name(), teeter::kMainMenuScene);
}

// Each corner's menu shows its own bubble on its own side and writes nothing to the profile.
TEST_F(DuoMatchTest, EachSideSendsEmotesFromItsOwnCorner) {
  startMatch();
  h.stepSeconds(2.0f);
  const auto before = profileOf(h.prefs());
  struct Case {
    const char* menu;
    const char* emote;
    bool right;
  };
  for (const Case& c :
       {Case{"leftEmotePanel", "leftEmote2Btn", false}, Case{"rightEmotePanel", "rightEmote1Btn", true}}) {
    SCOPED_TRACE(c.menu);
    ASSERT_TRUE(h.click(c.menu));
    h.stepSeconds(0.3f);
    ASSERT_TRUE(h.click(c.emote));
    h.stepSeconds(0.4f);
    GameObject& panel = object("addPanel");
    ASSERT_EQ(panel.childCount(), 1u);
    GameObject& bubble = *panel.child(0);
    const float half = static_cast<float>(platform::screenSize().width) / 2.0f;
    EXPECT_EQ(bubble.position().x > half, c.right);
    auto* script = bubble.getComponent<teeter::EmoteBubble>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->index, c.right ? 1 : 2);
    EXPECT_FLOAT_EQ(object(c.menu).localScale().y, 0.0f);
    h.stepSeconds(2.2f);
    EXPECT_EQ(panel.childCount(), 0u);
    EXPECT_FLOAT_EQ(object(c.menu).localScale().y, 1.0f) << "the button of the side that sent it comes back";
  }
  EXPECT_EQ(profileOf(h.prefs()), before);
}

// A whole match, its rematch and the way back: nothing of the profile changes, only the
// analytics hear of it. No video is asked for.
TEST_F(DuoMatchTest, AWholeMatchLeavesTheProfileAsItWas) {
  const auto before = profileOf(h.prefs());
  startMatch(3, "Lily");
  for (int round = 1; round <= 3; ++round) {
    ASSERT_TRUE(waitForRound(round, 30.0f));
    h.stepSeconds(2.0f);
    h.down(540, 1200);
    h.step();
    h.up(540, 1200);
    h.step();
  }
  fall();
  h.stepSeconds(1.5f);
  ASSERT_TRUE(h.click("rematchBtn"));
  h.stepSeconds(3.0f);
  fall();
  h.stepSeconds(1.5f);
  // The main menu's own visit writes its keys: the match ends with the press that leaves, and
  // the menu is loaded at the end of that tick.
  const auto after = profileOf(h.prefs());
  ASSERT_TRUE(h.click("duoBackBtn"));
  h.step();
  EXPECT_EQ(h.engine().lastSceneRequest(), teeter::kMainMenuScene);
  EXPECT_EQ(testsupport::eventIds(*analytics),
            (std::vector<std::string>{std::string(teeter::kEventDuoModeResult),
                                      std::string(teeter::kEventDuoModeResult)}));
  EXPECT_TRUE(testsupport::rewardCalls(*analytics).empty());
  EXPECT_EQ(after, before);
}

}  // namespace
