/*
 * Loads sprites and sheets from PNG and JSON resources, caches them by path and puts off the
 * costly work on their pixels. Loading normally reads just the PNG header for the size;
 * Texture::surface() decodes on demand and textureFor() uploads the result to a renderer.
 * BackgroundDecode calls surface() ahead of time on its own threads. Failed loads are cached too,
 * so a missing sprite is searched for and logged once. Neither the caches nor the textures have a
 * lock, so loading and drawing belong on one thread.
 */
#include "platform/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <map>
#include <optional>
#include <string_view>
#include <utility>
#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/texts.h"

namespace platform {

namespace {

// The PNG's pixels as ABGR8888, or nullptr (logged).
SDL_Surface* decodePng(const std::filesystem::path& file) {
  SDL_Surface* loaded = IMG_Load(file.string().c_str());
  if (!loaded) {
    logWarning("cannot load image " + file.string() + ": " + IMG_GetError());
    return nullptr;
  }
  // An image with an alpha channel comes out of the decoder in that format already.
  if (loaded->format->format == SDL_PIXELFORMAT_ABGR8888) return loaded;
  // The conversion makes a new surface, so the loaded one is freed here. The caller owns whichever
  // surface is returned.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ABGR8888, 0);
  SDL_FreeSurface(loaded);
  return rgba;
}

}  // namespace

Texture::Texture(std::filesystem::path file, int width, int height)
    : file_(std::move(file)), width_(width), height_(height) {}

// Counts as already tried, since there is no file to decode: with a null surface, surface()
// returns null instead of opening an empty path.
Texture::Texture(SDL_Surface* surface)
    : width_(surface ? surface->w : 0),
      height_(surface ? surface->h : 0),
      decodeTried_(true),
      surface_(surface) {}

Texture::~Texture() {
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_FreeSurface(surface_);
}

SDL_Surface* Texture::surface() {
  if (!decodeTried_) {
    // Set before decoding, so a file that fails is tried and logged once rather than at every
    // draw. The flag is a plain bool: two threads must not call this on the same texture at once.
    decodeTried_ = true;
    surface_ = decodePng(file_);
  }
  return surface_;
}

SDL_Texture* Texture::textureFor(SDL_Renderer* renderer) {
  // One GPU copy is kept, for the renderer that asked last. Alternating between two renderers
  // would upload the image again on each call.
  if (texture_ && textureRenderer_ == renderer) return texture_;
  if (texture_) SDL_DestroyTexture(texture_);
  SDL_Surface* pixels = surface();
  // If the upload fails, texture_ stays null and the next call tries again from the surface
  // already decoded.
  texture_ = pixels ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
  if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
  textureRenderer_ = renderer;
  return texture_;
}

// Must run while the renderer still exists: SDL frees a renderer's textures along with it, and a
// pointer kept here would be destroyed a second time later. The decoded surface stays, so the next
// textureFor() only has to upload.
void Texture::releaseGpuCopy() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
  textureRenderer_ = nullptr;
}

BackgroundDecode::BackgroundDecode(std::vector<std::shared_ptr<Texture>> textures)
    : textures_(std::move(textures)) {
#ifndef __EMSCRIPTEN__
  // SDL works out what the processor can do on its first question and keeps it, but not
  // safely across threads: a question asked meanwhile from the frame thread can see it half
  // done and pick slower, differently rounding blending for good. Ask once before any thread.
  (void)SDL_HasSSE2();
  // The browser gives the game one thread: there each image waits for its first draw.
  std::sort(textures_.begin(), textures_.end());
  // Sorting by pointer has put equal entries side by side, as unique() needs. A texture left in
  // twice could be decoded by two threads at once.
  textures_.erase(std::unique(textures_.begin(), textures_.end()), textures_.end());
  // decodeNext() dereferences the entries unchecked, so the nulls have to go here.
  std::erase_if(textures_, [](const auto& t) { return !t || t->decoded(); });
  auto pixels = [](const std::shared_ptr<Texture>& t) { return int64_t{t->width()} * t->height(); };
  // Starting with the largest keeps one big image from being begun last while the other threads
  // have nothing left to do.
  std::stable_sort(textures_.begin(), textures_.end(),
                   [&](const auto& a, const auto& b) { return pixels(a) > pixels(b); });
  // A few threads are enough: the window takes longer to open than they take.
  const size_t count =
      std::min<size_t>(std::min<size_t>(textures_.size(), 4), std::max(1, SDL_GetCPUCount()));
  // Ten textures give 4 threads on eight cores and 2 on two cores; an empty list gives none. A
  // thread that cannot be created is left out, and its share falls to the others or to the first
  // draw. textures_ must not change once the first thread runs.
  for (size_t i = 0; i < count; ++i)
    if (SDL_Thread* thread = SDL_CreateThread(&BackgroundDecode::decodeNext, "decode", this))
      threads_.push_back(thread);
#endif
}

