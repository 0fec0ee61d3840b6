#include "platform/controls.h"

#include <algorithm>
#include <cmath>

#include "platform/canvas.h"
#include "platform/component_registry.h"
#include "platform/dispatch.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/text_layout.h"

namespace platform {

namespace {

// Calls the method a scene file bound by name on the scene's controller.
void callControllerMethod(Component& control, const char* kind, const std::string& method) {
  GameObject* controller = control.scene().mainCameraObject();
  bool called = false;
  // Index loop: a handler may add components to the controller's object (a first sound gives
  // it an audio source), which moves the list.
  if (controller)
    for (size_t i = 0; i < controller->components().size(); ++i)
      if (controller->components()[i]->callMethod(method)) called = true;
  if (!called) logWarning(std::string(kind) + " " + control.gameObject().name() + ": no handler " + method);
}

}  // namespace

// --- Button ---

void Button::removeAllListeners() {
  clickListeners_.clear();
  downListeners_.clear();
  upListeners_.clear();
  exitListeners_.clear();
}

void Button::fire(const std::vector<Callback>& listeners, const char* what) {
  auto copy = listeners;  // a listener may add or remove listeners
  for (auto& l : copy) guardedCall(gameObject().name() + "." + what, l);
}

void Button::click() {
  if (!interactable() || !isActiveAndEnabled()) return;
  fire(clickListeners_, "onClick");
  if (!boundMethod_.empty()) callControllerMethod(*this, "button", boundMethod_);
}

// The pointer listeners hear a button whether it can be clicked or not: press feedback has its
// own look for a disabled button. Only the click needs it interactable.
void Button::pointerDown(Vec2) { fire(downListeners_, "onPointerDown"); }

void Button::pointerUp(Vec2, bool over) {
  fire(upListeners_, "onPointerUp");
  if (over) click();
}

void Button::pointerExit() { fire(exitListeners_, "onPointerExit"); }

// --- Toggle ---

void Toggle::setIsOn(bool on) {
  if (on == isOn_) return;
  if (on && group_) {
    // Switch the others of the group off first.
    group_->scene().forEachObject([&](GameObject& o) {
      if (auto* t = o.getComponent<Toggle>(); t && t != this && t->group_ == group_ && t->isOn_)
        t->setIsOn(false);
    });
  }
  isOn_ = on;
  if (GameObject* mark = gameObject().findChild("Checkmark")) mark->setActive(on);
  auto copy = listeners_;
  for (auto& l : copy) guardedCall(gameObject().name() + ".onValueChanged", [&] { l(on); });
}

void Toggle::pointerUp(Vec2, bool over) {
  if (!over || !interactable()) return;
  if (isOn_ && group_ && !group_->allowSwitchOff()) return;
  setIsOn(!isOn_);
}

// --- InputField ---

namespace {

void popUtf8(std::string& s) {
  while (!s.empty()) {
    const char c = s.back();
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

// Stands the caret where the next character goes, beside the label's text as the renderer
// lays it out (the label itself does not move for it), as tall as its line and in its colour.
void placeCaret(GameObject& field, GameObject& caret) {
  GameObject* labelObject = field.findChild("Text");
  const Text* label = labelObject ? labelObject->getComponent<Text>() : nullptr;
  if (!label) return;
  RectTransform& rect = rectOf(caret);
  const Vec3 scale = caret.lossyScale();
  const float halfWidth = rect.size().x * scale.x * 0.5f;  // screen pixels
  const Vec2 anchor = labelCorner(*label, 0.0f, 0.0f);     // where the text is aligned to
  float x = anchor.x;
  if (label->alignment() == TextAlign::Left) x += halfWidth;
  if (label->alignment() == TextAlign::Right) x -= halfWidth;
  GameObject* placeholderObject = field.findChild("Placeholder");
  const Text* placeholder = placeholderObject && placeholderObject->activeInHierarchy()
                                ? placeholderObject->getComponent<Text>()
                                : nullptr;
  if (const std::optional<Rect> text = labelPicture(*label))
    x = text->x + text->width + halfWidth;
  else if (const std::optional<Rect> hint = placeholder ? labelPicture(*placeholder) : std::nullopt)
    x = hint->x - halfWidth;  // in front of the placeholder's words rather than across them
  rect.setSize({rect.size().x, labelLineHeight(*label) / scale.y});
  caret.setPosition({x, anchor.y, caret.position().z});
  if (auto* image = caret.getComponent<Image>()) image->setColor(label->color());
}

// Lays the selection band behind the label's text as the renderer draws it, as tall as its line.
void placeSelection(GameObject& field, GameObject& selection) {
  GameObject* labelObject = field.findChild("Text");
  const Text* label = labelObject ? labelObject->getComponent<Text>() : nullptr;
  const std::optional<Rect> text = label ? labelPicture(*label) : std::nullopt;
  if (!text) return;
  RectTransform& rect = rectOf(selection);
  const Vec3 scale = selection.lossyScale();
  if (scale.x == 0.0f || scale.y == 0.0f) return;
  const Vec2 anchor = labelCorner(*label, 0.0f, 0.0f);
  // A margin of a fifth of the line on each side, so that the band shows around the letters'
  // outlines rather than between them.
  const float line = labelLineHeight(*label);
  const float margin = 0.2f * line;
  rect.setSize({(text->width + 2.0f * margin) / scale.x, (line + margin) / scale.y});
  selection.setPosition({text->x + text->width * 0.5f, anchor.y, selection.position().z});
}

}  // namespace

bool InputField::isFull() const {
  return characterLimit_ > 0 && characterCount(text_) >= static_cast<size_t>(characterLimit_);
}

void InputField::setText(std::string text) {
  text_ = std::move(text);
  refreshLabel();
}

void InputField::refreshLabel() {
  if (GameObject* label = gameObject().findChild("Text"))
    if (auto* t = label->getComponent<Text>()) t->setText(text_ + composition_);
  if (GameObject* placeholder = gameObject().findChild("Placeholder"))
    placeholder->setActive(text_.empty() && composition_.empty());
}

void InputField::selected() {
  if (interactable() && !editing_) {
    editing_ = true;
    selectedAll_ = !text_.empty();
  }
  showEditFrame();
}

void InputField::showEditFrame() {
  // A selected text is about to be replaced, so the field is not full for what comes next.
  const bool full = editing_ && isFull() && !selectedAll_;
  GameObject* fullFrame = gameObject().findChild("FullFrame");
  if (fullFrame) fullFrame->setActive(full);
  if (GameObject* frame = gameObject().findChild("EditFrame"))
    frame->setActive(editing_ && !(full && fullFrame));
  caretSeconds_ = 0.0f;
  showCaret(editing_);
  showSelection();
}

void InputField::update() {
  if (shakeSeconds_ >= 0.0f) {
    shakeSeconds_ += frameTime();
    shakeLabel(shakeSeconds_);
  }
  if (!editing_) return;
  caretSeconds_ += frameTime();
  showCaret(std::fmod(caretSeconds_, 2.0f * kCaretBlinkSeconds) < kCaretBlinkSeconds);
}

void InputField::showCaret(bool on) {
  GameObject* caret = gameObject().findChild("Caret");
  if (!caret) return;
  // A selection stands for the caret, as in every text field.
  on = on && !selectedAll_;
  caret->setActive(on);
  if (on) placeCaret(gameObject(), *caret);
}

void InputField::showSelection() {
  GameObject* selection = gameObject().findChild("Selection");
  if (!selection) return;
  selection->setActive(editing_ && selectedAll_);
  if (selection->activeSelf()) placeSelection(gameObject(), *selection);
}

void InputField::shakeLabel(float seconds) {
  GameObject* label = gameObject().findChild("Text");
  if (!label) return;
  const Vec3 at = label->localPosition();
  if (seconds >= kRefusedShakeSeconds) {
    label->setLocalPosition({labelRestX_, at.y, at.z});
    shakeSeconds_ = -1.0f;
    return;
  }
  // Three swings to each side, dying away.
  constexpr float kSwings = 3.0f;
  const float share = seconds / kRefusedShakeSeconds;
  const float offset = kRefusedShakePixels * (1.0f - share) * std::sin(share * kSwings * 2.0f * kPi);
  label->setLocalPosition({labelRestX_ + offset, at.y, at.z});
}

void InputField::deselected() {
  if (editing_) endEdit();
}

size_t InputField::characterCount(std::string_view utf8) {
  return static_cast<size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (c & 0xC0) != 0x80; }));
}

