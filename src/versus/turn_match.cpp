/*
 * Drives a match in which two sides place pieces by turns, from two directions: calls from the
 * field when a piece is created or released, and a fixed chain of steps each frame. A new piece
 * flips `isOppentOrder`, and the banners, the rotate button and the countdown panels then follow
 * that flag. Creating the piece also arms the countdown, which the frame steps tick until a
 * release or the last tick stops it. A person's expired countdown and a fallen piece travel as
 * flags, raised in one place and cleared by the step that acts on them.
 */
#include "versus/turn_match.h"

#include <array>

#include "effects/digit_row.h"
#include "foundation/feedback.h"
#include "foundation/resource_paths.h"
#include "platform/bindings.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/tween.h"
#include "versus/jingya_scripts.h"
#include "versus/match_rules.h"

namespace teeter {

using platform::GameObject;
using platform::setActive;
using platform::Vec3;

namespace {

// Scene objects are looked up by these names, so renaming one in the scene means changing its
// entry here too.
constexpr platform::ObjectBinding<TurnMatch> kObjects[] = {
    {.member = &TurnMatch::gamePanel, .name = "gamePanel"},
    {.member = &TurnMatch::gameUpPanel, .name = "gameUpPanel"},
    {.member = &TurnMatch::myTurnImage, .name = "myTurnImage"},
    {.member = &TurnMatch::oppenTurnImage, .name = "oppenTurnImage"},
    {.member = &TurnMatch::round1, .name = "round1", .mayBeInactive = true},
    {.member = &TurnMatch::round2, .name = "round2", .mayBeInactive = true},
    {.member = &TurnMatch::downCountPanel, .name = "downCountPanel", .mayBeInactive = true},
    {.member = &TurnMatch::downCountImg1, .name = "downCountImg1", .mayBeInactive = true},
    {.member = &TurnMatch::downCountImg2, .name = "downCountImg2", .mayBeInactive = true},
    {.member = &TurnMatch::downCountPanel1, .name = "downCountPanel1", .mayBeInactive = true},
    {.member = &TurnMatch::downCountImg3, .name = "downCountImg3", .mayBeInactive = true},
    {.member = &TurnMatch::downCountImg4, .name = "downCountImg4", .mayBeInactive = true},
};

// A button that cannot be clicked is drawn this faded.
constexpr float kUnclickableAlpha = 0.5f;

}  // namespace

// An expired reference is ignored, and an object with just a button or just an image gets the half
// that applies. Only the alpha is replaced, so the image keeps its tint.
void setClickable(const platform::ObjectRef& button, bool clickable) {
  GameObject* o = button.lock().get();
  if (!o) return;
  if (auto* b = o->getComponent<platform::Button>()) b->setInteractable(clickable);
  if (auto* image = o->getComponent<platform::Image>()) {
    platform::Color c = image->color();
    c.a = clickable ? 1.0f : kUnclickableAlpha;
    image->setColor(c);
  }
}

void TurnMatch::created() {
  matchCreated();
  platform::bindObjects(scene(), *this, kObjects, variant().controller);
  setActive(downCountPanel, false);
  setActive(downCountPanel1, false);
  // Both banners start collapsed, and `beginEffect` is what brings them back to scale 1. Later
  // turns move them without touching their scale.
  for (GameObject* b : {banner(false), banner(true)})
    if (b) b->setLocalScale({0.0f, 0.0f, 0.0f});
  setActive(gamePanel, true);
}

void TurnMatch::started() {
  // Read once the canvas has laid the interface out on the screen.
  if (GameObject* button = field.rotateBtn.lock().get()) roBtnPosY = button->position().y;
  isOppentOrder = drawOppentOrder(platform::random());
  matchStarted();
}

// The order matters: an expiry noted by the countdown is turned into a drop in the same frame,
// before the result request and the mode's own steps are looked at.
void TurnMatch::modeSteps() {
  countdownStep();
  countdownReleaseStep();
  resultRequestStep();
  matchSteps();
}

void TurnMatch::countdownStep() {
  setActive(downCountPanel, false);
  if (!beginCountDown) {
    setActive(downCountPanel1, false);
    // The digits go back to 20 while the panels are hidden, so the next turn does not open on the
    // old number. If no idle frame falls between two turns, the old number stays until the first
    // tick draws 20.
    if (countdownShown_ != kCountdownFrom) showCountdownNumber(kCountdownFrom);
    return;
  }
  setActive(downCountPanel1, false);
  setActive(isOppentOrder ? downCountPanel1 : downCountPanel, true);
  const CountdownClock clock = advanceCountdownClock(dowmcountSimple, platform::frameTime());
  dowmcountSimple = clock.dowmcountSimple;
  if (!clock.ticks) return;
  const CountdownTick tick = countdownTick(daojishiCount);
  // The 22nd tick carries no number, so 0 stays drawn for the final second before the countdown
  // ends.
  if (tick.shown) showCountdownNumber(*tick.shown);
  daojishiCount = tick.daojishiCount;
  if (tick.over) {
    beginCountDown = false;
    // A person's piece drops where it hovers; the computer keeps its own timing.
    if (isPlayerTurn()) myDownCountEnd = true;
  }
}

void TurnMatch::showCountdownNumber(int number) {
  const std::array<GameObject*, 2> left{downCountImg1.lock().get(), downCountImg2.lock().get()};
  const std::array<GameObject*, 2> right{downCountImg3.lock().get(), downCountImg4.lock().get()};
  // Both sides' digits get the same number although one panel at most is visible, so a hand-over
  // just switches panels and redraws nothing.
  for (const auto& row : {left, right}) {
    showDigitRow(row, number, DigitSheet::Round);
    for (GameObject* slot : row)
      if (slot && slot->activeSelf())
        if (auto* image = slot->getComponent<platform::Image>()) image->setNativeSize();
  }
  countdownShown_ = number;
}

// The time is up: the piece drops where it hovers, as a release would, except that the guide
// line keeps its last size.
void TurnMatch::countdownReleaseStep() {
  if (!myDownCountEnd) return;
  // Without a current piece the rest still runs: the request is cleared, the sound plays and the
  // mode is told of a drop.
  if (GameObject* piece = field.currentPiece()) field.solidify(*piece);
  setActive(field.fzLine, false);
  field.isCanClickBtnV = false;
  myDownCountEnd = false;
  playSound(scene().mainCameraObject(), kDropSound);
  personDropped();
}

// A piece fell off: the result opens, against the side that holds the current piece.
void TurnMatch::resultRequestStep() {
  if (!field.isShowResult) return;
  showMatchResult();
  field.isShowResult = false;
}

void TurnMatch::refreshRound() {
  const std::array<GameObject*, 2> slots{round1.lock().get(), round2.lock().get()};
  showDigitRow(slots, field.roundNum, DigitSheet::Round);
}

// The turn hand-over of every spawn, after the piece exists and before its pop-in; the field
// then shows the round-1 touch hint and plays the turn sound for the side that now plays.
void TurnMatch::onPieceCreated(GameObject&) {
  // The flip comes first because everything below reads the new holder. A drawn true becomes false
  // at the first spawn, which gives the left side the first piece.
  isOppentOrder = !isOppentOrder;
  turnChanged();
  setClickable(field.rotateBtn, isPlayerTurn());
  placeTurnBanners();
  // Nothing here sets `beginTime` back to 1, so a restarted field does not replay the opening.
  if (beginTime == 1) {
    beginEffect();
    beginTime = 2;
  }
  turnHandedOver();
  // `dowmcountSimple` is left as it was: if the last turn stopped at 600 ms, the first tick of
  // this one comes after 400 ms.
  beginCountDown = true;
  daojishiCount = kCountdownFrom;
}

void TurnMatch::onPieceReleased(GameObject&) {
  beginCountDown = false;
  personDropped();
}

// The drawn value is not yet the holder of the first piece, since the next spawn flips it.
void TurnMatch::onFieldRestarted() { isOppentOrder = drawOppentOrder(platform::random()); }

GameObject* TurnMatch::banner(bool rightSide) const {
  return (rightSide ? oppenTurnImage : myTurnImage).lock().get();
}

float TurnMatch::bannerScreenX(float fieldX) const {
  return static_cast<float>(platform::screenSize().width / 2) + canvasUnits(scene(), fieldX);
}

// Takes the sprite's own width, without the object's scale. With no background or sprite the
// travel is 0, which puts both banners on the centre line.
float TurnMatch::bannerTravel() const {
  if (GameObject* b = field.bg.lock().get())
    if (auto* r = b->getComponent<platform::SpriteRenderer>(); r && r->sprite()) return r->sprite()->size().x;
  return 0.0f;
}

void TurnMatch::placeTurnBanners() {
  if (field.roundNum <= 1) {
    const TurnBanners at = turnBanners(field.roundNum, bannerTravel());
    // With a travel of 10, the playing side's banner lands at 0 and the other at 10, which is
    // where the round 2 slide picks it up.
    for (const auto& [b, x] :
         {std::pair{banner(isOppentOrder), at.playing.toX}, std::pair{banner(!isOppentOrder), at.other.toX}})
      if (b) b->setPosition({bannerScreenX(x), b->position().y, 0.0f});
    return;
  }
  moveTurnImage(moveTurnImageType(isOppentOrder));
}

void TurnMatch::moveTurnImage(int type) {
  const bool rightPlays = type == 1;
  // Any round after the first gives the same slide, so 2 stands for all of them. With a travel of
  // 10, the playing banner goes from 10 to 0 and the other from 0 to -10.
  const TurnBanners slide = turnBanners(2, bannerTravel());
  auto seq = scene().tweens().sequence(gameObject().ref());
  for (const auto& [b, s] :
       {std::pair{banner(rightPlays), slide.playing}, std::pair{banner(!rightPlays), slide.other}}) {
    if (!b) continue;
    // The playing banner may still be at the left from its last exit, so it is put at its start on
    // the right before the slide.
    b->setPosition({bannerScreenX(s.fromX), b->position().y, 0.0f});
    seq->insert(0.0f, platform::Tween::moveX(*b, bannerScreenX(s.toX), kBannerSlideSeconds));
  }
}

void TurnMatch::beginEffect() {
  auto seq = scene().tweens().sequence(gameObject().ref());
  const float slide = canvasUnits(scene(), kOpeningSlideUnits);
  if (GameObject* bar = gameUpPanel.lock().get()) {
    const Vec3 at = bar->position();
    bar->setPosition({at.x, at.y + slide, 0.0f});
    seq->insert(0.0f, platform::Tween::moveY(*bar, at.y, kOpeningSlideSeconds));
  }
  if (GameObject* button = field.rotateBtn.lock().get()) {
    const Vec3 at = button->position();
    button->setPosition({at.x, at.y - slide, 0.0f});
    // The button returns to the height stored in `started`, while the top bar returns to the
    // height it had on entry here.
    seq->insert(0.0f, platform::Tween::moveY(*button, roBtnPosY, kOpeningSlideSeconds));
  }
  const platform::ObjectRef waiting = (isOppentOrder ? myTurnImage : oppenTurnImage);
  const platform::ObjectRef table = field.table;
  // This runs 0.75 s later, so it holds references and locks them again instead of keeping
  // pointers to objects that may be gone. The waiting banner gets full size at once because it
  // stands off centre, while the table is collapsed here to grow back.
  seq->insertCallback(kOpeningSlideSeconds, [waiting, table] {
    if (GameObject* b = waiting.lock().get()) b->setLocalScale({1.0f, 1.0f, 1.0f});
    if (GameObject* t = table.lock().get()) t->setLocalScale({0.0f, 0.0f, 0.0f});
  });
  if (GameObject* playing = banner(isOppentOrder))
    seq->insert(kOpeningSlideSeconds, platform::Tween::scale(*playing, 1.0f, kOpeningGrowSeconds));
  if (GameObject* t = field.tableObject())
    seq->insert(kOpeningSlideSeconds, platform::Tween::scale(*t, 1.0f, kOpeningGrowSeconds));
  const platform::ObjectRef mask = field.maskPanel;
  // The mask goes at 0.75 + 0.25 = 1 s, when the growing has ended.
  seq->insertCallback(kOpeningSlideSeconds + kOpeningGrowSeconds, [mask] { setActive(mask, false); });
}

}  // namespace teeter
