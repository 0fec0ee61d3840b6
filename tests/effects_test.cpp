// Digit rows, the rising amount and the coin flight, played in the development scene
// "EffectsLab" through the harness (540 x 960, so one screen pixel is two reference pixels).
#include <gtest/gtest.h>

#include <climits>
#include <optional>
#include <string>
#include <vector>

#include "app/harness.h"
#include "effects/digit_row.h"
#include "lab/effects_lab.h"
#include "effects/reward_effects.h"
#include "effects/standalone_effects.h"
#include "foundation/profile_keys.h"
#include "platform/component_registry.h"
#include "platform/scene.h"
#include "platform/graphics.h"
#include "support/log_capture.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using teeter::DigitSheet;

// Marks a switched-off slot in the expected rows below. It cannot be mistaken for a digit, since
// those run from 0 to 9.
constexpr int kHidden = -1;

// Turns plain ints into the form digitRowDigits returns, so the two compare directly:
// row({kHidden, 5, 0, 0}) becomes {nullopt, 5, 0, 0}.
std::vector<std::optional<int>> row(std::initializer_list<int> digits) {
  std::vector<std::optional<int>> out;
  for (int d : digits) out.push_back(d == kHidden ? std::nullopt : std::optional<int>(d));
  return out;
}

// One value on a row of a given length. The shown list has one entry per slot, most significant
// first, so its length has to equal the slot count.
struct DigitCase {
  size_t slots;
  int value;
  std::vector<std::optional<int>> shown;
};

