/*
 * Holds the screen's size and insets, converts between pixels and world units for cameras, and
 * works out which cameras draw and what box a sprite covers. Camera conversions all rest on one
 * scale, pixels per unit at a distance from the eye, which comes from the view's height in pixels
 * and its half height in units. That scale is computed anew at each call from the shared screen
 * state, so a new size or inset counts from the next conversion. The last function ties scene
 * field names to the setters of both components.
 */
#include "platform/render.h"

#include <algorithm>
#include <cmath>
#include <iterator>

#include "platform/component_registry.h"
#include "platform/scene.h"

namespace platform {
namespace {
ScreenSize g_screen;
SafeInsets g_insets;

// Reference pixels across the screen's width, as the interface canvases count them.
constexpr float kReferenceScreenWidth = 1080.0f;

}  // namespace

ScreenSize screenSize() { return g_screen; }
void setScreenSize(ScreenSize size) { g_screen = size; }
SafeInsets safeInsets() { return g_insets; }
void setSafeInsets(SafeInsets insets) { g_insets = insets; }

// The view is as tall as the screen but no taller than 16:9 of its width: 1080 by 2400 gives 1920,
// 1080 by 1600 gives 1600.
float viewPixels(ScreenSize screen) {
  const float nineSixteen = static_cast<float>(screen.width) * 16.0f / 9.0f;
  return std::min(static_cast<float>(screen.height), nineSixteen);
}

// Half the height in world units that the camera sees. In perspective it grows with distance: a 60
// degree field of view at distance 10 gives about 5.77. An orthographic camera sees the same at
// any distance.
float Camera::halfHeightAt(float distance) const {
  if (orthographic_) return orthoSize_;
  return distance * std::tan(degToRad(fieldOfView_) * 0.5f);
}

// The pixels the view's full height takes up, shrunk when the field's top would run into the band.
// With a half height of 5, the camera at y 0 and the field's top at 5, the field needs 10 units.
// On a 1080 by 2000 screen, a band of 300 plus an inset of 100 leaves 1600 pixels, so the span is
// 1600 and not 1920.
float Camera::spanPixels() const {
  const ScreenSize screen = screenSize();
  const float view = viewPixels(screen);
  // The field lies on the plane z = 0, so a camera at z = -10 is 10 away from it.
  const float fieldDistance = -gameObject().position().z;
  if (!fieldTop_ || fieldDistance <= 0.0f) return view;
  // The view's bottom on the field's plane stays where it is; the field's top comes no higher
  // than the band's lower edge, which the whole span would otherwise put at `span` pixels.
  const float half = halfHeightAt(fieldDistance);
  const float above = fieldTop_->x - (gameObject().position().y - half);
  const float band = fieldTop_->y * static_cast<float>(screen.width) / kReferenceScreenWidth +
                     static_cast<float>(safeInsets().top);
  const float room = static_cast<float>(screen.height) - band;
  // Keeps the division below from a zero or negative height, and the span from going negative.
  if (above <= 0.0f || room <= 0.0f) return view;
  // The room divided by the units in it is the largest scale that fits; times the full height in
  // units, it is a span.
  return std::min(view, room * 2.0f * half / above);
}

// Half the span up, not half the screen, which pins the view's bottom to pixel row 0 whatever the
// span.
Vec2 Camera::eyePixel() const { return {static_cast<float>(screenSize().width) * 0.5f, spanPixels() * 0.5f}; }

float Camera::pixelsPerUnitAt(float distance) const {
  const float half = halfHeightAt(distance);
  // A zero half height gives scale 0 instead of a division by zero.
  return half == 0.0f ? 0.0f : spanPixels() * 0.5f / half;
}

// The input's z is the distance from the eye, not a world z. With the eye at (0, 0, -10), its
// pixel at (540, 800) and 160 pixels per unit, (700, 960, 10) becomes (1, 1, 0).
Vec3 Camera::screenToWorldPoint(Vec3 screen) const {
  const Vec2 centre = eyePixel();
  const Vec3 eye = gameObject().position();
  const float pixelsPerUnit = pixelsPerUnitAt(screen.z);
  const float unitsPerPixel = pixelsPerUnit == 0.0f ? 0.0f : 1.0f / pixelsPerUnit;
  return {eye.x + (screen.x - centre.x) * unitsPerPixel, eye.y + (screen.y - centre.y) * unitsPerPixel,
          eye.z + screen.z};
}

// The inverse of the conversion above: z comes back as the distance, so the result can be passed
// straight back to it.
Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  const Vec2 centre = eyePixel();
  const Vec3 eye = gameObject().position();
  const float distance = world.z - eye.z;
  const float pixelsPerUnit = pixelsPerUnitAt(distance);
  return {centre.x + (world.x - eye.x) * pixelsPerUnit, centre.y + (world.y - eye.y) * pixelsPerUnit,
          distance};
}

