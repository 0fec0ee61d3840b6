// The challenge run's flow and head-up display played through the harness: the round counter,
// the purse and best round, the height-record marker, the settings panel with its switches,
// the wide-screen scaling and the run's opening and record request.
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/harness.h"
#include "challenge/challenge_script.h"
#include "effects/digit_row.h"
#include "foundation/profile_keys.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "stacking/stacking_field.h"
#include "support/scene_objects.h"
#include "support/versus_match.h"

namespace {

using platform::GameObject;
using teeter::challengeScript;
using teeter::DigitSheet;
using teeter::StackingField;
using Digits = std::vector<std::optional<int>>;
constexpr std::nullopt_t _ = std::nullopt;

// Seconds until the first piece has popped in and "maskPanel" has lifted (0.5 + 0.3 + 0.3 +
// 0.1), with a little to spare.
constexpr float kOpeningSeconds = 1.4f;

class ChallengeFlowTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::prepareOneCarProfile(h.prefs()); }

  // Loads the run and plays its first frame (the first spawn).
  void start() {
    h.load("ChallengeScene");
    h.step();
  }

  challengeScript& run() { return *h.scene().mainCameraObject()->getComponent<challengeScript>(); }
  StackingField& field() { return run().field; }
  GameObject& object(const char* name) { return testsupport::sceneObject(h.scene(), name); }

  // The digit a slot shows, or nullopt when it is hidden.
  std::optional<int> digit(const std::string& name, DigitSheet sheet) {
    GameObject& slot = object(name.c_str());
    if (!slot.activeInHierarchy()) return std::nullopt;
    const auto& sprites = teeter::digitSprites(sheet);
    const auto sprite = slot.getComponent<platform::Image>()->sprite();
    for (size_t k = 0; k < sprites.size(); ++k)
      if (sprites[k] == sprite) return static_cast<int>(k);
    throw std::runtime_error(name + " shows no digit of its sheet");
  }
  Digits row(const char* prefix, int slots, DigitSheet sheet) {
    Digits shown;
    for (int i = 1; i <= slots; ++i) shown.push_back(digit(prefix + std::to_string(i), sheet));
    return shown;
  }
  Digits roundCounter() { return row("round", 3, DigitSheet::Round); }

  // The current piece goes and the next one comes in this tick.
  void nextSpawn() {
    if (GameObject* p = field().currentPiece()) p->broadcastMessage("DetroyMe");
    field().isCanGenerateV = true;
    h.step();
  }

  // A placed "piece" whose top stands `height` above the table.
  GameObject& towerTop(float height) {
    GameObject& m = h.scene().createObject("towerTop", field().poolObject());
    auto& r = m.addComponent<platform::SpriteRenderer>();
    r.setSprite(platform::loadSprite("Sprites/white"));
    const float half = r.sprite()->size().y * 0.5f;
    m.setPosition({0.0f, field().tableObject()->position().y + height - half, 0.0f});
    field().haddrope.push_back(m.ref());
    return m;
  }

  std::string spriteOf(const char* name) {
    return object(name).getComponent<platform::Image>()->sprite()->path;
  }

  teeter::Harness h;
};

TEST_F(ChallengeFlowTest, RoundCounterShowsOneForTheFirstPieceAndGrowsItsDigitsAtTenAndAHundred) {
  start();
  EXPECT_EQ(field().roundNum, 1);
  EXPECT_EQ(roundCounter(), (Digits{_, _, 1}));
  nextSpawn();
  EXPECT_EQ(roundCounter(), (Digits{_, _, 2}));
  field().roundNum = 9;
  nextSpawn();
  EXPECT_EQ(roundCounter(), (Digits{_, 1, 0}));
  field().roundNum = 99;
  nextSpawn();
  EXPECT_EQ(roundCounter(), (Digits{1, 0, 0}));
}

TEST_F(ChallengeFlowTest, PurseAndBestRoundAreDrawnBeforeTheFirstFrame) {
  const struct {
    std::optional<int> money, bestScore;
    Digits purse;
    const char* text;
  } cases[] = {
      {_, _, {_, _, _, 0}, "最高回合 0"},
      {2045, 12, {2, 0, 4, 5}, "最高回合 12"},
      {87, 0, {_, _, 8, 7}, "最高回合 0"},
  };
  // The cases run in order on one profile; the first finds both keys missing.
  for (const auto& c : cases) {
    if (c.money) h.prefs().setInt(teeter::keys::kMoney, *c.money);
    if (c.bestScore) h.prefs().setInt(teeter::keys::kBestScore, *c.bestScore);
    start();
    EXPECT_EQ(row("zst", 4, DigitSheet::Small), c.purse) << c.text;
    EXPECT_EQ(object("roundRecordText").getComponent<platform::Text>()->text(), c.text);
  }
  // The rising amount's end redraws the purse by name.
  h.prefs().setInt(teeter::keys::kMoney, 3);
  EXPECT_TRUE(run().callMethod("refreshInfo"));
  EXPECT_EQ(row("zst", 4, DigitSheet::Small), (Digits{_, _, _, 3}));
}

