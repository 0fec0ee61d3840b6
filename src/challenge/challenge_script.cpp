/*
 * Runs a challenge run around the stacking field and passes special work to its two helpers,
 * `gold` and `record`. Creation binds the scene's objects and handlers, and the start step then
 * reads the stored record and fills the displays. During a frame the mode steps turn the request
 * flags `isShowContinue` and `field.isShowResult` into panels, and the height check that follows
 * updates the stored record and the marker. Display values come from the plain functions of the
 * challenge rules; the code here applies them to scene objects. Money, best round and height
 * record are read from the preferences.
 */
#include "challenge/challenge_script.h"

#include "effects/digit_row.h"
#include "effects/screen_rules.h"
#include "foundation/feedback.h"
#include "foundation/profile_keys.h"
#include "platform/bindings.h"
#include "platform/canvas.h"
#include "platform/keys.h"
#include "platform/graphics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tween.h"

namespace teeter {

using platform::GameObject;
using platform::setActive;

namespace {

// The entries with `.required = false` may be absent from the scene. `adaptScreen` therefore tests
// the two panels it scales before touching them.
constexpr platform::ObjectBinding<challengeScript> kObjects[] = {
    {.member = &challengeScript::cloudPanel, .name = "cloudPanel", .required = false},
    {.member = &challengeScript::resultUpPanel,
     .name = "resultUpPanel",
     .mayBeInactive = true,
     .required = false},
    {.member = &challengeScript::recordButtomPanel,
     .name = "recordButtomPanel",
     .mayBeInactive = true,
     .required = false},
    {.member = &challengeScript::gamePanel, .name = "gamePanel", .mayBeInactive = true},
    {.member = &challengeScript::settingPanel, .name = "settingPanel", .mayBeInactive = true},
    {.member = &challengeScript::recordPanel, .name = "recordPanel", .mayBeInactive = true},
    {.member = &challengeScript::heightestRecordImg, .name = "heightestRecordImg", .mayBeInactive = true},
    {.member = &challengeScript::roundRecordText, .name = "roundRecordText", .mayBeInactive = true},
};
// Most significant digit first, in the order `roundCounterDigits` and `purseDigits` return: index
// i here names the image that shows digit i.
constexpr const char* kRoundImgNames[] = {"round1", "round2", "round3"};
constexpr const char* kMoneyImgNames[] = {"zst1", "zst2", "zst3", "zst4"};

constexpr platform::HandlerBinding<challengeScript> kHandlers[] = {
    {.name = "settingClick", .method = &challengeScript::settingClick},
    {.name = "changeSoundState", .method = &challengeScript::changeSoundState},
    {.name = "effectClick", .method = &challengeScript::effectClick},
    {.name = "languageClick", .method = &challengeScript::languageClick},
    {.name = "refreshInfo", .method = &challengeScript::refreshInfo},
    {.name = platform::kBackHandler, .method = &challengeScript::backKey},
};

// N is deduced from both the row and the name list, so lists of different lengths do not compile.
template <std::size_t N>
void bindRow(platform::Scene& scene, std::array<platform::ObjectRef, N>& row, const char* const (&names)[N]) {
  for (std::size_t i = 0; i < N; ++i)
    row[i] =
        platform::refTo(platform::resolveBinding(scene, names[i], true, true, kChallengePlay.controller));
}

// `digits` must hold at least N entries, as the index is not checked; an entry of nullopt stands
// for a hidden digit.
template <std::size_t N>
void showRow(const std::array<platform::ObjectRef, N>& row, const std::vector<std::optional<int>>& digits,
             DigitSheet sheet) {
  for (std::size_t i = 0; i < N; ++i) showGlyph(row[i].lock().get(), digits[i], sheet);
}

template <std::size_t N>
void centreRow(const std::array<platform::ObjectRef, N>& row) {
  std::array<GameObject*, N> slots{};
  for (std::size_t i = 0; i < N; ++i) slots[i] = row[i].lock().get();
  centreShownDigits(slots);
}

}  // namespace

// Creation, after the play controller's videos, table, car list and blockers.
void challengeScript::created() {
  field.roundNum = 1;
  gold.created();
  platform::bindObjects(scene(), *this, kObjects, kChallengePlay.controller);
  // Comes after `bindObjects`, because the record part hides "recordPanel", whose reference is
  // filled there.
  record.created();
  // The panel stays active even when folded: open or closed is told by its vertical scale, which
  // `settingClick` and `backKey` read.
  setActive(settingPanel, true);
  setActive(heightestRecordImg, false);
  bindRow(scene(), roundImgs, kRoundImgNames);
  bindRow(scene(), moneyImgs, kMoneyImgNames);
  platform::bindHandlers(*this, *this, kHandlers);
}

// Before the first frame.
void challengeScript::started() {
  gold.drawWind();
  adaptScreen();
  if (GameObject* b = field.bg.lock().get()) b->setLocalScale({1.2f, 1.2f, 1.0f});
  // Read once, so the marker keeps this height for the whole run even when the stored record
  // rises. A stored 9.2 puts the marker in use; 7.9 is below 8 and leaves the run without one.
  heightRecord = platform::services().prefs().getFloat(keys::kHeighestRecord, 0.0f);
  isCanShowHeight = heightMarkerInUse(heightRecord);
  field.roundNum = 0;
  record.prepareReviveRing();
  showSwitch(&scene(), kVibrationSwitch);
  showSwitch(&scene(), kSoundEffectsSwitch);
  refreshInfo();
  gold.fillRefreshBag();
}

// The countdown steps before a new offer opens, so a fresh ring loses nothing in its opening
// frame. The result request is handled after the offer: if both flags are set in one frame, the
// revive panel is hidden again and the record screen stays.
void challengeScript::modeSteps() {
  record.reviveCountdownStep();
  if (isShowContinue) {
    record.showContinueResult();
    isShowContinue = false;
  }
  if (field.isShowResult) {
    field.isShowResult = false;
    // Stops the revive countdown, which would otherwise keep running behind the record screen.
    record.showContinue = false;
    setActive(gamePanel, false);
    setActive(field.resultPanel, false);
    record.showRecordResult();
    // The record screen brings the table back up; the marker stays on the tower.
    placeHeightMarker();
  }
  record.moveResultCamera();
}

void challengeScript::onPieceCreated(GameObject& piece) { gold.spawnWork(piece); }

void challengeScript::onPieceReleased(GameObject& piece) { gold.releasePush(piece); }

void challengeScript::afterHeightCheck() { heightMarkerStep(); }

void challengeScript::heightMarkerStep() {
  // Only a tower counts as a record, not the bare table.
  auto& prefs = platform::services().prefs();
  // Saving comes before the early return below, so a run without a marker still raises the record.
  // With 9 stored, a stack of 9.4 stores 9.4 while this run's marker stays at 9.
  if (!field.haddrope.empty())
    if (const std::optional<float> raised =
            raisedHeightRecord(prefs.getFloat(keys::kHeighestRecord, 0.0f), field.distanceHeight))
      prefs.setFloat(keys::kHeighestRecord, *raised);
  if (!isCanShowHeight) return;
  // Evaluated again at every height check, so the marker disappears when the stack drops back
  // under `heightLimit`.
  setActive(heightestRecordImg, heightMarkerShown(isCanShowHeight, field.distanceHeight, heightLimit));
  placeHeightMarker();
}

// The height is added to the table's present y, so this must run again after the table moves: with
// the table at -3 and a record of 9 the marker stands at 6. A hidden marker is left where it is.
void challengeScript::placeHeightMarker() {
  GameObject* marker = heightestRecordImg.lock().get();
  GameObject* table = field.tableObject();
  if (marker && table && marker->activeSelf())
    marker->setPosition({marker->position().x, table->position().y + heightRecord, 0.0f});
}

// Round 42 hides the hundreds, and the two digits left are then centred; centring has to follow
// the drawing, which decides what is shown.
void challengeScript::refreshRound() {
  showRow(roundImgs, roundCounterDigits(field.roundNum), DigitSheet::Round);
  centreRow(roundImgs);
}

void challengeScript::refreshInfo() {
  auto& prefs = platform::services().prefs();
  showRow(moneyImgs, purseDigits(prefs.getInt(keys::kMoney, 0)), DigitSheet::Small);
  if (GameObject* o = roundRecordText.lock().get())
    if (auto* text = o->getComponent<platform::Text>())
      text->setLocalText(bestRoundText(prefs.getInt(keys::kBestScore, 0)));
}

void challengeScript::adaptScreen() {
  const platform::ScreenSize screen = platform::screenSize();
  if (!isWideScreen(screen.width, screen.height)) return;
  for (const platform::ObjectRef& panel : {resultUpPanel, recordButtomPanel})
    if (GameObject* o = panel.lock().get())
      o->setLocalScale({kWideScreenPanelScale, kWideScreenPanelScale, kWideScreenPanelScale});
  // The revive card hangs from the middle of a full-height screen; on a shorter one its header
  // would stick out of the top edge, so the card comes down until the header shows whole.
  GameObject* card = resultUpPanel.lock().get();
  // Looked up and measured after the scaling above, since the scale changes the header's
  // rectangle.
  GameObject* header = card ? card->findChild("reviveHeader") : nullptr;
  if (!header) return;
  const platform::Rect r = platform::rectOf(*header).screenRect();
  const float margin = 12.0f * static_cast<float>(screen.width) / platform::kReferenceWidth;
  // How far the header's top edge plus the margin passes the screen's top. On a screen 1000 high,
  // a header at y 900 and 130 tall with a margin of 12 gives 42, and the card moves down by 42.
  // Zero or less leaves the card in place.
  const float overshoot = r.y + r.height + margin - static_cast<float>(screen.height);
  if (overshoot <= 0.0f) return;
  const platform::Vec3 p = card->position();
  card->setPosition({p.x, p.y - overshoot, p.z});
}

// The target comes from the current vertical scale, with no separate open flag; a panel between
// its two ends yields no target and the click is dropped.
void challengeScript::settingClick() {
  GameObject* panel = settingPanel.lock().get();
  if (!panel) return;
  const std::optional<float> to = settingPanelTarget(panel->localScale().y);
  if (!to) return;
  scene().tweens().play(platform::Tween::scaleY(*panel, *to, kSettingPanelSeconds));
}

void challengeScript::backKey() {
  GameObject* panel = settingPanel.lock().get();
  // A target of 0 means the panel is open. An empty target, while the panel moves, compares
  // unequal to 0, so the key then goes to the record part.
  if (panel && settingPanelTarget(panel->localScale().y) == 0.0f)
    settingClick();
  else
    record.backKey();
}

void challengeScript::onFieldShifted(float dd) { gold.fieldShifted(dd); }

void challengeScript::changeSoundState() { toggleSwitch(&scene(), kVibrationSwitch); }

void challengeScript::effectClick() { toggleSwitch(&scene(), kSoundEffectsSwitch); }

void challengeScript::languageClick() { platform::switchLanguage(scene()); }

void challengeScript::createFontEffect(GameObject* trans, int money, int type) {
  effects.risingAmount(kChallengeFontEffect, trans, money, type);
}

void challengeScript::createFontEffect1(GameObject* trans, int money, int type) {
  effects.risingAmount(kChallengeFontEffect1, trans, money, type);
}

// Starts at `goldPickupPoint`, which must be set before this call; `zuanshiAnim1` passes no start
// point.
void challengeScript::zuanshiAnim(int distance) {
  effects.coinFlight(kChallengeZuanshiAnim, distance, goldPickupPoint);
}

void challengeScript::zuanshiAnim1(int distance) { effects.coinFlight(kChallengeZuanshiAnim1, distance); }

// Depends on the record panel alone: an open revive or settings panel does not block control here.
bool challengeScript::controlBlocked() const { return platform::isActive(recordPanel); }

}  // namespace teeter
