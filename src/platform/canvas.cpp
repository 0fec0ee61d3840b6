/*
 * Keeps interface trees fitted to the screen, and lists and walks them in drawing order.
 * Canvas::fitToScreen runs at awake and at every update: it sets scale and origin, and calls
 * layOut only when the reference screen or safe area differs from laidOut_. From there follow and
 * layOutChildren call each other down the tree, passing each parent's old and new rectangle.
 * Layout applies differences, not absolute places, so laidOut_ must always describe the rectangles
 * the tree was last fitted to.
 */
#include "platform/canvas.h"

#include <algorithm>
#include <vector>

#include "platform/component_registry.h"
#include "platform/render.h"
#include "platform/scene.h"

namespace platform {

// The width is fixed and the height takes the screen's shape: 1536 x 2048 pixels give 1080 * 2048
// / 1536 = 1440. A width of 0 counts as 1, which avoids a division by zero.
Vec2 referenceScreen() {
  const ScreenSize s = screenSize();
  return {kReferenceWidth,
          kReferenceWidth * static_cast<float>(s.height) / static_cast<float>(std::max(1, s.width))};
}

Rect referenceSafeArea() {
  const Vec2 screen = referenceScreen();
  const SafeInsets in = safeInsets();
  const float perPixel = 1.0f / Canvas::scaleFactor();
  const float left = in.left * perPixel, right = in.right * perPixel;
  const float top = in.top * perPixel, bottom = in.bottom * perPixel;
  // The y axis points up, so the bottom inset is the origin. Insets larger than the screen leave
  // an empty rectangle, never a negative size.
  return {left, bottom, std::max(0.0f, screen.x - left - right), std::max(0.0f, screen.y - bottom - top)};
}

AnchoredChange anchoredChange(const Anchors& anchors, Vec2 pivot, const Rect& before, const Rect& now) {
  // Each of the object's edges moves as the point of the parent's rectangle it is tied to; the
  // pivot goes with its share of the span between them.
  const auto axis = [](float min, float max, float own, float from, float fromSize, float to, float toSize) {
    const float low = (to + min * toSize) - (from + min * fromSize);
    const float high = (to + max * toSize) - (from + max * fromSize);
    // For a parent growing from 1920 to 2520 high at y 0: anchors at 1 and 1 give low = high =
    // 600, so the object moves 600 and keeps its size. Anchors at 0 and 1 with pivot 0.5 give low
    // 0 and high 600: it moves 300 and grows 600.
    return std::pair{low + own * (high - low), high - low};
  };
  const auto [moveX, growX] =
      axis(anchors.min.x, anchors.max.x, pivot.x, before.x, before.width, now.x, now.width);
  const auto [moveY, growY] =
      axis(anchors.min.y, anchors.max.y, pivot.y, before.y, before.height, now.y, now.height);
  return {{moveX, moveY}, {growX, growY}};
}

namespace {

// The rectangle of an object of `size` and `pivot` in its own local units.
Rect rectAround(Vec2 size, Vec2 pivot) { return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; }

void follow(GameObject& child, RectTransform& rect, const Rect& before, const Rect& now);

// Lays out the children of an object whose rectangle went from `before` to `now`.
void layOutChildren(GameObject& parent, const Rect& before, const Rect& now) {
  // Inactive children are laid out too, so a hidden panel fits when it is shown. A child without a
  // RectTransform ends the walk for its whole branch.
  for (const auto& child : parent.children())
    if (auto* rect = child->getComponent<RectTransform>(); rect && !child->isDestroyed())
      follow(*child, *rect, before, now);
}

// Moves and sizes `child` with its parent's rectangle, then its own children with it.
void follow(GameObject& child, RectTransform& rect, const Rect& before, const Rect& now) {
  // Read before setSize, since the children need the old rectangle as well as the new one.
  const Vec2 sizeBefore = rect.size();
  if (rect.anchors() && before != now) {
    const AnchoredChange change = anchoredChange(*rect.anchors(), rect.pivot(), before, now);
    rect.setSize(sizeBefore + change.grow);
    const Vec3 at = child.localPosition();
    child.setLocalPosition({at.x + change.move.x, at.y + change.move.y, at.z});
  }
  // These rectangles are in the child's own units. If it only moved, they are equal and nothing
  // below it changes, because its descendants move with its transform.
  layOutChildren(child, rectAround(sizeBefore, rect.pivot()), rectAround(rect.size(), rect.pivot()));
}

}  // namespace

// The object's position is left alone, so it grows around its pivot; only its descendants are
// moved.
void resizeWithAnchors(GameObject& object, Vec2 size) {
  RectTransform& rect = rectOf(object);
  const Rect before = rectAround(rect.size(), rect.pivot());
  rect.setSize(size);
  layOutChildren(object, before, rectAround(size, rect.pivot()));
}

float Canvas::scaleFactor() { return static_cast<float>(screenSize().width) / kReferenceWidth; }

void Canvas::fitToScreen() {
  const float s = scaleFactor();
  GameObject& o = gameObject();
  if (o.localScale() != Vec3{s, s, 1.0f}) o.setLocalScale({s, s, 1.0f});
  const Vec3 p = o.localPosition();
  if (p.x != 0.0f || p.y != 0.0f) o.setLocalPosition({0.0f, 0.0f, p.z});
  // The reference width is constant, so comparing heights is enough. Without insets, going from
  // 1080 x 1920 to 540 x 960 changes the scale to 0.5 but lays nothing out.
  if (!laidOut_ || laidOut_->screen.height != referenceScreen().y || laidOut_->safe != referenceSafeArea())
    layOut();
}

void Canvas::layOut() {
  // The canvas's rectangle is the screen, with its origin at the bottom-left corner; the scenes
  // are written for the reference screen, with no insets.
  const Rect design{0.0f, 0.0f, kReferenceWidth, kReferenceHeight};
  // Copies, taken before laidOut_ is overwritten below.
  const Rect screenBefore = laidOut_ ? laidOut_->screen : design;
  const Rect safeBefore = laidOut_ ? laidOut_->safe : design;
  const Vec2 screen = referenceScreen();
  laidOut_ = LaidOut{{0.0f, 0.0f, screen.x, screen.y}, referenceSafeArea()};
  for (const auto& child : gameObject().children()) {
    auto* rect = child->getComponent<RectTransform>();
    if (!rect || child->isDestroyed()) continue;
    // The flag is read only here, for direct children of the canvas; deeper objects follow their
    // parent's rectangle whatever their flag says.
    if (rect->safeArea())
      follow(*child, *rect, safeBefore, laidOut_->safe);
    else
      follow(*child, *rect, screenBefore, laidOut_->screen);
  }
}

void layOutCanvases(Scene& scene) {
  scene.forEachObject([](GameObject& o) {
    if (auto* canvas = o.getComponent<Canvas>(); canvas && !o.parent()) canvas->fitToScreen();
  });
}

Rect RectTransform::screenRect() const {
  const Rect r = localRect();
  const Bounds b = transformBounds(gameObject(), {{r.x, r.y, 0}, {r.x + r.width, r.y + r.height, 0}});
  return {b.min.x, b.min.y, b.max.x - b.min.x, b.max.y - b.min.y};
}

// A lookup can add a component, which moves the object's component list, so don't call this while
// iterating over that list. The added rectangle is zero-sized instead of the default 100 x 100.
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

Camera* Canvas::drawingCamera() const {
  Camera* camera = worldCamera();
  return camera && camera->isActiveAndEnabled() ? camera : nullptr;
}

// With two visible cameras, their canvases form groups 0 and 1 and those drawn over everything
// form group 2. An active camera absent from the visible ones gives -1, which drops its canvas.
std::vector<Canvas*> canvasesInDrawingOrder(Scene& scene) {
  const std::vector<Camera*> cameras = visibleCameras(scene);
  // Each canvas's place among the groups: its camera's index, or one past the last camera.
  auto group = [&](const Canvas* c) -> std::ptrdiff_t {
    Camera* camera = c->drawingCamera();
    if (!camera) return static_cast<std::ptrdiff_t>(cameras.size());
    const auto at = std::find(cameras.begin(), cameras.end(), camera);
    return at == cameras.end() ? -1 : at - cameras.begin();
  };
  std::vector<std::pair<std::ptrdiff_t, Canvas*>> canvases;
  scene.forEachObject([&](GameObject& o) {
    if (auto* c = o.getComponent<Canvas>(); c && !o.parent())
      if (const std::ptrdiff_t g = group(c); g >= 0) canvases.emplace_back(g, c);
  });
  // The sort must be stable: canvases equal in group and sorting order keep their tree order.
  std::stable_sort(canvases.begin(), canvases.end(), [](const auto& a, const auto& b) {
    if (a.first != b.first) return a.first < b.first;
    return a.second->sortingOrder() < b.second->sortingOrder();
  });
  std::vector<Canvas*> ordered;
  for (const auto& [g, c] : canvases) ordered.push_back(c);
  return ordered;
}

void forEachInterfaceObject(Canvas& canvas, const std::function<void(GameObject&)>& visit) {
  // An inactive or destroyed object hides its whole branch from the visitor.
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.activeSelf() || o.isDestroyed()) return;
    visit(o);
    // A copy taken after the visit: children added by visiting their parent are walked, and later
    // changes to the list do not disturb the loop.
    auto kids = o.children();
    for (auto& k : kids) walk(*k);
  };
  walk(canvas.gameObject());
}

void forEachInterfaceObject(Scene& scene, const std::function<void(GameObject&)>& visit) {
  for (Canvas* c : canvasesInDrawingOrder(scene)) forEachInterfaceObject(*c, visit);
}

void registerCanvasComponents() {
  // The entry names no camera, so a canvas built here is drawn over everything until
  // setWorldCamera is called.
  registerComponentType("Canvas", [](const SceneFields& f) {
    auto c = std::make_unique<Canvas>();
    f.set(*c, &Canvas::setSortingOrder, "order");
    return c;
  });
  registerComponentType("RectTransform", [](const SceneFields& f) {
    auto r = std::make_unique<RectTransform>();
    f.set(*r, &RectTransform::setSize, "size");
    f.set(*r, &RectTransform::setPivot, "pivot");
    const std::optional<Vec2> min = f.vec2("anchorMin"), max = f.vec2("anchorMax");
    if (min || max) r->setAnchors(Anchors{min.value_or(*max), max.value_or(*min)});
    f.set(*r, &RectTransform::setSafeArea, "safeArea");
    return r;
  });
}

}  // namespace platform
