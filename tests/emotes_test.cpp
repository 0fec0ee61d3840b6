// The emotes of a versus match: the computer's emote rules as plain functions, and the emote
// menu, the bubbles and the five triggers played through the harness in "GameScene".
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <vector>

#include "app/harness.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/canvas.h"
#include "platform/random.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "support/versus_match.h"
#include "versus/emote_rules.h"
#include "versus/game_scene.h"
#include "versus/jingya_scripts.h"

namespace {

using platform::GameObject;
using teeter::AIEmotePlan;
using teeter::EmoteMoment;
using teeter::Emotes;

// A moment at which trigger `t` holds.
EmoteMoment qualifying(int t) {
  switch (t) {
    case 1:
      return {.roundNum = 2, .pieceNotAboveTable = true};
    case 2:
      return {.roundNum = 1};
    case 5:
      return {.roundNum = 6, .mySendExpressRound = 4};
    default:
      return {.roundNum = 8};
  }
}

// --- The rules ---

TEST(EmoteRules, EachTriggerHoldsExactlyUnderItsCondition) {
  struct Case {
    int trigger;
    EmoteMoment moment;
    bool applies;
  };
  const Case cases[] = {
      {1, {.roundNum = 2, .pieceNotAboveTable = true}, true},
      {1, {.roundNum = 1, .pieceNotAboveTable = true}, false},
      {1, {.roundNum = 5, .pieceNotAboveTable = false}, false},
      {1, {.roundNum = 5, .isOppentOrder = true, .pieceNotAboveTable = true}, true},
      {2, {.roundNum = 1}, true},
      {2, {.roundNum = 2}, false},
      {2, {.roundNum = 0}, false},
      {3, {.roundNum = 8}, true},
      {3, {.roundNum = 7}, false},
      {3, {.roundNum = 12, .isOppentOrder = true}, false},
      {3, {.roundNum = 12, .triggleAIExpress3 = 1}, false},
      {4, {.roundNum = 8}, true},
      {4, {.roundNum = 30, .triggleAIExpress3 = 1}, true},
      {4, {.roundNum = 7}, false},
      {4, {.roundNum = 9, .isOppentOrder = true}, false},
      {5, {.roundNum = 6, .mySendExpressRound = 4}, true},
      {5, {.roundNum = 5, .mySendExpressRound = 4}, false},
      {5, {.roundNum = 7, .mySendExpressRound = 4}, false},
      {5, {.roundNum = 2, .mySendExpressRound = 0}, false},
      {5, {.roundNum = 3, .isOppentOrder = true, .mySendExpressRound = 1}, true},
      {0, {.roundNum = 8}, false},
      {6, {.roundNum = 8}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(teeter::emoteTriggerApplies(c.trigger, c.moment), c.applies)
        << "trigger " << c.trigger << " round " << c.moment.roundNum;
  // A computer bubble in its first second blocks every trigger.
  for (int t = 1; t <= teeter::kEmoteTriggerCount; ++t) {
    EmoteMoment m = qualifying(t);
    m.expressAIShowType = 1;
    EXPECT_FALSE(teeter::emoteTriggerApplies(t, m)) << t;
  }
}

// Over many seeded judgements: the share shown, the kind and the spread of the delays.
TEST(EmoteRules, ChanceKindAndDelayOfEachTrigger) {
  struct Case {
    int trigger;
    double chance;
    int kind;  // 0: drawn when the delay ends
    int minDelay;
    int maxDelay;  // -1: shown at once
  };
  const Case cases[] = {
      {1, 0.30, 3, -1, -1}, {2, 0.05, 2, 3, 6}, {3, 0.30, 2, 0, 2}, {4, 0.20, 1, 0, 2}, {5, 0.40, 0, 0, 2},
  };
  constexpr int kJudgements = 200000;
  // Wide enough for chance alone (more than 5 standard deviations), narrow enough that a chance
  // one percent off (a bound of <= for <) fails.
  constexpr double kTolerance = 0.005;
  platform::Random random(8);
  for (const Case& c : cases) {
    int shown = 0;
    std::map<int, int> delays;
    for (int i = 0; i < kJudgements; ++i) {
      const std::optional<AIEmotePlan> plan =
          teeter::judgeAIExpress(c.trigger, qualifying(c.trigger), random);
      if (!plan) continue;
      ++shown;
      EXPECT_EQ(plan->kind, c.kind) << c.trigger;
      EXPECT_EQ(plan->usesOnceAMatch, c.trigger == 3);
      ++delays[plan->delaySeconds.value_or(-1)];
    }
    EXPECT_NEAR(static_cast<double>(shown) / kJudgements, c.chance, kTolerance) << "trigger " << c.trigger;
    ASSERT_EQ(delays.begin()->first, c.minDelay) << c.trigger;
    ASSERT_EQ(delays.rbegin()->first, c.maxDelay) << c.trigger;
    const double even = 1.0 / static_cast<double>(delays.size());
    for (const auto& [delay, count] : delays)
      EXPECT_NEAR(static_cast<double>(count) / shown, even, 0.03)
          << "trigger " << c.trigger << " delay " << delay;
  }
}

TEST(EmoteRules, NothingIsDrawnForAFailedConditionAndKindsAreUniform) {
  platform::Random a(3);
  platform::Random b(3);
  EXPECT_FALSE(teeter::judgeAIExpress(4, {.roundNum = 2}, a));
  EXPECT_EQ(a.range(0, 1000000), b.range(0, 1000000));

  std::array<int, 5> kinds{};
  for (int i = 0; i < 30000; ++i) ++kinds.at(static_cast<size_t>(teeter::drawEmoteKind(a)));
  EXPECT_EQ(kinds[0], 0);
  EXPECT_EQ(kinds[4], 0);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(kinds[static_cast<size_t>(k)] / 30000.0, 1.0 / 3.0, 0.015) << k;
}

// --- In the match ---

class EmotesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::prepareOneCarProfile(h.prefs());
    startMatch();
  }

  // A fresh match whose first piece the player holds and has popped in, with its countdown
  // stopped and no computer emote on its way: the first spawn is judged while a computer
  // bubble would block it.
  void startMatch() {
    h.load("GameScene");
    emotes().expressAIShowType = 1;
    h.step(1);
    emotes().expressAIShowType = 0;
    testsupport::handTurnToPlayer(h);
    controller().beginCountDown = false;
    h.stepSeconds(2.3f);  // the opening is over and the first piece has popped in
  }

  teeter::gameScene& controller() { return *h.scene().mainCameraObject()->getComponent<teeter::gameScene>(); }
  Emotes& emotes() { return controller().emotes; }
  GameObject& object(const char* name) {
    GameObject* o = h.find(name);
    if (!o) throw std::runtime_error(std::string("no object ") + name);
    return *o;
  }
  float units(float u) { return teeter::canvasUnits(h.scene(), u); }

  // The bubbles under "addPanel" that are not on their way out.
  std::vector<GameObject*> bubbles() {
    std::vector<GameObject*> out;
    GameObject& panel = object("addPanel");
    for (size_t i = 0; i < panel.childCount(); ++i)
      if (!panel.child(i)->isDestroyed()) out.push_back(panel.child(i));
    return out;
  }
  size_t sequences() { return h.scene().tweens().activeCount(); }

  // A bubble of `templatePath` showing `kind`, as its controller would create it.
  GameObject& bubble(const char* templatePath, const char* key, int kind) {
    h.prefs().setInt(key, kind);
    GameObject* b = h.scene().instantiate(templatePath, &object("addPanel"));
    if (!b) throw std::runtime_error("no bubble");
    b->setPosition({540.0f, 1000.0f, 0.0f});
    return *b;
  }

  // Ticks until the spawn check has created the next piece, with the current one left where
  // it hovers: the field believes it settled.
  void spawnNow() {
    teeter::StackingField& f = controller().field;
    const int round = f.roundNum;
    f.isCanGenerateV = true;
    h.step();
    ASSERT_EQ(f.roundNum, round + 1);
  }

  teeter::Harness h;
};

TEST_F(EmotesTest, EscapeClosesAnOpenDropDownAndIsIgnoredOtherwise) {
  GameObject& detail = object("expresDetailPanel");
  h.key("Escape");  // closed already: nothing to close, no click sound
  h.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(detail.localScale().y, 0.0f);
  ASSERT_TRUE(h.click("expressionPanel"));
  h.stepSeconds(0.3f);
  ASSERT_FLOAT_EQ(detail.localScale().y, 1.0f);
  h.key("Escape");
  h.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(detail.localScale().y, 0.0f);
  EXPECT_EQ(h.scene().name(), "GameScene");
}

TEST_F(EmotesTest, MenuButtonOpensAndClosesTheDropDown) {
  GameObject& button = object("expressionPanel");
  GameObject& detail = object("expresDetailPanel");
  EXPECT_EQ(button.localScale().y, 1.0f);
  EXPECT_EQ(detail.localScale().x, 1.0f);
  EXPECT_EQ(detail.localScale().y, 0.0f);

  ASSERT_TRUE(h.click("expressionPanel"));
  h.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(detail.localScale().y, 1.0f);
  ASSERT_FALSE(h.audio()->played.empty());
  EXPECT_EQ(h.audio()->played.back().clipPath, teeter::kButtonSound);

  ASSERT_TRUE(h.click("expressionPanel"));
  h.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(detail.localScale().y, 0.0f);

  // Closed, its emote buttons take no press.
  h.click("express1Btn");
  h.stepSeconds(0.5f);
  EXPECT_TRUE(bubbles().empty());
  EXPECT_FLOAT_EQ(object("expressionPanel").localScale().y, 1.0f);

  // Half open, a press closes it.
  ASSERT_TRUE(h.click("expressionPanel"));
  h.stepSeconds(0.1f);
  ASSERT_GT(detail.localScale().y, 0.0f);
  ASSERT_LT(detail.localScale().y, 1.0f);
  ASSERT_TRUE(h.click("expressionPanel"));
  h.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(detail.localScale().y, 0.0f);
  EXPECT_TRUE(bubbles().empty());
}

TEST_F(EmotesTest, PlayersEmoteFoldsTheMenuShowsTheBubbleAndBringsTheButtonBack) {
  controller().field.roundNum = 4;
  ASSERT_TRUE(h.click("expressionPanel"));
  h.stepSeconds(0.3f);
  ASSERT_TRUE(h.click("express2Btn"));
  h.step();  // the click
  EXPECT_EQ(h.prefs().getInt(teeter::keys::kExpressIndex1, 0), 2);
  h.stepSeconds(0.2f);
  EXPECT_TRUE(bubbles().empty());
  h.stepSeconds(0.1f);  // 0.3 s after the choice
  EXPECT_FLOAT_EQ(object("expressionPanel").localScale().y, 0.0f);
  EXPECT_FLOAT_EQ(object("expresDetailPanel").localScale().y, 0.0f);
  ASSERT_EQ(bubbles().size(), 1u);
  GameObject& b = *bubbles()[0];
  auto* script = b.getComponent<teeter::jingyaExpressScript>();
  ASSERT_NE(script, nullptr);
  EXPECT_EQ(script->index, 2);
  EXPECT_NEAR(b.position().x, object("expresDetailPanel").position().x + units(2.0f), 0.01f);
  EXPECT_NEAR(b.position().y, object("myTurnImage").position().y - units(2.0f), 0.01f);
  EXPECT_EQ(b.localScale(), (platform::Vec3{1.0f, 1.0f, 1.0f}));
  EXPECT_TRUE(script->express2.lock()->activeSelf());
  EXPECT_FALSE(script->express1.lock()->activeSelf());
  EXPECT_FALSE(script->express3.lock()->activeSelf());

  // Registered a second after the bubble appeared.
  EXPECT_EQ(emotes().mySendExpressRound, 0);
  h.stepSeconds(1.0f);  // 1.3 s
  EXPECT_EQ(emotes().mySendExpressRound, 4);

  // Kind 2 ends 1.77 s after the bubble: 2.02 s after the choice; the button grows back.
  h.stepSeconds(0.65f);  // 1.95 s
  ASSERT_EQ(bubbles().size(), 1u);
  EXPECT_FLOAT_EQ(object("expressionPanel").localScale().y, 0.0f);
  h.stepSeconds(0.1f);  // 2.05 s
  EXPECT_TRUE(bubbles().empty());
  h.stepSeconds(0.3f);
  EXPECT_FLOAT_EQ(object("expressionPanel").localScale().y, 1.0f);
  EXPECT_FLOAT_EQ(object("expresDetailPanel").localScale().y, 0.0f);
}

TEST_F(EmotesTest, ComputersEmoteIsTheMirrorImageAndBlocksJudgementsForASecond) {
  emotes().ShowAIExpress(3);
  EXPECT_EQ(h.prefs().getInt(teeter::keys::kExpressIndex2, 0), 3);
  EXPECT_EQ(emotes().expressAIShowType, 1);
  ASSERT_EQ(bubbles().size(), 1u);
  GameObject& b = *bubbles()[0];
  ASSERT_NE(b.getComponent<teeter::jingyaOppentScript>(), nullptr);
  const float width = static_cast<float>(platform::screenSize().width);
  EXPECT_NEAR(b.position().x, width - object("expresDetailPanel").position().x - units(2.0f), 0.01f);
  EXPECT_NEAR(b.position().y, object("myTurnImage").position().y - units(2.0f), 0.01f);

  // Meanwhile no trigger is judged, however often.
  controller().field.roundNum = 8;
  const size_t before = sequences();
  for (int i = 0; i < 200; ++i) emotes().judgeAIExpressShow(4);
  EXPECT_EQ(sequences(), before);
  h.stepSeconds(0.95f);
  EXPECT_EQ(emotes().expressAIShowType, 1);
  h.stepSeconds(0.1f);
  EXPECT_EQ(emotes().expressAIShowType, 0);
  for (int i = 0; i < 200; ++i) emotes().judgeAIExpressShow(4);
  EXPECT_GT(sequences(), before + 10);
}

// Each kind of each side: the image shown, the motions and the end.
TEST_F(EmotesTest, EachBubbleKindPlaysItsTimelineAndRemovesItself) {
  struct Case {
    const char* templatePath;
    const char* key;
    int kind;
    float endsAt;  // seconds after the bubble's first frame
  };
  const Case cases[] = {
      {teeter::kExpressionLeftTemplate, teeter::keys::kExpressIndex1, 1, 1.83f},
      {teeter::kExpressionLeftTemplate, teeter::keys::kExpressIndex1, 2, 1.77f},
      {teeter::kExpressionLeftTemplate, teeter::keys::kExpressIndex1, 3, 1.62f},
      {teeter::kExpressionRightTemplate, teeter::keys::kExpressIndex2, 1, 2.78f},
      {teeter::kExpressionRightTemplate, teeter::keys::kExpressIndex2, 2, 2.72f},
      {teeter::kExpressionRightTemplate, teeter::keys::kExpressIndex2, 3, 2.57f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.templatePath) + " kind " + std::to_string(c.kind));
    const bool player = c.templatePath == std::string(teeter::kExpressionLeftTemplate);
    GameObject& b = bubble(c.templatePath, c.key, c.kind);
    auto* script = b.getComponent<teeter::EmoteBubble>();
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->index, c.kind);
    GameObject& bg = *script->bg.lock();
    std::array<GameObject*, 3> images{script->express1.lock().get(), script->express2.lock().get(),
                                      script->express3.lock().get()};
    GameObject& image = *images[static_cast<size_t>(c.kind - 1)];
    for (GameObject* other : images) EXPECT_EQ(other->activeSelf(), other == &image);
    EXPECT_EQ(bg.localScale().x, 0.0f);
    EXPECT_EQ(image.localScale().y, 0.0f);
    EXPECT_EQ(image.localScale().x, c.kind == 3 ? 1.0f : 0.0f);
    const float startY = image.position().y;

