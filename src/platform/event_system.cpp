#include "platform/event_system.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/input.h"
#include "platform/render.h"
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

void EventSystem::reset() {
  selected_.reset();
  pressed_.reset();
  dragging_ = false;
  focus_.reset();
  keyPressed_.reset();
  focusChosenByPlayer_ = false;
  // A new screen shows the highlight to a player on the keys; its play, if any, says otherwise
  // before its first tick.
  keysForPlay_ = false;
  focusShown_ = !lastInputPointer_;
}

// --- The keys' focus ---

namespace {

// The highlight swells out and back over this period, seconds.
constexpr float kFocusPulseSeconds = 1.4f;

bool isPressKey(std::string_view key) { return key == "Return" || key == "Keypad Enter" || key == "Space"; }

bool isMoveKey(std::string_view key) {
  return key == "Up" || key == "Down" || key == "Left" || key == "Right" || key == "Tab";
}

bool shiftHeld() { return input().keyHeld("Left Shift") || input().keyHeld("Right Shift"); }

std::optional<Rect> screenRectOf(const Selectable& control) {
  const auto* rect = control.gameObject().getComponent<RectTransform>();
  if (!rect) return std::nullopt;
  return rect->screenRect();
}

// Whether the focus can stand on `control`: active, interactable, on the screen and the control
// a pointer pressing its centre would press.
bool reachable(Scene& scene, Selectable& control) {
  if (!control.focusable() || !control.isActiveAndEnabled() || !control.interactable()) return false;
  const std::optional<Rect> r = screenRectOf(control);
  if (!r || r->width < 1.0f || r->height < 1.0f) return false;
  const Vec2 centre = r->center();
  const ScreenSize screen = screenSize();
  if (centre.x < 0.0f || centre.y < 0.0f || centre.x > static_cast<float>(screen.width) ||
      centre.y > static_cast<float>(screen.height))
    return false;
  return selectableFrom(EventSystem::hitTest(scene, centre)) == &control;
}

// The controls the focus can stand on, in the scene's drawing order.
std::vector<Selectable*> reachableControls(Scene& scene) {
  std::vector<Selectable*> controls;
  forEachInterfaceObject(scene, [&](GameObject& o) {
    if (auto* s = o.getComponent<Selectable>(); s && reachable(scene, *s)) controls.push_back(s);
  });
  return controls;
}

// On-screen order: rows from the top, each from the left. A control whose centre lies within
// half a height of a row's first control belongs to that row.
std::vector<Selectable*> onScreenOrder(std::vector<Selectable*> controls) {
  struct Placed {
    Selectable* control;
    Rect rect;
  };
  std::vector<Placed> placed;
  for (Selectable* c : controls) placed.push_back({c, *screenRectOf(*c)});
  std::stable_sort(placed.begin(), placed.end(),
                   [](const Placed& a, const Placed& b) { return a.rect.center().y > b.rect.center().y; });
  std::vector<Selectable*> ordered;
  for (size_t start = 0; start < placed.size();) {
    const Rect& first = placed[start].rect;
    size_t end = start + 1;
    while (end < placed.size() && first.center().y - placed[end].rect.center().y <=
                                      0.5f * std::min(first.height, placed[end].rect.height))
      ++end;
    std::stable_sort(placed.begin() + static_cast<std::ptrdiff_t>(start),
                     placed.begin() + static_cast<std::ptrdiff_t>(end),
                     [](const Placed& a, const Placed& b) { return a.rect.center().x < b.rect.center().x; });
    for (size_t i = start; i < end; ++i) ordered.push_back(placed[i].control);
    start = end;
  }
  return ordered;
}

// The nearest of `controls` from `from` in the direction of the arrow `key` (screen y up),
// sideways distance counting double; nullptr when none lies that way.
Selectable* nearestThatWay(const std::vector<Selectable*>& controls, const Selectable& from,
                           std::string_view key) {
  const Vec2 direction = key == "Up"     ? Vec2{0, 1}
                         : key == "Down" ? Vec2{0, -1}
                         : key == "Left" ? Vec2{-1, 0}
                                         : Vec2{1, 0};
  const Vec2 origin = screenRectOf(from)->center();
  Selectable* best = nullptr;
  float bestScore = 0.0f;
  for (Selectable* c : controls) {
    if (c == &from) continue;
    const Vec2 d = screenRectOf(*c)->center() - origin;
    const float along = d.x * direction.x + d.y * direction.y;
    const float sideways = std::fabs(d.x * direction.y - d.y * direction.x);
    // Within about 63 degrees of the arrow's way.
    if (along < 1.0f || sideways > 2.0f * along) continue;
    const float score = along + 2.0f * sideways;
    if (!best || score < bestScore) {
      best = c;
      bestScore = score;
    }
  }
  return best;
}

// Scrolls the scroll view around `object` half a view the way of the arrow `key`, so that the
// controls beyond its edge come into reach; false when there is none or it is at its end.
bool scrollToward(GameObject* object, std::string_view key) {
  for (GameObject* o = object ? object->parent() : nullptr; o; o = o->parent()) {
    auto* view = o->getComponent<ScrollRect>();
    if (!view || !view->isActiveAndEnabled()) continue;
    const Rect r = rectOf(*o).localRect();
    // The content moves against the arrow, as a drag that way would show it.
    const Vec2 delta = key == "Up"     ? Vec2{0, -0.5f * r.height}
                       : key == "Down" ? Vec2{0, 0.5f * r.height}
                       : key == "Left" ? Vec2{0.5f * r.width, 0}
                                       : Vec2{-0.5f * r.width, 0};
    if (view->scrollBy(delta)) return true;
  }
  return false;
}

}  // namespace

