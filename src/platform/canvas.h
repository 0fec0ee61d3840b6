// The interface's canvas: screen pixels laid out for a 1080 x 1920 reference screen.
//
// An interface object is any object under an object with a Canvas. The canvas object sits at
// the screen's bottom-left corner and is scaled by screen width / 1080, so local positions and
// sizes below it are reference pixels and world positions are screen pixels. Below it the
// screen is 1080 reference pixels wide and as high as its shape makes it (1440 at 3:4, 2520 at
// 9:21); scenes are written for 1920, and anchors (RectTransform) say how an object follows a
// screen of another height.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/object.h"
#include "platform/render.h"

namespace platform {

constexpr float kReferenceWidth = 1080.0f;
constexpr float kReferenceHeight = 1920.0f;

class Camera;

// The screen in reference pixels: 1080 wide, as high as its shape makes it.
Vec2 referenceScreen();
// The screen without its safe insets, in reference pixels from the bottom-left corner.
Rect referenceSafeArea();

class Canvas : public Component {
 public:
  void awake() override { fitToScreen(); }
  void update() override { fitToScreen(); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  // The camera that draws the canvas: the canvas is drawn right after that camera's world
  // (so a later camera that clears covers it too) and stays in screen pixels. A canvas without
  // one, or whose camera is not active and enabled, is drawn over every camera's picture.
  Camera* worldCamera() const;
  void setWorldCamera(Camera* camera);
  // The camera it is drawn with now, or nullptr when drawn over everything.
  Camera* drawingCamera() const;
  // Screen pixels per reference pixel.
  static float scaleFactor();
  // Scales the canvas to the screen, and lays its tree out again (layOut) when the screen's
  // shape or its insets changed since it was last laid out.
  void fitToScreen();
  // The layout rule: every object of the tree with anchors follows its parent's rectangle from
  // what it was to what it is now, starting with the canvas's own, the screen (or its safe
  // area), first laid out from the reference screen the scenes are written for. Objects without
  // anchors keep their place and size.
  void layOut();

 private:
  // What the tree was laid out for: the screen and its safe area, in reference pixels.
  struct LaidOut {
    Rect screen;
    Rect safe;
  };
  int sortingOrder_ = 0;
  std::optional<LaidOut> laidOut_;
  // The camera's object: the camera may go with its scene object before the canvas does.
  ObjectRef cameraObject_;
};

// Where an object is tied to its parent's rectangle: two points of it, (0, 0) its bottom-left
// corner and (1, 1) its top-right. Equal points pin the object's pivot at that distance from
// them (a top bar at (0.5, 1) keeps its distance from the top edge); points apart on an axis
// stretch the object with the parent along it ((0, 0) to (1, 1): the whole of the parent).
struct Anchors {
  Vec2 min{0.5f, 0.5f};
  Vec2 max{0.5f, 0.5f};
  bool operator==(const Anchors&) const = default;
};

// How an object with `anchors` and `pivot` follows its parent's rectangle (in the parent's
// local units) from `before` to `now`: the move of its local position and the change of its size.
struct AnchoredChange {
  Vec2 move;
  Vec2 grow;
};
AnchoredChange anchoredChange(const Anchors& anchors, Vec2 pivot, const Rect& before, const Rect& now);

// Size and pivot of an interface object, in its local (reference pixel) units.
class RectTransform : public Component {
 public:
  Vec2 size() const { return size_; }
  void setSize(Vec2 size) { size_ = size; }
  Vec2 pivot() const { return pivot_; }
  void setPivot(Vec2 pivot) { pivot_ = pivot; }
  // None: the object keeps its place and size whatever its parent's size does.
  const std::optional<Anchors>& anchors() const { return anchors_; }
  void setAnchors(std::optional<Anchors> anchors) { anchors_ = anchors; }
  // An object directly under the canvas whose anchors are points of the screen's safe area
  // (the screen less its insets) rather than of the whole screen: a bar against the top edge
  // then keeps clear of the notch, a panel stretched over it holds what must.
  bool safeArea() const { return safeArea_; }
  void setSafeArea(bool safe) { safeArea_ = safe; }
  // The rectangle in local units around the object's origin.
  Rect localRect() const { return {-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y}; }
  // Axis-aligned rectangle in screen pixels.
  Rect screenRect() const;

 private:
  Vec2 size_{100.0f, 100.0f};
  Vec2 pivot_{0.5f, 0.5f};
  std::optional<Anchors> anchors_;
  bool safeArea_ = false;
};

// Gives `object` the size `size` (reference pixels) and moves and sizes what is anchored in it
// with it, as the layout does when a screen changes.
void resizeWithAnchors(GameObject& object, Vec2 size);

// The rectangle of an interface object; an object without a RectTransform counts as a point.
RectTransform& rectOf(GameObject& object);

bool isInterfaceObject(const GameObject& object);
// The root canvases that are drawn, in drawing order: first those drawn by a camera, with the
// cameras of visibleCameras() in their order, then those drawn over everything; within each
// group by sorting order, then tree order. A canvas of a camera painted over is not drawn.
std::vector<Canvas*> canvasesInDrawingOrder(Scene& scene);
// The active objects of `canvas`'s tree, parents before children.
void forEachInterfaceObject(Canvas& canvas, const std::function<void(GameObject&)>& visit);
// Interface objects in drawing order: the order they are drawn in, and the reverse of the
// order they catch the pointer in.
void forEachInterfaceObject(Scene& scene, const std::function<void(GameObject&)>& visit);

// Lays out every root canvas of the scene (Canvas::layOut) that was not laid out yet: a scene
// being built is laid out before any of its components wakes.
void layOutCanvases(Scene& scene);

void registerCanvasComponents();

}  // namespace platform
