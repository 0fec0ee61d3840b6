// Draws a scene with SDL: world sprites through the cameras, then the interface canvases.
// Headless runs draw into an offscreen surface with SDL's software renderer. The game's
// screen (the picture) keeps its size for the run; SDL scales it into the window at whatever
// size the window has, centred between bars, and maps the pointer back into it.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/event_system.h"
#include "platform/frame_ops.h"
#include "platform/render.h"
#include "platform/sprite.h"
#include "platform/window_fit.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;

namespace platform {

class Scene;
class Texture;
class Image;
class Text;
class ParticleSystem;

struct FrameTarget {
  bool headless = true;
  ScreenSize output;   // the window, or the headless frame, in pixels
  ScreenSize picture;  // the game's screen shown in it
  std::string title;
  std::optional<std::pair<int, int>> position;  // of the window; centred when unset
  bool maximized = false;
  std::string icon;  // resource path of the window's icon
  // The picture is kept in a texture between frames and only the parts that changed are drawn
  // again (a desktop window); otherwise every frame is drawn whole.
  bool keepsPicture = false;
};

// What SDL's software triangle filler needs to know to draw a textured quad right: a texture
// width of 0 when triangles are not filled in software.
struct SoftwareFill {
  float texelWidth = 0.0f;  // the texture's width in pixels
  float areaScale = 1.0f;   // frame pixels covered per picture pixel
};

// The highlight around the control the keys' focus stands on: a sliced frame drawn over the
// interface, kFocusFrameMargin reference pixels outside the control's rectangle and up to
// kFocusFrameSwell more as it pulses.
inline constexpr const char* kFocusFrameSprite = "Sprites/focusFrame";
inline constexpr float kFocusFrameMargin = 32.0f;
inline constexpr float kFocusFrameSwell = 8.0f;

class FrameRenderer {
 public:
  explicit FrameRenderer(const FrameTarget& target);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  void draw(Scene& scene);
  // A digest of everything a frame of `scene` would show: equal digests draw equal frames.
  static uint64_t frameDigest(Scene& scene);
  // The images a frame of `scene` would draw now, in no particular order.
  static std::vector<std::shared_ptr<Texture>> texturesToDraw(Scene& scene);
  void present();
  // The whole frame, bars included, as PNG.
  bool saveScreenshot(const std::string& path);

  // The next frame is drawn whole.
  void invalidate() { redrawAll_ = true; }
  // A window's picture takes the largest 9:16 size its pixels hold now (the screen size the
  // game lays itself out for follows). Returns whether it changed.
  bool followOutput();

  void toggleFullscreen();
  // Notes the window's place and size after it moved or changed size.
  void windowChanged();
  std::optional<PixelRect> normalWindow() const;
  bool maximized() const;

 private:
  void drawBars();
  // The world through each camera, the canvases, the focus frame.
  void drawScene(Scene& scene);
  // Draws what changed since the last frame into the kept picture and shows it.
  void drawKept(Scene& scene, SDL_Color clear);
  void drawFocusFrame(const EventSystem::FocusFrame& focus);
  void drawWorld(Scene& scene, const Camera& camera);
  void drawSprite(const SpriteRenderer& sprite, const Camera& camera);
  // Through `camera` in the world, or in screen pixels under a canvas (camera nullptr).
  void drawParticles(const ParticleSystem& system, const Camera* camera);
  void drawImage(const Image& image);
  void drawText(const Text& text);
  void flush(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices);
  // What cutting large quads for SDL's software triangle filler needs; nothing on a GPU.
  SoftwareFill softwareFill(float textureWidth) const;

  bool headless_;
  ScreenSize size_;  // the picture
  // The window's place and size when last neither maximised nor fullscreen.
  PixelRect normalWindow_;
  // Whether the window was maximised when it went fullscreen.
  bool maximizedBeforeFullscreen_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  bool fillsInSoftware_ = false;
  bool keepsPicture_ = false;
  SDL_Texture* picture_ = nullptr;
  std::vector<DrawOp> shown_;  // the kept picture's calls
  bool redrawAll_ = true;
  std::vector<DrawOp>* recording_ = nullptr;  // while set, calls are listed here, not drawn
  struct TextCacheEntry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    unsigned lastUsedFrame = 0;
  };
  std::map<std::string, TextCacheEntry> textCache_;
  SpriteRef focusSprite_;
  // The fonts' generation the cached texts were drawn with (text_layout.h).
  unsigned textFontGeneration_ = 0;
  unsigned frame_ = 0;
  std::string language_;  // the language of the frame being drawn (platform/texts.h)
};

}  // namespace platform
