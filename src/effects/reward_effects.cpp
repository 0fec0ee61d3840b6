/*
 * Animates rewards as tween sequences tied to the owner's object. coinFlight creates the coins,
 * plays burst, collection and removal as timed callbacks, and ends in the main menu or, when the
 * row has one, in risingAmount. risingAmount moves a number, fades it, removes it and runs the
 * owner's redraws. Moves and fades started inside callbacks run beside the sequence, so the
 * intervals after them set the timing and must be changed together with the tween lengths.
 */
#include "effects/reward_effects.h"

#include <algorithm>
#include <vector>

#include "effects/digit_row.h"
#include "foundation/resource_paths.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace teeter {

using platform::GameObject;
using platform::Tween;
using platform::Vec3;

namespace {

// Rising amount, screen pixels and seconds.
constexpr Vec3 kAmountStartOffset{-100.0f, -120.0f, 0.0f};
constexpr Vec3 kAmountRise{0.0f, 100.0f, 0.0f};
constexpr float kAmountRiseSeconds = 0.5f;
constexpr Vec3 kAmountTargetOffset{-20.0f, -20.0f, 0.0f};
constexpr float kAmountGlideSeconds = 2.0f;
constexpr float kMenuDelaySeconds = 0.5f;
// Coin flight, seconds.
constexpr float kBurstSeconds = 0.3f;
constexpr float kRestOnPurseSeconds = 1.0f;
constexpr int kAmountSignType = 1;

// Drops the depth, so that effects placed from an anchor lie at depth 0 as screenCentre does.
Vec3 flat(Vec3 p) { return {p.x, p.y, 0.0f}; }

}  // namespace

std::optional<int> signGlyph(int type) {
  switch (type) {
    case 1:
      return 13;
    case 2:
      return 12;
    default:
      return std::nullopt;
  }
}

// Expects an object still in its template layout, as the places are read from it. For money 45
// with type 1, money1 and money2 are hidden, so money0, money3 and money4 move into the first
// three places. Each existing slot adds a place, so the shown slots cannot run out of them.
void showAmount(GameObject& effect, int money, int type) {
  std::array<GameObject*, kAmountSlots.size()> slots{};
  std::vector<Vec3> places;
  for (size_t i = 0; i < slots.size(); ++i) {
    slots[i] = effect.findChild(kAmountSlots[i]);
    if (slots[i]) places.push_back(slots[i]->localPosition());
  }
  showGlyph(slots[0], signGlyph(type), DigitSheet::Large);
  showDigitRow(std::span<GameObject* const>(slots).subspan(1), money, DigitSheet::Large);
  // The template lays the slots out left to right; hidden leading digits would leave a gap
  // between the sign and the number, so the shown slots take the leftmost places in order.
  size_t next = 0;
  for (GameObject* slot : slots)
    if (slot && slot->activeSelf()) slot->setLocalPosition(places[next++]);
}

Vec3 screenCentre() {
  const platform::ScreenSize screen = platform::screenSize();
  return {static_cast<float>(screen.width / 2), static_cast<float>(screen.height / 2), 0.0f};
}

std::string coinName(int index) { return "cold" + std::to_string(index); }

RewardEffects::RewardEffects(platform::Component& owner, const bool* clickNoThanks)
    : loadScene([](const std::string& scene) { platform::Engine::current().loadScene(scene); }),
      owner_(owner),
      clickNoThanks_(clickNoThanks) {}

GameObject* RewardEffects::containerFor(EffectContainer kind, std::string_view name,
                                        GameObject* given) const {
  switch (kind) {
    case EffectContainer::Named:
      return owner_.scene().find(name);
    case EffectContainer::Owner:
      return &owner_.gameObject();
    case EffectContainer::Argument:
      return given;
  }
  return nullptr;
}

// An owner without the method gets a warning and the sequence goes on.
void RewardEffects::runOwnerMethod(std::string_view name) {
  if (name.empty()) return;
  if (!owner_.callMethod(name))
    platform::logWarning("reward effect: " + owner_.typeName() + " has no method \"" + std::string(name) +
                         "\"");
}

