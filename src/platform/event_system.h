// The event system: a press goes to the control under it and selects it, a press that moves
// more than 10 reference pixels becomes a drag of the scroll view around it, and typed text
// and keys go to the selected control.
//
// The keys' focus stands on one control of the screen, drawn with a highlight. The controls it
// can stand on are the active, interactable ones a pointer could press at their centre: a panel
// over the screen leaves only its own. A screen starts on its first one marked "firstFocus"
// (the screen's main action), or else on its first control in on-screen order, rows from the
// top and each row from the left; while the player has not moved the focus, it goes to a
// "firstFocus" control as soon as one can take it, and it moves on whenever the control it
// stands on stops being reachable. The arrows move it to the nearest control that way (to the
// next or the previous in order when none lies that way), Tab and Shift+Tab to the next and
// previous one, round the end. Return, Keypad Enter and Space press it the way a pointer does:
// down with the key, up and the click when the key is let go. The highlight hides as soon as a
// pointer or a finger presses and shows again with the next of these keys, which then only
// shows it.
//
// In play (setKeysForPlay) the arrows, Space and Return work the car instead: only Tab and
// Shift+Tab show and move the highlight, Return or Space then press the control it stands on,
// and an arrow, Up or Down hides it again.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/object.h"

namespace platform {

class Scene;
class Selectable;

// Routes pointer, text and key input to the interface of the current scene.
class EventSystem {
 public:
  GameObject* currentSelected() const { return selected_.lock().get(); }
  void setSelected(GameObject* object);

  void pointerDown(Scene& scene, Vec2 screen);
  void pointerMove(Scene& scene, Vec2 screen);
  void pointerUp(Scene& scene, Vec2 screen);
  void textInput(const std::string& utf8);
  void textEditing(const std::string& utf8);
  void keyPressed(const std::string& key);
  // Where the selected control takes typed text (screen pixels), or nullopt when none does.
  std::optional<Rect> textInputArea() const;
  void reset();

  // The topmost interface object under a screen point that catches the pointer, or nullptr.
  static GameObject* hitTest(Scene& scene, Vec2 screen);

  // --- The keys' focus ---
  GameObject* currentFocus() const { return focus_.lock().get(); }
  // Puts the focus on `object` (a control that can take it) as if the player had moved it.
  void setFocus(GameObject* object);
  // Whether the highlight shows, on the focused control.
  bool focusShown() const { return focusShown_ && currentFocus(); }
  // The focused control's screen rectangle and how far the highlight around it swells out
  // (0..1, a gentle pulse), while the highlight shows.
  struct FocusFrame {
    Rect screen;
    float swell = 0.0f;
    const GameObject* control = nullptr;  // the focused control's object
  };
  std::optional<FocusFrame> focusFrame() const;
  // A key for the focus; true when the focus took it (moved, showed or pressed), so that
  // nothing else acts on it.
  bool focusKeyPressed(Scene& scene, const std::string& key);
  // A key let go: the control it pressed is released and clicked.
  void focusKeyReleased(const std::string& key);
  // A pointer or a finger pressed: the highlight hides.
  void pointerUsed();
  // Whether the arrows, Space and Return work the car (see above).
  void setKeysForPlay(bool play);
  bool keysForPlay() const { return keysForPlay_; }
  // After each tick: the focus follows what the screen shows.
  void refreshFocus(Scene& scene);
  // The controls the focus can stand on now, in on-screen order.
  static std::vector<Selectable*> focusCandidates(Scene& scene);

 private:
  ObjectRef selected_;
  ObjectRef pressed_;
  Vec2 pressPoint_;
  Vec2 lastPoint_;
  bool pressedInside_ = false;
  bool dragging_ = false;

  void pressFocused(GameObject& target, const std::string& key);
  ObjectRef focus_;
  bool focusChosenByPlayer_ = false;
  bool focusShown_ = true;
  bool lastInputPointer_ = false;
  bool keysForPlay_ = false;
  ObjectRef keyPressed_;     // the control a key holds pressed
  std::string keyPressKey_;  // and that key
  int focusTicks_ = 0;       // ticks the highlight has shown, for its pulse
};

EventSystem& eventSystem();

}  // namespace platform
