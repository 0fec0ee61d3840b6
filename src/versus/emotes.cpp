/*
 * Shows emotes as bubbles beside the play field, for people through a menu and for the computer
 * through drawn decisions. An EmoteMenu is shaped by its row of names and handlers; a chosen emote
 * folds the menu, creates the bubble and, a little later, records the round. Emotes adds the
 * computer's side: judgeAIExpressShow gathers the state of the match, the emote rules decide, and
 * ShowAIExpress makes the bubble at once or after a delay. The recorded round, the once-a-match
 * mark and the flag of a fresh computer bubble link one judgement to the next.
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

constexpr platform::HandlerBinding<EmoteMenu> kVersusHandlers[] = {
    {.name = "expreTotalClick", .method = &EmoteMenu::expreTotalClick},
    {.name = "express1Click", .method = &EmoteMenu::express1Click},
    {.name = "express2Click", .method = &EmoteMenu::express2Click},
    {.name = "express3Click", .method = &EmoteMenu::express3Click},
    {.name = "showExpressTotalBtn", .method = &EmoteMenu::showExpressTotalBtn},
    {.name = platform::kBackHandler, .method = &EmoteMenu::closeDetails},
};
// Escape on the two people's screen is the controller's: it closes whichever menu is open.
constexpr platform::HandlerBinding<EmoteMenu> kLeftPersonHandlers[] = {
    {.name = "leftEmoteMenuClick", .method = &EmoteMenu::expreTotalClick},
    {.name = "leftEmote1Click", .method = &EmoteMenu::express1Click},
    {.name = "leftEmote2Click", .method = &EmoteMenu::express2Click},
    {.name = "leftEmote3Click", .method = &EmoteMenu::express3Click},
};
// The methods are the left menu's but the names differ, because both menus bind their handlers on
// the same controller and a click must reach the right one.
constexpr platform::HandlerBinding<EmoteMenu> kRightPersonHandlers[] = {
    {.name = "rightEmoteMenuClick", .method = &EmoteMenu::expreTotalClick},
    {.name = "rightEmote1Click", .method = &EmoteMenu::express1Click},
    {.name = "rightEmote2Click", .method = &EmoteMenu::express2Click},
    {.name = "rightEmote3Click", .method = &EmoteMenu::express3Click},
};

constexpr float kFoldSeconds = 0.25f;  // the menu's opening, closing and folding away
// An emote: the bubble appears once the menu has folded, and the emote counts for the
// computer's answer a second after that.
constexpr float kBubbleAfterSeconds = 0.25f;
constexpr float kRegisterAfterSeconds = 1.0f;
// The computer judges nothing for this long after its bubble appears.
constexpr float kAIShowSeconds = 1.0f;
// The bubbles sit this far beside the drop-down and below the side's banner, units; the
// computer's is the mirror image of the player's about the screen's centre line.
constexpr float kBubbleOffsetX = 2.0f;
// Two people's bubbles keep nearer their own corners, so that each is seen on its side.
constexpr float kPersonBubbleOffsetX = 1.0f;
constexpr float kBubbleBelowBanner = 2.0f;

// Animates the height alone, which is how menus open, close and fold here; an object that is gone
// is skipped.
void scaleHeight(const platform::ObjectRef& ref, float height) {
  if (GameObject* o = ref.lock().get()) o->scene().tweens().play(Tween::scaleY(*o, height, kFoldSeconds));
}

}  // namespace

// Of the three rows this one names a kindKey, so the kind of its emotes goes through the stored
// preferences; for the other two createBubble tells the bubble directly.
const EmoteMenuRow kVersusEmoteMenu{.controller = "gameScene",
                                    .menuButton = "expressionPanel",
                                    .dropDown = "expresDetailPanel",
                                    .handlers = kVersusHandlers,
                                    .bubbleTemplate = kExpressionLeftTemplate,
                                    .kindKey = keys::kExpressIndex1};
const EmoteMenuRow kLeftPersonEmoteMenu{.controller = "duoScene",
                                        .menuButton = "leftEmotePanel",
                                        .dropDown = "leftEmoteDetailPanel",
                                        .handlers = kLeftPersonHandlers,
                                        .bubbleTemplate = kPersonBubbleLeftTemplate,
                                        .bubbleOffsetUnits = kPersonBubbleOffsetX};
// bubbleOnLeft makes expressEffect subtract the offset, putting the bubble to the left of this
// drop-down, where the left person's menu adds it.
const EmoteMenuRow kRightPersonEmoteMenu{.controller = "duoScene",
                                         .menuButton = "rightEmotePanel",
                                         .dropDown = "rightEmoteDetailPanel",
                                         .handlers = kRightPersonHandlers,
                                         .bubbleTemplate = kPersonBubbleRightTemplate,
                                         .bubbleOnLeft = true,
                                         .bubbleOffsetUnits = kPersonBubbleOffsetX};

// --- A person's menu ---

void EmoteMenu::created() {
  platform::Component& controller = match_;
  // Built at run time, not as a constant table, because two of the object names come from the row.
  const platform::ObjectBinding<EmoteMenu> objects[] = {
      {.member = &EmoteMenu::expressionPanel, .name = row_.menuButton},
      {.member = &EmoteMenu::expresDetailPanel, .name = row_.dropDown},
      {.member = &EmoteMenu::addPanel, .name = "addPanel"},
  };
  platform::bindObjects(controller.scene(), *this, std::span(objects), row_.controller);
  platform::bindHandlers(controller, *this, row_.handlers);
  // Height 0 means closed. No separate flag is kept: the click and detailsOpen both read the state
  // from this scale.
  if (GameObject* detail = expresDetailPanel.lock().get()) detail->setLocalScale({1.0f, 0.0f, 1.0f});
}

void EmoteMenu::expreTotalClick() {
  playSound(expressionPanel.lock().get(), kButtonSound);
  GameObject* detail = expresDetailPanel.lock().get();
  if (!detail) return;
  // Just an exact 0 opens. A press while the drop-down stands at, say, 0.4 chooses 0 as the target
  // and so closes it.
  scaleHeight(expresDetailPanel, detail->localScale().y == 0.0f ? 1.0f : 0.0f);
}

// True at full height alone, so a drop-down still moving does not count as open and closeDetails
// leaves it be.
bool EmoteMenu::detailsOpen() const {
  const GameObject* detail = expresDetailPanel.lock().get();
  return detail && detail->localScale().y == 1.0f;
}

// Closing goes through the click, sound included. The test is needed because the click toggles:
// without it, closing a closed menu would open it.
void EmoteMenu::closeDetails() {
  if (detailsOpen()) expreTotalClick();
}

// Undoes the folding of the menu button by expressEffect; the drop-down stays as it is.
void EmoteMenu::showExpressTotalBtn() { scaleHeight(expressionPanel, 1.0f); }

// Switches the button off without touching its scale, so showing it again may also need the height
// restored.
void EmoteMenu::hide() { platform::setActive(expressionPanel, false); }

// Sends a person's emote of kind `type`. Counted from the click, the menu folds from 0 to 0.25 s,
// the bubble appears at 0.25 s, and the round is registered at 1.25 s.
void EmoteMenu::expressEffect(int type) {
  // Stored before the bubble exists, since createBubble does not pass the kind on when there is a
  // key.
  if (*row_.kindKey) platform::services().prefs().setInt(row_.kindKey, type);
  platform::Component& controller = match_;
  auto seq = controller.scene().tweens().sequence(controller.gameObject().ref());
  for (const platform::ObjectRef* folded : {&expresDetailPanel, &expressionPanel})
    if (GameObject* o = folded->lock().get()) seq->insert(0.0f, Tween::scaleY(*o, 0.0f, kFoldSeconds));
  seq->insertCallback(kBubbleAfterSeconds, [this, type] {
    // The drop-down is looked up again when the callback runs, as it may have gone since the
    // click; its position then sets the bubble's x.
    const GameObject* detail = expresDetailPanel.lock().get();
    if (!detail) return;
    const float offset = canvasUnits(match_.scene(), row_.bubbleOffsetUnits);
    createBubble(row_.bubbleTemplate, row_.kindKey, type,
                 detail->position().x + (row_.bubbleOnLeft ? -offset : offset), this);
  });
  // The round is read when this callback runs, not at the click: if round 4 turns into round 5
  // within those 1.25 s, 5 is what gets registered.
  seq->insertCallback(kBubbleAfterSeconds + kRegisterAfterSeconds,
                      [this] { mySendExpressRound = match_.field.roundNum; });
}

// Creates a bubble at `x`, at a height taken from this menu's banner, so the computer's bubble
// sits level with the player's. An empty `kindKey` means the kind is handed to the bubble here;
// `menu` is null for the computer, which has no menu to give back. Without a banner or parent
// nothing is created.
void EmoteMenu::createBubble(const char* templatePath, const char* kindKey, int kind, float x,
                             EmoteMenu* menu) {
  GameObject* banner = banner_.lock().get();
  GameObject* parent = addPanel.lock().get();
  if (!banner || !parent) return;
  platform::Scene& s = match_.scene();
  GameObject* bubble = s.instantiate(templatePath, parent);
  if (!bubble) return;
  if (auto* script = bubble->getComponent<EmoteBubble>()) {
    if (!*kindKey) script->showKind(kind);
    if (menu) script->returnTo(*menu, match_.gameObject().ref());
  }
  bubble->setPosition({x, banner->position().y - canvasUnits(s, kBubbleBelowBanner), 0.0f});
  bubble->setLocalScale({1.0f, 1.0f, 1.0f});
  // Native size follows the picture an image holds, so this comes after the kind has been set.
  std::vector<platform::Image*> images;
  bubble->getComponentsInChildren(images);
  for (platform::Image* image : images) image->setNativeSize();
}

// --- The versus match ---

Emotes::Emotes(PlayController& match, const bool& isOppentOrder, const platform::ObjectRef& myTurnImage)
    : EmoteMenu(match, kVersusEmoteMenu, myTurnImage), isOppentOrder_(isOppentOrder) {}

void Emotes::created() {
  EmoteMenu::created();
  // Makes the once-a-match emote available again.
  triggleAIExpress3 = 0;
}

void Emotes::ShowAIExpress(int type) {
  // Set before anything else, so that judgements in the next second are turned down. It is set and
  // cleared even if the drop-down is missing and no bubble appears.
  expressAIShowType = 1;
  platform::services().prefs().setInt(keys::kExpressIndex2, type);
  if (const GameObject* detail = expresDetailPanel.lock().get()) {
    // The player's bubble position, mirrored by the subtraction below: on a screen 1080 wide, an x
    // of 300 becomes 780, both 240 from the centre line at 540.
    const float x = detail->position().x + canvasUnits(match_.scene(), kBubbleOffsetX);
    createBubble(kExpressionRightTemplate, keys::kExpressIndex2, type,
                 static_cast<float>(platform::screenSize().width) - x, nullptr);
  }
  platform::Component& controller = match_;
  auto seq = controller.scene().tweens().sequence(controller.gameObject().ref());
  seq->insertCallback(kAIShowSeconds, [this] { expressAIShowType = 0; });
}

// Takes a snapshot of the match for the rules and carries out their answer. If the piece or the
// table is missing, pieceNotAboveTable is false; a piece exactly level with the table counts as
// not above it.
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
  // Marked when the emote is scheduled, not when it shows, so a judgement during the delay cannot
  // schedule a second one.
  if (plan->usesOnceAMatch) triggleAIExpress3 = 1;
  // This path passes the kind on undrawn, so a trigger shown at once needs a fixed kind; trigger
  // 1, the one with delayed false, has kind 3.
  if (!plan->delaySeconds) {
    ShowAIExpress(plan->kind);
    return;
  }
  platform::Component& controller = match_;
  auto seq = controller.scene().tweens().sequence(controller.gameObject().ref());
  // Copied out because the callback runs after `plan` has gone out of scope.
  const int kind = plan->kind;
  // Nothing is judged again when the delay ends: the emote shows even if the match has moved on. A
  // kind of 0 is drawn at that point, giving 1 to 3.
  seq->insertCallback(static_cast<float>(*plan->delaySeconds),
                      [this, kind] { ShowAIExpress(kind != 0 ? kind : drawEmoteKind(platform::random())); });
}

}  // namespace teeter
