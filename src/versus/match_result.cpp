/*
 * Runs the end of a versus match, from opening the result to paying for it. created binds the
 * objects, hides both screens and hooks the video buttons; showResult then chooses the win or lose
 * row, and revealScreen plays the same timed sequence for either. A button's reward rests on which
 * panel is showing, and leads to a score change and a coin flight. The pulses begun by the reveal
 * are kept in tweener1 to tweener4, so that a press can stop the one on its own button. Score,
 * gold and the first-result mark are kept in the profile.
 */
#include "versus/match_result.h"

#include "effects/digit_row.h"
#include "foundation/counters.h"
#include "foundation/feedback.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/bindings.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "services/analytics_reports.h"
#include "versus/jingya_scripts.h"

namespace teeter {

using platform::GameObject;
using platform::ObjectRef;
using platform::SequenceHandle;
using platform::Tween;

namespace {

constexpr const char* kController = "gameScene";

// Everything here may be inactive when it is bound, since created hides much of it itself. The
// sunburst alone is optional, and winResultEffect tests for it.
constexpr platform::ObjectBinding<MatchResult> kResultObjects[] = {
    {.member = &MatchResult::winPanel, .name = "winPanel", .mayBeInactive = true},
    {.member = &MatchResult::losePanel, .name = "losePanel", .mayBeInactive = true},
    {.member = &MatchResult::winUpPanel, .name = "winUpPanel", .mayBeInactive = true},
    {.member = &MatchResult::loseUpPanel, .name = "loseUpPanel", .mayBeInactive = true},
    {.member = &MatchResult::winAdsBtn, .name = "winAdsBtn", .mayBeInactive = true},
    {.member = &MatchResult::loseAdsBtn, .name = "loseAdsBtn", .mayBeInactive = true},
    {.member = &MatchResult::winNoAdsBtn, .name = "winNoAdsBtn", .mayBeInactive = true},
    {.member = &MatchResult::loseNoAdsBtn, .name = "loseNoAdsBtn", .mayBeInactive = true},
    {.member = &MatchResult::winBackBtn, .name = "winBackBtn", .mayBeInactive = true},
    {.member = &MatchResult::loseBackBtn, .name = "loseBackBtn", .mayBeInactive = true},
    {.member = &MatchResult::winButtomPanel, .name = "winButtomPanel", .mayBeInactive = true},
    {.member = &MatchResult::loseButtomPanel, .name = "loseButtomPanel", .mayBeInactive = true},
    {.member = &MatchResult::sahuaPanel2, .name = "sahuaPanel2", .mayBeInactive = true},
    {.member = &MatchResult::winRays, .name = "winRays", .mayBeInactive = true, .required = false},
    {.member = &MatchResult::resultCamera, .name = "resultCamera", .mayBeInactive = true},
    {.member = &MatchResult::mainColdPanel, .name = "mainColdPanel", .mayBeInactive = true},
};

// A digit row of the result: its slots, most significant first, and the objects they are.
template <size_t N>
struct DigitRowBinding {
  // The slot array and the names share N, so a row with too many names does not compile.
  std::array<ObjectRef, N> MatchResult::*slots;
  std::array<const char*, N> names;
};
constexpr DigitRowBinding<2> kRoundRows[] = {
    {.slots = &MatchResult::winRoundImgs, .names = {"winRound1", "winRound2"}},
    {.slots = &MatchResult::loseRoundImgs, .names = {"loseRound1", "loseRound2"}},
};
constexpr DigitRowBinding<4> kFourDigitRows[] = {
    {.slots = &MatchResult::winScoreImgs, .names = {"winScore1", "winScore2", "winScore3", "winScore4"}},
    {.slots = &MatchResult::loseScoreImgs, .names = {"loseScore1", "loseScore2", "loseScore3", "loseScore4"}},
    {.slots = &MatchResult::moneyImgs, .names = {"zst1", "zst2", "zst3", "zst4"}},
};

// The names the scene's buttons and calls use to reach these methods; renaming a method leaves its
// string as it is.
constexpr platform::HandlerBinding<MatchResult> kResultHandlers[] = {
    {.name = "showResult", .method = &MatchResult::showResult},
    {.name = "winResultEffect", .method = &MatchResult::winResultEffect},
    {.name = "loseResultEffect", .method = &MatchResult::loseResultEffect},
    {.name = "sahuaEffect", .method = &MatchResult::sahuaEffect},
    {.name = "showWinResult", .method = &MatchResult::showWinResult},
    {.name = "showLoseResult", .method = &MatchResult::showLoseResult},
    {.name = "refreshResultInfo", .method = &MatchResult::refreshResultInfo},
    {.name = "noThanksBtn", .method = &MatchResult::noThanksBtn},
    {.name = "togglePause3", .method = &MatchResult::togglePause3},
    {.name = "togglePause4", .method = &MatchResult::togglePause4},
    {.name = "noAdsClick", .method = &MatchResult::noAdsClick},
};

template <size_t N>
void bindDigitRows(platform::Scene& scene, MatchResult& result, std::span<const DigitRowBinding<N>> rows) {
  // Callers name N themselves, because it cannot be deduced through the conversion from an array
  // to a span. Slot i takes name i, which keeps the most significant digit first.
  for (const DigitRowBinding<N>& row : rows)
    for (size_t i = 0; i < N; ++i)
      (result.*row.slots)[i] =
          platform::refTo(platform::resolveBinding(scene, row.names[i], /*mayBeInactive=*/true,
                                                   /*required=*/true, kController));
}

template <size_t N>
std::array<GameObject*, N> objectsOf(const std::array<ObjectRef, N>& refs) {
  // A slot whose object is gone becomes null in its place, so the other digits keep their
  // positions. The pointers are plain and meant for use at once, not for keeping.
  std::array<GameObject*, N> out{};
  for (size_t i = 0; i < N; ++i) out[i] = refs[i].lock().get();
  return out;
}

}  // namespace

// What tells the win screen from the lose screen in its reveal.
struct ResultScreenRow {
  // Member pointers, not objects, so that the two rows can be constants and one piece of reveal
  // code serves both screens.
  ObjectRef MatchResult::*panel;
  ObjectRef MatchResult::*upPanel;
  std::array<ObjectRef, 2> MatchResult::*rounds;
  std::array<ObjectRef, 4> MatchResult::*scores;
  ObjectRef MatchResult::*adsBtn;
  ObjectRef MatchResult::*noAdsBtn;
  ObjectRef MatchResult::*backBtn;
  // Where the running pulses are put for the button handlers to find: tweener1 and tweener2 for
  // the win screen, tweener3 and tweener4 for the lose screen.
  SequenceHandle MatchResult::*adsPulse;
  SequenceHandle MatchResult::*noAdsPulse;
  // One way of a pulse (to scale 1 or back to 1.1), seconds.
  float adsPulseSeconds = 0.75f;
  float noAdsPulseSeconds = 0.75f;
  bool confetti = false;
};

namespace {

constexpr ResultScreenRow kWinScreen{.panel = &MatchResult::winPanel,
                                     .upPanel = &MatchResult::winUpPanel,
                                     .rounds = &MatchResult::winRoundImgs,
                                     .scores = &MatchResult::winScoreImgs,
                                     .adsBtn = &MatchResult::winAdsBtn,
                                     .noAdsBtn = &MatchResult::winNoAdsBtn,
                                     .backBtn = &MatchResult::winBackBtn,
                                     .adsPulse = &MatchResult::tweener1,
                                     .noAdsPulse = &MatchResult::tweener2,
                                     .confetti = true};
// The lose screen's no-video button pulses faster.
constexpr ResultScreenRow kLoseScreen{.panel = &MatchResult::losePanel,
                                      .upPanel = &MatchResult::loseUpPanel,
                                      .rounds = &MatchResult::loseRoundImgs,
                                      .scores = &MatchResult::loseScoreImgs,
                                      .adsBtn = &MatchResult::loseAdsBtn,
                                      .noAdsBtn = &MatchResult::loseNoAdsBtn,
                                      .backBtn = &MatchResult::loseBackBtn,
                                      .adsPulse = &MatchResult::tweener3,
                                      .noAdsPulse = &MatchResult::tweener4,
                                      .noAdsPulseSeconds = 0.5f};

}  // namespace

// Keeps references to the match's own parts and flags, so these must outlive the result.
// isOppentOrder is read when the result opens, not here, and clickNoThanks is written back to the
// match by the buttons.
MatchResult::MatchResult(platform::Component& owner, StackingField& field, RewardedVideo& video,
                         RewardEffects& effects, bool& clickNoThanks, const bool& isOppentOrder)
    : owner_(owner),
      field_(field),
      video_(video),
      effects_(effects),
      clickNoThanks_(clickNoThanks),
      isOppentOrder_(isOppentOrder) {}

// Binding comes first, because every step after it works through the bound references. The result
// stays hidden until showResult.
void MatchResult::created() {
  platform::Scene& scene = owner_.scene();
  platform::bindObjects(scene, *this, kResultObjects, kController);
  bindDigitRows<2>(scene, *this, kRoundRows);
  bindDigitRows<4>(scene, *this, kFourDigitRows);
  platform::bindHandlers(owner_, *this, kResultHandlers);

  platform::setActive(mainColdPanel, false);
  const platform::ScreenSize screen = platform::screenSize();
  // The casts keep the fraction: in whole numbers 1920 / 1080 would be 1, and most upright screens
  // would look alike. A screen at or below the limit gets smaller bottom panels.
  if (static_cast<float>(screen.height) / static_cast<float>(screen.width) <= kShortScreenAspect) {
    platform::setUniformScale(winButtomPanel, kShortScreenBottomScale);
    platform::setUniformScale(loseButtomPanel, kShortScreenBottomScale);
  }
  platform::setActive(sahuaPanel2, false);
  prepareButtons();
  platform::setActive(winPanel, false);
  platform::setActive(losePanel, false);
  placeResultCamera(resultCamera);
  hookVideos();
}

// Puts the buttons in the state the reveal starts from. The reward buttons have scale 0 and are
// grown later; the back buttons are inactive, clear and deaf to presses, and revealScreen fades
// them in and enables them at kBackButtonAt.
void MatchResult::prepareButtons() {
  for (const ObjectRef* button : {&winAdsBtn, &winNoAdsBtn, &loseAdsBtn, &loseNoAdsBtn})
    platform::setUniformScale(*button, 0.0f);
  for (const ObjectRef* back : {&winBackBtn, &loseBackBtn}) {
    GameObject* o = back->lock().get();
    if (!o) continue;
    o->setActive(false);
    platform::setInteractable(*back, false);
    if (auto* image = o->getComponent<platform::Image>()) image->setColor({1.0f, 1.0f, 1.0f, 0.0f});
  }
}

void MatchResult::hookVideos() {
  // The video buttons: the pulse stops and the score changes only when a video is shown; the
  // coin flight of the video's gold follows its close, watched to the end or not.
  const auto shown = [this](SequenceHandle MatchResult::*pulse) {
    // The hook holds the member pointer, not the handle, because the pulses do not exist yet when
    // the hooks are set. The handle is read when the video is shown and may still be null then.
    // Both captures are copies, so the hook does not depend on this function's locals.
    return [this, pulse] {
      if (this->*pulse) (this->*pulse)->togglePause();
      applyScoreChange();
    };
  };
  // The win or loss is asked for when the video closes, so the panel must still be showing at that
  // time.
  const auto closed = [this] { coinFlight(rewardGold(ResultReward::Video, winShown())); };
  video_.setHooks("togglePause1", {.beforeShow = shown(&MatchResult::tweener1), .closed = closed});
  video_.setHooks("togglePause2", {.beforeShow = shown(&MatchResult::tweener3), .closed = closed});
}

// Opens the result: the canvases and panels are switched over, the reveal is scheduled, and the
// buttons for this visit are chosen. The score is not changed here; that waits for a button or a
// video.
void MatchResult::showResult() {
  platform::Scene& scene = owner_.scene();
  platform::setActive(mainColdPanel, true);
  refreshResultInfo();

  // The result canvases are drawn through the result camera from here on. A canvas that is not
  // found is passed over, and without the camera they are given null.
  auto* camera = resultCamera.lock() ? resultCamera.lock()->getComponent<platform::Camera>() : nullptr;
  for (const char* name : kResultCanvasNames)
    if (GameObject* canvas = scene.find(name))
      if (auto* c = canvas->getComponent<platform::Canvas>()) c->setWorldCamera(camera);

  playSound(&owner_.gameObject(), kOverSound);
  platform::Preferences& prefs = platform::services().prefs();
  // The visit and the first result's mark are stored together.
  platform::PreferenceScope opened(prefs);
  addToCounter(prefs, keys::kEnterMainS, 1);
  field_.moveAllObjectToInitH();

  if (GameObject* gamePanel = scene.find("gamePanel")) gamePanel->setActive(false);
  platform::setActive(field_.resultPanel, true);
  platform::setActive(winPanel, false);
  platform::setActive(losePanel, false);
  cameraMoveStop = false;
  // All six are switched off first, so that only the set chosen below is seen, whatever an earlier
  // state left on.
  for (const ObjectRef* button :
       {&winAdsBtn, &winNoAdsBtn, &winBackBtn, &loseAdsBtn, &loseNoAdsBtn, &loseBackBtn})
    platform::setActive(*button, false);

  // The side holding the current piece has lost, so the computer's piece means a win for the
  // player.
  if (isOppentOrder_)
    winResultEffect();
  else
    loseResultEffect();

  // The first result offers only the button without a video; later ones offer the video and the
  // way back. Both screens' buttons are set, as only the panel that is revealed matters.
  if (isFirstResult(prefs.getInt(keys::kEnterResult, 0))) {
    prefs.setInt(keys::kEnterResult, 1);
    platform::setActive(winNoAdsBtn, true);
    platform::setActive(loseNoAdsBtn, true);
  } else {
    for (const ObjectRef* button : {&winAdsBtn, &winBackBtn, &loseAdsBtn, &loseBackBtn})
      platform::setActive(*button, true);
  }
}

// The qualifier is needed: a plain call would find this method itself instead of the free
// function. showResult clears cameraMoveStop to let the movement begin.
void MatchResult::moveResultCamera() { teeter::moveResultCamera(resultCamera, cameraMoveStop); }

void MatchResult::winResultEffect() {
  // The sunburst behind the win header turns slowly for as long as the screen shows.
  if (GameObject* rays = winRays.lock().get()) {
    // The sequence is tied to the rays' own object and loops without end. Linear easing keeps the
    // speed even, so no pause shows where one full turn meets the next.
    auto spin = owner_.scene().tweens().sequence(winRays);
    spin->append(
            Tween::rotate(*rays, {0.0f, 0.0f, -360.0f}, kRaysTurnSeconds).setEase(platform::Ease::Linear))
        .setLoops(-1);
  }
  revealScreen(kWinScreen);
}

void MatchResult::loseResultEffect() { revealScreen(kLoseScreen); }

// The panel is switched on before the emitters are looked up and played; a name that is not found,
// or has no particles, is skipped.
void MatchResult::sahuaEffect() {
  platform::setActive(sahuaPanel2, true);
  platform::Scene& scene = owner_.scene();
  for (const char* name : kConfettiNames)
    if (GameObject* emitter = scene.find(name))
      if (auto* particles = emitter->getComponentInChildren<platform::ParticleSystem>()) particles->play();
}

// Schedules the whole reveal and returns at once: confetti now for a win, then the panel with its
// growing buttons, then the pulses, and the back button at its own time.
void MatchResult::revealScreen(const ResultScreenRow& row) {
  if (row.confetti) sahuaEffect();
  platform::Scene& scene = owner_.scene();
  auto seq = scene.tweens().sequence(owner_.gameObject().ref());
  // The callbacks run after this function has returned, so they keep the row's address. That holds
  // for kWinScreen and kLoseScreen, which last as long as the program; a temporary row would not
  // do.
  const ResultScreenRow* r = &row;
  seq->insertCallback(kRevealScreenAt, [this, r, &scene] {
    showScreen(*r);
    // The buttons' own animations belong to them, so that a press can end them.
    for (ObjectRef MatchResult::*button : {r->adsBtn, r->noAdsBtn})
      if (GameObject* b = (this->*button).lock().get())
        scene.tweens().play(Tween::scale(*b, kRewardButtonGrownScale, kRewardButtonGrowSeconds));
  });
  // The pulses wait until the growth is over, since both animate the same scale.
  seq->insertCallback(kRevealScreenAt + kRewardButtonGrowSeconds, [this, r] { startPulses(*r); });
  const ObjectRef back = this->*row.backBtn;
  seq->insertCallback(kBackButtonAt, [back] { platform::setInteractable(back, true); });
  if (GameObject* b = back.lock().get())
    seq->insert(kBackButtonAt, Tween::fade(*b, 1.0f, kBackButtonFadeSeconds));
}

void MatchResult::showScreen(const ResultScreenRow& row) {
  platform::setActive(this->*row.panel, true);
  if (GameObject* header = (this->*row.upPanel).lock().get()) {
    // The header's present place is its goal: it is lifted by the drop height and moved back down.
    // Called during a drop, this would take a point on the way as the goal, so the header should
    // be at rest.
    const platform::Vec3 at = header->position();
    header->setPosition({at.x, at.y + canvasUnits(owner_.scene(), kHeaderDropUnits), at.z});
    owner_.scene().tweens().play(Tween::move(*header, at, kHeaderDropSeconds));
  }
  showCentredDigitRow(objectsOf(this->*row.rounds), field_.roundNum, DigitSheet::Large);
  // Shows the score as stored at this moment; in the normal course the result's own change is
  // stored later, when a button or video pays it.
  showCentredDigitRow(objectsOf(this->*row.scores), platform::services().prefs().getInt(keys::kScore, 0),
                      DigitSheet::Large);
}

// Either handle may come back null, which is why the handlers test theirs before pausing it.
void MatchResult::startPulses(const ResultScreenRow& row) {
  this->*row.adsPulse = pulse(this->*row.adsBtn, row.adsPulseSeconds);
  this->*row.noAdsPulse = pulse(this->*row.noAdsBtn, row.noAdsPulseSeconds);
}

SequenceHandle MatchResult::pulse(const ObjectRef& button, float seconds) {
  GameObject* b = button.lock().get();
  // A button pressed while it grew stays pressed.
  auto* control = b ? b->getComponent<platform::Button>() : nullptr;
  if (!control || !control->interactable()) return nullptr;
  auto seq = owner_.scene().tweens().sequence(button);
  // Yoyo plays the shrink forwards and then backwards. At 0.75 s each way a full beat from 1.1 to
  // 1 and back takes 1.5 s; the lose screen's faster button takes 1 s.
  seq->append(Tween::scale(*b, 1.0f, seconds)).setLoops(-1, platform::LoopType::Yoyo);
  return seq;
}

// Shows the screen at once, without the button growth, pulses and back button that revealScreen
// adds.
void MatchResult::showWinResult() { showScreen(kWinScreen); }

void MatchResult::showLoseResult() { showScreen(kLoseScreen); }

void MatchResult::refreshResultInfo() {
  showDigitRow(objectsOf(moneyImgs), platform::services().prefs().getInt(keys::kMoney, 0), DigitSheet::Small);
}

// The visible panel is the record of who won. Before the reveal this is false even for a won
// match, so rewards must be worked out after showScreen and before the panel is hidden.
bool MatchResult::winShown() const { return platform::isActive(winPanel); }

// Each call moves the stored score one more step, so it must run once for a result: through
// payResult for the plain buttons, or through the video hook.
void MatchResult::applyScoreChange() {
  platform::Preferences& prefs = platform::services().prefs();
  prefs.setInt(keys::kScore, scoreAfterResult(prefs.getInt(keys::kScore, 0), winShown()));
}

// The score moves and the gold is paid in one commit: never one without the other.
void MatchResult::payResult(int gold) {
  platform::Preferences& prefs = platform::services().prefs();
  // applyScoreChange fetches the same preferences, so its write falls inside this scope too. The
  // scope must stay open until the gold has been added.
  platform::PreferenceScope reward(prefs);
  applyScoreChange();
  addToCounter(prefs, keys::kMoney, gold);
}

void MatchResult::coinFlight(int gold) { effects_.coinFlight(kGameSceneZuanshiAnim, gold); }

void MatchResult::noThanksBtn() {
  // Tells the match that the player left by the back button; the two first-result buttons set the
  // same flag to false.
  clickNoThanks_ = true;
  reportEvent(kEventBattleModeReturn);
  platform::setActive(field_.maskPanel, true);
  // Worked out once, so that the sum paid, the sum shown flying and the sum reported are the same.
  const int gold = rewardGold(ResultReward::Back, winShown());
  payResult(gold);
  coinFlight(gold);
  reportGoldReward(gold, kReasonSettlementReward);
}

void MatchResult::togglePause3() {
  // The win screen's pulse without a video. It is null if the button was not pressable when the
  // pulses began, and a second toggle would set it going again.
  if (tweener2) tweener2->togglePause();
  clickNoThanks_ = false;
  noAdsClick();
}

void MatchResult::togglePause4() {
  // The lose screen's counterpart, which differs only in the pulse it stops; the win or loss
  // itself is read later from the panel.
  if (tweener4) tweener4->togglePause();
  clickNoThanks_ = false;
  noAdsClick();
}

// The shared payment for both first-result buttons, also bound by its own name. It follows
// noThanksBtn but uses the FirstResult reward, sends no return event and leaves clickNoThanks as
// the caller set it.
void MatchResult::noAdsClick() {
  platform::setActive(field_.maskPanel, true);
  const int gold = rewardGold(ResultReward::FirstResult, winShown());
  payResult(gold);
  coinFlight(gold);
  reportGoldReward(gold, kReasonSettlementReward);
}

}  // namespace teeter