void InputField::textInput(const std::string& utf8) {
  if (!editing_) return;
  caretSeconds_ = 0.0f;
  // A commit replaces the composition it came from.
  composition_.clear();
  std::string next = selectedAll_ ? std::string() : text_;
  selectedAll_ = false;
  // Add code point by code point so that a limit never splits a character.
  size_t i = 0;
  while (i < utf8.size()) {
    size_t len = 1;
    const auto lead = static_cast<unsigned char>(utf8[i]);
    if (lead >= 0xF0)
      len = 4;
    else if (lead >= 0xE0)
      len = 3;
    else if (lead >= 0xC0)
      len = 2;
    if (characterLimit_ > 0 && characterCount(next) >= static_cast<size_t>(characterLimit_)) break;
    next += utf8.substr(i, len);
    i += len;
  }
  setText(std::move(next));
  if (i < utf8.size()) refuse();
  showEditFrame();
}

void InputField::textEditing(const std::string& utf8) {
  if (!editing_) return;
  caretSeconds_ = 0.0f;
  // The first composition replaces a selected text as a typed character would.
  if (selectedAll_ && !utf8.empty()) {
    selectedAll_ = false;
    text_.clear();
  }
  composition_ = utf8;
  refreshLabel();
  showEditFrame();
}

void InputField::refuse() {
  if (GameObject* label = gameObject().findChild("Text"); label && shakeSeconds_ < 0.0f)
    labelRestX_ = label->localPosition().x;
  shakeSeconds_ = 0.0f;
}