    h.step();              // its first frame: the timeline starts
    h.stepSeconds(0.39f);  // 0.40 s: the bubble is up, the image has popped in and moves
    EXPECT_FLOAT_EQ(bg.localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(image.localScale().y, 1.0f);
    if (c.kind == 1) {
      EXPECT_FLOAT_EQ(image.localEulerAngles().y, player ? 0.0f : 180.0f);
      EXPECT_GT(image.localEulerAngles().z, 10.0f);  // turning to 24
    } else if (c.kind == 2) {
      EXPECT_LT(image.position().y, startY - units(0.05f));  // on its way down
    } else {
      EXPECT_EQ(platform::rectOf(image).pivot(), (platform::Vec2{0.5f, 0.5f}));
      EXPECT_NEAR(image.position().x, b.position().x + units(player ? 0.33f : -0.33f), 0.01f);
      EXPECT_NEAR(image.position().y, b.position().y + units(0.45f), 0.01f);
    }
    h.stepSeconds(0.5f);  // 0.90 s: the motions are over, the bubble holds
    EXPECT_NEAR(image.localEulerAngles().z, 0.0f, 1e-4f);
    EXPECT_NEAR(image.position().y, c.kind == 2 ? startY : image.position().y, 0.01f);

    h.stepSeconds(c.endsAt - 0.95f);
    ASSERT_FALSE(b.isDestroyed());
    EXPECT_FLOAT_EQ(bg.localScale().x, 0.0f);
    EXPECT_FLOAT_EQ(image.localScale().x, 0.0f);
    h.stepSeconds(0.1f);
    EXPECT_TRUE(bubbles().empty());
    h.step();
  }
}

