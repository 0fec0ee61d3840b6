// World rendering: cameras and sprite renderers.
#pragma once

#include <optional>
#include <vector>

#include "platform/graphic.h"
#include "platform/sprite.h"

namespace platform {

// Pixel size of the screen (the window, or the headless frame).
struct ScreenSize {
  int width = 540;
  int height = 960;
};
ScreenSize screenSize();
void setScreenSize(ScreenSize size);

// The bands along the screen's edges that a notch, rounded corners or a phone's home bar cover,
// in screen pixels: backgrounds run under them, controls keep out of them.
struct SafeInsets {
  int top = 0;
  int right = 0;
  int bottom = 0;
  int left = 0;
  friend bool operator==(SafeInsets, SafeInsets) = default;
};
SafeInsets safeInsets();
void setSafeInsets(SafeInsets insets);

// The screen height in pixels that a camera's vertical field of view spans: the whole screen,
// or on a screen taller than 9:16 the height of a 9:16 picture as wide as it. A taller screen
// thus sees the world as wide as a 9:16 one, with the view's bottom where a 9:16 screen has it
// and more sky above; a wider one sees as high, with more at the sides. No screen cuts the
// world that a 9:16 one shows.
float viewPixels(ScreenSize screen);

// A perspective (or orthographic) camera looking along +z. Screen points are in pixels with
// the origin at the bottom-left; their z is the distance in front of the camera.
class Camera : public Component {
 public:
  bool isMain() const { return main_; }
  void setMain(bool main) { main_ = main; }
  float fieldOfView() const { return fieldOfView_; }  // vertical, degrees
  void setFieldOfView(float degrees) { fieldOfView_ = degrees; }
  bool orthographic() const { return orthographic_; }
  void setOrthographic(bool ortho) { orthographic_ = ortho; }
  float orthographicSize() const { return orthoSize_; }  // half the view height, units
  void setOrthographicSize(float size) { orthoSize_ = size; }
  // Cameras draw in rising depth, each its world and then the canvases it draws. One that
  // clears first fills the screen with its background, so its picture replaces everything
  // drawn before it (a result camera with a greater depth shows instead of the main one);
  // one that does not draws on top of the pictures before it.
  float depth() const { return depth_; }
  void setDepth(float depth) { depth_ = depth; }
  Color background() const { return background_; }
  void setBackground(Color c) { background_ = c; }
  bool clears() const { return clears_; }
  void setClears(bool clears) { clears_ = clears; }
  // A play field whose highest spot must show below the interface at the top of the screen:
  // x is that spot's world y on the plane z = 0, y the height of the interface band in
  // reference pixels (1080 to the screen's width) below the top of the safe area. Where the
  // screen is too short for both, the camera sees farther, its view's bottom kept in place.
  std::optional<Vec2> fieldTop() const { return fieldTop_; }
  void setFieldTop(Vec2 top) { fieldTop_ = top; }

  // Half the height (units) at `distance` in front of the camera that the field of view spans
  // (viewPixels() of the screen, or less of it to keep the field's top in view).
  float halfHeightAt(float distance) const;
  // Screen pixels per world unit at `distance` in front of the camera.
  float pixelsPerUnitAt(float distance) const;
  Vec3 screenToWorldPoint(Vec3 screen) const;
  Vec3 worldToScreenPoint(Vec3 world) const;

 private:
  bool main_ = false;
  float fieldOfView_ = 60.0f;
  bool orthographic_ = false;
  float orthoSize_ = 5.0f;
  float depth_ = 0.0f;
  Color background_{0.53f, 0.81f, 0.98f, 1.0f};
  bool clears_ = true;
  std::optional<Vec2> fieldTop_;

  // The screen height in pixels the field of view spans, from the bottom edge.
  float spanPixels() const;
  // The eye's point on the screen: the middle of that height.
  Vec2 eyePixel() const;
};

// The active, enabled cameras whose pictures show, in drawing order: rising depth (tree order
// among equals), from the last camera that clears the screen on, since it paints over the
// ones before it. When none clears, all of them.
std::vector<Camera*> visibleCameras(const Scene& scene);

enum class SpriteDrawMode { Simple, Sliced, Tiled };

class SpriteRenderer : public Graphic {
 public:
  SpriteRef sprite() const { return sprite_; }
  void setSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  int sortingOrder() const { return sortingOrder_; }
  void setSortingOrder(int order) { sortingOrder_ = order; }
  SpriteDrawMode drawMode() const { return drawMode_; }
  void setDrawMode(SpriteDrawMode mode) { drawMode_ = mode; }
  // Drawn size in units for sliced and tiled sprites; simple sprites use the sprite's size.
  Vec2 size() const;
  void setSize(Vec2 size) { size_ = size; }
  bool flipX() const { return flipX_; }
  void setFlipX(bool flip) { flipX_ = flip; }

  // Local rectangle drawn (before the transform), around the sprite's pivot.
  Bounds localRect() const;
  // World axis-aligned bounding box of the drawn rectangle at the current transform.
  Bounds bounds() const;

 private:
  SpriteRef sprite_;
  int sortingOrder_ = 0;
  SpriteDrawMode drawMode_ = SpriteDrawMode::Simple;
  std::optional<Vec2> size_;
  bool flipX_ = false;
};

// World-space bounds of a local rectangle under an object's transform.
Bounds transformBounds(const GameObject& object, const Bounds& local);

void registerRenderComponents();

}  // namespace platform