std::vector<Camera*> visibleCameras(const Scene& scene) {
  std::vector<Camera*> cameras;
  scene.forEachObject([&](GameObject& o) {
    if (auto* cam = o.getComponent<Camera>(); cam && cam->isActiveAndEnabled()) cameras.push_back(cam);
  });
  // Lowest depth first; the stable sort keeps cameras of equal depth in scene order.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth() < b->depth(); });
  const auto lastClearing =
      std::find_if(cameras.rbegin(), cameras.rend(), [](const Camera* c) { return c->clears(); });
  // Cameras before the last clearing one would be wiped, so they are dropped. A reverse iterator's
  // base is one past its element, and stepping back keeps the clearing camera itself.
  if (lastClearing != cameras.rend()) cameras.erase(cameras.begin(), std::prev(lastClearing.base()));
  return cameras;
}

Vec2 SpriteRenderer::size() const {
  // A set size counts only for sliced and tiled sprites; a simple one keeps its sprite's own.
  if (size_ && drawMode_ != SpriteDrawMode::Simple) return *size_;
  return sprite_ ? sprite_->size() : Vec2{};
}

// The pivot is a fraction of the size and lands on the origin: size 4 by 2 with pivot (0.5, 0)
// spans (-2, 0) to (2, 2).
Bounds SpriteRenderer::localRect() const {
  if (!sprite_) return {};
  const Vec2 s = size();
  const Vec2 p = sprite_->pivot;
  return {{-p.x * s.x, -p.y * s.y, 0}, {(1 - p.x) * s.x, (1 - p.y) * s.y, 0}};
}

Bounds SpriteRenderer::bounds() const {
  if (!sprite_) {
    const Vec3 p = gameObject().position();
    return {p, p};
  }
  return transformBounds(gameObject(), localRect());
}

// All four corners are needed because a rotation can make any of them the outermost: a unit square
// turned by 45 degrees needs a box about 1.41 wide.
Bounds transformBounds(const GameObject& object, const Bounds& local) {
  const Affine2 m = object.worldMatrix();
  const float z = object.position().z;
  const Vec2 corners[4] = {{local.min.x, local.min.y},
                           {local.max.x, local.min.y},
                           {local.max.x, local.max.y},
                           {local.min.x, local.max.y}};
  // Starts from a real corner; starting from zero would stretch the box to the world's origin.
  Vec2 lo = m.apply(corners[0]), hi = lo;
  for (const Vec2& c : corners) {
    const Vec2 w = m.apply(c);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return {{lo.x, lo.y, z}, {hi.x, hi.y, z}};
}

namespace {

constexpr EnumName<SpriteDrawMode> kDrawModeNames[] = {
    {"simple", SpriteDrawMode::Simple},
    {"sliced", SpriteDrawMode::Sliced},
    {"tiled", SpriteDrawMode::Tiled},
};

}  // namespace

void registerRenderComponents() {
  registerComponentType("Camera", [](const SceneFields& f) {
    auto cam = std::make_unique<Camera>();
    f.set(*cam, &Camera::setMain, "main");
    f.set(*cam, &Camera::setFieldOfView, "fieldOfView");
    f.set(*cam, &Camera::setOrthographic, "orthographic");
    f.set(*cam, &Camera::setOrthographicSize, "orthographicSize");
    f.set(*cam, &Camera::setDepth, "depth");
    f.set(*cam, &Camera::setClears, "clears");
    f.set(*cam, &Camera::setBackground, "color");
    f.set(*cam, &Camera::setFieldTop, "fieldTop");
    return cam;
  });
  registerComponentType("SpriteRenderer", [](const SceneFields& f) {
    auto r = std::make_unique<SpriteRenderer>();
    f.set(*r, &SpriteRenderer::setSprite, "sprite");
    f.set(*r, &SpriteRenderer::setSortingOrder, "order");
    f.set(*r, &SpriteRenderer::setColor, "color");
    f.set(*r, &SpriteRenderer::setDrawMode, "drawMode", kDrawModeNames);
    f.set(*r, &SpriteRenderer::setSize, "size");
    f.set(*r, &SpriteRenderer::setFlipX, "flipX");
    return r;
  });
}

}  // namespace platform