TEST_F(EmotesTest, ABubbleOfAnUnknownKindShowsNothingAndStays) {
  GameObject& b = bubble(teeter::kExpressionRightTemplate, teeter::keys::kExpressIndex2, 7);
  auto* script = b.getComponent<teeter::EmoteBubble>();
  h.stepSeconds(5.0f);
  ASSERT_EQ(bubbles().size(), 1u);
  for (const platform::ObjectRef* image : {&script->express1, &script->express2, &script->express3})
    EXPECT_FALSE(image->lock()->activeSelf());
  EXPECT_EQ(script->bg.lock()->localScale().x, 0.0f);
}

// Judged many times in one frame, through the controller: the share scheduled, then when the
// bubbles appear and what they show.
TEST_F(EmotesTest, DelayedTriggersScheduleAtTheirChanceAndShowAtTheirDelay) {
  struct Case {
    int trigger;
    double chance;
    int kind;  // 0: any kind
    std::vector<int> delays;
  };
  const Case cases[] = {
      {2, 0.05, 2, {3, 4, 5, 6}},
      {3, 0.30, 2, {0, 1, 2}},
      {4, 0.20, 1, {0, 1, 2}},
      {5, 0.40, 0, {0, 1, 2}},
  };
  constexpr int kJudgements = 4000;
  for (const Case& c : cases) {
    SCOPED_TRACE("trigger " + std::to_string(c.trigger));
    startMatch();
    teeter::StackingField& field = controller().field;
    const EmoteMoment m = qualifying(c.trigger);
    field.roundNum = m.roundNum;
    emotes().mySendExpressRound = m.mySendExpressRound;
    const size_t before = sequences();
    for (int i = 0; i < kJudgements; ++i) {
      emotes().triggleAIExpress3 = 0;
      emotes().judgeAIExpressShow(c.trigger);
    }
    const size_t scheduled = sequences() - before;
    // Wide enough for chance (four standard deviations), narrow enough for another row's chance.
    EXPECT_NEAR(static_cast<double>(scheduled) / kJudgements, c.chance, 0.028);

    // A bubble count that rises only in the frames that reach a whole second after the
    // judgements (a wait of 0 ends in the first).
    std::map<int, size_t> shownAt;
    std::map<int, int> kinds;
    size_t seen = 0;
    const int lastTick = (c.delays.back() + 1) * 60;
    for (int tick = 0; tick <= lastTick; ++tick) {
      h.step();
      const std::vector<GameObject*> now = bubbles();
      if (now.size() > seen) {
        shownAt[tick] += now.size() - seen;
        for (size_t i = seen; i < now.size(); ++i)
          ++kinds[now[i]->getComponent<teeter::EmoteBubble>()->index];
      }
      seen = now.size();
    }
    std::vector<int> seconds;
    size_t shown = 0;
    for (const auto& [tick, count] : shownAt) {
      seconds.push_back((tick + 1) / 60);
      EXPECT_TRUE(tick == 0 || (tick + 1) % 60 == 0) << "bubbles at tick " << tick;
      EXPECT_GT(count, scheduled / c.delays.size() / 2) << "at " << tick;
      shown += count;
    }
    EXPECT_EQ(seconds, c.delays);
    EXPECT_EQ(shown, scheduled);
    if (c.kind != 0) {
      EXPECT_EQ(kinds.size(), 1u);
      EXPECT_EQ(kinds.begin()->first, c.kind);
    } else {
      EXPECT_EQ(kinds.size(), 3u);
    }
  }
}

