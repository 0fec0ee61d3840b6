/*
 * Plays two tweened effects under a container that the caller supplies. One glides a templated
 * amount towards a target and then fades it, in a single sequence. The other creates coin icons,
 * spreads them with separate tweens and clears them from a timed callback. Both refuse null
 * arguments with a logged warning before touching the scene.
 */
#include "effects/standalone_effects.h"

#include <array>

#include "effects/reward_effects.h"
#include "foundation/resource_paths.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "platform/canvas.h"
#include "platform/graphics.h"

namespace teeter {

using platform::GameObject;
using platform::Tween;
using platform::Vec3;

namespace {

// FontEffect, screen pixels and seconds.
constexpr Vec3 kGlideTargetOffset{-20.0f, -20.0f, 0.0f};
constexpr float kGlideSeconds = 2.0f;
constexpr float kFadeSeconds = 0.5f;

// ColdAnim: spread of child i, screen pixels, over 0.2 s; removal 0.5 s later.
constexpr int kIconCount = 7;
// Entry i pairs with kSpreadY[i] as an offset from where child i stands: child 0 stays put, child
// 5 moves by (120, -170).
constexpr std::array<float, kIconCount> kSpreadX{0.0f, -24.0f, -124.0f, -124.0f, -24.0f, 120.0f, 120.0f};
constexpr std::array<float, kIconCount> kSpreadY{0.0f, 23.0f, 30.0f, 130.0f, -220.0f, -170.0f, -20.0f};
constexpr float kSpreadSeconds = 0.2f;
constexpr float kRemoveAfterSeconds = 0.5f;
constexpr const char* kCoinIcon = "Sprites/Icon_Diamond";

}  // namespace

GameObject* FontEffect::createFontEffect(GameObject* parentTrans, GameObject* trans, int money, int type) {
  if (!parentTrans || !trans) {
    platform::logWarning("FontEffect: no target or container");
    return nullptr;
  }
  GameObject* effect = scene().instantiate(kFontEffectTemplate);
  if (!effect) return nullptr;
  effect->setParent(trans, true);
  effect->setPosition({0.0f, 0.0f, 0.0f});
  showAmount(*effect, money, type);
  auto sequence = scene().tweens().sequence(gameObject().ref());
  // Read once, so the glide doesn't follow a target that moves later. A target at (300, 500) gives
  // an end point of (280, 480).
  const Vec3 target = parentTrans->position();
  sequence->append(Tween::move(
      *effect, {target.x + kGlideTargetOffset.x, target.y + kGlideTargetOffset.y, 0.0f}, kGlideSeconds));
  // Appended after the move, so the fade runs from 2 s to 2.5 s. Without an image the sequence
  // ends with the glide.
  if (auto* image = effect->getComponentInChildren<platform::Image>())
    sequence->append(Tween::fade(image->gameObject(), 0.0f, kFadeSeconds));
  return effect;
}

void ColdAnim::coldAnimEffect(GameObject* parentTrans, GameObject* trans) {
  if (!parentTrans || !trans) {
    platform::logWarning("ColdAnim: no target or container");
    return;
  }
  platform::Scene& s = scene();
  const platform::SpriteRef icon = platform::loadSprite(kCoinIcon);
  for (int i = 0; i < kIconCount; ++i) {
    GameObject& coin = s.createObject("Icon_Diamond", trans);
    coin.addComponent<platform::RectTransform>();
    auto& image = coin.addComponent<platform::Image>();
    image.setSprite(icon);
    image.setRaycastTarget(false);
    if (icon) image.setNativeSize();
    coin.setPosition(screenCentre());
  }
  for (size_t i = 0; i < kIconCount && i < trans->childCount(); ++i) {
    GameObject& child = *trans->child(i);
    s.tweens().play(
        Tween::move(child, child.position() + Vec3{kSpreadX[i], kSpreadY[i], 0.0f}, kSpreadSeconds));
  }
  // The icons go at the end of the wait's step; a homing move started then would never show.
  auto sequence = s.tweens().sequence(gameObject().ref());
  // This sequence runs beside the spread tweens, not after them: the icons arrive at 0.2 s and
  // rest for about 0.3 s.
  sequence->appendInterval(kRemoveAfterSeconds);
  // The callback holds a reference it must lock, since the container may be gone when the wait
  // ends.
  const platform::ObjectRef container = trans->ref();
  sequence->appendCallback([container, &s] {
    GameObject* parent = container.lock().get();
    if (!parent) return;
    for (size_t i = 0; i < kIconCount && i < parent->childCount(); ++i) s.destroy(*parent->child(i));
  });
}

}  // namespace teeter