// Only zeros before the first other digit are hidden: 305 on four slots hides the first slot but
// keeps its middle 0. The last slot stays on even for 0, so a row is never blank.
TEST(DigitRow, ShowsEachPositionAndHidesLeadingZeros) {
  const int h = kHidden;
  const std::vector<DigitCase> cases = {
      {4, 0, row({h, h, h, 0})},    {4, 7, row({h, h, h, 7})},    {4, 10, row({h, h, 1, 0})},
      {4, 99, row({h, h, 9, 9})},   {4, 100, row({h, 1, 0, 0})},  {4, 305, row({h, 3, 0, 5})},
      {4, 1000, row({1, 0, 0, 0})}, {4, 4096, row({4, 0, 9, 6})}, {4, 9999, row({9, 9, 9, 9})},
      {3, 0, row({h, h, 0})},       {3, 42, row({h, 4, 2})},      {3, 100, row({1, 0, 0})},
      {3, 999, row({9, 9, 9})},     {2, 5, row({h, 5})},          {2, 10, row({1, 0})},
      {2, 99, row({9, 9})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(teeter::digitRowDigits(c.value, c.slots), c.shown) << c.value << " on " << c.slots << " slots";
}

// Past the row's end the first slot would need a "digit" of 10 or more: the row shows its
// largest value instead, and anything below zero shows as 0.
TEST(DigitRow, ClampsValuesOutsideTheRow) {
  const int h = kHidden;
  // INT_MAX and INT_MIN are here because scaling or negating them in an int would overflow; the
  // value has to be limited before such a step.
  const std::vector<DigitCase> cases = {
      {4, 10000, row({9, 9, 9, 9})}, {4, 123456, row({9, 9, 9, 9})}, {4, INT_MAX, row({9, 9, 9, 9})},
      {3, 1000, row({9, 9, 9})},     {2, 100, row({9, 9})},          {2, 350, row({9, 9})},
      {4, -1, row({h, h, h, 0})},    {4, -4321, row({h, h, h, 0})},  {2, INT_MIN, row({h, 0})},
  };
  for (const auto& c : cases)
    EXPECT_EQ(teeter::digitRowDigits(c.value, c.slots), c.shown) << c.value << " on " << c.slots << " slots";
  // The capacity is the largest number the slots can spell, ten to the power of the slot count
  // less one: two slots give 99.
  EXPECT_EQ(teeter::digitRowCapacity(2), 99);
  EXPECT_EQ(teeter::digitRowCapacity(4), 9999);
}

// Each test gets a freshly loaded lab with 500 in the purse. Requests to change scene are caught
// in a list instead of being carried out, so the lab and its objects are still there to check
// after an effect has asked for MainScene.
class EffectsLabTest : public ::testing::Test {
 protected:
  // The order counts. The money is stored before the load because the purse is expected to show
  // 500 without a redraw being asked for, and the scene hook can be set only after the load, since
  // it belongs to a component of the loaded scene.
  void SetUp() override {
    h.prefs().setInt(teeter::keys::kMoney, 500);
    h.load("EffectsLab");
    lab().effects.loadScene = [this](const std::string& scene) { sceneRequests.push_back(scene); };
    h.step(1);
  }

  teeter::effectsLabScript& lab() {
    return *h.scene().mainCameraObject()->getComponent<teeter::effectsLabScript>();
  }
  // Searches inactive objects too, because hidden digit slots and closed panels are switched off.
  // A wrong name throws and fails the test at once instead of handing back a null.
  GameObject& named(const std::string& name) {
    GameObject* o = h.scene().findIncludingInactive(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  static platform::SpriteRef spriteOf(GameObject& o) { return o.getComponent<platform::Image>()->sprite(); }
  static platform::SpriteRef digit(DigitSheet sheet, int k) {
    return teeter::digitSprites(sheet).at(static_cast<size_t>(k));
  }

  // The shown digits of the purse, most significant first, as sheet indices.
  std::vector<std::optional<int>> purseDigits() {
    std::vector<std::optional<int>> out;
    const auto& sheet = teeter::digitSprites(DigitSheet::Small);
    for (int i = 0; i < 4; ++i) {
      GameObject& slot = named("moneyNum" + std::to_string(i));
      std::optional<int> shown;
      // The digit is read back from the picture: the slot's sprite is looked up on the sheet and
      // its index is the digit. An inactive slot skips the search and stays nullopt.
      for (size_t k = 0; k < 10 && slot.activeSelf(); ++k)
        if (sheet[k] == spriteOf(slot)) shown = static_cast<int>(k);
      out.push_back(shown);
    }
    return out;
  }

  // Looks the coins up by name afresh on each call, so the list shrinks as they are removed.
  // Missing coins are skipped, which means an index equals the coin's number only while all of
  // them exist.
  std::vector<GameObject*> coins() {
    std::vector<GameObject*> out;
    for (int i = 0; i < teeter::kCoinCount; ++i)
      if (GameObject* c = h.find(teeter::coinName(i))) out.push_back(c);
    return out;
  }

  // The tolerance applies to x and y separately. z has to be exactly 0, as the effects move
  // objects only within the screen's plane.
  static void expectNear(Vec3 actual, Vec3 expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_EQ(actual.z, 0.0f) << what;
  }

  teeter::Harness h;
  // Scene names the effects asked for, in order. Tests that play several cases clear it between
  // them.
  std::vector<std::string> sceneRequests;
};

// The Large sheet has to reach index 13: after its ten digits, the rising amount takes its signs
// from glyphs 12 and 13.
TEST_F(EffectsLabTest, DigitSheetsHoldTheirGlyphs) {
  EXPECT_EQ(teeter::digitSprites(DigitSheet::Large).size(), 14u);
  EXPECT_EQ(teeter::digitSprites(DigitSheet::Small).size(), 10u);
  EXPECT_EQ(teeter::digitSprites(DigitSheet::Round).size(), 10u);
}

TEST_F(EffectsLabTest, DigitRowSetsSpritesAndActivation) {
  EXPECT_EQ(purseDigits(), row({kHidden, 5, 0, 0}));
  // The order of the values exercises both directions: going from 305 to 7 must switch slots off
  // again, and 7 to 1000 must switch them back on. 12000 and -3 then show as 9999 and 0.
  for (int money : {305, 7, 1000, 12000, -3}) {
    h.prefs().setInt(teeter::keys::kMoney, money);
    lab().refreshPurse();
    EXPECT_EQ(purseDigits(), teeter::digitRowDigits(money, 4)) << money;
  }
  // A missing slot leaves the rest of the row working.
  std::vector<GameObject*> slots = {nullptr, &named("moneyNum2"), &named("moneyNum3")};
  // The null still counts as a position: 47 on three slots is hidden, 4, 7, so the 4 lands on
  // moneyNum2 and the 7 on moneyNum3.
  teeter::showDigitRow(slots, 47, DigitSheet::Large);
  EXPECT_TRUE(named("moneyNum2").activeSelf());
  EXPECT_EQ(spriteOf(named("moneyNum2")), digit(DigitSheet::Large, 4));
  EXPECT_EQ(spriteOf(named("moneyNum3")), digit(DigitSheet::Large, 7));
}

// A centred row keeps its shown digits about the middle of the whole row, again and again as
// the value grows and shrinks, and the slots keep their spacing.
TEST_F(EffectsLabTest, CentredDigitRowCentresTheShownDigitsOnTheWholeRow) {
  std::vector<GameObject*> slots;
  for (const char* name : {"moneyNum0", "moneyNum1", "moneyNum2", "moneyNum3"}) slots.push_back(&named(name));
  // The places are noted before the first centred draw, because that call moves the slots.
  std::vector<Vec3> homes;
  for (GameObject* s : slots) homes.push_back(s->localPosition());
  const float middle = (homes.front().x + homes.back().x) / 2.0f;
  const float step = homes[1].x - homes[0].x;
  ASSERT_GT(step, 0.0f);
  // With 42 only slots 2 and 3 show, and their centre lies one step right of the row's middle, so
  // the whole row has to shift one step left. The shift must be worked out from the original
  // places: if it built on the last one, the row would wander, which the second 7 would reveal.
  for (int value : {7, 4096, 42, 0, 305, 7}) {
    SCOPED_TRACE(value);
    teeter::showCentredDigitRow(slots, value, DigitSheet::Large);
    float sum = 0.0f;
    int shown = 0;
    for (size_t i = 0; i < slots.size(); ++i) {
      // Checked for hidden slots as well, since the row moves as a whole and a hidden slot must be
      // in place when a longer value switches it on.
      EXPECT_NEAR(slots[i]->localPosition().x - slots[0]->localPosition().x, homes[i].x - homes[0].x, 1e-3f);
      EXPECT_FLOAT_EQ(slots[i]->localPosition().y, homes[i].y);
      if (slots[i]->activeSelf()) sum += slots[i]->localPosition().x, ++shown;
    }
    // The division is sound because even 0 leaves one digit showing.
    EXPECT_NEAR(sum / static_cast<float>(shown), middle, 1e-3f);
  }
  // The full row stands where the scene put it.
  teeter::showCentredDigitRow(slots, 9999, DigitSheet::Large);
  for (size_t i = 0; i < slots.size(); ++i) EXPECT_NEAR(slots[i]->localPosition().x, homes[i].x, 1e-3f);
}

TEST_F(EffectsLabTest, RisingAmountShowsSignAndDigitsClosedUpToTheLeft) {
  GameObject& panel = named("moneyPanel");
  struct Case {
    int money;
    // Chooses the sign: 1 gives glyph 13, 2 gives glyph 12, and 3 leaves the sign slot switched
    // off.
    int type;
    std::optional<int> sign;
    std::vector<std::optional<int>> digits;
  };
  const int x = kHidden;
  const std::vector<Case> cases = {
      {1234, 1, 13, row({1, 2, 3, 4})},  {80, 1, 13, row({x, x, 8, 0})},
      {0, 2, 12, row({x, x, x, 0})},     {1000, 2, 12, row({1, 0, 0, 0})},
      {25000, 1, 13, row({9, 9, 9, 9})}, {5, 3, std::nullopt, row({x, x, x, 5})},
  };
  for (const auto& c : cases) {
    GameObject* effect = lab().effects.risingAmount(teeter::kMainFontEffect, &panel, c.money, c.type);
    ASSERT_NE(effect, nullptr);
    std::vector<GameObject*> slots;
    for (const char* name : teeter::kAmountSlots) slots.push_back(effect->findChild(name));
    EXPECT_EQ(slots[0]->activeSelf(), c.sign.has_value()) << c.money;
    if (c.sign) {
      EXPECT_EQ(spriteOf(*slots[0]), digit(DigitSheet::Large, *c.sign)) << c.money;
    }
    // Shown slots sit at 0, 54, 108, ... reference pixels, in row order.
    float nextX = 0.0f;
    for (size_t i = 0; i < slots.size(); ++i) {
      // The first slot holds the sign, so the digit slots are one place ahead of the digits list.
      const std::optional<int> want = i == 0 ? c.sign : c.digits[i - 1];
      EXPECT_EQ(slots[i]->activeSelf(), want.has_value()) << c.money << " slot " << i;
      if (!want) continue;
      if (i > 0) {
        EXPECT_EQ(spriteOf(*slots[i]), digit(DigitSheet::Large, *want)) << c.money << " slot " << i;
      }
      EXPECT_FLOAT_EQ(slots[i]->localPosition().x, nextX) << c.money << " slot " << i;
      // Only a shown slot takes up room. With its sign, 80 stands at 0, 54 and 108; 5 without a
      // sign has its digit at 0, although it is the last slot.
      nextX += 54.0f;
    }
    // The number is removed by hand before its own animation ends, so each case sees only its own
    // starting layout.
    h.scene().destroy(*effect);
    h.step(1);
  }
}

// One row of the rising-amount table, played to its end.
struct AmountRowCase {
  const char* operation;
  const teeter::RisingAmountRow* row;
  const char* container;  // nullptr: the controller's object
  // True when the number's local scale is set to 1 under its container; false when its world scale
  // stays 1 whatever the container's scale is.
  bool unitScale;
  bool fromCentre;      // shop: glides from the screen centre for 2 s
  int removalTick;      // ticks after the start
  bool fadedAtRemoval;  // the fade ran out before the number went
  // The redraws expected in the tick the number is removed, in this order.
  std::vector<std::string> redraws;
  // Whether MainScene is asked for 30 ticks after the removal.
  bool returnsToMenu;
};

// Each change is checked one tick before it is due and again on the tick itself, so an effect that
// is a single tick early or late fails.
TEST_F(EffectsLabTest, RisingAmountFollowsItsRow) {
  const std::vector<AmountRowCase> cases = {
      {"gameScene.createFontEffect",
       &teeter::kGameSceneFontEffect,
       "resultColdAnimPanel",
       true,
       false,
       30,
       false,
       {"refreshResultInfo"},
       true},
      {"challengeScript.createFontEffect1",
       &teeter::kChallengeFontEffect1,
       "recordColdAnimPanel",
       true,
       false,
       30,
       false,
       {"refreshInfo"},
       true},
      {"challengeScript.createFontEffect",
       &teeter::kChallengeFontEffect,
       "effectPanel",
       false,
       false,
       90,
       true,
       {"refreshInfo"},
       false},
      {"mainScript.createFontEffect",
       &teeter::kMainFontEffect,
       nullptr,
       false,
       false,
       30,
       false,
       {"refreshInfo"},
       false},
      {"shopScript.createFontEffect",
       &teeter::kShopFontEffect,
       "effectPanel",
       false,
       true,
       180,
       false,
       {"refreshShow", "refreshColdInfo", "changeSelectImg"},
       false},
  };
  GameObject& anchor = named("moneyPanel");
  const Vec3 anchorAt = anchor.position();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    // All cases play in the same scene, so what the previous one logged has to go first.
    lab().redraws.clear();
    sceneRequests.clear();
    GameObject& container = c.container ? named(c.container) : *h.scene().mainCameraObject();
    GameObject* effect = lab().effects.risingAmount(*c.row, &anchor, 321, 1, &container);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(effect->parent(), &container);
    if (c.unitScale) {
      EXPECT_EQ(effect->localScale(), (Vec3{1, 1, 1}));
    } else {
      EXPECT_FLOAT_EQ(effect->lossyScale().x, 1.0f);  // the world placement kept
    }
    const Vec3 start = c.fromCentre ? Vec3{270, 480, 0} : anchorAt + Vec3{-100, -120, 0};
    const Vec3 end = c.fromCentre ? anchorAt + Vec3{-20, -20, 0} : start + Vec3{0, 100, 0};
    expectNear(effect->position(), start, 1e-3f, "start");
    GameObject* units = effect->findChild("money4");
    // The plain pointers to the number and its digit must not be used once it has been removed;
    // this reference can still be asked whether it is gone.
    const platform::ObjectRef ref = effect->ref();

    // A row without a pause removes the number in the very tick its move ends: look one tick
    // before, when the default easing has it within a fraction of a pixel of the end.
    const int moveTicks = c.fromCentre ? 120 : 30;
    h.step(moveTicks - 1);
    expectNear(effect->position(), end, 0.5f, "end of the move");
    h.step(1);
    // Rows that pause after the move are followed to the tick before their removal. With a removal
    // at 90 and a move of 30, the step is 59 and stops at tick 89. For the other rows the step
    // above has already removed the number.
    if (c.removalTick > moveTicks) {
      expectNear(effect->position(), end, 1e-3f, "after the move");
      h.step(c.removalTick - moveTicks - 1);
      ASSERT_FALSE(ref.expired());
      EXPECT_TRUE(lab().redraws.empty());
      const float alpha = units->getComponent<platform::Image>()->alpha();
      if (c.fadedAtRemoval) {
        EXPECT_EQ(alpha, 0.0f);
      } else {
        EXPECT_GT(alpha, 0.0f);
      }
      h.step(1);
    }
    EXPECT_TRUE(ref.expired()) << "removed with the redraw";
    EXPECT_EQ(lab().redraws, c.redraws);
    EXPECT_TRUE(sceneRequests.empty());
    h.step(29);
    EXPECT_TRUE(sceneRequests.empty());
    h.step(1);
    EXPECT_EQ(sceneRequests,
              c.returnsToMenu ? std::vector<std::string>{"MainScene"} : std::vector<std::string>{});
    h.step(60);
  }
}

TEST_F(EffectsLabTest, RisingAmountWithoutAnchorOrContainerDoesNothing) {
  testsupport::WarningCapture warnings;
  EXPECT_EQ(lab().effects.risingAmount(teeter::kMainFontEffect, nullptr, 10, 1), nullptr);
  named("effectPanel").setActive(false);
  // This row finds effectPanel by itself, and a container that is switched off counts as missing.
  EXPECT_EQ(lab().effects.risingAmount(teeter::kChallengeFontEffect, &named("moneyPanel"), 10, 1), nullptr);
  EXPECT_EQ(lab().effects.risingAmount(teeter::kShopFontEffect, &named("moneyPanel"), 10, 1, nullptr),
            nullptr);
  EXPECT_EQ(warnings.countContaining("rising amount"), 3u);
  // Long enough to pass tick 30 and tick 90, where the main and challenge rows would have redrawn
  // had they started.
  h.step(120);
  EXPECT_TRUE(lab().redraws.empty());
}

// The whole flight in ticks of a sixtieth of a second: the burst ends at 18, the coins reach the
// purse by 54, they vanish at 78 as the amount appears, the amount goes at 108 and MainScene is
// asked for at 138.
TEST_F(EffectsLabTest, CoinFlightBurstsCollectsAndEndsWithTheAmount) {
  lab().effects.coinFlight(teeter::kGameSceneZuanshiAnim, 80);
  const Vec3 centre{270, 480, 0};
  ASSERT_EQ(coins().size(), 7u);
  for (int i = 0; i < teeter::kCoinCount; ++i) {
    GameObject& coin = *coins()[static_cast<size_t>(i)];
    EXPECT_EQ(coin.name(), "cold" + std::to_string(i));
    EXPECT_EQ(coin.parent(), &named("resultColdAnimPanel"));
    EXPECT_EQ(coin.localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(coin.position(), centre);
  }

  h.step(18);  // 0.3 s: the burst is over (within the last frame's fraction of a pixel)
  const auto burstX = teeter::kBurstOffsets.x;
  const auto burstY = teeter::kBurstOffsets.y;
  for (size_t i = 0; i < 7; ++i)
    expectNear(coins()[i]->position(), centre + Vec3{burstX[i], burstY[i], 0}, 1.0f,
               "burst of coin " + std::to_string(i));
  // Coin 0 has no burst offset, so it can be compared exactly while the others need a tolerance.
  EXPECT_EQ(coins()[0]->position(), centre);
  expectNear(coins()[1]->position(), centre + Vec3{0, 150, 0}, 1.0f, "coin 1 straight up");

  // The purse moves after the coins set off: they keep to where it was.
  GameObject& purseIcon = named("mainCold");
  const Vec3 purseAt = purseIcon.position();
  purseIcon.setPosition(purseAt + Vec3{200, -300, 0});
  h.step(17);  // 0.6 s: no coin can have arrived yet
  // This is tick 35. The shortest leg adds 18 ticks to the 18 of the burst, so no coin lands
  // before tick 36.
  for (GameObject* coin : coins()) EXPECT_GT(platform::length((coin->position() - purseAt).xy()), 1.0f);
  h.step(19);  // 0.92 s: every leg of 0.3-0.6 s is over
  for (GameObject* coin : coins()) expectNear(coin->position(), purseAt, 1e-3f, coin->name());

  h.step(23);  // 1.2833 s
  EXPECT_EQ(coins().size(), 7u);
  EXPECT_EQ(h.find("fontEffect"), nullptr);
  h.step(1);  // 1.3 s: the coins go and the amount rises from under the purse panel
  EXPECT_TRUE(coins().empty());
  GameObject* amount = h.find("fontEffect");
  ASSERT_NE(amount, nullptr);
  EXPECT_EQ(amount->parent(), &named("resultColdAnimPanel"));
  expectNear(amount->position(), named("moneyPanel").position() + Vec3{-100, -120, 0}, 1e-3f, "amount start");
  // 80 fills the four digit slots as hidden, hidden, 8, 0. money0 is the sign, which makes money3
  // the slot with the 8.
  EXPECT_EQ(spriteOf(*amount->findChild("money3")), digit(DigitSheet::Large, 8));

  h.step(30);  // the amount has risen and gone; the purse is redrawn
  EXPECT_EQ(h.find("fontEffect"), nullptr);
  EXPECT_EQ(lab().redraws, std::vector<std::string>{"refreshResultInfo"});
  EXPECT_TRUE(sceneRequests.empty());
  h.step(30);  // 2.3 s after the start
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"MainScene"});
}

// The end of each owner's flight, with the declined-bonus flag set as the coins vanish.
struct FlightEndCase {
  const char* operation;
  const teeter::CoinFlightRow* row;
  std::vector<std::string> redrawsAtEnd;  // at 1.3 s
  // Here MainScene is asked for in the very tick the coins vanish, without the wait that follows a
  // rising amount.
  bool menuAtEnd;
  const char* amountContainer;  // nullptr: no rising amount; "": the controller's object
};

// The first two rows read the flag: when the bonus was declined they redraw at once, leave for the
// menu and show no amount. The last two ignore it and raise the amount as usual.
TEST_F(EffectsLabTest, FlightEndFollowsTheDeclinedBonusWhereTheRowReadsIt) {
  const std::vector<FlightEndCase> cases = {
      {"gameScene.zuanshiAnim", &teeter::kGameSceneZuanshiAnim, {"refreshResultInfo"}, true, nullptr},
      {"challengeScript.zuanshiAnim1", &teeter::kChallengeZuanshiAnim1, {"refreshInfo"}, true, nullptr},
      {"challengeScript.zuanshiAnim", &teeter::kChallengeZuanshiAnim, {}, false, "effectPanel"},
      {"mainScript.zuanshiAnim", &teeter::kMainZuanshiAnim, {"qiandaoAnim2"}, false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.operation);
    lab().redraws.clear();
    sceneRequests.clear();
    lab().clickNoThanks = false;
    lab().effects.coinFlight(*c.row, 40, {400, 600, 0});
    h.step(30);
    lab().clickNoThanks = true;  // declined while the coins fly: read at the end
    // Together with the 30 ticks above this makes 77, the last tick on which the coins still
    // exist.
    h.step(47);
    EXPECT_EQ(coins().size(), 7u);
    EXPECT_TRUE(lab().redraws.empty());
    h.step(1);
    EXPECT_TRUE(coins().empty());
    EXPECT_EQ(lab().redraws, c.redrawsAtEnd);
    EXPECT_EQ(sceneRequests,
              c.menuAtEnd ? std::vector<std::string>{"MainScene"} : std::vector<std::string>{});
    GameObject* amount = h.find("fontEffect");
    EXPECT_EQ(amount != nullptr, c.amountContainer != nullptr);
    if (amount && c.amountContainer) {
      GameObject* want = *c.amountContainer ? &named(c.amountContainer) : h.scene().mainCameraObject();
      EXPECT_EQ(amount->parent(), want);
    }
    // Outlasts even the challenge row's amount, which stays for 90 ticks, so the next case cannot
    // find this one's number by name.
    h.step(150);
    EXPECT_EQ(h.find("fontEffect"), nullptr);
  }
}

// The mirror of the case above: the flag is set at the start and cleared in flight. A row that
// read it at the start would skip the amount and go straight to the menu.
TEST_F(EffectsLabTest, FlightWithTheBonusTakenEndsWithTheAmount) {
  lab().clickNoThanks = true;
  lab().effects.coinFlight(teeter::kChallengeZuanshiAnim1, 80);
  h.step(30);
  lab().clickNoThanks = false;  // the video was watched after all
  h.step(48);
  EXPECT_NE(h.find("fontEffect"), nullptr);
  // Still empty at this point, because the redraw and the menu belong to the amount's end, not to
  // the coins'.
  EXPECT_TRUE(lab().redraws.empty());
  EXPECT_TRUE(sceneRequests.empty());
}

TEST_F(EffectsLabTest, DriftFlightMovesAllCoinsAsOne) {
  const Vec3 from{120, 700, 0};
  lab().effects.coinFlight(teeter::kChallengeZuanshiAnim, 15, from);
  const Vec3 purseAt = named("mainCold").position();
  for (GameObject* coin : coins()) {
    EXPECT_EQ(coin->parent(), &named("effectPanel"));
    EXPECT_FLOAT_EQ(coin->lossyScale().x, 1.0f);  // no local scale reset
  }
  // Stepped one tick at a time so that the coins are compared on every frame: they drift for 18
  // ticks, travel for 30, then wait on the purse until they vanish at 78.
  for (int tick = 1; tick <= 78; ++tick) {
    h.step(1);
    const auto all = coins();
    // An assertion rather than an expectation, because the checks below read the first coin and
    // would run past an empty list.
    ASSERT_EQ(all.size(), tick < 78 ? 7u : 0u) << tick;
    for (GameObject* coin : all) EXPECT_EQ(coin->position(), all[0]->position()) << tick;
    if (tick == 18) expectNear(all[0]->position(), from + Vec3{-30, 30, 0}, 0.5f, "drift at 0.3 s");
    if (tick == 47) {
      EXPECT_GT(platform::length((all[0]->position() - purseAt).xy()), 1.0f);
    }
    if (tick == 48) expectNear(all[0]->position(), purseAt, 1e-3f, "on the purse at 0.8 s");
  }
}

TEST_F(EffectsLabTest, FlightWithoutItsPartsStaysQuiet) {
  testsupport::WarningCapture warnings;
  named("recordColdAnimPanel").setActive(false);
  lab().effects.coinFlight(teeter::kChallengeZuanshiAnim1, 80);
  EXPECT_TRUE(coins().empty());

  // Without the purse icon the coins stop where they burst and the flight still ends.
  named("mainCold").setActive(false);
  lab().effects.coinFlight(teeter::kGameSceneZuanshiAnim, 80);
  h.step(60);
  // By tick 60 a coin with a target would be at the purse. This one is still at its burst point,
  // the centre 480 plus its offset of 150 upwards.
  expectNear(coins()[1]->position(), Vec3{270, 630, 0}, 1e-3f, "coin 1 after its burst");
  h.step(18);
  // The vanishing at tick 78 does not depend on the coins having reached anything.
  EXPECT_TRUE(coins().empty());
  EXPECT_NE(h.find("fontEffect"), nullptr);
  // Two warnings over both flights, so seven coins without an icon do not each warn.
  EXPECT_EQ(warnings.countContaining("coin flight"), 2u);
}

// The money is stored at the click, 500 plus 80, while the purse keeps its old digits until the
// amount has gone, about 108 ticks later. The two checks of the purse stand on either side of that
// moment.
TEST_F(EffectsLabTest, ClaimButtonPaysAndRedrawsThePurseAtTheEnd) {
  ASSERT_TRUE(h.click("claimBtn"));
  h.step(1);
  EXPECT_EQ(h.prefs().getInt(teeter::keys::kMoney, 0), 580);
  EXPECT_EQ(coins().size(), 7u);
  h.step(100);
  EXPECT_EQ(purseDigits(), row({kHidden, 5, 0, 0})) << "the old amount while the effect plays";
  h.step(10);
  EXPECT_EQ(purseDigits(), row({kHidden, 5, 8, 0}));
  EXPECT_EQ(lab().redraws, std::vector<std::string>{"refreshResultInfo"});
}

// The declined bonus pays 20 on top of the 500, and the purse is redrawn as the coins vanish,
// since no amount rises to do it later.
TEST_F(EffectsLabTest, NoThanksButtonReturnsWhenTheCoinsVanish) {
  ASSERT_TRUE(h.click("noThanksBtn"));
  h.step(78);
  EXPECT_EQ(h.prefs().getInt(teeter::keys::kMoney, 0), 520);
  EXPECT_TRUE(coins().empty());
  EXPECT_EQ(h.find("fontEffect"), nullptr);
  EXPECT_EQ(purseDigits(), row({kHidden, 5, 2, 0}));
  EXPECT_EQ(sceneRequests, std::vector<std::string>{"MainScene"});
}

TEST_F(EffectsLabTest, StandaloneComponentsAreRegistered) {
  EXPECT_TRUE(platform::isComponentTypeRegistered("FontEffect"));
  EXPECT_TRUE(platform::isComponentTypeRegistered("ColdAnim"));
}

// Unlike the rows above, this number starts at the world's origin, glides for 120 ticks and is not
// removed by the component.
TEST_F(EffectsLabTest, FontEffectGlidesThenFadesItsFirstImageAndStays) {
  auto& font = h.scene().mainCameraObject()->addComponent<teeter::FontEffect>();
  GameObject& target = named("moneyPanel");
  GameObject* effect = font.createFontEffect(&target, &named("effectPanel"), 56, 1);
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->parent(), &named("effectPanel"));
  EXPECT_EQ(effect->position(), (Vec3{0, 0, 0}));
  EXPECT_EQ(spriteOf(*effect->findChild("money0")), digit(DigitSheet::Large, 13));
  h.step(120);
  expectNear(effect->position(), target.position() + Vec3{-20, -20, 0}, 1e-3f, "glide end");
  h.step(30);
  EXPECT_EQ(effect->findChild("money0")->getComponent<platform::Image>()->alpha(), 0.0f);
  // Only money0, the sign, has faded; money3, the 5 of 56, keeps its full alpha.
  EXPECT_EQ(effect->findChild("money3")->getComponent<platform::Image>()->alpha(), 1.0f);
  h.step(60);
  EXPECT_EQ(h.find("fontEffect"), effect);
}

TEST_F(EffectsLabTest, ColdAnimSpreadsSevenIconsAndRemovesThem) {
  auto& anim = h.scene().mainCameraObject()->addComponent<teeter::ColdAnim>();
  GameObject& container = named("effectPanel");
  anim.coldAnimEffect(&named("mainCold"), &container);
  ASSERT_EQ(container.childCount(), 7u);
  // Offsets from the screen's centre, paired by index: icon 3 ends at 270 - 124 and 480 + 130,
  // which is (146, 610).
  const float x[] = {0, -24, -124, -124, -24, 120, 120};
  const float y[] = {0, 23, 30, 130, -220, -170, -20};
  for (size_t i = 0; i < 7; ++i) EXPECT_EQ(container.child(i)->position(), (Vec3{270, 480, 0}));
  h.step(12);
  for (size_t i = 0; i < 7; ++i)
    expectNear(container.child(i)->position(), Vec3{270 + x[i], 480 + y[i], 0}, 1e-3f,
               "icon " + std::to_string(i));
  EXPECT_EQ(container.child(3)->getComponent<platform::Image>()->sprite(),
            platform::loadSprite("Sprites/Icon_Diamond"));
  // The spread took 12 ticks; 17 more reach tick 29, the last with the icons present, and the next
  // step removes them all together.
  h.step(17);
  EXPECT_EQ(container.childCount(), 7u);
  h.step(1);
  EXPECT_EQ(container.childCount(), 0u);
}

}  // namespace