TEST_F(EmotesTest, OnceAMatchEmoteIsScheduledOnceAndMarkedAtOnce) {
  controller().field.roundNum = 9;
  int judgements = 0;
  while (emotes().triggleAIExpress3 == 0 && judgements < 100) {
    emotes().judgeAIExpressShow(3);
    ++judgements;
  }
  ASSERT_EQ(emotes().triggleAIExpress3, 1);
  const size_t scheduled = sequences();
  for (int i = 0; i < 500; ++i) emotes().judgeAIExpressShow(3);
  EXPECT_EQ(sequences(), scheduled);
  h.stepSeconds(2.1f);
  EXPECT_EQ(bubbles().size(), 1u);
}

// Triggers 3 and 4 never before round 8 and never on the computer's turn.
TEST_F(EmotesTest, LateTriggersWaitForRoundEightAndThePlayersTurn) {
  struct Case {
    int round;
    bool oppentOrder;
    bool judged;
  };
  const Case cases[] = {{7, false, false}, {9, true, false}, {30, true, false}, {8, false, true}};
  for (int trigger : {3, 4})
    for (const Case& c : cases) {
      controller().field.roundNum = c.round;
      controller().isOppentOrder = c.oppentOrder;
      const size_t before = sequences();
      for (int i = 0; i < 100; ++i) {
        emotes().triggleAIExpress3 = 0;
        emotes().judgeAIExpressShow(trigger);
      }
      EXPECT_EQ(sequences() > before, c.judged) << "trigger " << trigger << " round " << c.round;
    }
}

