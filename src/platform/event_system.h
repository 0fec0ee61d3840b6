// The event system: a press goes to the control under it and selects it, a press that moves
// more than 10 reference pixels becomes a drag of the scroll view around it, and typed text
// and keys go to the selected control.
#pragma once

#include <optional>
#include <string>

#include "platform/object.h"

namespace platform {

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

 private:
  ObjectRef selected_;
  ObjectRef pressed_;
  Vec2 pressPoint_;
  Vec2 lastPoint_;
  bool pressedInside_ = false;
  bool dragging_ = false;
};

EventSystem& eventSystem();

}  // namespace platform