TEST_F(ChallengeFlowTest, HeightMarkerShowsAtTheRecordOnlyForARecordOfEightAndAStackOfSevenAndAHalf) {
  const struct {
    float record, height;
    bool shown;
  } cases[] = {
      {7.9f, 9.0f, false},
      {8.0f, 7.4f, false},
      {8.0f, 7.5f, true},
      {9.5f, 8.2f, true},
  };
  for (const auto& c : cases) {
    h.prefs().setFloat(teeter::keys::kHeighestRecord, c.record);
    start();
    EXPECT_FALSE(object("heightestRecordImg").activeSelf());
    towerTop(c.height);
    field().isCanGenerateV = true;
    h.step();
    GameObject& marker = object("heightestRecordImg");
    EXPECT_EQ(marker.activeSelf(), c.shown) << c.record << " " << c.height;
    if (c.shown) {
      EXPECT_NEAR(marker.position().y, field().tableObject()->position().y + c.record, 1e-4f);
      EXPECT_FLOAT_EQ(marker.position().z, 0.0f);
    }
    // A taller stack is kept for the next run; this run's marker stays at the old record.
    EXPECT_NEAR(h.prefs().getFloat(teeter::keys::kHeighestRecord), std::max(c.record, c.height), 1e-3f);
    EXPECT_FLOAT_EQ(run().heightRecord, c.record);
  }
}

TEST_F(ChallengeFlowTest, MarkerFollowsTheTableThroughAShiftAndItsRestoreAndHidesWhenTheStackIsLow) {
  h.prefs().setFloat(teeter::keys::kHeighestRecord, 10.0f);
  start();
  GameObject& top = towerTop(8.2f);
  field().isCanGenerateV = true;
  GameObject& marker = object("heightestRecordImg");
  while (field().downCount == 0) {
    h.step();
    ASSERT_TRUE(marker.activeSelf());
    EXPECT_NEAR(marker.position().y, field().tableObject()->position().y + 10.0f, 1e-4f);
  }
  EXPECT_LT(field().tableObject()->position().y, -7.4f);
  // The record screen's restore brings the table back up, and the marker with it.
  field().moveAllObjectToInitH();
  field().isShowResult = true;
  h.step();
  ASSERT_TRUE(marker.activeSelf());
  EXPECT_NEAR(marker.position().y, -5.0f + 10.0f, 1e-4f);
  field().isShowResult = false;
  // The tower comes down to 3 units: the next height check hides the marker.
  top.setPosition({0.0f, field().tableObject()->position().y + 3.0f, 0.0f});
  if (GameObject* p = field().currentPiece()) p->broadcastMessage("DetroyMe");
  field().isCanGenerateV = true;
  h.step();
  EXPECT_FALSE(marker.activeSelf());
}

TEST_F(ChallengeFlowTest, SettingsPanelIgnoresAClickWhileItMoves) {
  start();
  h.stepSeconds(kOpeningSeconds);
  GameObject& panel = object("settingPanel");
  ASSERT_TRUE(panel.activeInHierarchy());
  EXPECT_FLOAT_EQ(panel.localScale().y, 0.0f);

  ASSERT_TRUE(h.click("settingBtn"));
  h.step(3);
  const float opening = panel.localScale().y;
  EXPECT_GT(opening, 0.0f);
  EXPECT_LT(opening, 1.0f);
  // A second press within the 0.1 s: the panel goes on opening.
  ASSERT_TRUE(h.click("settingBtn"));
  h.step();
  EXPECT_GT(panel.localScale().y, opening);
  h.stepSeconds(0.2f);
  EXPECT_FLOAT_EQ(panel.localScale().y, 1.0f);

  ASSERT_TRUE(h.click("settingBtn"));
  h.stepSeconds(0.2f);
  EXPECT_FLOAT_EQ(panel.localScale().y, 0.0f);
}