// The computer answers a player's emote of round 4 when round 6's piece is created, and only
// then.
TEST_F(EmotesTest, ComputerAnswersThePlayersEmoteTwoRoundsLater) {
  teeter::StackingField& field = controller().field;
  field.roundNum = 4;
  emotes().expressEffect(1);
  h.stepSeconds(1.3f);
  ASSERT_EQ(emotes().mySendExpressRound, 4);
  h.stepSeconds(1.0f);
  ASSERT_TRUE(bubbles().empty());
  for (int round : {4, 5, 7, 8}) {
    field.roundNum = round;
    const size_t before = sequences();
    for (int i = 0; i < 300; ++i) emotes().judgeAIExpressShow(5);
    EXPECT_EQ(sequences(), before) << "round " << round;
  }
  field.roundNum = 6;
  const size_t before = sequences();
  for (int i = 0; i < 300; ++i) emotes().judgeAIExpressShow(5);
  EXPECT_GT(sequences(), before + 60);
}

// Trigger 1 through the spawn check: a kind-3 bubble at once, in the frame the next piece is
// created, while the last piece lies no higher than the table; never while it is above.
TEST_F(EmotesTest, SpawnCheckJudgesAPieceThatLiesNoHigherThanTheTable) {
  teeter::StackingField& field = controller().field;
  emotes().triggleAIExpress3 = 1;  // rounds pass 8 here
  for (int attempt = 0; attempt < 20; ++attempt) spawnNow();
  EXPECT_TRUE(bubbles().empty()) << "the hovering pieces are above the table";

  int spawns = 0;
  while (bubbles().empty() && spawns < 40) {
    GameObject* piece = field.currentPiece();
    const platform::Vec3 at = piece->position();
    piece->setPosition({at.x, field.tableObject()->position().y - 0.5f, at.z});
    spawnNow();
    ++spawns;
  }
  ASSERT_EQ(bubbles().size(), 1u);
  EXPECT_EQ(bubbles()[0]->getComponent<teeter::jingyaOppentScript>()->index, 3);
  EXPECT_EQ(emotes().expressAIShowType, 1);
  EXPECT_GT(spawns, 0);
}

