// The boot scene and the main menu played through the harness: the profile a visit prepares,
// the numbers, halos and tier icons it shows, the layout for the screen's shape, the entrance,
// the clouds, the settings panel, the navigation and the test panel; the menu's rules as plain
// functions; and the --date option that sets the run's clock.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <variant>

#include "app/date_option.h"
#include "app/harness.h"
#include "app/options.h"
#include "effects/digit_row.h"
#include "effects/halo_effect.h"
#include "effects/reward_effects.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "menu/main_script.h"
#include "menu/menu_rules.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "support/analytics_calls.h"
#include "support/log_capture.h"
#include "support/scene_objects.h"
#include "support/temp_folder.h"

namespace {

using platform::GameObject;
using teeter::Harness;
using teeter::HarnessOptions;
namespace keys = teeter::keys;

// Long enough for the entrance to end: the challenge button is the last to pop in, at 2.3 s.
constexpr float kEntranceSeconds = 2.5f;

class MainMenuTest : public ::testing::Test {
 protected:
  // The body runs after every member is initialised, so the recorder is ready here although it is
  // declared after the harness. It has to be installed before a scene loads, because the first
  // visit's calls are among those checked.
  explicit MainMenuTest(HarnessOptions options = {.seed = 7}) : h(options) {
    platform::services().installAnalytics(analytics);
  }

  // Loads the main menu and runs its first frame.
  void enter() {
    // A second call in the same test is a new visit: the scene is loaded again while the stored
    // profile stays, which is how tests change a preference and look at its effect.
    h.load(teeter::kMainMenuScene);
    h.step(1);
  }
  // Looked up on every call and not kept, because enter() loads the scene anew and a reference
  // from an earlier visit should not be used after it.
  teeter::mainScript& menu() { return *h.scene().mainCameraObject()->getComponent<teeter::mainScript>(); }
  GameObject& object(const char* name) { return testsupport::sceneObject(h.scene(), name); }
  // Counts an object as hidden when one of its parents is inactive, even if its own flag is on.
  bool shown(const char* name) { return object(name).activeInHierarchy(); }
  const platform::Sprite* sprite(GameObject& o) { return o.getComponent<platform::Image>()->sprite().get(); }
  // The digits a row shows, most significant first; hidden places are left out.
  std::string row(const char* prefix) {
    // Reads the number back from the pictures: each slot's sprite pointer is looked up in the
    // shared digit sheet, and its index there is the digit. A visible slot with a sprite from
    // elsewhere adds nothing, so a wrong picture shows up as a missing digit.
    std::string digits;
    const auto& sheet = teeter::digitSprites(teeter::DigitSheet::Small);
    for (int i = 1; i <= 4; ++i) {
      GameObject& slot = object((std::string(prefix) + std::to_string(i)).c_str());
      if (!slot.activeInHierarchy()) continue;
      for (size_t k = 0; k < 10; ++k)
        if (sheet[k].get() == sprite(slot)) digits += static_cast<char>('0' + k);
    }
    return digits;
  }