GameObject* RewardEffects::risingAmount(const RisingAmountRow& row, GameObject* anchor, int money, int type,
                                        GameObject* given) {
  platform::Scene& scene = owner_.scene();
  GameObject* container = containerFor(row.container, row.containerName, given);
  if (!anchor || !container) {
    platform::logWarning("rising amount: no " + std::string(anchor ? "container" : "anchor") + " for " +
                         owner_.typeName());
    return nullptr;
  }
  GameObject* effect = scene.instantiate(kFontEffectTemplate);
  if (!effect) return nullptr;
  effect->setParent(container, true);
  if (row.unitScale) effect->setLocalScale({1.0f, 1.0f, 1.0f});

  const Vec3 anchorAt = flat(anchor->position());
  // For an anchor at (500, 900), Rise goes from (400, 780) to (400, 880), while CentreToAnchor
  // ends at (480, 880).
  const bool rises = row.motion == AmountMotion::Rise;
  const Vec3 start = rises ? anchorAt + kAmountStartOffset : screenCentre();
  const Vec3 end = rises ? start + kAmountRise : anchorAt + kAmountTargetOffset;
  effect->setPosition(start);
  showAmount(*effect, money, type);

  // Held as a reference and locked in each callback, because the number may be gone by the time
  // they run.
  const platform::ObjectRef number = effect->ref();
  auto sequence = scene.tweens().sequence(owner_.gameObject().ref());
  sequence->append(Tween::move(*effect, end, rises ? kAmountRiseSeconds : kAmountGlideSeconds));
  sequence->appendCallback([number, fade = row.fadeSeconds, &scene] {
    GameObject* o = number.lock().get();
    if (!o) return;
    for (const char* name : kAmountSlots)
      if (GameObject* slot = o->findChild(name); slot && slot->activeSelf())
        scene.tweens().play(Tween::fade(*slot, 0.0f, fade));
  });
  sequence->appendInterval(row.pauseSeconds);
  // `row` is copied into the callback, which runs after this call has returned.
  sequence->appendCallback([this, number, row, &scene] {
    if (GameObject* o = number.lock().get()) scene.destroy(*o);
    for (std::string_view method : row.redraw) runOwnerMethod(method);
  });
  // Under kGameSceneFontEffect the menu load comes 1 s after the start: 0.5 s of rise, no pause
  // and this 0.5 s.
  if (row.returnsToMenu) {
    sequence->appendInterval(kMenuDelaySeconds);
    sequence->appendCallback([this] { loadScene(kMainMenuScene); });
  }
  return effect;
}

void RewardEffects::coinFlight(const CoinFlightRow& row, int distance, Vec3 from) {
  platform::Scene& scene = owner_.scene();
  GameObject* container = containerFor(row.container, row.containerName, nullptr);
  if (!container) {
    platform::logWarning("coin flight: no container \"" + std::string(row.containerName) + "\"");
    return;
  }
  GameObject* purseIcon = scene.find("mainCold");
  if (!purseIcon) platform::logWarning("coin flight: no \"mainCold\"; the coins stay where they burst");
  const platform::ObjectRef purse = purseIcon ? purseIcon->ref() : platform::ObjectRef{};

  const Vec3 start = row.start == CoinStart::ScreenCentre ? screenCentre() : flat(from);
  for (int i = 0; i < kCoinCount; ++i) {
    GameObject* coin = scene.instantiate(kCoinTemplate);
    // Without the template no sequence is built, so the redraws and the closing amount do not run
    // either.
    if (!coin) return;
    coin->setParent(container, true);
    coin->setPosition(start);
    coin->setName(coinName(i));
    if (row.unitScale) coin->setLocalScale({1.0f, 1.0f, 1.0f});
  }

  // Every step finds the coins by name across the scene, as they are when the step runs.
  const CoinOffsets& offsets = row.spread == CoinSpread::Burst ? kBurstOffsets : kDriftOffsets;
  auto sequence = scene.tweens().sequence(owner_.gameObject().ref());
  // Binds to a namespace-level table that outlives the callback. Coin 2 of a burst starting at
  // (400, 300) goes to (530.5, 411).
  sequence->appendCallback([&scene, &offsets] {
    for (int i = 0; i < kCoinCount; ++i) {
      GameObject* coin = scene.find(coinName(i));
      if (!coin) continue;
      const Vec3 to = coin->position() + Vec3{offsets.x[i], offsets.y[i], 0.0f};
      scene.tweens().play(Tween::move(*coin, to, kBurstSeconds).setEase(platform::Ease::OutCirc));
    }
  });
  // Waits out the burst tweens, which are not part of the sequence; otherwise the collection would
  // start while the coins are still spreading.
  sequence->appendInterval(kBurstSeconds);
  sequence->appendCallback([&scene, row, purse] {
    // The purse as it is now: a purse moving later does not pull the coins along.
    GameObject* target = purse.lock().get();
    if (!target) return;
    const Vec3 to = flat(target->position());
    for (int i = 0; i < kCoinCount; ++i) {
      GameObject* coin = scene.find(coinName(i));
      if (!coin) continue;
      // Each coin draws its own time, so arrivals are spread out; equal ends skip the draw and
      // bring the coins in together.
      const float seconds = row.collectMinSeconds == row.collectMaxSeconds
                                ? row.collectMinSeconds
                                : platform::random().range(row.collectMinSeconds, row.collectMaxSeconds);
      scene.tweens().play(Tween::move(*coin, to, seconds).setEase(platform::Ease::InCirc));
    }
  });
  sequence->appendInterval(kRestOnPurseSeconds);
  sequence->appendCallback([this, &scene, row] {
    runOwnerMethod(row.beforeRemoval);
    for (int i = 0; i < kCoinCount; ++i)
      if (GameObject* coin = scene.find(coinName(i))) scene.destroy(*coin);
  });
  sequence->appendCallback([this, &scene, row, distance] {
    // The flag is read at this moment, so a decline made during the flight still counts. The
    // return then leaves out the rising amount.
    if (!row.declinedRedraw.empty() && bonusDeclined()) {
      runOwnerMethod(row.declinedRedraw);
      loadScene(kMainMenuScene);
      return;
    }
    // risingAmount builds its own sequence, and handles a missing "moneyPanel" by logging and
    // returning.
    if (row.amount) risingAmount(*row.amount, scene.find("moneyPanel"), distance, kAmountSignType);
  });
}

}  // namespace teeter