// Triggers 2, 3 and 5 after a piece is created: the computer answers the player's emote at the
// spawn of the second round after it, never at the first.
TEST_F(EmotesTest, PieceCreationJudgesTheAnswerToThePlayersEmote) {
  teeter::StackingField& field = controller().field;
  emotes().triggleAIExpress3 = 1;  // rounds pass 8 here
  for (int attempt = 0; attempt < 20; ++attempt) {
    emotes().mySendExpressRound = field.roundNum;
    spawnNow();
  }
  h.stepSeconds(2.1f);
  EXPECT_TRUE(bubbles().empty()) << "one round after the emote";

  int spawns = 0;
  while (bubbles().empty() && spawns < 20) {
    emotes().mySendExpressRound = field.roundNum - 1;
    spawnNow();
    ++spawns;
    h.stepSeconds(2.1f);
  }
  EXPECT_EQ(bubbles().size(), 1u) << spawns << " spawns";
}

// Trigger 4 after the player's release: from round 8 on it brings the computer's laugh now and
// then.
TEST_F(EmotesTest, PlayersReleaseFromRoundEightMayBringTheComputersLaugh) {
  teeter::StackingField& field = controller().field;
  emotes().triggleAIExpress3 = 1;
  int releases = 0;
  bool laughed = false;
  while (!laughed && releases < 30) {
    field.roundNum = 8;
    GameObject* held = field.currentPiece();
    h.down(540, 900);
    h.step();
    h.up(540, 900);
    h.step();
    ++releases;
    ASSERT_FALSE(field.isCanClickBtnV);
    h.stepSeconds(2.1f);
    for (GameObject* b : bubbles()) laughed |= b->getComponent<teeter::EmoteBubble>()->index == 1;
    // The next piece comes once this one has settled; the player holds every piece here.
    for (int i = 0; i < 600 && field.currentPiece() == held; ++i) h.step();
    testsupport::handTurnToPlayer(h);
    h.stepSeconds(0.8f);
  }
  EXPECT_TRUE(laughed) << releases << " releases";
}

}  // namespace
