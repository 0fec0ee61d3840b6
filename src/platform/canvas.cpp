#include "platform/canvas.h"

#include <algorithm>
#include <vector>

#include "platform/component_registry.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace platform {

float Canvas::scaleFactor() { return static_cast<float>(screenSize().width) / kReferenceWidth; }

void Canvas::fitToScreen() {
  const float s = scaleFactor();
  GameObject& o = gameObject();
  if (o.localScale() != Vec3{s, s, 1.0f}) o.setLocalScale({s, s, 1.0f});
  const Vec3 p = o.localPosition();
  if (p.x != 0.0f || p.y != 0.0f) o.setLocalPosition({0.0f, 0.0f, p.z});
}

Rect RectTransform::screenRect() const {
  const Rect r = localRect();
  const Bounds b = transformBounds(gameObject(), {{r.x, r.y, 0}, {r.x + r.width, r.y + r.height, 0}});
  return {b.min.x, b.min.y, b.max.x - b.min.x, b.max.y - b.min.y};
}

RectTransform& rectOf(GameObject& object) {
  if (auto* r = object.getComponent<RectTransform>()) return *r;
  auto& r = object.addComponent<RectTransform>();
  r.setSize({0, 0});
  return r;
}

bool isInterfaceObject(const GameObject& object) { return object.getComponentInParent<Canvas>() != nullptr; }

void forEachInterfaceObject(Scene& scene, const std::function<void(GameObject&)>& visit) {
  std::vector<Canvas*> canvases;
  scene.forEachObject([&](GameObject& o) {
    if (auto* c = o.getComponent<Canvas>(); c && !o.parent()) canvases.push_back(c);
  });
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](Canvas* a, Canvas* b) { return a->sortingOrder() < b->sortingOrder(); });
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    visit(o);
    auto kids = o.children();
    for (auto& k : kids) walk(*k);
  };
  for (Canvas* c : canvases) walk(c->gameObject());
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
