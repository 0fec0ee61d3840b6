// Sprites: a rectangle of a loaded image with a pivot, drawn at a number of pixels per unit.
#pragma once

#include <array>
#include <atomic>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math.h"

struct SDL_Surface;
struct SDL_Texture;
struct SDL_Renderer;
struct SDL_Thread;

namespace platform {

// One image file, shared by all sprites cut from it. Its size is known from the start; its
// pixels are decoded when first drawn (a run that draws nothing decodes nothing).
class Texture {
 public:
  // A PNG file of that size, decoded on first use.
  Texture(std::filesystem::path file, int width, int height);
  // Pixels already decoded; the texture owns the surface.
  explicit Texture(SDL_Surface* surface);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  // The pixels (ABGR8888), decoded on the first call; nullptr (logged once) when the file no
  // longer decodes.
  SDL_Surface* surface();
  bool decoded() const { return surface_ != nullptr; }
  // The GPU copy for `renderer`, made on first use.
  SDL_Texture* textureFor(SDL_Renderer* renderer);
  void releaseGpuCopy();

 private:
  std::filesystem::path file_;
  int width_ = 0;
  int height_ = 0;
  bool decodeTried_ = false;
  SDL_Surface* surface_ = nullptr;
  SDL_Texture* texture_ = nullptr;
  SDL_Renderer* textureRenderer_ = nullptr;
};

// Decodes the pixels of some textures on threads of its own while the frame thread does other
// work (opens the window), the largest first; waits for them when destroyed. Until then the
// frame thread leaves those textures alone. Each is decoded as its first surface() would.
class BackgroundDecode {
 public:
  explicit BackgroundDecode(std::vector<std::shared_ptr<Texture>> textures);
  ~BackgroundDecode();
  BackgroundDecode(const BackgroundDecode&) = delete;
  BackgroundDecode& operator=(const BackgroundDecode&) = delete;

 private:
  static int decodeNext(void* self);

  std::vector<std::shared_ptr<Texture>> textures_;
  std::atomic<size_t> next_{0};
  // SDL's own threads: they free what SDL keeps per thread (its error text) when they end.
  std::vector<SDL_Thread*> threads_;
};

struct Sprite {
  std::string name;                  // last part of the path: "car21"
  std::string path;                  // the resource it came from: "Sprites/car21"; a sheet's
                                     // frame adds its index: "fonts/Number_329×37_3"
  std::shared_ptr<Texture> texture;  // may be null for a sprite without pixels
  Rect rect;                         // pixels in the image, origin top-left
  Vec2 pivot{0.5f, 0.5f};            // 0..1 of the rect, origin bottom-left
  float pixelsPerUnit = 100.0f;
  std::array<float, 4> border{};  // left, bottom, right, top in pixels (sliced sprites)

  // Size in units (world units for world sprites, reference pixels x 1/ppu for interface use).
  Vec2 size() const { return {rect.width / pixelsPerUnit, rect.height / pixelsPerUnit}; }
  // The sprite's own bounds around its pivot, unaffected by any transform.
  Bounds localBounds() const;
  bool hasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
};

using SpriteRef = std::shared_ptr<const Sprite>;

// "Sprites/car21" -> the sprite, loaded once and cached; nullptr (logged) when missing.
SpriteRef loadSprite(std::string_view path);
// The picture `sprite` shows in `language`: the sprite of its path followed by "." and the
// language ("Sprites/menu/versusBtn.en") when there is one, with the original's pivot, border and
// scale, and otherwise `sprite` itself. Objects keep the original; the renderer draws this.
SpriteRef spriteIn(const SpriteRef& sprite, std::string_view language);
// Forgets which sprites have a picture in another language, found or not: the next frames look
// again (the browser's page has just added the pictures of a language).
void forgetLanguageVariants();
// The sprites of a sheet in sheet order; empty (logged) when missing.
const std::vector<SpriteRef>& loadSpriteSheet(std::string_view path);
// Sprites named by their short name ("car21"), looked up under "Sprites/".
SpriteRef spriteByName(std::string_view name);

// Drops the GPU copies (when the renderer goes away).
void releaseSpriteTextures();

// How many images of the loaded sprites have had their pixels decoded.
int decodedSpriteImages();

}  // namespace platform