std::optional<Rect> InputField::textInputArea() const {
  if (!editing_ || !gameObject().activeInHierarchy()) return std::nullopt;
  const auto* rect = gameObject().getComponent<RectTransform>();
  if (!rect) return std::nullopt;
  return rect->screenRect();
}

void InputField::keyPressed(const std::string& key) {
  if (!editing_) return;
  caretSeconds_ = 0.0f;
  // While an input method composes, its keys edit the composition, not the text.
  if (!composition_.empty()) return;
  if (key == "Backspace" || (key == "Delete" && selectedAll_)) {
    std::string next = text_;
    if (selectedAll_)
      next.clear();
    else
      popUtf8(next);
    selectedAll_ = false;
    setText(std::move(next));
    showEditFrame();
  } else if (selectedAll_ && (key == "Left" || key == "Right" || key == "Home" || key == "End")) {
    selectedAll_ = false;
    showEditFrame();
  } else if (key == "Return" || key == "Keypad Enter" || key == "Escape") {
    endEdit();
    eventSystem().setSelected(nullptr);
  }
}

void InputField::endEdit() {
  editing_ = false;
  selectedAll_ = false;
  showEditFrame();
  // A composition the input method never committed is dropped, as it is in every text field.
  if (!composition_.empty()) {
    composition_.clear();
    refreshLabel();
  }
  auto copy = listeners_;
  for (auto& l : copy) guardedCall(gameObject().name() + ".onEndEdit", [&] { l(text_); });
  if (!boundEndEdit_.empty()) callControllerMethod(*this, "input field", boundEndEdit_);
}

// --- ScrollRect ---

namespace {

// Content rectangle in the content's parent space.
Rect contentRect(GameObject& content) {
  const Rect r = rectOf(content).localRect();
  const Vec3 p = content.localPosition();
  const Vec3 s = content.localScale();
  return {p.x + r.x * s.x, p.y + r.y * s.y, r.width * s.x, r.height * s.y};
}

}  // namespace

Vec2 ScrollRect::scrollRange() const {
  GameObject* c = content();
  if (!c) return {};
  const Rect view = rectOf(gameObject()).localRect();
  const Rect r = contentRect(*c);
  return {std::max(0.0f, r.width - view.width), std::max(0.0f, r.height - view.height)};
}

