#include "lab/effects_lab.h"

#include <array>

#include "effects/digit_row.h"
#include "foundation/profile_keys.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace teeter {

namespace {
// Every owner method a reward-effect row may name.
constexpr std::array<const char*, 6> kRedrawMethods{"refreshResultInfo", "refreshInfo",     "refreshShow",
                                                    "refreshColdInfo",   "changeSelectImg", "qiandaoAnim2"};
constexpr std::array<const char*, 4> kPurseSlots{"moneyNum0", "moneyNum1", "moneyNum2", "moneyNum3"};
constexpr std::array<const char*, 2> kRewardSlots{"rewardNum0", "rewardNum1"};

template <size_t N>
std::array<platform::GameObject*, N> slotsNamed(platform::Scene& scene,
                                                const std::array<const char*, N>& names) {
  std::array<platform::GameObject*, N> slots{};
  for (size_t i = 0; i < N; ++i) slots[i] = scene.findIncludingInactive(names[i]);
  return slots;
}
}  // namespace

effectsLabScript::effectsLabScript() : effects(*this, &clickNoThanks) {}

void effectsLabScript::awake() {
  for (const char* method : kRedrawMethods)
    registerMethod(method, [this, method] {
      redraws.emplace_back(method);
      refreshPurse();
    });
  registerMethod("claimClick", [this] { claimClick(); });
  registerMethod("noThanksClick", [this] { noThanksClick(); });
}

void effectsLabScript::start() {
  showDigitRow(slotsNamed(scene(), kRewardSlots), kClaimGold, DigitSheet::Large);
  refreshPurse();
}

void effectsLabScript::refreshPurse() {
  showDigitRow(slotsNamed(scene(), kPurseSlots), platform::prefs().getInt(keys::kMoney, 0),
               DigitSheet::Small);
}

void effectsLabScript::claimClick() {
  clickNoThanks = false;
  platform::Preferences& prefs = platform::prefs();
  prefs.setInt(keys::kMoney, prefs.getInt(keys::kMoney, 0) + kClaimGold);
  effects.coinFlight(kGameSceneZuanshiAnim, kClaimGold);
}

void effectsLabScript::noThanksClick() {
  clickNoThanks = true;
  platform::Preferences& prefs = platform::prefs();
  prefs.setInt(keys::kMoney, prefs.getInt(keys::kMoney, 0) + kNoThanksGold);
  effects.coinFlight(kGameSceneZuanshiAnim, kNoThanksGold);
}

}  // namespace teeter