std::vector<Selectable*> EventSystem::focusCandidates(Scene& scene) {
  return onScreenOrder(reachableControls(scene));
}

void EventSystem::setFocus(GameObject* object) {
  focus_ = object ? object->ref() : ObjectRef{};
  focusChosenByPlayer_ = object != nullptr;
}

void EventSystem::refreshFocus(Scene& scene) {
  if (!focusShown_) return;
  ++focusTicks_;
  GameObject* now = currentFocus();
  Selectable* current = now ? now->getComponent<Selectable>() : nullptr;
  const bool valid = current && reachable(scene, *current);
  if (valid && (focusChosenByPlayer_ || current->firstFocus())) return;
  const std::vector<Selectable*> controls = reachableControls(scene);
  Selectable* pick = nullptr;
  for (Selectable* c : controls)
    if (c->firstFocus()) {
      pick = c;
      break;
    }
  if (!pick && valid) return;
  if (!pick && !controls.empty()) pick = onScreenOrder(controls).front();
  focus_ = pick ? pick->gameObject().ref() : ObjectRef{};
  focusChosenByPlayer_ = false;
}

std::optional<EventSystem::FocusFrame> EventSystem::focusFrame() const {
  if (!focusShown()) return std::nullopt;
  const auto* control = currentFocus()->getComponent<Selectable>();
  const std::optional<Rect> r = control ? screenRectOf(*control) : std::nullopt;
  if (!r) return std::nullopt;
  const float seconds = static_cast<float>(focusTicks_) * kTickSeconds;
  return FocusFrame{*r, 0.5f - 0.5f * std::cos(2.0f * kPi * seconds / kFocusPulseSeconds), currentFocus()};
}

void EventSystem::pressFocused(GameObject& target, const std::string& key) {
  auto* control = target.getComponent<Selectable>();
  const std::optional<Rect> r = control ? screenRectOf(*control) : std::nullopt;
  if (!r) return;
  // As a pointer's press would: the control is selected, then pressed.
  setSelected(control->interactable() ? &target : nullptr);
  keyPressed_ = target.ref();
  keyPressKey_ = key;
  control->pointerDown(r->center());
}

bool EventSystem::focusKeyPressed(Scene& scene, const std::string& key) {
  const bool press = isPressKey(key);
  if (!press && !isMoveKey(key)) return false;
  lastInputPointer_ = false;
  if (keysForPlay_ && key != "Tab" && !(press && focusShown())) {
    // The car's keys: the highlight steps aside for them.
    focusShown_ = false;
    return false;
  }
  if (!focusShown_) {
    focusShown_ = true;
    focusTicks_ = 0;
    refreshFocus(scene);
    return currentFocus() != nullptr;
  }
  refreshFocus(scene);
  GameObject* now = currentFocus();
  if (!now) return false;
  if (press) {
    pressFocused(*now, key);
    return true;
  }
  const std::vector<Selectable*> controls = focusCandidates(scene);
  if (controls.empty()) return true;
  const auto at = std::find(controls.begin(), controls.end(), now->getComponent<Selectable>());
  const auto index = static_cast<size_t>(at - controls.begin());  // controls.size() when not among them
  const bool back = key == "Up" || key == "Left" || (key == "Tab" && shiftHeld());
  Selectable* next = key == "Tab" || at == controls.end() ? nullptr : nearestThatWay(controls, **at, key);
  // Nothing that way: a scroll view the focus stands in shows more of its content that way.
  if (!next && key != "Tab" && at != controls.end() && scrollToward(now, key)) return true;
  if (!next) {
    const size_t n = controls.size();
    next = controls[at == controls.end() ? (back ? n - 1 : 0) : (back ? index + n - 1 : index + 1) % n];
  }
  setFocus(&next->gameObject());
  return true;
}

void EventSystem::focusKeyReleased(const std::string& key) {
  if (key != keyPressKey_) return;
  GameObject* target = keyPressed_.lock().get();
  keyPressed_.reset();
  keyPressKey_.clear();
  auto* control = target ? target->getComponent<Selectable>() : nullptr;
  const std::optional<Rect> r = control ? screenRectOf(*control) : std::nullopt;
  if (r) control->pointerUp(r->center(), target->activeInHierarchy());
  // A field stays selected to edit; anything else is done with, and leaves the car's keys free
  // (a finger holding the car never lifted to press it).
  if (target && currentSelected() == target && !target->getComponent<InputField>()) setSelected(nullptr);
}

void EventSystem::pointerUsed() {
  lastInputPointer_ = true;
  focusShown_ = false;
}

void EventSystem::setKeysForPlay(bool play) {
  if (play == keysForPlay_) return;
  keysForPlay_ = play;
  // Play starts with the keys on the car; what comes after it (a result) with the highlight
  // for a player on the keys.
  focusShown_ = !play && !lastInputPointer_;
}

}  // namespace platform
