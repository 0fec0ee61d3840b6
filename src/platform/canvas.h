// The interface's canvas: screen pixels laid out for a 1080 x 1920 reference screen.
//
// An interface object is any object under an object with a Canvas. The canvas object sits at
// the screen's bottom-left corner and is scaled by screen width / 1080, so local positions and
// sizes below it are reference pixels and world positions are screen pixels.
#pragma once

#include <functional>
#include <vector>

#include "platform/object.h"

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
  // The camera that draws the canvas: the canvas is drawn right after that camera's world
  // (so a later camera that clears covers it too) and stays in screen pixels. A canvas without
  // one, or whose camera is not active and enabled, is drawn over every camera's picture.
  Camera* worldCamera() const;
  void setWorldCamera(Camera* camera);
  // The camera it is drawn with now, or nullptr when drawn over everything.
  Camera* drawingCamera() const;
  // Screen pixels per reference pixel.
  static float scaleFactor();
  void fitToScreen();

 private:
  int sortingOrder_ = 0;
  // The camera's object: the camera may go with its scene object before the canvas does.
  ObjectRef cameraObject_;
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

void registerCanvasComponents();

}  // namespace platform
