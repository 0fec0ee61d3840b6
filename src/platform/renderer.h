// Draws a scene with SDL: world sprites through the cameras, then the interface canvases.
// Headless runs draw into an offscreen surface with SDL's software renderer.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
struct SDL_Vertex;
struct _TTF_Font;

namespace platform {

class Scene;
class Image;
class Text;
class ParticleSystem;

class FrameRenderer {
 public:
  FrameRenderer(bool headless, ScreenSize size, const std::string& title);
  ~FrameRenderer();
  FrameRenderer(const FrameRenderer&) = delete;
  FrameRenderer& operator=(const FrameRenderer&) = delete;

  void draw(Scene& scene);
  // A digest of everything a frame of `scene` would show: equal digests draw equal frames.
  static uint64_t frameDigest(Scene& scene);
  void present();
  bool saveScreenshot(const std::string& path);

 private:
  void drawWorld(Scene& scene, const Camera& camera);
  void drawSprite(const SpriteRenderer& sprite, const Camera& camera);
  // Through `camera` in the world, or in screen pixels under a canvas (camera nullptr).
  void drawParticles(const ParticleSystem& system, const Camera* camera);
  void drawImage(const Image& image);
  void drawText(const Text& text);
  void flush(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices);
  _TTF_Font* font(int pixelSize, int outline);

  bool headless_;
  ScreenSize size_;
  SDL_Window* window_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<std::pair<int, int>, _TTF_Font*> fonts_;
  struct TextCacheEntry {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    unsigned lastUsedFrame = 0;
  };
  std::map<std::string, TextCacheEntry> textCache_;
  unsigned frame_ = 0;
};

}  // namespace platform
