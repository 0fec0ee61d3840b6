/*
 * Runs the challenge's extras around each falling piece: a gold pickup over the tower, a swap of
 * the hovering piece and a sideways wind. Each spawn reads the field's current index and car
 * number, which a later swap uses as its starting point. The wind is decided once per run, its
 * side is drawn at a spawn and stored in the controller, and the release turns that stored side
 * into a force. Timed steps are invoked by name on the controller. Pickups and pieces are held as
 * weak references and locked at each use, because they can be destroyed between steps.
 */
#include "challenge/challenge_gold.h"

#include "challenge/challenge_script.h"
#include "challenge/gold_rules.h"
#include "foundation/counters.h"
#include "foundation/feedback.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/bindings.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_file.h"
#include "platform/services.h"
#include "platform/tween.h"
#include "services/analytics_reports.h"
#include "stacking/stacking_rules.h"

namespace teeter {

using platform::GameObject;
using platform::ObjectRef;
using platform::setActive;
using platform::Tween;
using platform::Vec3;

namespace {

constexpr platform::ObjectBinding<ChallengeGold> kGoldObjects[] = {
    {.member = &ChallengeGold::windIcon, .name = "windIcon", .mayBeInactive = true},
    {.member = &ChallengeGold::windEffect, .name = "windEffect", .mayBeInactive = true},
    {.member = &ChallengeGold::advItemBtn, .name = "advItemBtn"},
    {.member = &ChallengeGold::colds, .name = "colds"},
};
// The strings "func2" and "shuaxinItem" are also passed to invoke() below, so a name changed here
// must change there too.
constexpr platform::HandlerBinding<ChallengeGold> kGoldHandlers[] = {
    {.name = "func2", .method = &ChallengeGold::func2},
    {.name = "advItemClick", .method = &ChallengeGold::advItemClick},
    {.name = "shuaxinItem", .method = &ChallengeGold::shuaxinItem},
};

// A destroyed object can still be listed under its parent, so the child count alone would not tell
// whether a pickup is left. A missing container counts as empty.
bool hasLiveChild(const GameObject* container) {
  if (!container) return false;
  for (size_t i = 0; i < container->childCount(); ++i)
    if (!container->child(i)->isDestroyed()) return true;
  return false;
}

}  // namespace

void ChallengeGold::created() {
  platform::Scene& scene = owner_.scene();
  platform::bindObjects(scene, *this, kGoldObjects, kChallengePlay.controller);
  setActive(windIcon, false);
  setActive(windEffect, false);
  platform::bindHandlers(owner_, *this, kGoldHandlers);
  // The refresh is granted when its video closes, watched to the end or not.
  owner_.video.setHooks("changeItemClick", {.closed = [this] { advItemClick(); }});
}

// One draw decides the whole run: the result gates both the display at each spawn and the push at
// each release.
void ChallengeGold::drawWind() { isShowWind = windyRun(platform::random().range(0, 100)); }

void ChallengeGold::fillRefreshBag() {
  // The bag is a copy, so drawing from it leaves the field's car list as it was. The car list has
  // to be filled before this runs, or the bag stays empty.
  if (remianList.empty()) remianList = owner_.field.carList;
}

// The index is read first because a later refresh needs the number of the car now hovering. The
// wind comes last and takes its height from the piece.
void ChallengeGold::spawnWork(GameObject& piece) {
  const StackingField& f = owner_.field;
  currentObjectIndex = f.currentObjectIndex;
  // The sign is tested before the cast, since -1 as a size_t would be a huge index. Out of range,
  // the previous car number stays.
  if (currentObjectIndex >= 0 && currentObjectIndex < static_cast<int>(f.carList.size()))
    curGenerIndex = f.carList[static_cast<size_t>(currentObjectIndex)];
  // An uncollected pickup is kept and no second one is added beside it. The timer below starts at
  // every spawn all the same, so a kept pickup also loses its collider.
  if (!hasLiveChild(colds.lock().get())) generCold();
  scaleRefreshButton(1.0f);
  owner_.invoke("func2", kCollectionWindowSeconds);
  if (isShowWind) showWindEffect(piece);
}

// Uses the side drawn when the piece appeared, so what the player saw is what pushes. The button
// is hidden in calm runs too, hence before the wind test.
void ChallengeGold::releasePush(GameObject& piece) {
  scaleRefreshButton(0.0f);
  if (!isShowWind) return;
  auto* body = piece.getComponent<platform::Rigidbody2D>();
  if (!body) return;
  // The force is worked out from this body's own mass. The changed gravity scale applies to windy
  // runs only.
  body->addForce({windForceX(owner_.windType, body->mass()), 0.0f});
  body->setGravityScale(kWindGravityScale);
}

// A positive `dd` lowers the pickups: at dd = 0.5 one at y = 3 goes to 2.5. Pickups already
// destroyed are passed over.
void ChallengeGold::fieldShifted(float dd) {
  for (const ObjectRef& ref : owner_.gameColds)
    if (GameObject* pickup = ref.lock().get()) {
      const Vec3 at = pickup->position();
      pickup->setPosition({at.x, at.y - dd, at.z});
    }
}

// Only the width is animated; the button object stays active at width 0.
void ChallengeGold::scaleRefreshButton(float x) {
  if (GameObject* button = advItemBtn.lock().get())
    owner_.scene().tweens().play(Tween::scaleX(*button, x, kRefreshButtonSeconds));
}

// --- Pickups ---

namespace {

// The span of x over which a pickup's centre keeps its whole coin in the picture at its depth.
// Without a camera the drawn spots stand.
Span pickupSpan(const platform::Camera* camera, const GameObject& pickup) {
  if (!camera) return {};
  const platform::ScreenSize screen = platform::screenSize();
  // Screen edges are converted at the pickup's distance from the camera: a camera at z = -10 and a
  // pickup plane at z = 0 would give a depth of 10.
  const float depth = kPickupZ - camera->gameObject().position().z;
  const float left = camera->screenToWorldPoint({0.0f, 0.0f, depth}).x;
  const float right = camera->screenToWorldPoint({static_cast<float>(screen.width), 0.0f, depth}).x;
  float coin = 0.0f;
  // Half the drawn width, parents' scaling included and mirroring ignored. A sprite 2 wide at
  // scale 0.5 gives 0.5, so edges at -3 and 3 leave -2.5 to 2.5. Without a sprite the margin is 0.
  if (const auto* sprite = pickup.getComponent<platform::SpriteRenderer>())
    coin = 0.5f * sprite->localRect().size().x * std::abs(pickup.lossyScale().x);
  return {left + coin, right - coin};
}

}  // namespace

// The pickup is created before its spot is drawn, because the span depends on its sprite and
// scale. Listing it in gameColds lets field shifts and the collider switch reach it.
void ChallengeGold::generCold() {
  platform::Scene& scene = owner_.scene();
  GameObject* container = colds.lock().get();
  if (!container) return;
  GameObject* pickup = scene.instantiate(kColdTemplate, container);
  if (!pickup) return;
  owner_.gameColds.push_back(pickup->ref());
  cold = pickup->ref();
  platform::Camera* camera = scene.mainCamera();
  const PickupSpot spot =
      pickupSpot(owner_.field.getHeightestY(), platform::random(), pickupSpan(camera, *pickup));
  pickup->setPosition({spot.x, spot.y, kPickupZ});
  // With no camera the screen point of the previous pickup remains.
  if (camera) {
    const Vec3 screen = camera->worldToScreenPoint({spot.x, spot.y, 0.0f});
    dayPosX = screen.x;
    dayPosY = screen.y;
  }
}

// The gold is stored and reported before the coins fly, so the payment does not wait for the
// animation. The pickup itself is neither destroyed nor unlisted here.
void ChallengeGold::addCold() {
  playSound(owner_.scene().mainCameraObject(), kColdSound);
  addToCounter(platform::services().prefs(), keys::kMoney, kPickupGold);
  reportGoldReward(kPickupGold, kReasonPickupReward);
  // The coins start where the last pickup was created, wherever the shifts have taken it.
  owner_.goldPickupPoint = {dayPosX, dayPosY, 0.0f};
  owner_.zuanshiAnim(kPickupGold);
}

// Removes the list entry only and does not destroy the object. An expired reference locks to null
// and so never matches.
void ChallengeGold::deleteCold(const GameObject& pickup) {
  std::erase_if(owner_.gameColds, [&pickup](const ObjectRef& ref) { return ref.lock().get() == &pickup; });
}

void ChallengeGold::func2() {
  for (const ObjectRef& ref : owner_.gameColds)
    if (GameObject* pickup = ref.lock().get())
      if (auto* collider = pickup->getComponent<platform::Collider2D>()) collider->setEnabled(false);
}

// --- Refresh ---

void ChallengeGold::advItemClick() { owner_.invoke("shuaxinItem", kRefreshDelaySeconds); }

// Works only while a piece hovers and can still be released. The steps are shrink, swap, pause,
// then settle at full size.
void ChallengeGold::shuaxinItem() {
  const StackingField& f = owner_.field;
  GameObject* piece = f.currentPiece();
  if (!piece || !f.isCanClickBtnV) return;
  platform::Scene& scene = owner_.scene();
  // A reference, not a pointer, goes into the callback, since the piece may be gone by the time
  // the shrink ends.
  const ObjectRef old = piece->ref();
  // The sequence belongs to the controller's object because the piece it starts with is destroyed
  // halfway through.
  auto sequence = scene.tweens().sequence(owner_.gameObject().ref());
  sequence->append(Tween::scale(*piece, 0.0f, kRefreshShrinkSeconds).setEase(platform::Ease::OutQuint));
  sequence->appendCallback([this, old] { replacePiece(old); });
  sequence->appendInterval(kRefreshPauseSeconds);
  // The piece is looked up again here, as the swap has normally put a new one in place. The new
  // piece grows outside this sequence, so the interval before this step is its time to do so.
  sequence->appendCallback([this, &scene] {
    if (GameObject* current = owner_.field.currentPiece())
      scene.tweens().play(Tween::scale(*current, 1.0f, kRefreshSettleSeconds));
  });
}

// Everything that can fail is checked before the old piece is destroyed, so a failed swap leaves
// the player with the same piece, grown back to full size.
void ChallengeGold::replacePiece(const ObjectRef& old) {
  platform::Scene& scene = owner_.scene();
  StackingField& f = owner_.field;
  GameObject* piece = old.lock().get();
  if (!piece) return;
  // Released while it shrank: it stays the falling piece, at its full size again.
  if (piece != f.currentPiece() || !f.isCanClickBtnV) {
    scene.tweens().play(Tween::scale(*piece, 1.0f, kRefreshSettleSeconds));
    return;
  }
  // The draw returns the changed bag beside the car. It is stored only once the swap is certain,
  // so a failed attempt uses up nothing.
  std::optional<RefreshDraw> next = refreshDraw(remianList, f.carList, curGenerIndex, platform::random());
  GameObject* pool = f.poolObject();
  if (!next || !pool || !platform::loadTemplate(carTemplate(next->car))) {
    platform::logWarning("refresh: no car to replace the piece with");
    scene.tweens().play(Tween::scale(*piece, 1.0f, kRefreshSettleSeconds));
    return;
  }
  remianList = std::move(next->bag);
  const Vec3 at = piece->position();
  scene.destroy(*piece);
  GameObject* fresh = scene.instantiate(carTemplate(next->car));
  fresh->setPosition(at);
  fresh->setParent(pool, true);
  // Starts at nothing so that the tween below grows it past the swap; the sequence in shuaxinItem
  // then brings it to scale 1.
  fresh->setLocalScale({0.0f, 0.0f, 0.0f});
  f.makeHovering(*fresh);
  f.scObject = fresh->ref();
  // The next refresh of this same piece must start from the car now shown, which the field's car
  // list does not tell.
  curGenerIndex = next->car;
  scene.tweens().play(Tween::scale(*fresh, kRefreshPopScale, kRefreshGrowSeconds));
}

// --- Wind ---

void ChallengeGold::showWindEffect(const GameObject& piece) {
  setActive(windEffect, true);
  setActive(windIcon, true);
  // One draw supplies the stored side and both scales, so icon, streaks and the later push agree.
  const WindShow wind = windOfDraw(platform::random().range(1, 3));
  owner_.windType = wind.windType;
  if (GameObject* icon = windIcon.lock().get()) icon->setLocalScale({wind.iconScaleX, 1.0f, 1.0f});
  if (GameObject* effect = windEffect.lock().get()) {
    effect->setLocalScale({wind.effectScaleX, 1.0f, 1.0f});
    effect->setPosition({0.0f, piece.position().y, 0.0f});
  }
}

}  // namespace teeter