BackgroundDecode::~BackgroundDecode() {
  // The threads use textures_ and next_ through `this`, so they must end before those members are
  // destroyed.
  for (SDL_Thread* thread : threads_) SDL_WaitThread(thread, nullptr);
}

int BackgroundDecode::decodeNext(void* self) {
  auto& decode = *static_cast<BackgroundDecode*>(self);
  // The atomic increment gives each index to one thread only. With three textures and two threads,
  // 0, 1 and 2 are handed out for work, then each thread draws a number past the end, 3 or 4, and
  // stops.
  for (size_t i = decode.next_++; i < decode.textures_.size(); i = decode.next_++)
    decode.textures_[i]->surface();
  return 0;
}

Bounds Sprite::localBounds() const {
  const Vec2 s = size();
  // A sprite of 2 by 1 units with its pivot at (0.5, 0) reaches from (-1, 0) to (1, 1).
  return {{-pivot.x * s.x, -pivot.y * s.y, 0.0f}, {(1.0f - pivot.x) * s.x, (1.0f - pivot.y) * s.y, 0.0f}};
}

namespace {

struct Cache {
  // A null value records a sprite that could not be loaded.
  std::map<std::string, SpriteRef, std::less<>> sprites;
  std::map<std::string, std::vector<SpriteRef>, std::less<>> sheets;
  // Weak, so this list keeps no image alive. Entries whose texture is gone are skipped by the
  // readers, not removed.
  std::vector<std::weak_ptr<Texture>> textures;
};

Cache& cache() {
  static Cache c;
  return c;
}

// Width and height from a PNG's header (signature, then the IHDR chunk first); nullopt when
// the file does not start like a PNG.
std::optional<std::pair<int, int>> pngSize(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  // Enough for the 8 signature bytes, the chunk length, the chunk type at 12, the width at 16 and
  // the height at 20.
  unsigned char h[24];
  if (!in.read(reinterpret_cast<char*>(h), sizeof h)) return std::nullopt;
  static constexpr unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  if (!std::equal(std::begin(kSignature), std::end(kSignature), h) ||
      std::string_view(reinterpret_cast<char*>(h + 12), 4) != "IHDR")
    return std::nullopt;
  auto big = [&](int at) {
    // PNG numbers are big-endian: the bytes 0, 0, 1, 64 give 320. The casts come before the shifts
    // because a byte would otherwise become a signed int, which 24 places can overflow.
    return static_cast<uint32_t>(h[at]) << 24 | static_cast<uint32_t>(h[at + 1]) << 16 |
           static_cast<uint32_t>(h[at + 2]) << 8 | h[at + 3];
  };
  const uint32_t w = big(16), hgt = big(20);
  // The format allows 2^31 - 1; anything near that is no sprite.
  if (w == 0 || hgt == 0 || w > 1u << 15 || hgt > 1u << 15) return std::nullopt;
  return std::pair{static_cast<int>(w), static_cast<int>(hgt)};
}

std::shared_ptr<Texture> loadTexture(const std::filesystem::path& file) {
  std::shared_ptr<Texture> texture;
  if (const auto size = pngSize(file)) {
    texture = std::make_shared<Texture>(file, size->first, size->second);
  } else {
    // Not a PNG by its header: decoding says what is wrong with it, now.
    SDL_Surface* pixels = decodePng(file);
    if (!pixels) return nullptr;
    texture = std::make_shared<Texture>(pixels);
  }
  // Registered here so that releaseSpriteTextures() and decodedSpriteImages() reach the image,
  // whichever loader asked for it.
  cache().textures.push_back(texture);
  return texture;
}

std::optional<nlohmann::json> readJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  // A file that cannot be opened gives nullopt without a log line; only malformed JSON is logged
  // here.
  if (!in) return std::nullopt;
  try {
    return nlohmann::json::parse(in);
  } catch (const std::exception& e) {
    logWarning("bad metadata " + file.string() + ": " + e.what());
    return std::nullopt;
  }
}