Vec2 ScrollRect::normalizedPosition() const {
  GameObject* c = content();
  if (!c) return {};
  const Rect view = rectOf(gameObject()).localRect();
  const Rect r = contentRect(*c);
  const Vec2 range = scrollRange();
  return {range.x > 0 ? (view.x - r.x) / range.x : 0.0f, range.y > 0 ? (view.y - r.y) / range.y : 0.0f};
}

void ScrollRect::setNormalizedPosition(Vec2 position) {
  GameObject* c = content();
  if (!c) return;
  const Rect view = rectOf(gameObject()).localRect();
  const Rect r = contentRect(*c);
  const Vec2 range = scrollRange();
  Vec3 p = c->localPosition();
  if (range.x > 0) p.x += (view.x - position.x * range.x) - r.x;
  if (range.y > 0) p.y += (view.y - position.y * range.y) - r.y;
  c->setLocalPosition(p);
}

void ScrollRect::beginDrag(Vec2) {
  dragging_ = true;
  if (GameObject* c = content()) contentStart_ = c->localPosition().xy();
  auto copy = beginListeners_;
  for (auto& l : copy) guardedCall(gameObject().name() + ".onBeginDrag", l);
}

void ScrollRect::pointerDrag(Vec2 from, Vec2 to) {
  GameObject* c = content();
  if (!c) return;
  const float s = Canvas::scaleFactor();
  placeContent(contentStart_ + Vec2{(to.x - from.x) / s, (to.y - from.y) / s});
}

void ScrollRect::placeContent(Vec2 at) {
  GameObject* c = content();
  if (!c) return;
  const Vec3 now = c->localPosition();
  c->setLocalPosition({horizontal_ ? at.x : now.x, vertical_ ? at.y : now.y, now.z});
  // Keep the content within its range.
  const Vec2 n = normalizedPosition();
  setNormalizedPosition({std::clamp(n.x, 0.0f, 1.0f), std::clamp(n.y, 0.0f, 1.0f)});
}

bool ScrollRect::scrollBy(Vec2 delta) {
  GameObject* c = content();
  if (!c) return false;
  const Vec2 before = c->localPosition().xy();
  placeContent(before + delta);
  return length(c->localPosition().xy() - before) > 0.5f;
}

void ScrollRect::endDrag(Vec2) {
  dragging_ = false;
  auto copy = endListeners_;
  for (auto& l : copy) guardedCall(gameObject().name() + ".onEndDrag", l);
}

void registerControlComponents() {
  registerComponentType("Button", [](const SceneFields& f) {
    auto b = std::make_unique<Button>();
    f.set(*b, &Button::setInteractable, "interactable");
    f.set(*b, &Button::bindByName, "onClick");
    f.set(*b, &Button::setFirstFocus, "firstFocus");
    return b;
  });
  registerComponentType("Toggle", [](const SceneFields& f) {
    auto t = std::make_unique<Toggle>();
    f.set(*t, &Toggle::setIsOnWithoutNotify, "isOn");
    f.set(*t, &Toggle::setFirstFocus, "firstFocus");
    return t;
  });
  registerSimpleComponentType<ToggleGroup>("ToggleGroup");
  registerComponentType("InputField", [](const SceneFields& f) {
    auto field = std::make_unique<InputField>();
    f.set(*field, &InputField::setCharacterLimit, "characterLimit");
    f.set(*field, &InputField::bindEndEditByName, "onEndEdit");
    f.set(*field, &InputField::setFirstFocus, "firstFocus");
    return field;
  });
  registerComponentType("ScrollRect", [](const SceneFields& f) {
    auto s = std::make_unique<ScrollRect>();
    f.set(*s, &ScrollRect::setHorizontal, "horizontal");
    f.set(*s, &ScrollRect::setVertical, "vertical");
    return s;
  });
}

void setInteractable(const ObjectRef& button, bool interactable) {
  if (GameObject* o = button.lock().get())
    if (auto* b = o->getComponent<Button>()) b->setInteractable(interactable);
}

}  // namespace platform