TEST_F(ChallengeFlowTest, SwitchSpritesFollowTheSwitchesAndFlipFromThePanel) {
  const struct {
    std::optional<int> soundState;
    int storedAfterStart;
    const char* sprite;
  } cases[] = {
      {_, 1, "Sprites/Btn_Shake_01"},
      {1, 1, "Sprites/Btn_Shake_01"},
      {2, 2, "Sprites/Btn_Shake_02"},
  };
  // The cases run in order on one profile; the first finds the key missing.
  for (const auto& c : cases) {
    if (c.soundState) h.prefs().setInt(teeter::keys::kSoundState, *c.soundState);
    start();
    EXPECT_EQ(h.prefs().getInt(teeter::keys::kSoundState), c.storedAfterStart);
    EXPECT_EQ(spriteOf("soundBtn"), c.sprite);
  }

  h.prefs().setInt(teeter::keys::kSoundState, 1);
  h.prefs().setInt(teeter::keys::kEffectState, 1);
  start();
  h.stepSeconds(kOpeningSeconds);
  ASSERT_TRUE(h.click("settingBtn"));
  h.stepSeconds(0.2f);
  ASSERT_TRUE(h.click("soundBtn"));
  h.step();
  EXPECT_EQ(h.prefs().getInt(teeter::keys::kSoundState), 2);
  EXPECT_EQ(spriteOf("soundBtn"), "Sprites/Btn_Shake_02");
  ASSERT_TRUE(h.click("effectBtn"));
  h.step();
  EXPECT_EQ(h.prefs().getInt(teeter::keys::kEffectState), 2);
  EXPECT_EQ(spriteOf("effectBtn"), "Sprites/Btn_Sound02");
  ASSERT_TRUE(h.click("effectBtn"));
  h.step();
  EXPECT_EQ(h.prefs().getInt(teeter::keys::kEffectState), 1);
  EXPECT_EQ(spriteOf("effectBtn"), "Sprites/Btn_Sound");
}

TEST(ChallengeScreen, ResultPanelsShrinkOnAScreenOfOneAndAHalfOrWider) {
  const struct {
    int width, height;
    float scale;
  } cases[] = {
      {720, 1080, 0.8f},
      {540, 960, 1.0f},
  };
  for (const auto& c : cases) {
    teeter::Harness h({.width = c.width, .height = c.height});
    testsupport::prepareOneCarProfile(h.prefs());
    h.load("ChallengeScene");
    h.step();
    for (const char* name : {"resultUpPanel", "recordButtomPanel"})
      EXPECT_FLOAT_EQ(h.scene().findIncludingInactive(name)->localScale().x, c.scale)
          << name << " at " << c.width << "x" << c.height;
  }
}

// However short the screen, the revive card shows whole: its header below the top edge, its
// give-up button above the bottom.
TEST(ChallengeScreen, TheReviveCardStaysOnAShortScreen) {
  for (const auto& [width, height] : {std::pair{600, 780}, {720, 1080}, {540, 960}, {720, 720}}) {
    teeter::Harness h({.width = width, .height = height});
    testsupport::prepareOneCarProfile(h.prefs());
    h.load("ChallengeScene");
    h.step();
    const auto rect = [&](const char* name) {
      return platform::rectOf(*h.scene().findIncludingInactive(name)).screenRect();
    };
    const platform::Rect header = rect("reviveHeader"), giveUp = rect("giveUpBtn");
    EXPECT_LE(header.y + header.height, static_cast<float>(height)) << width << "x" << height;
    EXPECT_GE(giveUp.y, 0.0f) << width << "x" << height;
  }
}

TEST_F(ChallengeFlowTest, TheMaskHoldsControlUntilTheFirstPieceHasPoppedIn) {
  start();
  GameObject& piece = *field().currentPiece();
  EXPECT_TRUE(object("maskPanel").activeSelf());
  h.down(900, 900);
  h.step();
  h.up(900, 900);
  h.step();
  EXPECT_FLOAT_EQ(piece.position().x, 0.0f);
  EXPECT_TRUE(field().isCanClickBtnV);
  h.stepSeconds(kOpeningSeconds);
  EXPECT_FALSE(object("maskPanel").activeSelf());
}

TEST_F(ChallengeFlowTest, ARecordRequestHidesThePlayScreenAndTheRevivePanel) {
  start();
  h.stepSeconds(kOpeningSeconds);
  object("resultPanel").setActive(true);
  field().isShowResult = true;
  run().record.showContinue = true;
  h.step();
  EXPECT_FALSE(field().isShowResult);
  EXPECT_FALSE(run().record.showContinue);
  EXPECT_FALSE(object("gamePanel").activeSelf());
  EXPECT_FALSE(object("resultPanel").activeSelf());
}

}  // namespace
