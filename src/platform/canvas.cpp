/*
 * Sizes canvases to the screen and decides the order in which they and their objects are visited.
 * Canvases are grouped by the camera that draws them, then sorted by their own order within a
 * group. The walk over interface objects follows that order, going from parent to child.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <vector>

#include "platform/component_registry.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace platform {

// Only the width counts: a screen twice the reference width gives 2, whatever its height.
float Canvas::scaleFactor() { return static_cast<float>(screenSize().width) / kReferenceWidth; }

// Writes a value only when it differs, and keeps the canvas's own z.
void Canvas::fitToScreen() {
  const float s = scaleFactor();
  GameObject& o = gameObject();
  if (o.localScale() != Vec3{s, s, 1.0f}) o.setLocalScale({s, s, 1.0f});
  const Vec3 p = o.localPosition();
  if (p.x != 0.0f || p.y != 0.0f) o.setLocalPosition({0.0f, 0.0f, p.z});
}

// The local rectangle's corners go through the object's transform as bounds at depth 0, and x and
// y of the result form the rectangle.
Rect RectTransform::screenRect() const {
  const Rect r = localRect();
  const Bounds b = transformBounds(gameObject(), {{r.x, r.y, 0}, {r.x + r.width, r.y + r.height, 0}});
  return {b.min.x, b.min.y, b.max.x - b.min.x, b.max.y - b.min.y};
}

// A newly added rectangle gets size zero, so it covers no area until someone sizes it.
RectTransform& rectOf(GameObject& object) {
  if (auto* r = object.getComponent<RectTransform>()) return *r;
  auto& r = object.addComponent<RectTransform>();
  r.setSize({0, 0});
  return r;
}

bool isInterfaceObject(const GameObject& object) { return object.getComponentInParent<Canvas>() != nullptr; }

Camera* Canvas::worldCamera() const {
  const auto object = cameraObject_.lock();
  return object ? object->getComponent<Camera>() : nullptr;
}

void Canvas::setWorldCamera(Camera* camera) {
  cameraObject_ = camera ? camera->gameObject().ref() : ObjectRef{};
}

// A disabled or inactive camera counts as none, which moves its canvas to the group after all
// cameras.
Camera* Canvas::drawingCamera() const {
  Camera* camera = worldCamera();
  return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

std::vector<Canvas*> canvasesInDrawingOrder(Scene& scene) {
  const std::vector<Camera*> cameras = visibleCameras(scene);
  // Each canvas's place among the groups: its camera's index, or one past the last camera.
  auto group = [&](const Canvas* c) -> std::ptrdiff_t {
    Camera* camera = c->drawingCamera();
    if (!camera) return static_cast<std::ptrdiff_t>(cameras.size());
    const auto at = std::find(cameras.begin(), cameras.end(), camera);
    // With two visible cameras the groups are 0 and 1, and 2 for canvases without a camera. A
    // drawing camera missing from the visible list gives -1, and its canvas is left out.
    return at == cameras.end() ? -1 : at - cameras.begin();
  };
  std::vector<std::pair<std::ptrdiff_t, Canvas*>> canvases;
  scene.forEachObject([&](GameObject& o) {
    // Only canvases on root objects are listed; a nested one is reached by walking its root.
    if (auto* c = o.getComponent<Canvas>(); c && !o.parent())
      if (const std::ptrdiff_t g = group(c); g >= 0) canvases.emplace_back(g, c);
  });
  // Stable, so canvases equal in group and order keep the order in which the scene visited them.
  std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->sortingOrder() < b.second->sortingOrder();
  });
  std::vector<Canvas*> ordered;
  for (const auto& [g, c] : canvases) ordered.push_back(c);
  return ordered;
}

void forEachInterfaceObject(Canvas& canvas, const std::function<void(GameObject&)>& visit) {
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    // Returning here skips the whole subtree, so children of an inactive object are not visited
    // even if active themselves.
    if (!o.activeSelf() || o.isDestroyed()) return;
    visit(o);
    auto kids = o.children();
    for (auto& k : kids) walk(*k);
  };
  walk(canvas.gameObject());
}

void forEachInterfaceObject(Scene& scene, const std::function<void(GameObject&)>& visit) {
  for (Canvas* c : canvasesInDrawingOrder(scene)) forEachInterfaceObject(*c, visit);
}

void registerCanvasComponents() {
  registerComponentType("Canvas", [](const SceneFields& f) {
    auto c = std::make_unique<Canvas>();
    f.set(*c, &Canvas::setSortingOrder, "order");
    return c;
  });
  registerComponentType("RectTransform", [](const SceneFields& f) {
    auto r = std::make_unique<RectTransform>();
    f.set(*r, &RectTransform::setSize, "size");
    f.set(*r, &RectTransform::setPivot, "pivot");
    return r;
  });
}

}  // namespace platform
