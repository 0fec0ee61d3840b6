/*
 * Runs a versus match around the stacking field. Each spawn flips isOppentOrder, and the rotate
 * button, banners, countdown, emotes and computer opponent follow that flag. Between spawns,
 * modeSteps counts the turn down, drops the player's piece when time runs out, opens a requested
 * result and lets the computer play. Steps pass requests to one another through flags such as
 * myDownCountEnd and isShowResult, which the receiving step clears, so the order of the steps
 * matters. The first spawn also plays the opening, which relies on the button height read in
 * started().
 */
#include "versus/game_scene.h"

#include <array>
#include <string>

#include "effects/digit_row.h"
#include "foundation/feedback.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "foundation/tables.h"
#include "platform/bindings.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tween.h"
#include "versus/jingya_scripts.h"
#include "versus/match_rules.h"

namespace teeter {

using platform::GameObject;
using platform::setActive;
using platform::Vec3;

namespace {

constexpr platform::ObjectBinding<gameScene> kObjects[] = {
    {.member = &gameScene::gamePanel, .name = "gamePanel"},
    {.member = &gameScene::gameUpPanel, .name = "gameUpPanel"},
    {.member = &gameScene::myTurnImage, .name = "myTurnImage"},
    {.member = &gameScene::oppenTurnImage, .name = "oppenTurnImage"},
    {.member = &gameScene::round1, .name = "round1", .mayBeInactive = true},
    {.member = &gameScene::round2, .name = "round2", .mayBeInactive = true},
    {.member = &gameScene::downCountPanel, .name = "downCountPanel", .mayBeInactive = true},
    {.member = &gameScene::downCountImg1, .name = "downCountImg1", .mayBeInactive = true},
    {.member = &gameScene::downCountImg2, .name = "downCountImg2", .mayBeInactive = true},
    {.member = &gameScene::downCountPanel1, .name = "downCountPanel1", .mayBeInactive = true},
    {.member = &gameScene::downCountImg3, .name = "downCountImg3", .mayBeInactive = true},
    {.member = &gameScene::downCountImg4, .name = "downCountImg4", .mayBeInactive = true},
    {.member = &gameScene::niText, .name = "niText"},
    {.member = &gameScene::myRankImg, .name = "myRankImg"},
    {.member = &gameScene::myscoreText, .name = "myscoreText"},
    {.member = &gameScene::oppentNameText, .name = "oppentNameText"},
    {.member = &gameScene::oppentScoreText, .name = "oppentScoreText"},
    {.member = &gameScene::oppentRankImg, .name = "oppentRankImg"},
};

void showText(const platform::ObjectRef& label, std::string text) {
  if (GameObject* o = label.lock().get())
    if (auto* t = o->getComponent<platform::Text>()) t->setText(std::move(text));
}

// The rank icon of a ladder score: tier + 1.
void showRankIcon(const platform::ObjectRef& icon, int ladderScore) {
  if (GameObject* o = icon.lock().get())
    if (auto* image = o->getComponent<platform::Image>())
      image->setSprite(platform::loadSprite(rankIconSprite(judgeRank(ladderScore) + 1)));
}

// A button that cannot be clicked is drawn faded, so the player sees whose turn it is.
constexpr float kUnclickableAlpha = 0.5f;

// Just the alpha is changed, so the image keeps its tint. Making the button clickable sets alpha
// to 1 rather than restoring an earlier value.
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

}  // namespace

void gameScene::created() {
  result.created();
  emotes.created();
  platform::bindObjects(scene(), *this, kObjects, kVersusPlay.controller);
  setActive(downCountPanel, false);
  setActive(downCountPanel1, false);
  // Scale 0 hides both banners until beginEffect brings them in at the first spawn.
  for (GameObject* b : {banner(false), banner(true)})
    if (b) b->setLocalScale({0.0f, 0.0f, 0.0f});
  setActive(gamePanel, true);
}

// roBtnPosY has to be read before the first spawn, because beginEffect then shifts the button down
// and slides it back to this height.
void gameScene::started() {
  // Read once the canvas has laid the interface out on the screen.
  if (GameObject* button = field.rotateBtn.lock().get()) roBtnPosY = button->position().y;
  opponent.measureTable();
  auto& prefs = platform::services().prefs();
  showText(niText, prefs.getString(keys::kName, ""));
  showRankIcon(myRankImg, prefs.getInt(keys::kScore, 0));
  // onPieceCreated flips this before the first piece is played, so the draw names the side that
  // does not start: false gives the first piece to the computer, true gives it to the player.
  isOppentOrder = drawOppentOrder(platform::random());
  refreshInfo();
}

// The player's own name and rank icon are not redrawn here; started() sets them.
void gameScene::refreshInfo() {
  auto& prefs = platform::services().prefs();
  showText(myscoreText, std::to_string(prefs.getInt(keys::kScore, 0)));
  showText(oppentNameText, prefs.getString(keys::kOppentName, ""));
  const int oppentScore = prefs.getInt(keys::kOppentScore, 0);
  showText(oppentScoreText, std::to_string(oppentScore));
  showRankIcon(oppentRankImg, oppentScore);
}

// The countdown runs before the release step, so a piece whose time runs out drops in the same
// frame. The opponent comes last, and its drop stops the countdown from the next frame on.
void gameScene::modeSteps() {
  countdownStep();
  countdownReleaseStep();
  resultRequestStep();
  result.moveResultCamera();
  if (opponent.oppentTween()) beginCountDown = false;
}

// Both panels are switched off before the one for the current side is switched on, so the other
// side's panel does not linger after a hand-over. While idle, the digits are set back to the first
// number, ready for the next countdown. countdownShown_ starts empty, so the first idle frame
// draws them too.
void gameScene::countdownStep() {
  setActive(downCountPanel, false);
  if (!beginCountDown) {
    setActive(downCountPanel1, false);
    if (countdownShown_ != kCountdownFrom) showCountdownNumber(kCountdownFrom);
    return;
  }
  setActive(downCountPanel1, false);
  setActive(isOppentOrder ? downCountPanel1 : downCountPanel, true);
  const CountdownClock clock = advanceCountdownClock(dowmcountSimple, platform::frameTime());
  dowmcountSimple = clock.dowmcountSimple;
  if (!clock.ticks) return;
  const CountdownTick tick = countdownTick(daojishiCount);
  if (tick.shown) showCountdownNumber(*tick.shown);
  daojishiCount = tick.daojishiCount;
  if (tick.over) {
    beginCountDown = false;
    // Running out of time forces a drop on the player's turn alone. On the computer's turn the
    // count just stops, and the piece falls when the opponent's own plan says so.
    if (!isOppentOrder) myDownCountEnd = true;
  }
}

// Both rows get the number although one panel at most is showing, so a single countdownShown_ is
// enough to describe all four slots.
void gameScene::showCountdownNumber(int number) {
  const std::array<GameObject*, 2> mine{downCountImg1.lock().get(), downCountImg2.lock().get()};
  const std::array<GameObject*, 2> theirs{downCountImg3.lock().get(), downCountImg4.lock().get()};
  for (const auto& row : {mine, theirs}) {
    showDigitRow(row, number, DigitSheet::Round);
    for (GameObject* slot : row)
      if (slot && slot->activeSelf())
        if (auto* image = slot->getComponent<platform::Image>()) image->setNativeSize();
  }
  countdownShown_ = number;
}

// The player's time is up: the piece drops where it hovers, as a release would, except that
// the guide line keeps its last size.
void gameScene::countdownReleaseStep() {
  if (!myDownCountEnd) return;
  if (GameObject* piece = field.currentPiece()) field.solidify(*piece);
  setActive(field.fzLine, false);
  field.isCanClickBtnV = false;
  // Clearing the request makes the drop happen once; left set, the next frame would solidify the
  // current piece again.
  myDownCountEnd = false;
  playSound(scene().mainCameraObject(), kDropSound);
  // The same trigger as in onPieceReleased, so a piece dropped by the clock can bring an emote
  // just as one released by hand can.
  emotes.judgeAIExpressShow(4);
}

// A piece fell off: the result opens, won when the opponent holds the current piece.
void gameScene::resultRequestStep() {
  if (!field.isShowResult) return;
  setActive(emotes.expressionPanel, false);
  result.showResult();
  // Cleared after opening, so one request opens the result once and not on each following frame.
  field.isShowResult = false;
}

void gameScene::refreshRound() {
  const std::array<GameObject*, 2> slots{round1.lock().get(), round2.lock().get()};
  showDigitRow(slots, field.roundNum, DigitSheet::Round);
}

// The turn hand-over of every spawn, after the piece exists and before its pop-in; the field
// then shows the round-1 touch hint and plays the turn sound for the side that now plays.
void gameScene::onPieceCreated(GameObject&) {
  // The flip comes first because the steps below read the flag as the side that now plays.
  // resetForPiece then clears the way for new decisions before the opponent's next step.
  isOppentOrder = !isOppentOrder;
  if (isOppentOrder) opponent.resetForPiece();
  setClickable(field.rotateBtn, !isOppentOrder);
  placeTurnBanners();
  if (beginTime == 1) {
    beginEffect();
    beginTime = 2;
  }
  // These three triggers are delayed ones, so judging one does not block the next. Two can be
  // scheduled at the same spawn: on a player's piece in round 8, with an emote registered in round
  // 6, both 3 and 5 apply.
  for (int trigger : {2, 3, 5}) emotes.judgeAIExpressShow(trigger);
  beginCountDown = true;
  // The count restarts in full at each spawn, even if the previous turn ended early.
  daojishiCount = kCountdownFrom;
}

void gameScene::beforePieceCreated() { emotes.judgeAIExpressShow(1); }

void gameScene::onPieceReleased(GameObject&) {
  beginCountDown = false;
  emotes.judgeAIExpressShow(4);
}

// As at the start of a match, the next spawn flips this draw, so it again names the side that does
// not begin.
void gameScene::onFieldRestarted() { isOppentOrder = drawOppentOrder(platform::random()); }

GameObject* gameScene::banner(bool opponents) const {
  return (opponents ? oppenTurnImage : myTurnImage).lock().get();
}

// Field x 0 lands at half the screen's width, 540 on a screen 1080 wide; other values are
// converted to canvas units and added to that.
float gameScene::bannerScreenX(float fieldX) const {
  return static_cast<float>(platform::screenSize().width / 2) + canvasUnits(scene(), fieldX);
}

// Gives 0 when the background, its renderer or its sprite is absent.
float gameScene::bannerTravel() const {
  if (GameObject* b = field.bg.lock().get())
    if (auto* r = b->getComponent<platform::SpriteRenderer>(); r && r->sprite()) return r->sprite()->size().x;
  return 0.0f;
}

// In round 1 the banners are set straight to their end positions without a slide, since
// beginEffect reveals them by scale. The playing position goes to the side isOppentOrder names,
// which has already been flipped for this spawn.
void gameScene::placeTurnBanners() {
  if (field.roundNum <= 1) {
    const TurnBanners at = turnBanners(field.roundNum, bannerTravel());
    for (const auto& [b, x] :
         {std::pair{banner(isOppentOrder), at.playing.toX}, std::pair{banner(!isOppentOrder), at.other.toX}})
      if (b) b->setPosition({bannerScreenX(x), b->position().y, 0.0f});
    return;
  }
  moveTurnImage(moveTurnImageType(isOppentOrder));
}

void gameScene::moveTurnImage(int type) {
  const bool opponentPlays = type == 1;
  // The constant 2 asks for the sliding layout, which serves each round after the first.
  const TurnBanners slide = turnBanners(2, bannerTravel());
  auto seq = scene().tweens().sequence(gameObject().ref());
  for (const auto& [b, s] :
       {std::pair{banner(opponentPlays), slide.playing}, std::pair{banner(!opponentPlays), slide.other}}) {
    if (!b) continue;
    // The banner jumps to its starting x before the slide, so where the last slide left it does
    // not matter. Both banners move together from time 0.
    b->setPosition({bannerScreenX(s.fromX), b->position().y, 0.0f});
    seq->insert(0.0f, platform::Tween::moveX(*b, bannerScreenX(s.toX), kBannerSlideSeconds));
  }
}

// The sequence has two stages. First the top bar comes down and the rotate button comes up, for
// kOpeningSlideSeconds; then the playing side's banner and the table grow for kOpeningGrowSeconds.
// The mask is switched off when both stages are over.
void gameScene::beginEffect() {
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
    seq->insert(0.0f, platform::Tween::moveY(*button, roBtnPosY, kOpeningSlideSeconds));
  }
  // The side that does not play is the waiting one. Its banner appears at full size when the
  // second stage begins, while the playing side's banner grows from 0.
  const platform::ObjectRef waiting = (isOppentOrder ? myTurnImage : oppenTurnImage);
  const platform::ObjectRef table = field.table;
  // The callback holds references by value and locks them when it runs, so an object destroyed
  // during the slide is skipped. The table is shrunk to 0 here, at the moment its growth starts.
  seq->insertCallback(kOpeningSlideSeconds, [waiting, table] {
    if (GameObject* b = waiting.lock().get()) b->setLocalScale({1.0f, 1.0f, 1.0f});
    if (GameObject* t = table.lock().get()) t->setLocalScale({0.0f, 0.0f, 0.0f});
  });
  if (GameObject* playing = banner(isOppentOrder))
    seq->insert(kOpeningSlideSeconds, platform::Tween::scale(*playing, 1.0f, kOpeningGrowSeconds));
  if (GameObject* t = field.tableObject())
    seq->insert(kOpeningSlideSeconds, platform::Tween::scale(*t, 1.0f, kOpeningGrowSeconds));
  const platform::ObjectRef mask = field.maskPanel;
  seq->insertCallback(kOpeningSlideSeconds + kOpeningGrowSeconds, [mask] { setActive(mask, false); });
}

void gameScene::createFontEffect(GameObject* trans, int money, int type) {
  effects.risingAmount(kGameSceneFontEffect, trans, money, type);
}

void gameScene::zuanshiAnim(int distance) { effects.coinFlight(kGameSceneZuanshiAnim, distance); }

}  // namespace teeter
