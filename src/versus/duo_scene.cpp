/*
 * Carries a two-person match from the name card to the result and back into a rematch.
 * matchCreated binds the scene's objects and puts the card up, and while that card is active
 * controlBlocked holds play back; startDuoClick settles player 2's name and closes it. When the
 * match ends, showMatchResult swaps the play screen for the result and revealResult brings its
 * parts in on a timed sequence. rematchClick then undoes by hand what those two changed, so a new
 * change made for the result usually needs its counterpart there. Who won and who starts next both
 * derive from isOppentOrder.
 */
#include "versus/duo_scene.h"

#include "effects/digit_row.h"
#include "effects/result_camera.h"
#include "effects/reward_effects.h"
#include "foundation/feedback.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "menu/name_entry.h"
#include "platform/bindings.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/particles.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "services/analytics_reports.h"
#include "versus/duo_words.h"
#include "versus/jingya_scripts.h"
#include "versus/match_result.h"

namespace teeter {

using platform::GameObject;
using platform::ObjectRef;
using platform::setActive;
using platform::Tween;

namespace {

constexpr const char* kController = "duoScene";

// The objects must be bound before matchCreated switches some of them off, because it reaches them
// through these references.
constexpr platform::ObjectBinding<duoScene> kObjects[] = {
    {.member = &duoScene::leftNameText, .name = "leftNameText"},
    {.member = &duoScene::rightNameText, .name = "rightNameText"},
    {.member = &duoScene::leftTurnText, .name = "leftTurnText"},
    {.member = &duoScene::rightTurnText, .name = "rightTurnText"},
    {.member = &duoScene::nameCard, .name = "nameCard"},
    {.member = &duoScene::firstNameText, .name = "firstNameText"},
    {.member = &duoScene::secondNameField, .name = "secondNameField"},
    {.member = &duoScene::secondNameRefused, .name = "secondNameRefused", .mayBeInactive = true},
    {.member = &duoScene::duoWinPanel, .name = "duoWinPanel", .mayBeInactive = true},
    {.member = &duoScene::winUpPanel, .name = "winUpPanel", .mayBeInactive = true},
    {.member = &duoScene::winnerNameText, .name = "winnerNameText", .mayBeInactive = true},
    {.member = &duoScene::winRays, .name = "winRays", .mayBeInactive = true},
    {.member = &duoScene::duoRound1, .name = "duoRound1", .mayBeInactive = true},
    {.member = &duoScene::duoRound2, .name = "duoRound2", .mayBeInactive = true},
    {.member = &duoScene::rematchBtn, .name = "rematchBtn", .mayBeInactive = true},
    {.member = &duoScene::duoBackBtn, .name = "duoBackBtn", .mayBeInactive = true},
    {.member = &duoScene::sahuaPanel2, .name = "sahuaPanel2", .mayBeInactive = true},
    {.member = &duoScene::resultCamera, .name = "resultCamera", .mayBeInactive = true},
};

constexpr platform::HandlerBinding<duoScene> kHandlers[] = {
    {.name = "startDuoClick", .method = &duoScene::startDuoClick},
    {.name = "secondNameEdited", .method = &duoScene::secondNameEdited},
    {.name = "hideSecondNameRefused", .method = &duoScene::hideSecondNameRefused},
    {.name = "rematchClick", .method = &duoScene::rematchClick},
    {.name = "backToMenuClick", .method = &duoScene::backToMenuClick},
    {.name = platform::kBackHandler, .method = &duoScene::backKey},
};

// The labels whose words come from the table, by object: the card's and the result's.
struct WordLabel {
  const char* object;
  // A pointer to a member of DuoWords, so that one loop in matchCreated can fill all these labels
  // from a single table.
  std::string DuoWords::*words;
};
constexpr WordLabel kWordLabels[] = {
    {.object = "nameCardTitle", .words = &DuoWords::cardTitle},
    {.object = "firstPlayerCaption", .words = &DuoWords::firstPlayer},
    {.object = "secondPlayerCaption", .words = &DuoWords::secondPlayer},
    {.object = "startDuoLabel", .words = &DuoWords::startButton},
    {.object = "rematchLabel", .words = &DuoWords::rematchButton},
    {.object = "duoBackLabel", .words = &DuoWords::backButton},
};

// A missing label, or one without a Text component, is skipped silently, so callers pass the
// result of a lookup unchecked.
void showText(GameObject* label, std::string_view text) {
  if (!label) return;
  if (auto* t = label->getComponent<platform::Text>()) t->setText(std::string(text));
}

void showText(const ObjectRef& label, std::string_view text) { showText(label.lock().get(), text); }

// Null both when the object is gone and when it has no input field; startDuoClick treats either as
// an empty name.
platform::InputField* fieldOf(const ObjectRef& ref) {
  GameObject* o = ref.lock().get();
  return o ? o->getComponent<platform::InputField>() : nullptr;
}

// Player 1 is the profile's name while the rule takes it; a stored name it refuses, or none,
// shows as "玩家1".
std::string profileName() {
  const std::string stored = platform::services().prefs().getString(keys::kName, "");
  return judgeName(stored) == NameVerdict::Valid ? stored : defaultPlayerName();
}

}  // namespace

void duoScene::matchCreated() {
  leftEmotes.created();
  rightEmotes.created();
  platform::bindObjects(scene(), *this, kObjects, kController);
  platform::bindHandlers(*this, *this, kHandlers);
  // The lookup includes inactive objects because the rematch and back labels belong to the result,
  // which is not on show yet.
  for (const WordLabel& label : kWordLabels)
    showText(scene().findIncludingInactive(label.object), duoWords().*label.words);
  // The placeholder is the same word that an empty field yields as a name, so player 2 sees in
  // advance what leaving it blank gives.
  if (GameObject* nameField = secondNameField.lock().get())
    if (GameObject* placeholder = nameField->findChild("Placeholder"))
      showText(placeholder, duoWords().secondPlayer);
  setActive(secondNameRefused, false);
  setActive(duoWinPanel, false);
  setActive(sahuaPanel2, false);
  // Showing the card is also what blocks control, since controlBlocked looks at nothing else.
  setActive(nameCard, true);
  placeResultCamera(resultCamera);
}

void duoScene::matchStarted() {
  firstName = profileName();
  // The same default that startDuoClick sets for an empty field, so the labels are filled before
  // the card is answered.
  secondName = std::string(duoWords().secondPlayer);
  showNames();
}

// Writes both names wherever they appear: top bar, turn banners and card. Call it after changing
// either name, as the labels keep their old text until then.
void duoScene::showNames() {
  showText(leftNameText, firstName);
  showText(rightNameText, secondName);
  showText(leftTurnText, turnBannerText(firstName));
  showText(rightTurnText, turnBannerText(secondName));
  showText(firstNameText, firstName);
}

// The card's active state is the flag itself. rematchClick does not show the card again, so a
// rematch keeps both names and is not held back here.
bool duoScene::controlBlocked() const { return platform::isActive(nameCard); }

void duoScene::startDuoClick() {
  playSound(nameCard.lock().get(), kButtonSound);
  const platform::InputField* typedField = fieldOf(secondNameField);
  const std::string typed = typedField ? typedField->text() : "";
  switch (judgeName(typed)) {
    case NameVerdict::Empty:
      secondName = std::string(duoWords().secondPlayer);
      break;
    case NameVerdict::Valid:
      secondName = typed;
      break;
    case NameVerdict::SpecialCharacter:
    case NameVerdict::SensitiveWord:
      // A refused name leaves by the return below, before showNames and the closing of the card,
      // so secondName keeps its former value and play stays blocked. The message goes after
      // kRefusalSeconds, or sooner when an edit of the field ends.
      setActive(secondNameRefused, true);
      scene().tweens().sequence(gameObject().ref())->insertCallback(kRefusalSeconds, [this] {
        hideSecondNameRefused();
      });
      return;
  }
  showNames();
  setActive(nameCard, false);
}

void duoScene::secondNameEdited() { hideSecondNameRefused(); }

void duoScene::hideSecondNameRefused() { setActive(secondNameRefused, false); }

// secondStarted is written in round 1 and then left alone, so it still names the starter when
// rematchClick reads it. If player 1 started, it is false; the rematch copies false into
// isOppentOrder, the first spawn flips that to true, and player 2 holds the first piece.
void duoScene::turnHandedOver() {
  // The first piece of a match tells who started it, for the rematch.
  if (field.roundNum == 1) secondStarted = isOppentOrder;
}

// cameraMoveStop is the switch for this step: showMatchResult clears it to let the camera move,
// and rematchClick sets it again.
void duoScene::matchSteps() { teeter::moveResultCamera(resultCamera, cameraMoveStop); }

void duoScene::showMatchResult() {
  leftEmotes.hide();
  rightEmotes.hide();
  playSound(&gameObject(), kOverSound);
  // The side holding the piece at the fall loses. If player 2 holds it, isOppentOrder is true,
  // firstWon() is true, and the report gets 1 while the result shows firstName.
  reportDuoResult(field.roundNum, firstWon() ? 1 : 2);
  field.moveAllObjectToInitH();

  auto* camera = resultCamera.lock() ? resultCamera.lock()->getComponent<platform::Camera>() : nullptr;
  // The result's canvases are handed to the result camera; rematchClick takes them back by setting
  // null.
  for (const char* name : kResultCanvasNames)
    if (GameObject* canvas = scene().find(name))
      if (auto* c = canvas->getComponent<platform::Canvas>()) c->setWorldCamera(camera);
  cameraMoveStop = false;

  setActive(gamePanel, false);
  setActive(field.resultPanel, true);
  setActive(duoWinPanel, false);
  // The buttons start disabled and at scale zero, so neither can be pressed before revealResult
  // has grown and enabled them.
  for (const ObjectRef* button : {&rematchBtn, &duoBackBtn}) {
    platform::setInteractable(*button, false);
    platform::setUniformScale(*button, 0.0f);
  }
  showText(winnerNameText, winnerText(firstWon() ? firstName : secondName));
  revealResult();
}

void duoScene::revealResult() {
  auto seq = scene().tweens().sequence(gameObject().ref());
  seq->insertCallback(kDuoRevealAt, [this] {
    // The panels go on before the confetti emitters are looked up, as that lookup is the plain
    // find and not the one that includes inactive objects.
    setActive(duoWinPanel, true);
    setActive(sahuaPanel2, true);
    for (const char* name : kConfettiNames)
      if (GameObject* emitter = scene().find(name))
        if (auto* particles = emitter->getComponentInChildren<platform::ParticleSystem>()) particles->play();
    // The spin loops without end and rematchClick does not stop it. Keeping its handle means a
    // second result on the same screen finds it set and does not stack another rotation on the
    // rays.
    if (GameObject* rays = winRays.lock().get(); rays && !raysSpin_) {
      raysSpin_ = scene().tweens().sequence(winRays);
      raysSpin_
          ->append(
              Tween::rotate(*rays, {0.0f, 0.0f, -360.0f}, kRaysTurnSeconds).setEase(platform::Ease::Linear))
          .setLoops(-1);
    }
    if (GameObject* header = winUpPanel.lock().get()) {
      // The resting place is read before the header is lifted, so the drop ends exactly where the
      // header stood and the next result can start from the same place.
      const platform::Vec3 at = header->position();
      header->setPosition({at.x, at.y + canvasUnits(scene(), kHeaderDropUnits), at.z});
      scene().tweens().play(Tween::move(*header, at, kHeaderDropSeconds));
    }
    std::array<GameObject*, 2> rounds{duoRound1.lock().get(), duoRound2.lock().get()};
    showCentredDigitRow(rounds, field.roundNum, DigitSheet::Large);
    // Grows the buttons from the zero scale that showMatchResult gave them.
    for (const ObjectRef* button : {&rematchBtn, &duoBackBtn})
      if (GameObject* b = button->lock().get())
        scene().tweens().play(Tween::scale(*b, 1.0f, kDuoButtonsGrowSeconds));
  });
  seq->insertCallback(kDuoRevealAt + kDuoButtonsGrowSeconds, [this] {
    platform::setInteractable(rematchBtn, true);
    platform::setInteractable(duoBackBtn, true);
  });
}

// The same screen plays again: the field cleared, the result put away, the opening played
// again, and the side that waited for the first piece of the last match holds it now.
void duoScene::rematchClick() {
  playSound(rematchBtn.lock().get(), kButtonSound);
  field.clearForNewMatch();
  // The first spawn flips the flag to the side that did not start.
  isOppentOrder = secondStarted;
  beginTime = 1;
  beginCountDown = false;
  myDownCountEnd = false;
  // The banners and the table would otherwise keep the size the last match left them when the
  // opening plays again.
  for (GameObject* b : {banner(false), banner(true)})
    if (b) b->setLocalScale({0.0f, 0.0f, 0.0f});
  if (GameObject* t = field.tableObject()) t->setLocalScale({0.0f, 0.0f, 0.0f});

  for (const char* name : kResultCanvasNames)
    if (GameObject* canvas = scene().find(name))
      if (auto* c = canvas->getComponent<platform::Canvas>()) c->setWorldCamera(nullptr);
  // The camera's movement is stopped before it is put back, so that matchSteps does not carry it
  // off again.
  cameraMoveStop = true;
  placeResultCamera(resultCamera);
  setActive(duoWinPanel, false);
  setActive(sahuaPanel2, false);
  setActive(field.resultPanel, false);
  setActive(field.maskPanel, true);
  setActive(gamePanel, true);
  // hide() switched the menu buttons off at the result, and an emote sent shortly before may have
  // left one folded to height 0. Both the active state and the scale are therefore restored, and a
  // drop-down at height 0 counts as closed.
  for (EmoteMenu* menu : {&leftEmotes, &rightEmotes}) {
    setActive(menu->expressionPanel, true);
    if (GameObject* button = menu->expressionPanel.lock().get()) button->setLocalScale({1.0f, 1.0f, 1.0f});
    if (GameObject* detail = menu->expresDetailPanel.lock().get()) detail->setLocalScale({1.0f, 0.0f, 1.0f});
  }
}

void duoScene::backToMenuClick() {
  playSound(duoBackBtn.lock().get(), kButtonSound);
  // Both buttons are disabled before the scene is loaded, which also makes backKey ignore further
  // presses, since it asks whether the back button is interactable.
  platform::setInteractable(duoBackBtn, false);
  platform::setInteractable(rematchBtn, false);
  platform::Engine::current().loadScene(kMainMenuScene);
}

void duoScene::backKey() {
  // On the result the key works just when the back button does, so it has no effect during the
  // first 0.8 s. The return applies even then, keeping the key away from the emote menus.
  if (platform::isActive(field.resultPanel)) {
    if (GameObject* b = duoBackBtn.lock().get())
      if (auto* button = b->getComponent<platform::Button>(); button && button->interactable())
        backToMenuClick();
    return;
  }
  leftEmotes.closeDetails();
  rightEmotes.closeDetails();
}

}  // namespace teeter
