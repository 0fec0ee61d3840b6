/*
 * Carries a challenge run from its failure to its payout through two panels, the revive offer and
 * the record screen. The offer counts down on a ring; a revive resets the field's flags for
 * another piece, while running out or returning sets the field's isShowResult. The record screen
 * then switches canvases to the result camera, stores the best round, and animates its header and
 * buttons. Each payout made here goes through one method that raises the mask, adds the gold and
 * starts the coins. Objects must be bound by created() before anything else runs, and the ring
 * measured before its countdown.
 */
#include "challenge/challenge_record.h"

#include <cmath>

#include "challenge/challenge_script.h"
#include "effects/digit_row.h"
#include "effects/result_camera.h"
#include "foundation/counters.h"
#include "foundation/feedback.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/bindings.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "services/analytics_reports.h"

namespace teeter {

using platform::GameObject;
using platform::ObjectRef;
using platform::SequenceHandle;
using platform::Tween;

namespace {

constexpr const char* kController = "challengeScript";
// The canvases that draw with the result camera once the record screen opens: the screen's own
// and the purse's, which so stays drawn over the record screen's header as it is over play.
constexpr const char* kRecordCanvases[] = {"Canvas", "Canvas1"};

constexpr platform::ObjectBinding<ChallengeRecord> kRecordObjects[] = {
    {.member = &ChallengeRecord::loadingBar, .name = "loadingBar", .mayBeInactive = true},
    {.member = &ChallengeRecord::loadingBarPoint, .name = "loadingBarPoint", .mayBeInactive = true},
    {.member = &ChallengeRecord::winAdsBtn, .name = "winAdsBtn", .mayBeInactive = true},
    {.member = &ChallengeRecord::recordUpPanel, .name = "recordUpPanel", .mayBeInactive = true},
    {.member = &ChallengeRecord::recordAdsBtn, .name = "recordAdsBtn", .mayBeInactive = true},
    {.member = &ChallengeRecord::recordNoAdsBtn, .name = "recordNoAdsBtn", .mayBeInactive = true},
    {.member = &ChallengeRecord::recordBackBtn, .name = "recordBackBtn", .mayBeInactive = true},
    {.member = &ChallengeRecord::resultCamera, .name = "resultCamera", .mayBeInactive = true},
};

// A two-digit row of the two panels: its slots, tens first, and the objects they are.
struct DigitPair {
  // A pointer to member lets one loop in created() fill all four rows. The order of the names must
  // match the order of the slots, or tens and units change places.
  std::array<ObjectRef, 2> ChallengeRecord::*slots;
  std::array<const char*, 2> names;
};
constexpr DigitPair kDigitPairs[] = {
    {.slots = &ChallengeRecord::winRoundImgs, .names = {"winRound1", "winRound2"}},
    {.slots = &ChallengeRecord::recordRoundImgs, .names = {"recordRound1", "recordRound2"}},
    {.slots = &ChallengeRecord::bestRoundImgs, .names = {"bestRound1", "bestRound2"}},
    {.slots = &ChallengeRecord::totalMoneyImgs, .names = {"totalM1", "totalM2"}},
};

constexpr platform::HandlerBinding<ChallengeRecord> kRecordHandlers[] = {
    {.name = "showContinueResult", .method = &ChallengeRecord::showContinueResult},
    {.name = "continueClick", .method = &ChallengeRecord::continueClick},
    {.name = "returnClick", .method = &ChallengeRecord::returnClick},
    {.name = "initSomeInfo", .method = &ChallengeRecord::initSomeInfo},
    {.name = "showRecordResult", .method = &ChallengeRecord::showRecordResult},
    {.name = "recordEffect", .method = &ChallengeRecord::recordEffect},
    {.name = "recordReturnClick", .method = &ChallengeRecord::recordReturnClick},
    {.name = "togglePause3", .method = &ChallengeRecord::togglePause3},
    {.name = "initRecordBtn", .method = &ChallengeRecord::initRecordBtn},
};

// A row of two digit slots showing `value`: the tens from 10 on, the units always, centred.
void showPair(const std::array<ObjectRef, 2>& slots, int value, DigitSheet sheet) {
  const std::array<GameObject*, 2> objects{slots[0].lock().get(), slots[1].lock().get()};
  showCentredDigitRow(objects, value, sheet);
}

// Null when the object is gone or has no image, so callers test one result for both cases.
platform::Image* imageOf(const ObjectRef& ref) {
  GameObject* o = ref.lock().get();
  return o ? o->getComponent<platform::Image>() : nullptr;
}

// Flips between paused and running, so a second call resumes the pulse. The handle is empty until
// a pulse has been started, and also when its button was no longer pressable.
void togglePulse(const SequenceHandle& pulse) {
  if (pulse) pulse->togglePause();
}

// Where the record's header hangs from: the top of the safe area, below a notch.
float headerTop() { return static_cast<float>(platform::screenSize().height - platform::safeInsets().top); }

}  // namespace

// Binding comes first because the rest works on the bound references. It leaves the record screen
// in its starting pose, with header out of view, buttons at zero size and back button invisible,
// from which recordEffect animates.
void ChallengeRecord::created() {
  platform::Scene& scene = owner_.scene();
  platform::bindObjects(scene, *this, kRecordObjects, kController);
  for (const DigitPair& pair : kDigitPairs)
    for (size_t i = 0; i < 2; ++i)
      (this->*pair.slots)[i] = platform::refTo(platform::resolveBinding(
          scene, pair.names[i], /*mayBeInactive=*/true, /*required=*/true, kController));
  platform::bindHandlers(owner_, *this, kRecordHandlers);

  placeHeaderAboveScreen();

  // The revive button's pulse belongs to the button, so that its press ends it.
  if (GameObject* button = winAdsBtn.lock().get()) {
    // This pulse starts at creation and loops without end, growing and shrinking in turn, even
    // while the panel is hidden.
    tweener2 = scene.tweens().sequence(winAdsBtn);
    tweener2->append(Tween::scale(*button, kReviveButtonPulseScale, kReviveButtonPulseSeconds))
        .setLoops(-1, platform::LoopType::Yoyo);
  }

  platform::setUniformScale(recordAdsBtn, 0.0f);
  platform::setUniformScale(recordNoAdsBtn, 0.0f);
  // Transparent and unpressable are set separately, since an invisible button could still take a
  // press. backKey() tests the same interactable state.
  if (platform::Image* back = imageOf(recordBackBtn)) back->setColor({1.0f, 1.0f, 1.0f, 0.0f});
  platform::setInteractable(recordBackBtn, false);

  placeResultCamera(resultCamera);
  platform::setActive(owner_.field.resultPanel, false);
  platform::setActive(owner_.recordPanel, false);
  hookVideos();
}

void ChallengeRecord::hookVideos() {
  // The record screen's video: its button's pulse pauses as it shows; the coins of its 80 gold
  // fly after the close, watched to the end or not (the gold itself only when watched).
  owner_.video.setHooks("togglePause1", {.beforeShow = [this] { togglePulse(tweener); },
                                         .closed = [this] { owner_.zuanshiAnim1(kAdvertRewardGold); }});
  // The revive video: the countdown stops as it shows; the revive follows the close.
  owner_.video.setHooks("togglePause2", {.beforeShow =
                                             [this] {
                                               togglePulse(tweener2);
                                               // Stops the ring where it is. Otherwise it could run
                                               // empty behind the video and set isShowResult
                                               // although the player chose to revive.
                                               showContinue = false;
                                             },
                                         .closed = [this] { initSomeInfo(); }});
}

// The dot's circle is measured from the scene layout: a dot 3 across and 4 up from the ring's
// centre gives r = 5. If either object is missing, r keeps its earlier value.
void ChallengeRecord::prepareReviveRing() {
  const GameObject* bar = loadingBar.lock().get();
  const GameObject* dot = loadingBarPoint.lock().get();
  if (bar && dot)
    r = std::hypot(dot->position().x - bar->position().x, dot->position().y - bar->position().y);
  w = kReviveDotStartAngle;
  speed = kReviveRingSpeed;
}

// Advances the offer by one frame and does nothing while no offer is counting. Emptiness is tested
// before advancing, so the step that empties the ring still draws it, and the following step ends
// the offer.
void ChallengeRecord::reviveCountdownStep() {
  if (!showContinue) return;
  platform::Image* ring = imageOf(loadingBar);
  // A missing ring image counts as run out, so the run goes on to its result and does not wait for
  // a countdown that cannot move.
  if (!ring || ring->fillAmount() <= 0.0f) {
    showContinue = false;
    owner_.field.isShowResult = true;
    return;
  }
  // The step depends on the frame's duration, so the length of the countdown does not follow the
  // frame rate.
  const ReviveRing next =
      advanceReviveRing({.fill = ring->fillAmount(), .angle = w}, speed, platform::frameTime());
  w = next.angle;
  const RingOffset offset = reviveDotOffset(w, r);
  x = offset.x;
  y = offset.y;
  if (GameObject* dot = loadingBarPoint.lock().get()) {
    // The ring object needs no test here, because its image was just read from it. With the centre
    // at (300, 400) and an offset of (30, -40) the dot goes to (330, 360).
    const platform::Vec3 centre = loadingBar.lock()->position();
    dot->setPosition({centre.x + x, centre.y + y, owner_.gameObject().position().z});
  }
  ring->setFillAmount(next.fill);
}

// Opens the offer with a full ring and starts the countdown. The dot's radius, angle and speed are
// not set here; they come from prepareReviveRing().
void ChallengeRecord::showContinueResult() {
  vibrate(platform::HapticPattern::Failure);
  platform::setActive(owner_.field.resultPanel, true);
  if (platform::Image* ring = imageOf(loadingBar)) ring->setFillAmount(1.0f);
  showContinue = true;
  showPair(winRoundImgs, owner_.field.roundNum, DigitSheet::Round);
}

// Revives at once, with no video. initSomeInfo() also stops the countdown.
void ChallengeRecord::continueClick() {
  platform::setActive(owner_.field.resultPanel, false);
  initSomeInfo();
}

// Does not open the record screen itself; it sets the same flag that an expired countdown sets.
void ChallengeRecord::returnClick() {
  reportEvent(kEventSingleModeReturn1);
  platform::setActive(owner_.field.resultPanel, false);
  owner_.field.isShowResult = true;
}

// The revive itself, shared by the button and the closed video. It puts back the flags that the
// failure and the countdown changed, so that play continues on the same field.
void ChallengeRecord::initSomeInfo() {
  StackingField& field = owner_.field;
  owner_.fuhuoCount = 1;
  showContinue = false;
  owner_.isShowContinue = false;
  // The current piece is removed and its reference cleared, so that the field no longer holds the
  // old piece when the next one is generated.
  if (GameObject* piece = field.currentPiece()) owner_.scene().destroy(*piece);
  field.scObject = {};
  // The timer restarts from zero and generation is allowed again, which lets the next piece come.
  field.timerV = 0.0f;
  field.isCanGenerateV = true;
  field.isShowResult = false;
  field.isStopDown = true;
}

// Switches from play to the record screen: cameras and field first, then the panel, then the
// stored values and the digits. The choice of buttons is made before recordEffect() starts their
// animations.
void ChallengeRecord::showRecordResult() {
  platform::Scene& scene = owner_.scene();
  StackingField& field = owner_.field;
  platform::setActive(field.resultPanel, false);
  // initRecordBtn() may have given this button a size since creation; it has to be at zero again
  // for the growth in recordEffect().
  platform::setUniformScale(recordAdsBtn, 0.0f);
  GameObject* cam = resultCamera.lock().get();
  // A canvas that is not found is skipped. If the result camera is missing, the canvases get no
  // camera.
  for (const char* name : kRecordCanvases)
    if (GameObject* canvas = scene.find(name))
      if (auto* c = canvas->getComponent<platform::Canvas>())
        c->setWorldCamera(cam ? cam->getComponent<platform::Camera>() : nullptr);
  playSound(&owner_.gameObject(), kOverSound);
  if (GameObject* bg = field.bg.lock().get())
    bg->setLocalScale({kRecordBackgroundScale, kRecordBackgroundScale, 1.0f});
  field.moveAllObjectToInitH();
  // No piece is left for the wind to push: its icon and streaks go with the play screen.
  platform::setActive(owner_.gold.windIcon, false);
  platform::setActive(owner_.gold.windEffect, false);
  platform::setActive(owner_.recordPanel, true);
  // Cleared on each opening, because moveResultCamera() hands this flag on with the camera.
  cameraMoveStop = false;

  platform::Preferences& prefs = platform::services().prefs();
  // The first record screen's mark and the best round are stored together.
  platform::PreferenceScope record(prefs);
  // The mark is read before it is set, so only the first record screen sees `first` as true. That
  // screen offers the button without a video alone; later ones offer the video button and the back
  // button.
  const bool first = isFirstRecordScreen(prefs.getInt(keys::kEnterChallengeResult, 0));
  if (first) prefs.setInt(keys::kEnterChallengeResult, 1);
  platform::setActive(recordAdsBtn, !first);
  platform::setActive(recordBackBtn, !first);
  platform::setActive(recordNoAdsBtn, first);
  recordEffect();

  const int rounds = field.roundNum;
  showPair(recordRoundImgs, rounds, DigitSheet::Round);
  // The stored best is read before this run is counted, and written only if the result differs.
  const int storedBest = prefs.getInt(keys::kBestScore, 0);
  const int best = bestRoundAfterRun(storedBest, rounds);
  if (best != storedBest) prefs.setInt(keys::kBestScore, best);
  showPair(bestRoundImgs, best, DigitSheet::Small);
  // Shows the amount that recordReturnClick() pays, from the same call with the same round count.
  // A change to one must be made to both, or the screen promises a different sum.
  showPair(totalMoneyImgs, recordRewardGold(RecordReward::Back, rounds), DigitSheet::Large);
}

// The namespace is needed: inside the class the plain name finds this method, which takes no
// arguments.
void ChallengeRecord::moveResultCamera() { teeter::moveResultCamera(resultCamera, cameraMoveStop); }

// Screen y grows upwards here. On a screen 2000 high with a top inset of 100 the header's resting
// line is 1900, and it waits kRecordHeaderLift above that.
void ChallengeRecord::placeHeaderAboveScreen() {
  const platform::ScreenSize screen = platform::screenSize();
  if (GameObject* header = recordUpPanel.lock().get())
    header->setPosition(
        {static_cast<float>(screen.width) / 2.0f, headerTop() + kRecordHeaderLift, header->position().z});
}

// Slides the header in, grows the buttons, and after the growth starts their pulses. The back
// button comes last, after a further wait.
void ChallengeRecord::recordEffect() {
  platform::Scene& scene = owner_.scene();
  // Placed again: the canvas has been fitted to the window since the controller was created.
  placeHeaderAboveScreen();
  if (GameObject* header = recordUpPanel.lock().get()) {
    // Read after the header was placed, so that the slide keeps the new x and only y changes.
    const platform::Vec3 at = header->position();
    scene.tweens().play(Tween::move(*header, {at.x, headerTop(), at.z}, kRecordHeaderSlideSeconds));
  }
  // The buttons' own animations belong to them, so that a press can end them.
  for (const ObjectRef* button : {&recordNoAdsBtn, &recordAdsBtn})
    if (GameObject* b = button->lock().get())
      scene.tweens().play(Tween::scale(*b, kRecordButtonGrownScale, kRecordButtonGrowSeconds));

  auto seq = scene.tweens().sequence(owner_.gameObject().ref());
  // Waits exactly as long as the growth takes. Started earlier, the pulse and the growth would
  // both be setting the button's scale.
  seq->appendInterval(kRecordButtonGrowSeconds);
  seq->appendCallback([this, &scene] {
    const auto pulse = [&scene](const ObjectRef& button) -> SequenceHandle {
      GameObject* b = button.lock().get();
      // A button pressed while it grew stays pressed.
      auto* control = b ? b->getComponent<platform::Button>() : nullptr;
      if (!control || !control->interactable()) return nullptr;
      auto s = scene.tweens().sequence(button);
      // Swings between the grown size reached by now and 1, turning round at each end.
      s->append(Tween::scale(*b, 1.0f, kRecordPulseSeconds)).setLoops(-1, platform::LoopType::Yoyo);
      return s;
    };
    // The handles are kept so that a press can pause the right pulse: togglePause3() uses
    // tweener1, the video hook uses tweener.
    tweener1 = pulse(recordNoAdsBtn);
    tweener = pulse(recordAdsBtn);
  });
  seq->appendInterval(kRecordBackButtonWait);
  const ObjectRef back = recordBackBtn;
  // Comes before the fade in the sequence, so the button takes presses from the moment it begins
  // to appear. The reference is captured by value and outlives this call.
  seq->appendCallback([back] { platform::setInteractable(back, true); });
  if (GameObject* b = back.lock().get()) seq->append(Tween::fade(*b, 1.0f, kRecordBackButtonFadeSeconds));
}

// The mask goes up first, and backKey() refuses to act while it is up, so the key cannot pay the
// same run again. `declined` picks the reported reason and is left in the controller; the amount
// is the caller's choice.
void ChallengeRecord::payRecordReward(int gold, bool declined) {
  owner_.clickNoThanks = declined;
  platform::setActive(owner_.field.maskPanel, true);
  addToCounter(platform::services().prefs(), keys::kMoney, gold);
  reportGoldReward(gold, declined ? kReasonSettlementReward : kReasonAdvertReward);
  owner_.zuanshiAnim1(gold);
}

// Pays the basic amount for the rounds played, the one shown on the screen.
void ChallengeRecord::recordReturnClick() {
  reportEvent(kEventSingleModeReturn2);
  payRecordReward(recordRewardGold(RecordReward::Back, owner_.field.roundNum), /*declined=*/true);
}

// The button without a video: its pulse pauses and the Free amount for the same round count is
// paid at once, marked as not declined.
void ChallengeRecord::togglePause3() {
  togglePulse(tweener1);
  payRecordReward(recordRewardGold(RecordReward::Free, owner_.field.roundNum), /*declined=*/false);
}

// Does what the visible button would do. The open revive offer comes first and returns from there.
// On the record screen the key needs a shown and enabled back button and no mask, so it does
// nothing on the first record screen, before the wait is over, or after a payout.
void ChallengeRecord::backKey() {
  if (platform::isActive(owner_.field.resultPanel)) {
    returnClick();
    return;
  }
  GameObject* back = recordBackBtn.lock().get();
  auto* button = back ? back->getComponent<platform::Button>() : nullptr;
  if (button && platform::isActive(owner_.recordPanel) && back->activeInHierarchy() &&
      button->interactable() && !platform::isActive(owner_.field.maskPanel))
    recordReturnClick();
}

// Sets the size at once, without a tween; showRecordResult() takes it back to zero before the
// button grows.
void ChallengeRecord::initRecordBtn() { platform::setUniformScale(recordAdsBtn, kRecordAdsButtonScale); }

}  // namespace teeter
