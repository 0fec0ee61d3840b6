/*
 * Drives a result card whose two buttons add gold to the purse and start a coin flight. The
 * effects call back into this component by method name; each of those redraws records its name and
 * repaints the purse from the preference. The stored amount therefore changes at the click, and
 * the digits follow when a redraw runs.
 */
#include "lab/effects_lab.h"

#include <array>

#include "effects/digit_row.h"
#include "foundation/counters.h"
#include "foundation/profile_keys.h"
#include "platform/bindings.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace teeter {

namespace {

using Lab = effectsLabScript;

// The digits start hidden or shown as the numbers need: found whether active or not.
constexpr platform::ObjectBinding<Lab> kObjects[] = {
    {.member = &Lab::moneyNum0, .name = "moneyNum0", .mayBeInactive = true},
    {.member = &Lab::moneyNum1, .name = "moneyNum1", .mayBeInactive = true},
    {.member = &Lab::moneyNum2, .name = "moneyNum2", .mayBeInactive = true},
    {.member = &Lab::moneyNum3, .name = "moneyNum3", .mayBeInactive = true},
    {.member = &Lab::rewardNum0, .name = "rewardNum0", .mayBeInactive = true},
    {.member = &Lab::rewardNum1, .name = "rewardNum1", .mayBeInactive = true},
};

// Effects reach the redraws through these strings, so a renamed method needs its old name kept
// here or changed in the effect rows as well.
constexpr platform::HandlerBinding<Lab> kHandlers[] = {
    {.name = "claimClick", .method = &Lab::claimClick},
    {.name = "noThanksClick", .method = &Lab::noThanksClick},
    // Every owner method a reward-effect row may name.
    {.name = "refreshResultInfo", .method = &Lab::refreshResultInfo},
    {.name = "refreshInfo", .method = &Lab::refreshInfo},
    {.name = "refreshShow", .method = &Lab::refreshShow},
    {.name = "refreshColdInfo", .method = &Lab::refreshColdInfo},
    {.name = "changeSelectImg", .method = &Lab::changeSelectImg},
    {.name = "qiandaoAnim2", .method = &Lab::qiandaoAnim2},
};

}  // namespace

effectsLabScript::effectsLabScript() : effects(*this, &clickNoThanks) {}

void effectsLabScript::awake() {
  platform::bindObjects(scene(), *this, kObjects, "effectsLabScript");
  platform::bindHandlers(*this, *this, kHandlers);
}

void effectsLabScript::start() {
  // The raw pointers are taken afresh for each drawing and not kept, since the references do not
  // own the digit objects.
  const std::array slots{rewardNum0.lock().get(), rewardNum1.lock().get()};
  showDigitRow(slots, kClaimGold, DigitSheet::Large);
  refreshPurse();
}

void effectsLabScript::refreshPurse() {
  const std::array slots{moneyNum0.lock().get(), moneyNum1.lock().get(), moneyNum2.lock().get(),
                         moneyNum3.lock().get()};
  showDigitRow(slots, platform::services().prefs().getInt(keys::kMoney, 0), DigitSheet::Small);
}

// The name is recorded before the repaint, so `redraws` keeps the order of the calls, repeats
// included.
void effectsLabScript::redrawn(const char* method) {
  redraws.emplace_back(method);
  refreshPurse();
}

void effectsLabScript::claimClick() {
  // The flag is set before the flight starts, because the flight reads it as it ends. The purse is
  // not repainted here: with 100 gold the preference holds 180 at once, while the digits stay at
  // 100 until a redraw.
  clickNoThanks = false;
  addToCounter(platform::services().prefs(), keys::kMoney, kClaimGold);
  effects.coinFlight(kGameSceneZuanshiAnim, kClaimGold);
}

void effectsLabScript::noThanksClick() {
  clickNoThanks = true;
  addToCounter(platform::services().prefs(), keys::kMoney, kNoThanksGold);
  effects.coinFlight(kGameSceneZuanshiAnim, kNoThanksGold);
}

}  // namespace teeter