  Harness h;
  std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
};

TEST_F(MainMenuTest, AFreshProfileIsPreparedByTheFirstVisit) {
  // A value unlike the default, so that the check for 1.0 below proves the visit overwrites it and
  // does not merely fill a gap.
  h.prefs().setFloat(keys::kMass, 3.0f);
  enter();
  auto& p = h.prefs();
  EXPECT_EQ(p.getString(keys::kCarRoomStr), "21|22|23|24|25|26|27");
  EXPECT_EQ(p.getInt(keys::kCarnum), 7);
  EXPECT_EQ(p.getInt(keys::kScore), 50);
  EXPECT_EQ(p.getString(keys::kRankReward), "00|00|00|00|00|00|00|00|00");
  EXPECT_EQ(p.getInt(keys::kEffectState), 1);
  EXPECT_EQ(p.getInt(keys::kSoundState), 1);
  EXPECT_EQ(p.getInt(keys::kSignDay), 1);
  EXPECT_EQ(p.getInt(keys::kEnterMainS), 1);
  EXPECT_FALSE(p.getString(keys::kSignDate).empty());
  EXPECT_FLOAT_EQ(p.getFloat(keys::kMass), 1.0f) << "the tuning values are written on every visit";
  EXPECT_FLOAT_EQ(p.getFloat(keys::kAngularDrag), 2.0f);
  EXPECT_EQ(p.getInt(keys::kUseAutoMass), 1);

  // The car on show is one of the collection, drawn at its sprite's own size.
  const int car = p.getInt(keys::kMainCar);
  // Which of the seven cars is shown is not fixed by the test, so only the range is checked and
  // the sprite is then compared with the stored choice.
  EXPECT_GE(car, 21);
  EXPECT_LE(car, 27);
  GameObject& carImg = object("mainCarImg");
  EXPECT_EQ(sprite(carImg)->path, "Sprites/car" + std::to_string(car));
  const platform::Vec2 size = carImg.getComponent<platform::RectTransform>()->size();
  EXPECT_FLOAT_EQ(size.x, sprite(carImg)->rect.width);
  EXPECT_FLOAT_EQ(size.y, sprite(carImg)->rect.height);

  EXPECT_EQ(menu().inputName()->text(), "玩家1");
  // Read without a fallback, a key that was not stored gives the empty string.
  EXPECT_EQ(p.getString(keys::kName), "") << "the default name is shown, not stored";
  EXPECT_EQ(row("score"), "50");
  EXPECT_EQ(row("zst"), "0");
  EXPECT_EQ(row("bscore"), "0");
  EXPECT_EQ(object("carShopBtn").findChild("Text")->getComponent<platform::Text>()->text(), "7/27");
  // The picture numbers run one ahead of the tier: 50 points are tier 1, and both the versus icon
  // and the rank badge are number 2.
  EXPECT_EQ(sprite(*object("startBtn").findChild("Image"))->path, teeter::rankIconSprite(2));
  EXPECT_EQ(sprite(*object("ranScorekBtn").findChild("icon"))->path, teeter::rankBadgeSprite(2));
  EXPECT_FALSE(shown("testPanel"));

  // The analytics service is started and the device signed in before the first frame.
  ASSERT_GE(analytics->calls().size(), 4u);
  // Checked by position, since the order matters: the service starts, then the device id is asked
  // for, and the account and its type follow.
  EXPECT_TRUE(std::holds_alternative<platform::StartCall>(analytics->calls()[0]));
  EXPECT_TRUE(std::holds_alternative<platform::DeviceIdCall>(analytics->calls()[1]));
  EXPECT_TRUE(std::holds_alternative<platform::SetAccountCall>(analytics->calls()[2]));
  EXPECT_TRUE(std::holds_alternative<platform::SetAccountTypeCall>(analytics->calls()[3]));
}

TEST_F(MainMenuTest, AStoredProfileKeepsItsValues) {
  auto& p = h.prefs();
  p.setInt(keys::kScore, 0);
  p.setString(keys::kCarRoomStr, "21|19");  // no "carnum": the list alone counts as prepared
  p.setInt(keys::kMoney, 12345);
  p.setInt(keys::kBestScore, 305);
  p.setString(keys::kName, "小明");
  p.setInt(keys::kEffectState, 5);
  enter();
  EXPECT_EQ(p.getInt(keys::kScore), 0) << "only a missing score becomes 50";
  EXPECT_EQ(p.getString(keys::kCarRoomStr), "21|19");
  // The fallback of -1 tells a missing count from a stored 0: the visit must not add the count
  // when the list is already there.
  EXPECT_EQ(p.getInt(keys::kCarnum, -1), -1);
  EXPECT_EQ(p.getInt(keys::kEffectState), 5) << "an unknown switch value is left alone";
  EXPECT_EQ(row("score"), "0");
  EXPECT_EQ(row("zst"), "9999") << "a purse past four places reads as full";
  EXPECT_EQ(row("bscore"), "305");
  EXPECT_EQ(menu().inputName()->text(), "小明");
  // The label reads the stored count and not the list, so two listed cars with no count show as 0.
  EXPECT_EQ(object("carShopBtn").findChild("Text")->getComponent<platform::Text>()->text(), "0/27");
}

TEST_F(MainMenuTest, TheShopHaloNeedsACarToWinAndTheGoldForADraw) {
  struct Case {
    int carnum, money;
    bool shown;
  };
  // The cases stand on both limits: 26 of 27 cars leaves one to win and 27 leaves none; 200 gold
  // pays for a draw and 199 is one short.
  for (const Case c :
       {Case{26, 200, true}, Case{27, 200, false}, Case{26, 199, false}, Case{7, 5000, true}}) {
    SCOPED_TRACE(std::to_string(c.carnum) + " cars, " + std::to_string(c.money) + " gold");
    // Set before enter(), because the halo is decided from the stored profile during the visit.
    h.prefs().setInt(keys::kCarnum, c.carnum);
    h.prefs().setInt(keys::kMoney, c.money);
    enter();
    EXPECT_EQ(shown("guangquan"), c.shown);
  }
}

TEST_F(MainMenuTest, TheRankHaloLooksAtTheClaimsOfTheTiersReached) {
  struct Case {
    int score;  // tiers start every 100 points from 0
    const char* rankReward;
    bool shown;
  };
  // With a tier every 100 points from 0, 250 points reach tier 3, so the first three fields are
  // looked at. In a field the first digit is the gold's claim and the second the car's, 0 meaning
  // not yet claimed. By the same count 900 points would go past the ninth and last field; with
  // everything claimed the halo stays off.
  for (const Case c : {
           Case{-5, "00|00|00|00|00|00|00|00|00", false},   // tier 0: no field is looked at
           Case{250, "11|11|10|11|11|11|11|11|11", true},   // tier 3, its car unclaimed
           Case{250, "11|11|01|11|11|11|11|11|11", true},   // tier 3, its gold unclaimed
           Case{250, "11|11|11|00|00|00|00|00|00", false},  // only higher tiers unclaimed
           Case{50, "00|00|00|00|00|00|00|00|00", true},    // a fresh player on tier 1
           Case{900, "11|11|11|11|11|11|11|11|11", false},
       }) {
    SCOPED_TRACE(std::to_string(c.score) + " " + c.rankReward);
    h.prefs().setInt(keys::kScore, c.score);
    h.prefs().setString(keys::kRankReward, c.rankReward);
    enter();
    EXPECT_EQ(shown("guangquanRank"), c.shown);
  }
  // A redraw shows the halo once due but never hides it.
  h.prefs().setInt(keys::kScore, 250);
  h.prefs().setString(keys::kRankReward, "11|11|10|11|11|11|11|11|11");
  enter();
  h.prefs().setString(keys::kRankReward, "11|11|11|11|11|11|11|11|11");
  // Works on the scene already loaded, where the halo is lit. Calling enter() here would start
  // from a fresh scene and say nothing about a redraw.
  menu().refreshInfo();
  EXPECT_TRUE(shown("guangquanRank"));
}

TEST_F(MainMenuTest, AShownHaloPulsesFromHowTheScenePlacedIt) {
  // Enough gold for a draw, and a fresh profile's seven cars leave some to win, so the shop halo
  // is lit.
  h.prefs().setInt(keys::kMoney, 500);
  enter();
  GameObject& halo = object("guangquan");
  ASSERT_TRUE(halo.activeInHierarchy());
  // Reads the colour afresh at each call, so the same check serves at every stage of the pulse.
  const auto alpha = [&] { return halo.getComponent<platform::Image>()->color().a; };
  EXPECT_LT(alpha(), 0.05f);
  EXPECT_FLOAT_EQ(halo.localScale().x, 1.0f);
  h.stepSeconds(1.5f);  // lit, and well on its way to 1.7 times its size
  EXPECT_FLOAT_EQ(alpha(), 1.0f);
  EXPECT_GT(halo.localScale().x, 1.4f);
  EXPECT_LT(halo.localScale().x, 1.7f);
  h.stepSeconds(0.55f);  // 2.01 s a pulse: the next one has begun
  // The two waits add up to 2.05 s, just past one pulse of 2.01 s, so the halo is almost clear and
  // back near its starting size.
  EXPECT_LT(alpha(), 0.05f);
  EXPECT_LT(halo.localScale().x, 1.01f);
}

TEST(MenuRulesTest, TheHalosFollowTheirRules) {
  EXPECT_TRUE(teeter::shopHaloShown(26, 200));
  EXPECT_FALSE(teeter::shopHaloShown(27, 200));
  EXPECT_FALSE(teeter::shopHaloShown(26, 199));
  struct Case {
    const char* rankReward;
    int tier;
    bool shown;
  };
  // Only a 0 inside a field that the tier reaches lights the halo. Fields that are short, empty or
  // absent count as nothing to claim: "11|1" at tier 2 and "11|11" at tier 9 stay dark. The digits
  // are judged one by one, so "x0" still counts for its 0.
  for (const Case c : {Case{"00|00|00|00|00|00|00|00|00", 0, false}, Case{"11|11|10", 3, true},
                       Case{"11|11|11|00", 3, false}, Case{"11|1", 2, false}, Case{"11|", 2, false},
                       Case{"11|11", 9, false}, Case{"", 9, false}, Case{"11|11|x0", 3, true}}) {
    EXPECT_EQ(teeter::rankHaloShown(c.rankReward, c.tier), c.shown) << c.rankReward << " tier " << c.tier;
  }
}

TEST(MenuRulesTest, TheTopPanelShrinksOnlyWhenItDoesNotFit) {
  // The panel, 1185 wide, gets what the first number leaves after the third and the fourth: 1920 -
  // 711 - 16 = 1193 is enough and the scale stays 1, while 1620 - 596 - 16 = 1008 gives 1008 /
  // 1185, about 0.85. In the last case the room is negative, and the scale stops at 0 instead of
  // turning the panel over.
  EXPECT_FLOAT_EQ(teeter::topPanelScale(1920, 1185, 711, 16), 1.0f);
  EXPECT_FLOAT_EQ(teeter::topPanelScale(2340, 1185, 850, 16), 1.0f);
  EXPECT_FLOAT_EQ(teeter::topPanelScale(1620, 1185, 596, 16), 1008.0f / 1185.0f);
  EXPECT_FLOAT_EQ(teeter::topPanelScale(300, 1185, 596, 16), 0.0f);
}

TEST(MenuRulesTest, TheTypedScoreIsAWholeNumberOrNothing) {
  struct Case {
    const char* text;
    std::optional<int> score;
  };
  // One sign at most may lead the digits. Blanks, trailing letters and fractions refuse the whole
  // text instead of reading its front part, and so does a number too large for an int.
  for (const Case c :
       {Case{"120", 120}, Case{"-40", -40}, Case{"+7", 7}, Case{"0", 0}, Case{"", std::nullopt},
        Case{"12a", std::nullopt}, Case{" 5", std::nullopt}, Case{"+-5", std::nullopt},
        Case{"1.5", std::nullopt}, Case{"99999999999", std::nullopt}}) {
    EXPECT_EQ(teeter::parseTypedScore(c.text), c.score) << '"' << c.text << '"';
  }
}

// --- The layout for the screen's shape ---

struct LayoutCase {
  int width, height;
  // The positions expected of the two mode buttons in screen pixels, y counted upwards; z is not
  // compared.
  platform::Vec3 start, challenge;
  float panelScale;
};

class MainMenuLayoutTest : public MainMenuTest, public ::testing::WithParamInterface<LayoutCase> {
 protected:
  // GoogleTest sets the parameter before it builds the fixture, so GetParam() can already be used
  // here to give the harness its screen size.
  MainMenuLayoutTest() : MainMenuTest({.width = GetParam().width, .height = GetParam().height, .seed = 7}) {}
};

TEST_P(MainMenuLayoutTest, TheModeButtonsSitWhereTheScreenAsks) {
  const LayoutCase& c = GetParam();
  enter();
  // The buttons grow from scale 0 during the entrance; measured earlier, their rectangles would be
  // empty or too small for the clearance checks below to mean anything.
  h.stepSeconds(kEntranceSeconds);
  auto near = [](platform::Vec3 a, platform::Vec3 b) {
    return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f;
  };
  EXPECT_TRUE(near(object("startBtn").position(), c.start));
  EXPECT_TRUE(near(object("challengeBtn").position(), c.challenge));
  EXPECT_FLOAT_EQ(object("btnPanel").localScale().x, c.panelScale);
  EXPECT_FLOAT_EQ(object("btnPanel").localScale().y, c.panelScale);
  // Everything stays on the screen and clear of the buttons: the purse's top edge is inside
  // the screen and the name plate's bottom edge above the versus button.
  const platform::Rect purse = object("mainColdPanel").getComponent<platform::RectTransform>()->screenRect();
  const platform::Rect name = object("inputNamePanel").getComponent<platform::RectTransform>()->screenRect();
  const platform::Rect start = object("startBtn").getComponent<platform::RectTransform>()->screenRect();
  // A rectangle's y is its bottom edge and y grows upwards, so y plus height is the top edge.
  EXPECT_LE(purse.y + purse.height, static_cast<float>(c.height));
  EXPECT_GE(name.y, start.y + start.height);
  EXPECT_GE(object("challengeBtn").getComponent<platform::RectTransform>()->screenRect().y, 0.0f);
  // The shop and rank halos, grown to their widest, still show whole.
  for (const char* haloName : {"guangquan", "guangquanRank"}) {
    GameObject& halo = object(haloName);
    // Sets the widest size directly instead of waiting for the pulse to reach it. No step may come
    // between this and the measurement, or the running pulse could write its own scale.
    halo.setLocalScale({teeter::kHaloGrownScale, teeter::kHaloGrownScale, 1.0f});
    const platform::Rect ring = halo.getComponent<platform::RectTransform>()->screenRect();
    EXPECT_LE(ring.x + ring.width, static_cast<float>(c.width)) << haloName;
    EXPECT_GE(ring.x, 0.0f) << haloName;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, MainMenuLayoutTest,
    ::testing::Values(LayoutCase{1080, 1620, {540, 519.75f, 0}, {540, 162.1875f, 0}, 0.8f},  // exactly 1.5
                      LayoutCase{1080, 1920, {540, 616, 0}, {540, 370, 0}, 1.0f},
                      LayoutCase{540, 960, {270, 308, 0}, {270, 185, 0}, 1.0f},
                      LayoutCase{1081, 1620, {540, 519.75f, 0}, {540, 162.0486f, 0}, 0.8f},
                      // A small wide window: the drop shrinks with the screen, the button stays on it.
                      LayoutCase{540, 810, {270, 259.875f, 0}, {270, 81.09375f, 0}, 0.8f},
                      LayoutCase{1080, 2340, {540, 750.75f, 0}, {540, 450.9375f, 0}, 1.0f}));

// --- The entrance, the clouds and the settings panel ---

TEST_F(MainMenuTest, ThePanelsComeInAsTheCoverFades) {
  // Only one frame has run, so the panels are still at their starting places outside the screen
  // and the popping objects still have no size.
  enter();
  const platform::ScreenSize screen = platform::screenSize();
  EXPECT_FLOAT_EQ(object("settingPanel").position().y, static_cast<float>(screen.height) + 100.0f);
  EXPECT_FLOAT_EQ(object("mainColdPanel").position().y, static_cast<float>(screen.height) + 150.0f);
  EXPECT_FLOAT_EQ(object("carPanel").position().x, static_cast<float>(screen.width) + 300.0f);
  EXPECT_FLOAT_EQ(object("duoPanel").position().x, -300.0f) << "from the left, mirroring the right's";
  for (const char* popping : {"totalImage", "mainCarImg", "startBtn", "challengeBtn", "inputNamePanel"})
    EXPECT_EQ(object(popping).localScale().x, 0.0f) << popping;
  h.stepSeconds(0.5f);
  EXPECT_FLOAT_EQ(object("blankImage").getComponent<platform::Image>()->color().a, 0.0f);
  h.stepSeconds(1.0f);  // 1.5 s: the second step is over, the challenge button still waits
  EXPECT_FLOAT_EQ(object("startBtn").localScale().x, 1.0f);
  EXPECT_EQ(object("challengeBtn").localScale().x, 0.0f);
  // Brings the time to 2.3 s, when the last pop, the challenge button's, is over.
  h.stepSeconds(0.8f);
  EXPECT_FLOAT_EQ(object("challengeBtn").localScale().x, 1.0f);
  // Back where the scene put them (relative to the screen's top edge).
  const float top = static_cast<float>(screen.height);
  // The expected places are written for a screen 1080 wide and scaled to the actual one; half a
  // pixel is left for rounding on the way back.
  const float unit = static_cast<float>(screen.width) / 1080.0f;
  EXPECT_NEAR(object("mainColdPanel").position().y, top - 90.0f * unit, 0.5f);
  EXPECT_NEAR(object("carPanel").position().x, 905.0f * unit, 0.5f);
  EXPECT_NEAR(object("duoPanel").position().x, 175.0f * unit, 0.5f);
}

TEST_F(MainMenuTest, CloudsThatLeaveOnTheLeftComeBackFromTheRightForEver) {
  enter();
  for (const platform::ObjectRef& cloud : menu().clouds.clouds) ASSERT_FALSE(cloud.expired());
  const float width = static_cast<float>(platform::screenSize().width);
  // Cloud 3 has the shortest first pass: 21 s to x = -140.
  GameObject& cloud = object("cloud3");
  const float y = cloud.position().y;
  h.stepSeconds(21.0f);
  h.step(1);
  // The flags count from 0, so cloud3 is entry 2. The first cloud is still on its first pass,
  // which shows that each cloud changes over in its own time.
  EXPECT_TRUE(menu().clouds.cloudEnterLoop[2]);
  EXPECT_FALSE(menu().clouds.cloudEnterLoop[0]);
  // The tolerance is two frames of travel at 60 frames a second: on a screen 1080 wide, 1360 /
  // 2100 * 2, about 1.3 pixels.
  EXPECT_NEAR(cloud.position().x, width + 140.0f, (width + 280.0f) / (35.0f * 60.0f) * 2.0f);
  EXPECT_FLOAT_EQ(cloud.position().y, y);
  // Its endless pass takes 21 + 7 x 2 = 35 s from the right edge to -140, then starts over.
  h.stepSeconds(34.9f);
  // A tenth of a second is left of the pass, about 4 pixels at 1360 pixels in 35 s, hence the
  // tolerance of 5.
  EXPECT_NEAR(cloud.position().x, -140.0f, 5.0f);
  h.stepSeconds(0.5f);
  // Now about 0.4 s into the next pass, the cloud has moved some 16 pixels from its start 140
  // beyond the right edge, so it is still off the screen.
  EXPECT_GT(cloud.position().x, width);
  EXPECT_TRUE(menu().clouds.cloudEnterLoop[2]);
}

TEST_F(MainMenuTest, TheSettingsPanelOpensAndClosesButNotWhileItMoves) {
  enter();
  h.stepSeconds(kEntranceSeconds);
  GameObject& panel = object("settingPanel");
  ASSERT_EQ(panel.localScale().y, 0.0f);
  ASSERT_TRUE(h.click("settingBtn"));
  // Three frames are 0.05 s, half of the 0.1 s the panel takes, so the next click falls in the
  // middle of the movement.
  h.step(3);
  const float opening = panel.localScale().y;
  EXPECT_GT(opening, 0.0f);
  EXPECT_LT(opening, 1.0f);
  ASSERT_TRUE(h.click("settingBtn"));  // within the 0.1 s: ignored
  h.stepSeconds(0.2f);
  // Fully open proves the second click was dropped; had it been obeyed, the panel would be folding
  // or folded by now.
  EXPECT_EQ(panel.localScale().y, 1.0f);
  ASSERT_TRUE(h.click("settingBtn"));
  h.stepSeconds(0.2f);
  EXPECT_EQ(panel.localScale().y, 0.0f);
}

TEST_F(MainMenuTest, TheSwitchesToggleAndShowTheirState) {
  enter();
  h.stepSeconds(kEntranceSeconds);
  ASSERT_TRUE(h.click("settingBtn"));
  h.stepSeconds(0.2f);
  ASSERT_TRUE(h.click("effectBtn"));
  h.step(1);
  // A click turns the stored 1 into 2. Mind the names: the effect switch carries the sound
  // picture, and the sound switch below carries the shake picture, which stands for vibration.
  EXPECT_EQ(h.prefs().getInt(keys::kEffectState), 2);
  EXPECT_EQ(sprite(object("effectBtn"))->path, "Sprites/Btn_Sound02");
  EXPECT_EQ(h.prefs().getInt(keys::kSoundState), 1) << "the sound switch leaves vibration alone";
  ASSERT_TRUE(h.click("soundBtn"));
  h.step(1);
  EXPECT_EQ(h.prefs().getInt(keys::kSoundState), 2);
  EXPECT_EQ(sprite(object("soundBtn"))->path, "Sprites/Btn_Shake_02");
  // A fresh visit shows them as stored.
  enter();
  EXPECT_EQ(sprite(object("effectBtn"))->path, "Sprites/Btn_Sound02");
  EXPECT_EQ(sprite(object("soundBtn"))->path, "Sprites/Btn_Shake_02");
}

// --- Navigation ---

TEST_F(MainMenuTest, EveryButtonLeadsToItsScreen) {
  struct Case {
    const char* button;
    const char* scene;
    const char* event;  // nullptr: none
  };
  for (const Case c :
       {Case{"startBtn", "MatchScene", "battleMode"}, Case{"challengeBtn", "ChallengeScene", "singleMode"},
        Case{"carShopBtn", "ShopScene", nullptr}, Case{"ranScorekBtn", "RankScene", nullptr}}) {
    SCOPED_TRACE(c.button);
    // Keeps the sound effects switched on, since each case expects to hear its click.
    h.prefs().setInt(keys::kEffectState, 1);
    enter();
    h.stepSeconds(kEntranceSeconds);
    // Emptied after the entrance, so that what the visit itself sent or played is not taken for
    // the button's doing.
    analytics->clear();
    h.audio()->played.clear();
    ASSERT_TRUE(h.click(c.button));
    h.step(1);
    // Looks at the scene asked for, which identifies the button's target without depending on what
    // that screen does once loaded.
    EXPECT_EQ(h.engine().lastSceneRequest(), c.scene);
    EXPECT_EQ(testsupport::eventIds(*analytics),
              c.event ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    // Exactly one sound, and at least one has to be there before entry 0 is read.
    ASSERT_EQ(h.audio()->played.size(), 1u);
    // Both the shop and the rank ladder sound on the shop button.
    const std::string soundOn = std::string(c.button) == "ranScorekBtn" ? "carShopBtn" : c.button;
    EXPECT_EQ(h.audio()->played[0].objectName, soundOn);
    EXPECT_EQ(h.audio()->played[0].clipPath, teeter::kButtonSound);
  }
}

// Every menu button now leads to a screen that exists; a request for one that does not is
// asked for from the menu as a button would.
TEST_F(MainMenuTest, AMissingScreenIsAskedForAndLoggedOnce) {
  testsupport::WarningCapture warnings;
  enter();
  h.stepSeconds(kEntranceSeconds);
  for (int press = 0; press < 2; ++press) {
    h.engine().loadScene("WorkshopScene");
    h.step(1);
  }
  EXPECT_EQ(h.scene().name(), teeter::kMainMenuScene) << "the menu stays";
  EXPECT_EQ(h.engine().sceneRequests(), (std::vector<std::string>{"WorkshopScene", "WorkshopScene"}));
  // Both requests are recorded, but the second one for the same missing scene adds no further
  // warning.
  EXPECT_EQ(warnings.countContaining("WorkshopScene"), 1u);
}

TEST_F(MainMenuTest, TheVersusButtonStoresTheName) {
  enter();
  h.stepSeconds(kEntranceSeconds);
  // An emptied field must not store an empty name: the default is stored in its place when the
  // versus button is pressed.
  menu().inputName()->setText("");
  ASSERT_TRUE(h.click("startBtn"));
  h.step(1);
  EXPECT_EQ(h.prefs().getString(keys::kName), "玩家1");
  // The click has led away from the menu, so the second half needs a new visit before it can type
  // another name.
  enter();
  h.stepSeconds(kEntranceSeconds);
  menu().inputName()->setText("阿强");
  ASSERT_TRUE(h.click("startBtn"));
  h.step(1);
  EXPECT_EQ(h.prefs().getString(keys::kName), "阿强");
}

TEST_F(MainMenuTest, TheBootSceneMovesOnAfterATenthOfASecond) {
  h.load("BootScene");
  // Five frames are about 0.083 s, short of the tenth of a second; the three after them make about
  // 0.133 s, past it.
  h.step(5);
  EXPECT_EQ(h.scene().name(), "BootScene");
  EXPECT_EQ(h.prefs().getString(keys::kSignDate), "") << "the boot scene prepares nothing";
  h.step(3);
  EXPECT_EQ(h.scene().name(), teeter::kMainMenuScene);
  // The boot scene left the sign date empty, so a date here shows that the menu's own preparation
  // has run.
  EXPECT_FALSE(h.prefs().getString(keys::kSignDate).empty());
}

// --- The hidden test panel ---

TEST_F(MainMenuTest, TheTestPanelResetsWhatItNames) {
  auto& p = h.prefs();
  p.setString(keys::kCarRoomStr, "21|22|5");
  p.setInt(keys::kCarnum, 8);
  p.setString(keys::kRankReward, "11|10|00|00|00|00|00|00|00");
  enter();
  // Called by name because the test panel is hidden on a normal visit; the returned value is
  // asserted so that a name which no longer matches fails here.
  ASSERT_TRUE(menu().callMethod("clearClick"));
  EXPECT_EQ(p.getString(keys::kCarRoomStr), teeter::firstCarList());
  EXPECT_EQ(p.getInt(keys::kCarnum), 7);
  EXPECT_EQ(p.getInt(keys::kMoney), 2000);
  ASSERT_TRUE(menu().callMethod("clearRankReward"));
  EXPECT_EQ(p.getString(keys::kRankReward), "00|00|00|00|00|00|00|00|00");
  auto* typed = object("testPanel").findChild("InputField")->getComponent<platform::InputField>();
  // The order matters: "abc" must leave the score alone, which shows only because the -40 from the
  // entry before is still stored.
  for (const auto& [text, score] : {std::pair{"-40", -40}, std::pair{"abc", -40}, std::pair{"130", 130}}) {
    typed->setText(text);
    ASSERT_TRUE(menu().callMethod("inputScoreClick"));
    EXPECT_EQ(p.getInt(keys::kScore), score) << text;
  }
}

// --- The run's clock ---

TEST(DateOptionTest, ADateOrAMomentIsReadAndAnythingElseRefused) {
  struct Good {
    const char* text;
    platform::LocalTime time;
  };
  // A date alone means midnight. Both leap days are valid, 2000 being a leap year because it
  // divides by 400.
  for (const Good g :
       {Good{"2027-03-03", {2027, 3, 3, 0, 0, 0}}, Good{"2027-03-03T09:05:41", {2027, 3, 3, 9, 5, 41}},
        Good{"2028-02-29T23:59:59", {2028, 2, 29, 23, 59, 59}}, Good{"2000-02-29", {2000, 2, 29}},
        Good{"9999-12-31", {9999, 12, 31}}}) {
    const char* argv[] = {"teeter", "--date", g.text};
    const teeter::Options o = teeter::parseOptions(3, argv);
    // Has to hold before the value is read on the next line.
    ASSERT_TRUE(o.date.has_value()) << g.text;
    const platform::LocalTime& t = *o.date;
    EXPECT_EQ(std::tie(t.year, t.month, t.day, t.hour, t.minute, t.second),
              std::tie(g.time.year, g.time.month, g.time.day, g.time.hour, g.time.minute, g.time.second))
        << g.text;
  }
  // Each text breaks one rule: missing zeros, wrong separators, a missing or extra part, or a
  // value out of range. 1900-02-29 is refused because a century year is a leap year only if it
  // divides by 400, and 24:00:00 is not taken as the end of a day.
  for (const char* bad : {"",
                          "2027-3-3",
                          "2027/03/03",
                          "27-03-03",
                          "2027-03-03 09:05:41",
                          "2027-03-03T9:05:41",
                          "2027-03-03T09:05",
                          "2027-13-01",
                          "2027-00-10",
                          "2027-02-29",
                          "1900-02-29",
                          "2027-04-31",
                          "2027-01-00",
                          "0000-01-01",
                          "2027-01-01T24:00:00",
                          "2027-01-01T10:60:00",
                          "2027-01-01T10:00:60",
                          "2027-01-01T10:00:00Z",
                          "2027-01-0x",
                          "tomorrow"}) {
    const char* argv[] = {"teeter", "--date", bad};
    EXPECT_THROW(teeter::parseOptions(3, argv), teeter::UsageError) << '"' << bad << '"';
  }
  // The option stands last with no value after it, which must be a usage error and not a read past
  // the arguments.
  const char* missing[] = {"teeter", "--date"};
  EXPECT_THROW(teeter::parseOptions(2, missing), teeter::UsageError);
}

// A plain start of the built game begins in the boot scene and reaches the main menu, whose
// visit stamps the run's clock into the sign date.
TEST(DateOptionTest, APlainRunStartsAtBootAndSignsInOnTheGivenDay) {
  testsupport::TempFolder work{"teeter-menu-cli"};
  const auto file = work.path() / "dump.json";
  // The profile lives in the temporary folder, so the run starts with nothing stored and leaves a
  // real profile alone. Twenty frames, about a third of a second, are enough to pass the boot
  // scene's tenth. The quotes keep paths with blanks in one piece.
  const std::string command =
      std::string("'") + TEETER_BINARY + "' --headless --profile '" + (work.path() / "profile").string() +
      "' --date 2027-03-03T09:05:41 --frames 20 --dump '" + file.string() + "' >/dev/null 2>&1";
  // A failed run may leave no dump to parse, so the test ends here if the exit status is not 0.
  ASSERT_EQ(std::system(command.c_str()), 0);
  std::ifstream in(file);
  const nlohmann::json dump = nlohmann::json::parse(in);
  EXPECT_EQ(dump["scene"], teeter::kMainMenuScene);
  // The stored date has its fields in order from year to second, without leading zeros: 09:05
  // becomes 9|5.
  EXPECT_EQ(dump["prefs"]["signDate"], "2027|3|3|9|5|41");
  EXPECT_EQ(dump["prefs"]["signDay"], 1);
}

}  // namespace