std::string lastPart(std::string_view path) {
  const size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The name must be set before this call, since the warnings use it. Metadata that is not a JSON
// object has no members to find and changes nothing.
void applyMeta(Sprite& sprite, const nlohmann::json& meta) {
  // Metadata comes from files an artist edits: a bad field keeps its default, with a warning.
  auto number = [&](const nlohmann::json& v, float& out, const char* what) {
    if (v.is_number())
      out = v.get<float>();
    else
      logWarning("sprite " + sprite.name + ": \"" + what + "\" is not a number");
  };
  if (auto it = meta.find("pivot"); it != meta.end()) {
    if (it->is_array() && it->size() == 2) {
      number((*it)[0], sprite.pivot.x, "pivot");
      number((*it)[1], sprite.pivot.y, "pivot");
    } else {
      logWarning("sprite " + sprite.name + ": \"pivot\" must be [x, y]");
    }
  }
  if (auto it = meta.find("ppu"); it != meta.end()) {
    // Read into a copy, so that zero, a negative or an infinite value never reaches the sprite,
    // whose size() divides by it. When the field is not a number, the copy still holds the old
    // scale and passes the test.
    float ppu = sprite.pixelsPerUnit;
    number(*it, ppu, "ppu");
    if (ppu > 0.0f && std::isfinite(ppu))
      sprite.pixelsPerUnit = ppu;
    else
      logWarning("sprite " + sprite.name + ": \"ppu\" must be above 0");
  }
  if (auto it = meta.find("border"); it != meta.end()) {
    if (it->is_array() && it->size() == 4) {
      // Each side stands alone: [10, "x", 10, 10] gives 10, 0, 10, 10 and one warning.
      for (size_t i = 0; i < 4; ++i) number((*it)[i], sprite.border[i], "border");
    } else {
      logWarning("sprite " + sprite.name + ": \"border\" must be [left, bottom, right, top]");
    }
  }
}

}  // namespace

SpriteRef loadSprite(std::string_view path) {
  auto& sprites = cache().sprites;
  // A cached null is returned as well, without another search or warning.
  if (auto it = sprites.find(path); it != sprites.end()) return it->second;
  SpriteRef result;
  if (auto file = findResourceFile(path, {".png"})) {
    if (auto texture = loadTexture(*file)) {
      auto sprite = std::make_shared<Sprite>();
      sprite->name = lastPart(path);
      sprite->path = path;
      sprite->texture = texture;
      sprite->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
      // The metadata file is optional; without it the sprite keeps the centred pivot, 100 pixels
      // per unit and no border.
      if (auto metaFile = findResourceFile(path, {".sprite.json"}))
        if (auto meta = readJson(*metaFile)) applyMeta(*sprite, *meta);
      result = sprite;
    }
  } else {
    logWarning("no sprite \"" + std::string(path) + "\"");
  }
  sprites.emplace(std::string(path), result);
  return result;
}

namespace {
// A sprite's pictures in other languages, found or not, by sprite and language.
std::map<std::pair<const Sprite*, std::string>, SpriteRef>& languageVariants() {
  // The key is a bare address, so a sprite given to spriteIn() must outlive its entry, or a later
  // sprite at that address would get its picture. Those from loadSprite() stay alive in the cache.
  static std::map<std::pair<const Sprite*, std::string>, SpriteRef> variants;
  return variants;
}
}  // namespace

