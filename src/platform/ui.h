// The interface toolkit: a canvas in screen pixels laid out for a 1080 x 1920 reference screen,
// with images, text labels, buttons, toggles, input fields and scroll views.
//
// An interface object is any object under an object with a Canvas. The canvas object sits at
// the screen's bottom-left corner and is scaled by screen width / 1080, so local positions and
// sizes below it are reference pixels and world positions are screen pixels.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/graphic.h"
#include "platform/sprite.h"

namespace platform {

constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

class Camera;

class Canvas : public Component {
 public:
  void awake() override { fitToScreen(); }
  void update() override { fitToScreen(); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  // The camera assigned to the canvas (screen-space camera mode); the canvas stays in screen
  // pixels, the camera decides nothing else here.
  Camera* worldCamera() const { return camera_; }
  void setWorldCamera(Camera* camera) { camera_ = camera; }
  // Screen pixels per reference pixel.
  static float scaleFactor();
  void fitToScreen();

 private:
  int sortingOrder_ = 0;
  Camera* camera_ = nullptr;
};

// Size and pivot of an interface object, in its local (reference pixel) units.
class RectTransform : public Component {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size) { size_ = size; }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot) { pivot_ = pivot; }
  // The rectangle in local units around the object's origin.
  Rect localRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
  // Axis-aligned rectangle in screen pixels.
  Rect screenRect() const;

 private:
  Vec2 size_{100.0f, 100.0f};
  Vec2 pivot_{0.5f, 0.5f};
};

// The rectangle of an interface object; an object without a RectTransform counts as a point.
RectTransform& rectOf(GameObject& object);

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
 public:
  SpriteRef sprite() const { return sprite_; }
  void setSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  ImageType type() const { return type_; }
  void setType(ImageType type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  float fillAmount() const { return fillAmount_; }
  void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }
  // Radial: 0 bottom, 1 right, 2 top, 3 left. Linear: 0 left/bottom, 1 right/top.
  int fillOrigin() const { return fillOrigin_; }
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
  // Named material ("" for the default); "grey" draws the image desaturated.
  const std::string& material() const { return material_; }
  void setMaterial(std::string material) { material_ = std::move(material); }
  // Sizes the object's rectangle to the sprite's pixel size.
  void setNativeSize();

 private:
  SpriteRef sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  int fillOrigin_ = 2;
  bool fillClockwise_ = true;
  bool raycastTarget_ = true;
  bool preserveAspect_ = false;
  std::string material_;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }
  TextAlign alignment() const { return alignment_; }
  void setAlignment(TextAlign align) { alignment_ = align; }
  Color outlineColor() const { return outline_; }
  void setOutlineColor(Color c) { outline_ = c; }
  float outlineWidth() const { return outlineWidth_; }  // reference pixels; 0 for none
  void setOutlineWidth(float w) { outlineWidth_ = w; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }

 private:
  std::string text_;
  int fontSize_ = 48;
  TextAlign alignment_ = TextAlign::Center;
  Color outline_{0.1f, 0.12f, 0.2f, 1.0f};
  float outlineWidth_ = 0.0f;
  bool raycastTarget_ = false;
};

// Something the pointer can press and select.
class Selectable : public Component {
 public:
  bool interactable() const { return interactable_; }
  void setInteractable(bool value) { interactable_ = value; }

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
  virtual void keyPressed(const std::string& /*sdlKeyName*/) {}

 private:
  bool interactable_ = true;
};

using Callback = std::function<void()>;

class Button : public Selectable {
 public:
  // Listeners run in the order added.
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
class InputField : public Selectable {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string text);
  int characterLimit() const { return characterLimit_; }  // in characters; 0 = no limit
  void setCharacterLimit(int limit) { characterLimit_ = limit; }
  void onEndEdit(std::function<void(const std::string&)> listener) {
    listeners_.push_back(std::move(listener));
  }
  bool isEditing() const { return editing_; }

  void selected() override;
  void deselected() override;
  void textInput(const std::string& utf8) override;
  void keyPressed(const std::string& key) override;

 private:
  void endEdit();
  void refreshLabel();
  std::string text_;
  int characterLimit_ = 0;
  bool editing_ = false;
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
  void beginDrag(Vec2) override;
  void pointerDrag(Vec2 from, Vec2 to) override;
  void endDrag(Vec2) override;
  bool isDragging() const { return dragging_; }

 private:
  // How far the content can move along each axis, reference pixels.
  Vec2 scrollRange() const;
  ObjectRef content_;
  bool horizontal_ = true;
  bool vertical_ = false;
  bool dragging_ = false;
  Vec2 contentStart_;
  std::vector<Callback> beginListeners_, endListeners_;
};

// Routes pointer, text and key input to the interface of the current scene.
class EventSystem {
 public:
  GameObject* currentSelected() const { return selected_.lock().get(); }
  void setSelected(GameObject* object);

  void pointerDown(Scene& scene, Vec2 screen);
  void pointerMove(Scene& scene, Vec2 screen);
  void pointerUp(Scene& scene, Vec2 screen);
  void textInput(const std::string& utf8);
  void keyPressed(const std::string& key);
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

// Interface objects in drawing order (canvases by sorting order, then tree order).
void forEachInterfaceObject(Scene& scene, const std::function<void(GameObject&)>& visit);
bool isInterfaceObject(const GameObject& object);

void registerUiComponents();

}  // namespace platform
