/*
 * Works out the daily sign-in reward and animates the panel that offers it. The rules are pure
 * functions of two stored counters, the sign day and the visit count; SignIn reads both, dresses
 * the panel and pays out. Control runs from awake, which binds objects and handlers, to showQD,
 * which opens the panel or hides it, and on to qiandaoGetBtn, which pays and raises the visit
 * count. Closing goes through qiandaoAnim2, whether started by name, by fold or by HideQd after a
 * car was shown. Both reward animations start from the positions kept in dayPosX and dayPosY.
 */
#include "menu/sign_in.h"

#include <string>

#include "effects/reward_effects.h"
#include "foundation/counters.h"
#include "foundation/feedback.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/bindings.h"
#include "platform/graphics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/sprite.h"
#include "platform/tween.h"
#include "services/analytics_reports.h"

namespace teeter {

using platform::GameObject;
using platform::ObjectRef;
using platform::Tween;

// --- Rules ---

std::optional<int> signCycleDay(int signDay) {
  if (signDay < 1) return std::nullopt;
  if (inFirstSignCycle(signDay)) return signDay;
  const int day = signDay % kSignCycleDays;
  return day == 0 ? kSignCycleDays : day;
}

std::optional<SignReward> signReward(int signDay) {
  const std::optional<int> day = signCycleDay(signDay);
  // This test has to come before the table is chosen, because inFirstSignCycle is also true for
  // zero and negative counts.
  if (!day) return std::nullopt;
  const auto& rewards = inFirstSignCycle(signDay) ? kFirstCycleRewards : kLaterCycleRewards;
  // Day 3 takes index 2 of the first table, car 19; day 8 is also day 3 of its cycle but takes
  // index 2 of the later table, 50 gold.
  return rewards[static_cast<size_t>(*day - 1)];
}

bool signInDue(int signDay, int enterMainS) {
  // Both tests are for equality, so the claim's added visit withdraws the offer: 3 becomes 4 on
  // the first day, 1 becomes 2 on later ones.
  return (signDay == 1 && enterMainS == 3) || (signDay >= 2 && enterMainS == 1);
}

// --- The panel ---

namespace {

constexpr const char* kController = "mainScript";

constexpr float kBackgroundAlpha = 0.75f;  // the dimming background while the panel is open
constexpr float kOpenSeconds = 0.5f;
constexpr float kCloseSeconds = 0.5f;
// The car presentation: to the screen centre at 1.5 times its size, back to 1, a pause, gone.
constexpr float kCarFlySeconds = 0.5f;
constexpr float kCarFlyScale = 1.5f;
constexpr float kCarSettleSeconds = 0.5f;
constexpr float kCarShowSeconds = 2.0f;
constexpr float kCloseAfterCarSeconds = 0.5f;

// The five day images are not listed here; awake binds them in a loop because their names differ
// only by number.
constexpr platform::ObjectBinding<SignIn> kObjects[] = {
    {.member = &SignIn::qiandaoPanel, .name = "qiandaoPanel"},
    {.member = &SignIn::qiandaoBlankBG, .name = "qiandaoBlankBG"},
    {.member = &SignIn::carImg1, .name = "carImg1"},
    {.member = &SignIn::carImg2, .name = "carImg2"},
    {.member = &SignIn::getBtn, .name = "getBtn"},
};

// "hideQDBG" and "HideQd" are also passed as strings to the controller's timer, in qiandaoAnim2
// and carAnim, and must match these entries.
constexpr platform::HandlerBinding<SignIn> kHandlers[] = {
    {.name = "qiandaoGetBtn", .method = &SignIn::qiandaoGetBtn},
    {.name = "qiandaoAnim2", .method = &SignIn::qiandaoAnim2},
    {.name = "hideQDBG", .method = &SignIn::hideQDBG},
    {.name = "HideQd", .method = &SignIn::HideQd},
};

platform::Graphic* graphicOf(const ObjectRef& ref) {
  GameObject* o = ref.lock().get();
  return o ? o->getComponent<platform::Graphic>() : nullptr;
}

void showDaySprite(const ObjectRef& day, const char* sprite) {
  GameObject* o = day.lock().get();
  if (auto* image = o ? o->getComponent<platform::Image>() : nullptr)
    image->setSprite(platform::loadSprite(sprite));
}

std::string numbered(const char* prefix, int n) { return prefix + std::to_string(n); }

}  // namespace

SignIn::SignIn(platform::Component& controller) : controller_(controller), effects_(controller) {}

void SignIn::awake() {
  platform::Scene& scene = controller_.scene();
  platform::bindObjects(scene, *this, kObjects, kController);
  // Names count from 1 and the array from 0, so "day1" lands in slot 0 and "day5" in slot 4.
  for (int i = 1; i <= kSignCycleDays; ++i)
    dayImgs[static_cast<size_t>(i - 1)] =
        platform::refTo(platform::resolveBinding(scene, numbered("day", i), false, true, kController));
  platform::bindHandlers(controller_, *this, kHandlers);
  if (platform::Graphic* background = graphicOf(qiandaoBlankBG)) background->setColor({0, 0, 0, 0});
  if (GameObject* panel = qiandaoPanel.lock().get()) panel->setLocalScale({0, 0, 0});
}

GameObject* SignIn::panelChild(std::string_view name) const {
  // Inactive objects must be included: showQD switches markers and masks off, and a later call has
  // to find them again to switch them on.
  return controller_.scene().findIncludingInactive(name);
}

void SignIn::recordDayPositions() {
  dayPosX.clear();
  dayPosY.clear();
  for (const ObjectRef& day : dayImgs) {
    const GameObject* o = day.lock().get();
    // A missing day image is recorded as the origin instead of being skipped, so both lists keep
    // five entries and index day - 1 still means that day.
    const platform::Vec3 p = o ? o->position() : platform::Vec3{};
    dayPosX.push_back(p.x);
    dayPosY.push_back(p.y);
  }
}

void SignIn::showQD() {
  auto& prefs = platform::services().prefs();
  const int signDay = prefs.getInt(keys::kSignDay, 0);
  if (!signInDue(signDay, prefs.getInt(keys::kEnterMainS, 0))) {
    platform::setActive(qiandaoBlankBG, false);
    platform::setActive(qiandaoPanel, false);
    return;
  }
  qiandaoAnim1();
  const bool first = inFirstSignCycle(signDay);
  const auto& sprites = first ? imgNames1 : imgNames2;
  for (size_t i = 0; i < dayImgs.size(); ++i) showDaySprite(dayImgs[i], sprites[i]);
  // Only the first cycle's table holds cars, so their pictures are switched off in the later one.
  platform::setActive(carImg1, first);
  platform::setActive(carImg2, first);
  recordDayPositions();
  // The count is at least 1 once signInDue has agreed, so `today` is 1 to 5. On day 8 it is 3:
  // "selectDay3" is lit and the masks of days 1 and 2 are shown.
  const int today = signCycleDay(signDay).value_or(0);
  for (int i = 1; i <= kSignCycleDays; ++i)
    if (GameObject* marker = panelChild(numbered("selectDay", i))) marker->setActive(i == today);
  for (int i = 1; i <= kSignCycleDays; ++i)
    if (GameObject* mask = panelChild(numbered("maskDay", i))) mask->setActive(i < today);
}

void SignIn::qiandaoAnim1() {
  open_ = true;
  platform::Scene& scene = controller_.scene();
  if (GameObject* background = qiandaoBlankBG.lock().get()) {
    // The colour is set back to transparent, and the panel's scale below to zero, so that each
    // opening starts from nothing whatever state the last close left.
    if (platform::Graphic* g = background->getComponent<platform::Graphic>()) g->setColor({0, 0, 0, 0});
    scene.tweens().play(Tween::fade(*background, kBackgroundAlpha, kOpenSeconds));
  }
  if (GameObject* panel = qiandaoPanel.lock().get()) {
    panel->setLocalScale({0, 0, 0});
    scene.tweens().play(Tween::scale(*panel, 1.0f, kOpenSeconds));
  }
}

void SignIn::qiandaoGetBtn() {
  // Measured again because showQD records right after the panel's scale was set to zero. It also
  // ensures five entries for the indexing below, even if the panel was never opened through
  // showQD.
  recordDayPositions();
  playSound(controller_.scene().mainCameraObject(), kColdSound);
  platform::setActive(getBtn, false);
  auto& prefs = platform::services().prefs();
  // The reward and the visit that closes the offer are stored together: a claim cut short comes
  // back offered again, never paid twice.
  platform::PreferenceScope claim(prefs);
  const int signDay = prefs.getInt(keys::kSignDay, 0);
  const std::optional<SignReward> reward = signReward(signDay);
  // The day is 0 only when there is no reward, and then neither branch runs, so day - 1 stays
  // within 0 to 4.
  const int day = signCycleDay(signDay).value_or(0);
  if (reward && reward->gold > 0) {
    addToCounter(prefs, keys::kMoney, reward->gold);
    reportGoldReward(reward->gold, kReasonSignInReward);
    const auto at = static_cast<size_t>(day - 1);
    effects_.coinFlight(kMainZuanshiAnim, reward->gold, {dayPosX[at], dayPosY[at], 0});
  } else if (reward && reward->car > 0) {
    // The list of owned cars and the car count are two separate preferences and have to change
    // together.
    prefs.setString(keys::kCarRoomStr, appendCar(prefs.getString(keys::kCarRoomStr, ""), reward->car));
    addToCounter(prefs, keys::kCarnum, 1);
    carAnim(reward->car, day);
  }
  // Still within the lifetime of `claim`, so this is stored with the payment. It runs for every
  // claim, even one that found no reward.
  addToCounter(prefs, keys::kEnterMainS, 1);
}

void SignIn::carAnim(int car, int day) {
  platform::Scene& scene = controller_.scene();
  GameObject* effect = scene.instantiate(kCarEffectTemplate, &controller_.gameObject());
  if (!effect) return;
  effect->setLocalScale({1, 1, 1});
  const auto at = static_cast<size_t>(day - 1);
  effect->setPosition({dayPosX[at], dayPosY[at], 0});
  if (GameObject* image = effect->findChild("carImage"))
    if (auto* i = image->getComponent<platform::Image>()) {
      i->setSprite(platform::loadSprite(numbered("Sprites/car", car)));
      // The native size comes from the sprite, so this must follow setSprite.
      i->setNativeSize();
    }
  auto seq = scene.tweens().sequence(effect->ref());
  // Append queues a step after the last, while join runs the scaling alongside the move. The car
  // arrives at 0.5 s, is back to normal size at 1.0 s and is removed at 3.0 s; HideQd follows at
  // 3.5 s and the panel is closed at 4.0 s.
  seq->append(Tween::move(*effect, screenCentre(), kCarFlySeconds));
  seq->join(Tween::scale(*effect, kCarFlyScale, kCarFlySeconds));
  seq->append(Tween::scale(*effect, 1.0f, kCarSettleSeconds));
  seq->appendInterval(kCarShowSeconds);
  platform::Component* controller = &controller_;
  // The callback runs about three seconds later, so it keeps a reference to lock again rather than
  // a pointer to an effect that may be gone by then.
  const ObjectRef effectRef = effect->ref();
  seq->appendCallback([controller, effectRef] {
    if (GameObject* o = effectRef.lock().get()) controller->scene().destroy(*o);
    controller->callMethod("refreshInfo");
    controller->invoke("HideQd", kCloseAfterCarSeconds);
  });
  seq->setEase(platform::Ease::Linear);
}

void SignIn::HideQd() { qiandaoAnim2(); }

void SignIn::fold() {
  // Without the test, Escape on a closed panel would replay the closing tweens and set another
  // timer.
  if (open_) qiandaoAnim2();
}

void SignIn::qiandaoAnim2() {
  // Cleared at the start of the closing, so a second fold during the half second does nothing.
  open_ = false;
  platform::Scene& scene = controller_.scene();
  if (GameObject* background = qiandaoBlankBG.lock().get())
    scene.tweens().play(Tween::fade(*background, 0.0f, kCloseSeconds));
  if (GameObject* panel = qiandaoPanel.lock().get())
    scene.tweens().play(Tween::scale(*panel, 0.0f, kCloseSeconds));
  // The delay equals the fade time, so the background is switched off only once it is transparent.
  // The panel object itself stays active at scale zero.
  controller_.invoke("hideQDBG", kCloseSeconds);
}

void SignIn::hideQDBG() { platform::setActive(qiandaoBlankBG, false); }

}  // namespace teeter