void forgetLanguageVariants() { languageVariants().clear(); }

SpriteRef spriteIn(const SpriteRef& sprite, std::string_view language) {
  if (!sprite || language == kDefaultLanguage) return sprite;
  auto& variants = languageVariants();
  const auto key = std::make_pair(sprite.get(), std::string(language));
  if (auto it = variants.find(key); it != variants.end()) return it->second;
  // Also what is cached when no picture exists for the language, so the renderer does not search
  // the resources again every frame.
  SpriteRef result = sprite;
  const std::string path = sprite->path + "." + std::string(language);
  if (auto file = findResourceFile(path, {".png"})) {
    if (auto texture = loadTexture(*file)) {
      // The same picture in other words: placed, cut and scaled as the original.
      auto variant = std::make_shared<Sprite>(*sprite);
      variant->path = path;
      variant->texture = texture;
      // The variant is an image of its own, even for a frame cut from a sheet, so its rect covers
      // the whole image.
      variant->rect = {0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height())};
      result = variant;
    }
  }
  variants.emplace(key, result);
  return result;
}

const std::vector<SpriteRef>& loadSpriteSheet(std::string_view path) {
  auto& sheets = cache().sheets;
  if (auto it = sheets.find(path); it != sheets.end()) return it->second;
  std::vector<SpriteRef> frames;
  auto image = findResourceFile(path, {".png"});
  auto metaFile = findResourceFile(path, {".sheet.json"});
  std::shared_ptr<Texture> texture = image ? loadTexture(*image) : nullptr;
  std::optional<nlohmann::json> meta = metaFile ? readJson(*metaFile) : std::nullopt;
  if (texture && meta && meta->contains("frames")) {
    int index = 0;
    for (const auto& f : (*meta)["frames"]) {
      auto sprite = std::make_shared<Sprite>();
      sprite->name = lastPart(path) + "_" + std::to_string(index);
      // The index moves on here, so the warning below counts from 1: the sprite ending in "_0" is
      // reported as frame 1.
      sprite->path = std::string(path) + "_" + std::to_string(index++);
      sprite->texture = texture;
      const auto r = f.find("rect");
      if (r == f.end() || !r->is_array() || r->size() != 4 ||
          !std::all_of(r->begin(), r->end(), [](const nlohmann::json& v) { return v.is_number(); })) {
        logWarning("sprite sheet \"" + std::string(path) + "\": frame " + std::to_string(index) +
                   " has no usable \"rect\"");
        // Stops instead of skipping, so that position i of the result remains the frame whose name
        // ends in i. The frames read before this one are kept.
        break;
      }
      sprite->rect = {(*r)[0].get<float>(), (*r)[1].get<float>(), (*r)[2].get<float>(), (*r)[3].get<float>()};
      applyMeta(*sprite, f);
      frames.push_back(sprite);
    }
  } else {
    logWarning("no sprite sheet \"" + std::string(path) + "\"");
  }
  // Map nodes do not move when others are added, so the returned reference stays good while more
  // sheets are loaded.
  return sheets.emplace(std::string(path), std::move(frames)).first->second;
}

SpriteRef spriteByName(std::string_view name) { return loadSprite("Sprites/" + std::string(name)); }

int decodedSpriteImages() {
  int count = 0;
  // decoded() reads a plain pointer that BackgroundDecode's threads may be writing, so count only
  // once that object has been destroyed.
  for (auto& weak : cache().textures)
    if (auto t = weak.lock()) count += t->decoded();
  return count;
}

void releaseSpriteTextures() {
  // Pictures loaded by spriteIn() are in this list too, so the copies for other languages are
  // dropped along with the originals.
  for (auto& weak : cache().textures)
    if (auto t = weak.lock()) t->releaseGpuCopy();
}

}  // namespace platform
