// The interface's controls: buttons, toggles, input fields and scroll views, which the event
// system presses, drags, selects and types into.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace platform {

// Something the pointer can press and select, and the keys can focus and press.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool value) { interactable_ = value; }
  // Whether the keys' focus may stand on it (a scroll view is dragged, never pressed).
  virtual bool focusable() const { return true; }
  // The screen's main action, where the keys' focus starts ("firstFocus" in scene files): of
  // those that can take the focus, the first in the scene's order has it.
  bool firstFocus() const { return firstFocus_; }
  void setFirstFocus(bool value) { firstFocus_ = value; }

  // Pointer events from the event system (screen pixels).
  virtual void pointerDown(Vec2) {}
  virtual void pointerUp(Vec2, bool /*over*/) {}
  virtual void pointerExit() {}
  virtual void pointerDrag(Vec2 /*from*/, Vec2 /*to*/) {}
  virtual void beginDrag(Vec2) {}
  virtual void endDrag(Vec2) {}
  virtual bool wantsDrag() const { return false; }
  virtual void selected() {}
  virtual void deselected() {}
  virtual void textInput(const std::string&) {}
  // Text an input method is still composing; empty when the composition ends.
  virtual void textEditing(const std::string&) {}
  virtual void keyPressed(const std::string& /*sdlKeyName*/) {}
  // Where typed text goes while this control takes it (screen pixels), so that an input
  // method's candidate window can sit beside it; nullopt while it takes no text.
  virtual std::optional<Rect> textInputArea() const { return std::nullopt; }

 private:
  bool interactable_ = true;
  bool firstFocus_ = false;
};

using Callback = std::function<void()>;

class Button : public Selectable {
 public:
  // Listeners run in the order added. The pointer listeners are called while the button is not
  // interactable too; clicks are not.
  void onClick(Callback listener) { clickListeners_.push_back(std::move(listener)); }
  void onPointerDown(Callback listener) { downListeners_.push_back(std::move(listener)); }
  void onPointerUp(Callback listener) { upListeners_.push_back(std::move(listener)); }
  void onPointerExit(Callback listener) { exitListeners_.push_back(std::move(listener)); }
  void removeAllListeners();
  // Clicks as if pressed and released on it (also used by the input script's click).
  void click();

  void pointerDown(Vec2) override;
  void pointerUp(Vec2, bool over) override;
  void pointerExit() override;

  // Scene files bind clicks by name: {"type": "Button", "onClick": "rotateBtnClick"} calls the
  // method of that name on the scene's controller (the main camera object's components).
  void bindByName(std::string method) { boundMethod_ = std::move(method); }
  const std::string& boundMethod() const { return boundMethod_; }

 private:
  void fire(const std::vector<Callback>& listeners, const char* what);
  std::vector<Callback> clickListeners_, downListeners_, upListeners_, exitListeners_;
  std::string boundMethod_;
};

// Makes the button on the referenced object clickable or not; nothing when either is gone.
void setInteractable(const ObjectRef& button, bool interactable);

class ToggleGroup : public Component {
 public:
  bool allowSwitchOff() const { return allowSwitchOff_; }
  void setAllowSwitchOff(bool allow) { allowSwitchOff_ = allow; }

 private:
  bool allowSwitchOff_ = false;
};

class Toggle : public Selectable {
 public:
  bool isOn() const { return isOn_; }
  // Changes the value and tells the listeners when it changed.
  void setIsOn(bool on);
  void setIsOnWithoutNotify(bool on) { isOn_ = on; }
  void onValueChanged(std::function<void(bool)> listener) { listeners_.push_back(std::move(listener)); }
  ToggleGroup* group() const { return group_; }
  void setGroup(ToggleGroup* group) { group_ = group; }
  // The child shown while the toggle is on ("Checkmark" by default).
  void pointerUp(Vec2, bool over) override;

 private:
  bool isOn_ = false;
  ToggleGroup* group_ = nullptr;
  std::vector<std::function<void(bool)>> listeners_;
};

