/*
 * Routes pointer, text and key input to the Selectable components of the interface. A press
 * hit-tests the scene, climbs to the nearest enabled Selectable and remembers its object in
 * pressed_. Moves and the release go to that remembered object, whatever lies under the pointer by
 * then, unless a drag hands the press over to another one. Text, compositions and keys go to the
 * selected object, which a press sets or clears.
 */
#include "platform/event_system.h"

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/scene.h"

namespace platform {

EventSystem& eventSystem() {
  static EventSystem system;
  return system;
}

void EventSystem::setSelected(GameObject* object) {
  GameObject* old = currentSelected();
  if (old == object) return;
  // Stored before either callback runs, so both see the new selection in place.
  selected_ = object ? object->ref() : ObjectRef{};
  if (old)
    if (auto* s = old->getComponent<Selectable>()) s->deselected();
  if (object)
    if (auto* s = object->getComponent<Selectable>()) s->selected();
}

GameObject* EventSystem::hitTest(Scene& scene, Vec2 screen) {
  GameObject* top = nullptr;
  forEachInterfaceObject(scene, [&](GameObject& o) {
    bool catches = false;
    if (auto* img = o.getComponent<Image>(); img && img->enabled() && img->raycastTarget()) catches = true;
    if (auto* txt = o.getComponent<Text>(); txt && txt->enabled() && txt->raycastTarget()) catches = true;
    // A disabled Selectable still catches the hit and covers what is behind it; selectableFrom()
    // then skips it and tries its parents.
    if (o.getComponent<Selectable>()) catches = true;
    if (!catches) return;
    auto* rect = o.getComponent<RectTransform>();
    // A later visited object replaces an earlier one, so the last match wins.
    if (rect && rect->screenRect().contains(screen)) top = &o;
  });
  return top;
}

namespace {

Selectable* selectableFrom(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent())
    if (auto* s = o->getComponent<Selectable>(); s && s->enabled()) return s;
  return nullptr;
}

Selectable* dragHandlerFrom(GameObject* object) {
  for (GameObject* o = object; o; o = o->parent())
    if (auto* s = o->getComponent<Selectable>(); s && s->enabled() && s->wantsDrag()) return s;
  return nullptr;
}

constexpr float kDragThresholdReferencePixels = 10.0f;

}  // namespace

void EventSystem::pointerDown(Scene& scene, Vec2 screen) {
  GameObject* hit = hitTest(scene, screen);
  Selectable* target = selectableFrom(hit);
  pressed_ = target ? target->gameObject().ref() : ObjectRef{};
  pressPoint_ = lastPoint_ = screen;
  pressedInside_ = target != nullptr;
  dragging_ = false;
  // A press selects what it lands on, and clears the selection when it lands elsewhere.
  setSelected(target && target->interactable() ? &target->gameObject() : nullptr);
  if (target) target->pointerDown(screen);
}

void EventSystem::pointerMove(Scene&, Vec2 screen) {
  GameObject* pressed = pressed_.lock().get();
  lastPoint_ = screen;
  if (!pressed) return;
  // Measured from the press point, not the last move, so slow movement adds up. At a scale factor
  // of 2 a drag starts 20 pixels away.
  if (!dragging_ && length(screen - pressPoint_) >= kDragThresholdReferencePixels * Canvas::scaleFactor()) {
    if (Selectable* drag = dragHandlerFrom(pressed)) {
      dragging_ = true;
      // The pressed control loses the press to a dragging ancestor: it gets pointerExit() here and
      // no pointerUp() later.
      if (auto* s = pressed->getComponent<Selectable>(); s && !s->wantsDrag()) s->pointerExit();
      pressed_ = drag->gameObject().ref();
      pressed = &drag->gameObject();
      drag->beginDrag(pressPoint_);
    }
  }
  auto* target = pressed->getComponent<Selectable>();
  if (!target) return;
  if (dragging_) {
    target->pointerDrag(pressPoint_, screen);
    return;
  }
  auto* rect = pressed->getComponent<RectTransform>();
  const bool inside = rect && rect->screenRect().contains(screen);
  // Only the step from inside to outside is reported; coming back in is just recorded.
  if (pressedInside_ && !inside) target->pointerExit();
  pressedInside_ = inside;
}

void EventSystem::pointerUp(Scene&, Vec2 screen) {
  GameObject* pressed = pressed_.lock().get();
  pressed_.reset();
  if (!pressed) return;
  auto* target = pressed->getComponent<Selectable>();
  if (!target) return;
  // A drag ends in endDrag() alone, so its release never reaches pointerUp().
  if (dragging_) {
    dragging_ = false;
    target->endDrag(screen);
    return;
  }
  auto* rect = pressed->getComponent<RectTransform>();
  // Judged at the release point: leaving and returning still counts as over, but an object
  // deactivated since the press does not.
  const bool over = rect && rect->screenRect().contains(screen) && pressed->activeInHierarchy();
  target->pointerUp(screen, over);
}

void EventSystem::textInput(const std::string& utf8) {
  if (GameObject* s = currentSelected())
    if (auto* sel = s->getComponent<Selectable>()) sel->textInput(utf8);
}

void EventSystem::textEditing(const std::string& utf8) {
  if (GameObject* s = currentSelected())
    if (auto* sel = s->getComponent<Selectable>()) sel->textEditing(utf8);
}

std::optional<Rect> EventSystem::textInputArea() const {
  if (GameObject* s = currentSelected())
    if (const auto* sel = s->getComponent<Selectable>()) return sel->textInputArea();
  return std::nullopt;
}

void EventSystem::keyPressed(const std::string& key) {
  if (GameObject* s = currentSelected())
    if (auto* sel = s->getComponent<Selectable>()) sel->keyPressed(key);
}

// Calls no deselected(): the engine resets after the old scene is gone.
void EventSystem::reset() {
  selected_.reset();
  pressed_.reset();
  dragging_ = false;
}

}  // namespace platform
