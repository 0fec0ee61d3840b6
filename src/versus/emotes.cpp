/*
 * Runs the player's emote menu and puts up the bubbles of both sides. A player's choice is stored
 * in the preferences, folds the menu, creates the bubble and later records the round, which the
 * computer's answer is measured from. The computer's side takes a snapshot of the match, has the
 * rules judge it and shows the result at once or after a delay. Both sides share createBubble,
 * which mirrors the computer's bubble, and expressAIShowType blocks new judgements while a
 * computer bubble is fresh.
 */
#include "versus/emotes.h"

#include "foundation/feedback.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/bindings.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tween.h"
#include "stacking/play_controller.h"
#include "versus/emote_rules.h"
#include "versus/jingya_scripts.h"

namespace teeter {

using platform::GameObject;
using platform::Tween;
using platform::Vec3;

namespace {

constexpr platform::ObjectBinding<Emotes> kEmoteObjects[] = {
    {.member = &Emotes::expressionPanel, .name = "expressionPanel"},
    {.member = &Emotes::expresDetailPanel, .name = "expresDetailPanel"},
    {.member = &Emotes::addPanel, .name = "addPanel"},
};
constexpr platform::HandlerBinding<Emotes> kEmoteHandlers[] = {
    {.name = "expreTotalClick", .method = &Emotes::expreTotalClick},
    {.name = "express1Click", .method = &Emotes::express1Click},
    {.name = "express2Click", .method = &Emotes::express2Click},
    {.name = "express3Click", .method = &Emotes::express3Click},
    {.name = "showExpressTotalBtn", .method = &Emotes::showExpressTotalBtn},
    {.name = platform::kBackHandler, .method = &Emotes::closeDetails},
};

constexpr float kFoldSeconds = 0.25f;  // the menu's opening, closing and folding away
// The player's emote: the bubble appears once the menu has folded, and the emote counts for
// the computer's answer a second after that.
constexpr float kBubbleAfterSeconds = 0.25f;
constexpr float kRegisterAfterSeconds = 1.0f;
// The computer judges nothing for this long after its bubble appears.
constexpr float kAIShowSeconds = 1.0f;
// The bubbles sit this far right of the drop-down and below the player's banner, units; the
// computer's is the mirror image about the screen's centre line.
constexpr float kBubbleOffsetX = 2.0f;
constexpr float kBubbleBelowBanner = 2.0f;

void scaleHeight(const platform::ObjectRef& ref, float height) {
  if (GameObject* o = ref.lock().get()) o->scene().tweens().play(Tween::scaleY(*o, height, kFoldSeconds));
}

}  // namespace

// Height 0 is the closed state that expreTotalClick tests for, so the drop-down has to start there
// for the first click to open it.
void Emotes::created() {
  platform::Component& controller = match_;
  platform::bindObjects(controller.scene(), *this, kEmoteObjects, "gameScene");
  platform::bindHandlers(controller, *this, kEmoteHandlers);
  if (GameObject* detail = expresDetailPanel.lock().get()) detail->setLocalScale({1.0f, 0.0f, 1.0f});
  triggleAIExpress3 = 0;
}

void Emotes::expreTotalClick() {
  playSound(expressionPanel.lock().get(), kButtonSound);
  GameObject* detail = expresDetailPanel.lock().get();
  if (!detail) return;
  // Exactly 0 counts as closed. A click while the height is 0.4 therefore sends it back to 0
  // instead of on to 1.
  scaleHeight(expresDetailPanel, detail->localScale().y == 0.0f ? 1.0f : 0.0f);
}

// expreTotalClick is a toggle, so it is called for a fully open drop-down alone; calling it on a
// closed one would open it.
void Emotes::closeDetails() {
  GameObject* detail = expresDetailPanel.lock().get();
  if (detail && detail->localScale().y == 1.0f) expreTotalClick();
}

void Emotes::showExpressTotalBtn() { scaleHeight(expressionPanel, 1.0f); }

// The type goes to the preferences and is not handed to createBubble. Counted from the click, the
// folding runs from 0 to 0.25 s, the bubble appears at 0.25 s and the round is recorded at 1.25 s.
// The recorded round is the one being played at that later moment, which may differ from the round
// of the click.
void Emotes::expressEffect(int type) {
  platform::services().prefs().setInt(keys::kExpressIndex1, type);
  platform::Component& controller = match_;
  auto seq = controller.scene().tweens().sequence(controller.gameObject().ref());
  for (const platform::ObjectRef* folded : {&expresDetailPanel, &expressionPanel})
    if (GameObject* o = folded->lock().get()) seq->insert(0.0f, Tween::scaleY(*o, 0.0f, kFoldSeconds));
  seq->insertCallback(kBubbleAfterSeconds, [this] { createBubble(kExpressionLeftTemplate, false); });
  seq->insertCallback(kBubbleAfterSeconds + kRegisterAfterSeconds,
                      [this] { mySendExpressRound = match_.field.roundNum; });
}

void Emotes::ShowAIExpress(int type) {
  // emoteTriggerApplies refuses each trigger while this is 1. The flag is not tested here, so an
  // emote scheduled earlier still appears when its delay ends.
  expressAIShowType = 1;
  platform::services().prefs().setInt(keys::kExpressIndex2, type);
  createBubble(kExpressionRightTemplate, true);
  platform::Component& controller = match_;
  auto seq = controller.scene().tweens().sequence(controller.gameObject().ref());
  seq->insertCallback(kAIShowSeconds, [this] { expressAIShowType = 0; });
}

void Emotes::createBubble(const char* templatePath, bool mirrored) {
  GameObject* detail = expresDetailPanel.lock().get();
  GameObject* banner = myTurnImage_.lock().get();
  GameObject* parent = addPanel.lock().get();
  // The drop-down gives the x, the banner the height and addPanel the parent, so without one of
  // them no bubble is made.
  if (!detail || !banner || !parent) return;
  platform::Scene& s = match_.scene();
  GameObject* bubble = s.instantiate(templatePath, parent);
  if (!bubble) return;
  float x = detail->position().x + canvasUnits(s, kBubbleOffsetX);
  // Mirroring about the centre line: on a screen 1080 wide, x = 300 becomes 780.
  if (mirrored) x = static_cast<float>(platform::screenSize().width) - x;
  bubble->setPosition({x, banner->position().y - canvasUnits(s, kBubbleBelowBanner), 0.0f});
  bubble->setLocalScale({1.0f, 1.0f, 1.0f});
  std::vector<platform::Image*> images;
  bubble->getComponentsInChildren(images);
  for (platform::Image* image : images) image->setNativeSize();
}

void Emotes::judgeAIExpressShow(int type) {
  const StackingField& field = match_.field;
  const GameObject* piece = field.currentPiece();
  const GameObject* table = field.tableObject();
  const EmoteMoment moment{
      .roundNum = field.roundNum,
      .isOppentOrder = isOppentOrder_,
      .pieceNotAboveTable = piece && table && piece->position().y <= table->position().y,
      .mySendExpressRound = mySendExpressRound,
      .triggleAIExpress3 = triggleAIExpress3,
      .expressAIShowType = expressAIShowType,
  };
  const std::optional<AIEmotePlan> plan = judgeAIExpress(type, moment, platform::random());
  if (!plan) return;
  // The flag is set when the emote is scheduled, not when it appears, so trigger 3 cannot schedule
  // a second one during the delay.
  if (plan->usesOnceAMatch) triggleAIExpress3 = 1;
  if (!plan->delaySeconds) {
    ShowAIExpress(plan->kind);
    return;
  }
  platform::Component& controller = match_;
  auto seq = controller.scene().tweens().sequence(controller.gameObject().ref());
  // The kind is copied because the plan is gone by the time the callback runs. Kind 0 stays
  // undecided until then and is drawn at that point.
  const int kind = plan->kind;
  seq->insertCallback(static_cast<float>(*plan->delaySeconds),
                      [this, kind] { ShowAIExpress(kind != 0 ? kind : drawEmoteKind(platform::random())); });
}

}  // namespace teeter