// A one-line text field. Typing needs it selected; Return or a press elsewhere ends the edit.
// The label (child "Text") shows the text followed by what an input method is composing; the
// composition becomes text only when the input method commits it. A child "EditFrame", when
// there is one, shows while the field edits. So does a child "Caret", an image standing where
// the next character goes: after what the label shows (before the placeholder's first character
// while the field is empty), as tall as the label's line and in its colour. It blinks, on for
// kCaretBlinkSeconds and off as long, and comes back on with every keystroke.
//
// An edit begins with the whole text selected, so that the first character typed (or the first
// composition) replaces it and Backspace or Delete clears it; an arrow, Home or End keeps it and
// puts the caret after it. A child "Selection", an image, lies behind the selected text. While
// the text is as long as the character limit lets it be, a child "FullFrame" shows in place of
// "EditFrame", and a character refused for the limit shakes the label for kRefusedShakeSeconds.
class InputField : public Selectable {
 public:
  static constexpr float kCaretBlinkSeconds = 0.5f;
  static constexpr float kRefusedShakeSeconds = 0.3f;
  static constexpr float kRefusedShakePixels = 10.0f;  // at the reference screen

  const std::string& text() const { return text_; }
  void setText(std::string text);
  const std::string& composition() const { return composition_; }
  int characterLimit() const { return characterLimit_; }  // in characters; 0 = no limit
  // The characters of a UTF-8 text as the limit counts them: code points, a stray byte as one.
  static size_t characterCount(std::string_view utf8);
  void setCharacterLimit(int limit) { characterLimit_ = limit; }
  void onEndEdit(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
  }
  bool isEditing() const { return editing_; }
  bool isTextSelected() const { return editing_ && selectedAll_; }
  // The text holds as many characters as the limit lets it.
  bool isFull() const;
  // Scene files bind the end of an edit by name: {"type": "InputField", "onEndEdit":
  // "inputEndListener"} calls that method of the scene's controller after the listeners.
  void bindEndEditByName(std::string method) { boundEndEdit_ = std::move(method); }
  const std::string& boundEndEditMethod() const { return boundEndEdit_; }

  void start() override { showEditFrame(); }
  void update() override;
  void selected() override;
  void deselected() override;
  void textInput(const std::string& utf8) override;
  void textEditing(const std::string& utf8) override;
  void keyPressed(const std::string& key) override;
  std::optional<Rect> textInputArea() const override;

 private:
  void endEdit();
  // A character the limit has no room for: the label shakes.
  void refuse();
  void refreshLabel();
  void showEditFrame();
  // The caret on (from a keystroke) or off, at the end of what the label shows.
  void showCaret(bool on);
  void showSelection();
  // Moves the label for the shake of a refused character, `seconds` into it.
  void shakeLabel(float seconds);
  std::string text_;
  std::string composition_;
  std::string boundEndEdit_;
  int characterLimit_ = 0;
  bool editing_ = false;
  bool selectedAll_ = false;    // the whole text is selected: typing replaces it
  float caretSeconds_ = 0.0f;   // since the edit began or the last keystroke
  float shakeSeconds_ = -1.0f;  // into the shake of a refused character; negative: none
  float labelRestX_ = 0.0f;     // the label's local x when it is not shaking
  std::vector<std::function<void(const std::string&)>> listeners_;
};

// A scroll view: dragging moves its content inside its own rectangle.
class ScrollRect : public Selectable {
 public:
  GameObject* content() const { return content_.lock().get(); }
  void setContent(GameObject* content) { content_ = content ? content->ref() : ObjectRef{}; }
  bool horizontal() const { return horizontal_; }
  void setHorizontal(bool h) { horizontal_ = h; }
  bool vertical() const { return vertical_; }
  void setVertical(bool v) { vertical_ = v; }
  // 0..1 along each axis: 0 shows the content's left/bottom end, 1 its right/top end.
  Vec2 normalizedPosition() const;
  void setNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void setHorizontalNormalizedPosition(float x) { setNormalizedPosition({x, normalizedPosition().y}); }

  void onBeginDrag(Callback listener) { beginListeners_.push_back(std::move(listener)); }
  void onEndDrag(Callback listener) { endListeners_.push_back(std::move(listener)); }

  bool wantsDrag() const override { return true; }
  bool focusable() const override { return false; }
  void beginDrag(Vec2) override;
  void pointerDrag(Vec2 from, Vec2 to) override;
  void endDrag(Vec2) override;
  bool isDragging() const { return dragging_; }
  // Moves the content by `delta` reference pixels, within its range, as a drag by that much
  // would; false when it could not move at all.
  bool scrollBy(Vec2 delta);

 private:
  // How far the content can move along each axis, reference pixels.
  Vec2 scrollRange() const;
  // Puts the content at `at` (its local position) along the axes it scrolls, within its range.
  void placeContent(Vec2 at);
  ObjectRef content_;
  bool horizontal_ = true;
  bool vertical_ = false;
  bool dragging_ = false;
  Vec2 contentStart_;
  std::vector<Callback> beginListeners_, endListeners_;
};

void registerControlComponents();

}  // namespace platform
