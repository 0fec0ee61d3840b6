#include "platform/renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/canvas.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/particles.h"
#include "platform/text_layout.h"
#include "platform/texts.h"

namespace platform {
namespace {

SDL_Color toSdl(Color c) {
  auto byte = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

struct Quad {
  Vec2 p[4];   // screen pixels, origin bottom-left: bl, br, tr, tl
  Vec2 uv[4];  // texture coordinates 0..1, origin top-left
};

// SDL's software triangle filler works out each pixel's texture column in 32-bit integers from
// the column times the triangle's doubled area. Past about 2^29 that wraps: a full-screen picture
// 1080 pixels wide shows its left edge again in a strip at the right and seams inside, and where
// the wrap goes negative the filler reads outside the picture's pixels and may crash. Rows are
// not affected. Quads are cut until each part stays under a quarter of that.
constexpr double kSoftwareColumnAreaLimit = double(1 << 27);
// Enough for a 2048-pixel texture over some 8000 x 8000 frame pixels.
constexpr int kMostQuadCuts = 32;

// How many parts per side a quad needs so that the software filler draws every triangle of it
// right; 1 when it can go whole.
int softwareCutsFor(const Quad& q, SoftwareFill fill) {
  if (fill.texelWidth <= 0.0f) return 1;
  const Vec2 a = q.p[1] - q.p[0], b = q.p[3] - q.p[0];
  const double doubledArea =
      std::fabs(static_cast<double>(a.x) * b.y - static_cast<double>(a.y) * b.x) * fill.areaScale;
  float column = 0.0f;
  for (const Vec2& uv : q.uv) column = std::max(column, std::fabs(uv.x) * fill.texelWidth);
  const double parts = doubledArea * column / kSoftwareColumnAreaLimit;
  if (parts < 1.0) return 1;
  return std::min(kMostQuadCuts, static_cast<int>(std::ceil(std::sqrt(parts))));
}

void pushQuad(std::vector<SDL_Vertex>& out, Quad q, SDL_Color color, int screenHeight, SoftwareFill fill) {
  // SDL's software renderer draws an upright rectangle whose corners come in a mirrored quad's
  // order as a rectangle copy, its corner and its size each cut to whole pixels: a mirrored
  // picture ended a pixel short of the one beside it, and a line of the background showed
  // between them. Listed from the other bottom corner, it is filled like every other quad.
  const Vec2 across = q.p[1] - q.p[0], up = q.p[3] - q.p[0];
  if (across.x * up.y - across.y * up.x < 0.0f) {
    for (int i : {0, 2}) {
      std::swap(q.p[i], q.p[i + 1]);
      std::swap(q.uv[i], q.uv[i + 1]);
    }
  }
  auto vertex = [&](Vec2 p, Vec2 uv) {
    SDL_Vertex v;
    v.position = {p.x, static_cast<float>(screenHeight) - p.y};
    v.color = color;
    v.tex_coord = {uv.x, uv.y};
    return v;
  };
  const int cuts = softwareCutsFor(q, fill);
  if (cuts == 1) {
    const int order[6] = {0, 1, 2, 0, 2, 3};
    for (int i : order) out.push_back(vertex(q.p[i], q.uv[i]));
    return;
  }
  // A grid of smaller quads over the same picture; neighbours share their corners exactly.
  auto at = [&](const Vec2(&corner)[4], int i, int j) {
    const float s = static_cast<float>(i) / static_cast<float>(cuts);
    const float t = static_cast<float>(j) / static_cast<float>(cuts);
    const Vec2 bottom = corner[0] + (corner[1] - corner[0]) * s;
    const Vec2 top = corner[3] + (corner[2] - corner[3]) * s;
    return bottom + (top - bottom) * t;
  };
  for (int j = 0; j < cuts; ++j)
    for (int i = 0; i < cuts; ++i) {
      const int di[4] = {0, 1, 1, 0}, dj[4] = {0, 0, 1, 1};
      SDL_Vertex cell[4];
      for (int k = 0; k < 4; ++k)
        cell[k] = vertex(at(q.p, i + di[k], j + dj[k]), at(q.uv, i + di[k], j + dj[k]));
      const int order[6] = {0, 1, 2, 0, 2, 3};
      for (int k : order) out.push_back(cell[k]);
    }
}

// Splits a rectangle of `size` (local units, starting at `origin`) into the nine parts of a
// sliced sprite and calls `emit` with each part's local rectangle and texture rectangle.
template <class Emit>
void forEachSlice(const Sprite& sprite, Vec2 origin, Vec2 size, float unitsPerPixel, Emit&& emit) {
  const float texW = static_cast<float>(sprite.texture->width());
  const float texH = static_cast<float>(sprite.texture->height());
  const auto& b = sprite.border;  // left, bottom, right, top (pixels)
  // Borders shrink together when the drawn size is smaller than both borders.
  float sx = 1.0f, sy = 1.0f;
  if ((b[0] + b[2]) * unitsPerPixel > size.x && b[0] + b[2] > 0)
    sx = size.x / ((b[0] + b[2]) * unitsPerPixel);
  if ((b[1] + b[3]) * unitsPerPixel > size.y && b[1] + b[3] > 0)
    sy = size.y / ((b[1] + b[3]) * unitsPerPixel);
  const float xs[4] = {origin.x, origin.x + b[0] * unitsPerPixel * sx,
                       origin.x + size.x - b[2] * unitsPerPixel * sx, origin.x + size.x};
  const float ys[4] = {origin.y, origin.y + b[1] * unitsPerPixel * sy,
                       origin.y + size.y - b[3] * unitsPerPixel * sy, origin.y + size.y};
  const Rect& r = sprite.rect;
  const float us[4] = {r.x / texW, (r.x + b[0]) / texW, (r.x + r.width - b[2]) / texW,
                       (r.x + r.width) / texW};
  // Texture v grows downwards: the sprite's bottom edge is at rect.y + height.
  const float vs[4] = {(r.y + r.height) / texH, (r.y + r.height - b[1]) / texH, (r.y + b[3]) / texH,
                       r.y / texH};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
      emit(Rect{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]}, us[i], vs[j], us[i + 1], vs[j + 1]);
    }
}

Quad localQuad(const Rect& local, float u0, float v0, float u1, float v1) {
  return {{{local.x, local.y},
           {local.x + local.width, local.y},
           {local.x + local.width, local.y + local.height},
           {local.x, local.y + local.height}},
          {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}}};
}

// What the world pass draws of an object: its sprite, its particles (those under a canvas are the
// interface's), or neither.
bool drawsSprite(const SpriteRenderer* r) {
  return r && r->isActiveAndEnabled() && r->sprite() && r->alpha() > 0.0f;
}
bool drawsWorldParticles(const ParticleSystem* p, const GameObject& o) {
  return p && p->isActiveAndEnabled() && !p->particles().empty() && !isInterfaceObject(o);
}
bool drawsImage(const Image& image) {
  return image.sprite() && image.sprite()->texture && image.alpha() > 0.0f &&
         image.gameObject().getComponent<RectTransform>();
}

// The bars beside the picture: a soft sky, deeper at the top, as the browser page shows them.
constexpr SDL_Color kBarTop{124, 200, 244, 255};
constexpr SDL_Color kBarBottom{191, 230, 251, 255};

void setWindowIcon(SDL_Window* window, const std::string& icon) {
  if (icon.empty()) return;
  const auto file = findResourceFile(icon, {".png"});
  SDL_Surface* image = file ? IMG_Load(file->c_str()) : nullptr;
  if (!image) {
    logWarning("no window icon \"" + icon + "\"");
    return;
  }
  SDL_SetWindowIcon(window, image);
  SDL_FreeSurface(image);
}

// No smaller than a window whose buttons can still be pressed, or the display's largest picture.
void setMinimumSize(SDL_Window* window) {
  SDL_Rect usable{0, 0, 0, 0};
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window));
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0 || usable.w <= 0 || usable.h <= 0)
    usable = {0, 0, kMinimumWindowWidth, kMinimumWindowHeight};
  const PixelRect least = minimumWindow({usable.x, usable.y, usable.w, usable.h});
  SDL_SetWindowMinimumSize(window, least.width, least.height);
}

// Whether `renderer` is OpenGL on a rasteriser in software (Mesa's llvmpipe or softpipe, as a
// virtual machine, a remote desktop or a machine without its graphics driver has): there every
// textured pixel runs through a shader on the CPU, and SDL's software renderer draws the same
// picture for a fraction of it.
bool drawsOnSoftwareOpenGl(SDL_Renderer* renderer) {
#ifdef __EMSCRIPTEN__
  // A page draws with the browser's WebGL, whatever draws that.
  (void)renderer;
  return false;
#endif
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || !info.name ||
      std::string(info.name).rfind("opengl", 0) != 0)
    return false;
  using GetString = const unsigned char* (*)(unsigned);
  constexpr unsigned kGlRenderer = 0x1F01;
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
  if (!name) return false;
  const std::string gl(reinterpret_cast<const char*>(name));
  for (const char* software : {"llvmpipe", "softpipe", "swrast", "Software Rasterizer"})
    if (gl.find(software) != std::string::npos) return true;
  return false;
}

// Where the window's frame stands. SDL reports where its inside is, but a window manager places
// the frame at the place it is asked for, so keeping the inside would move the window down by
// its title bar at every start.
void framePosition(SDL_Window* window, int& x, int& y) {
  SDL_GetWindowPosition(window, &x, &y);
  int top = 0, left = 0, bottom = 0, right = 0;
  if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) == 0) {
    x -= left;
    y -= top;
  }
}

}  // namespace

FrameRenderer::FrameRenderer(const FrameTarget& target)
    : headless_(target.headless), size_(target.picture), keepsPicture_(target.keepsPicture) {
  // Sprites and text drawn larger or smaller than their pixels are filtered, not blocky.
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  if (headless_) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, target.output.width, target.output.height, 32,
                                              SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) throw std::runtime_error(std::string("cannot make a frame: ") + SDL_GetError());
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
  } else {
    const int x = target.position ? target.position->first : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = target.position ? target.position->second : static_cast<int>(SDL_WINDOWPOS_CENTERED);
#ifdef __EMSCRIPTEN__
    // The page hands over the canvas size in device pixels already; SDL would scale it again.
    Uint32 flags = SDL_WINDOW_SHOWN;
#else
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_RESIZABLE;
#endif
    if (target.maximized) flags |= SDL_WINDOW_MAXIMIZED;
    window_ = SDL_CreateWindow(target.title.c_str(), x, y, target.output.width, target.output.height, flags);
    if (!window_) throw std::runtime_error(std::string("cannot open a window: ") + SDL_GetError());
    setWindowIcon(window_, target.icon);
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (renderer_ && drawsOnSoftwareOpenGl(renderer_)) {
      logInfo("OpenGL draws in software here: SDL's own software renderer draws the window");
      SDL_DestroyRenderer(renderer_);
      renderer_ = nullptr;
    }
    if (!renderer_) {
      // Into the window's own pixels, shown by the display (X11's shared memory), rather than
      // through a texture of an OpenGL that would draw in software as well.
      SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
      renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    }
    // After the renderer: an OpenGL renderer makes the window anew, without its size hints.
    setMinimumSize(window_);
    framePosition(window_, normalWindow_.x, normalWindow_.y);
    SDL_GetWindowSize(window_, &normalWindow_.width, &normalWindow_.height);
    if (target.maximized) normalWindow_ = {x, y, target.output.width, target.output.height};
  }
  if (!renderer_) throw std::runtime_error(std::string("cannot render: ") + SDL_GetError());
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  // The picture keeps its size; SDL scales it to the frame and centres it between bars.
  SDL_RenderSetLogicalSize(renderer_, size_.width, size_.height);
  SDL_RendererInfo info;
  fillsInSoftware_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool FrameRenderer::followOutput() {
#ifdef __EMSCRIPTEN__
  // The page sizes the canvas and tells the game.
  return false;
#else
  int width = 0, height = 0;
  if (!window_ || SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  const PixelRect fitted = fitPicture({0, 0, width, height});
  const ScreenSize picture{fitted.width, fitted.height};
  if (picture.width == size_.width && picture.height == size_.height) return false;
  size_ = picture;
  setScreenSize(picture);
  SDL_RenderSetLogicalSize(renderer_, size_.width, size_.height);
  if (picture_) SDL_DestroyTexture(picture_);
  picture_ = nullptr;
  shown_.clear();
  redrawAll_ = true;
  return true;
#endif
}

SoftwareFill FrameRenderer::softwareFill(float textureWidth) const {
  if (!fillsInSoftware_) return {};
  float sx = 1.0f, sy = 1.0f;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  return {textureWidth, sx * sy};
}

void FrameRenderer::toggleFullscreen() {
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  const bool full = (flags & SDL_WINDOW_FULLSCREEN) != 0;
  if (!full) maximizedBeforeFullscreen_ = (flags & SDL_WINDOW_MAXIMIZED) != 0;
  if (SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
    logWarning(std::string("cannot switch fullscreen: ") + SDL_GetError());
    return;
  }
  // Leaving fullscreen, SDL gives back the window as it was before it was maximised; a window
  // that was maximised is maximised again, its normal place and size kept for later.
  if (full && maximizedBeforeFullscreen_) SDL_MaximizeWindow(window_);
}

void FrameRenderer::windowChanged() {
  if (!window_) return;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  if (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MINIMIZED)) return;
  framePosition(window_, normalWindow_.x, normalWindow_.y);
  SDL_GetWindowSize(window_, &normalWindow_.width, &normalWindow_.height);
  // A window manager may ignore the minimum; the next start does not.
  int leastWidth = 0, leastHeight = 0;
  SDL_GetWindowMinimumSize(window_, &leastWidth, &leastHeight);
  normalWindow_.width = std::max(normalWindow_.width, leastWidth);
  normalWindow_.height = std::max(normalWindow_.height, leastHeight);
}

std::optional<PixelRect> FrameRenderer::normalWindow() const {
  if (!window_) return std::nullopt;
  return normalWindow_;
}

bool FrameRenderer::maximized() const {
  if (!window_) return false;
  const Uint32 flags = SDL_GetWindowFlags(window_);
  // A fullscreen window comes back as it was before; so does the next start.
  if (flags & SDL_WINDOW_FULLSCREEN) return maximizedBeforeFullscreen_;
  return (flags & SDL_WINDOW_MAXIMIZED) != 0;
}

FrameRenderer::~FrameRenderer() {
  for (auto& [key, entry] : textCache_) SDL_DestroyTexture(entry.texture);
  if (picture_) SDL_DestroyTexture(picture_);
  releaseSpriteTextures();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
  if (window_) SDL_DestroyWindow(window_);
}

void FrameRenderer::flush(SDL_Texture* texture, std::vector<SDL_Vertex>& vertices) {
  if (vertices.empty()) return;
  if (recording_) {
    recording_->push_back(geometryOp(texture, std::move(vertices)));
  } else {
    SDL_RenderGeometry(renderer_, texture, vertices.data(), static_cast<int>(vertices.size()), nullptr, 0);
  }
  vertices.clear();
}

void FrameRenderer::draw(Scene& scene) {
  ++frame_;
  language_ = language();
  const std::vector<Camera*> cameras = visibleCameras(scene);
  // The frame starts from the first camera's background: the last one that clears, or the
  // lowest of those that do not.
  const SDL_Color clear =
      toSdl(cameras.empty() ? Color{0.53f, 0.81f, 0.98f, 1} : cameras.front()->background());
  if (keepsPicture_ && !picture_) {
    picture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, size_.width,
                                 size_.height);
    if (!picture_) logWarning(std::string("every frame is drawn whole: ") + SDL_GetError());
    keepsPicture_ = picture_ != nullptr;
    redrawAll_ = true;
  }
  if (keepsPicture_) {
    drawKept(scene, clear);
  } else {
    drawBars();
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_RenderFillRect(renderer_, nullptr);
    drawScene(scene);
  }

  // Forget text textures not drawn for a while.
  for (auto it = textCache_.begin(); it != textCache_.end();) {
    if (frame_ - it->second.lastUsedFrame > 120) {
      SDL_DestroyTexture(it->second.texture);
      it = textCache_.erase(it);
    } else {
      ++it;
    }
  }
}

void FrameRenderer::drawScene(Scene& scene) {
  const std::vector<Camera*> cameras = visibleCameras(scene);
  const std::vector<Canvas*> canvases = canvasesInDrawingOrder(scene);
  // Canvases come grouped in the cameras' order, those drawn over everything last. The focus
  // highlight is drawn just after its control, so that what stands over the control (a price
  // tag on a button's edge, a badge) stands over its highlight too.
  std::optional<EventSystem::FocusFrame> focus = eventSystem().focusFrame();
  size_t nextCanvas = 0;
  auto drawCanvasesOf = [&](const Camera* camera) {
    for (; nextCanvas < canvases.size() && canvases[nextCanvas]->drawingCamera() == camera; ++nextCanvas)
      forEachInterfaceObject(*canvases[nextCanvas], [&](GameObject& o) {
        if (auto* img = o.getComponent<Image>(); img && img->enabled()) drawImage(*img);
        if (auto* txt = o.getComponent<Text>(); txt && txt->enabled()) drawText(*txt);
        if (auto* ps = o.getComponent<ParticleSystem>(); ps && ps->enabled()) drawParticles(*ps, nullptr);
        if (focus && focus->control == &o) {
          drawFocusFrame(*focus);
          focus.reset();
        }
      });
  };
  for (Camera* cam : cameras) {
    drawWorld(scene, *cam);
    drawCanvasesOf(cam);
  }
  drawCanvasesOf(nullptr);
  if (focus) drawFocusFrame(*focus);
}

void FrameRenderer::drawKept(Scene& scene, SDL_Color clear) {
  // The calls are listed at the picture's own scale, as they are drawn into it.
  SDL_SetRenderTarget(renderer_, picture_);
  std::vector<DrawOp> ops;
  recording_ = &ops;
  drawScene(scene);
  recording_ = nullptr;
  const SDL_Rect whole{0, 0, size_.width, size_.height};
  const std::vector<SDL_Rect> areas =
      redrawAll_ ? std::vector<SDL_Rect>{whole} : changedAreas(shown_, ops, whole);
  SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
  for (const SDL_Rect& area : areas) {
    SDL_RenderSetClipRect(renderer_, &area);
    SDL_RenderFillRect(renderer_, &area);
    for (const DrawOp& op : ops) {
      SDL_Rect inside;
      if (SDL_IntersectRect(&op.bounds, &area, &inside)) replay(renderer_, op);
    }
  }
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderTarget(renderer_, nullptr);
  shown_ = std::move(ops);
  redrawAll_ = false;
  // The window gets the whole picture (and its bars, when it has another shape) every frame.
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) == 0 &&
      fitPicture({0, 0, width, height}) != PixelRect{0, 0, width, height})
    drawBars();
  SDL_RenderCopy(renderer_, picture_, nullptr, nullptr);
}

void FrameRenderer::drawFocusFrame(const EventSystem::FocusFrame& focus) {
  if (!focusSprite_) focusSprite_ = loadSprite(kFocusFrameSprite);
  if (!focusSprite_ || !focusSprite_->texture) return;
  const Sprite& sprite = *focusSprite_;
  // The frame stands around the control, its glow reaching past the edges.
  const float scale = Canvas::scaleFactor();
  const float margin = (kFocusFrameMargin + kFocusFrameSwell * focus.swell) * scale;
  const Rect& r = focus.screen;
  SDL_Texture* texture = sprite.texture->textureFor(renderer_);
  const float texW = static_cast<float>(sprite.texture->width());
  const SDL_Color color = toSdl({1, 1, 1, 1});
  std::vector<SDL_Vertex> vertices;
  forEachSlice(sprite, {r.x - margin, r.y - margin}, {r.width + 2 * margin, r.height + 2 * margin}, scale,
               [&](const Rect& part, float u0, float v0, float u1, float v1) {
                 pushQuad(vertices, localQuad(part, u0, v0, u1, v1), color, size_.height, softwareFill(texW));
               });
  flush(texture, vertices);
}

void FrameRenderer::drawBars() {
  // The whole frame, outside the picture's viewport: the picture then gets its own background.
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return;
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  const SDL_Vertex v[4] = {{{0, 0}, kBarTop, {0, 0}},
                           {{w, 0}, kBarTop, {0, 0}},
                           {{w, h}, kBarBottom, {0, 0}},
                           {{0, h}, kBarBottom, {0, 0}}};
  const int corners[6] = {0, 1, 2, 0, 2, 3};
  SDL_RenderGeometry(renderer_, nullptr, v, 4, corners, 6);
  SDL_RenderSetLogicalSize(renderer_, size_.width, size_.height);
}

uint64_t FrameRenderer::frameDigest(Scene& scene) {
  // FNV-1a over the drawn state of every visible sprite, image, text and camera.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* data, size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) h = (h ^ bytes[i]) * 1099511628211ull;
  };
  auto mixValue = [&](const auto& v) { mix(&v, sizeof v); };
  const std::string shownLanguage = language();
  mix(shownLanguage.data(), shownLanguage.size());
  scene.forEachObject([&](GameObject& o) {
    if (!o.activeInHierarchy()) return;
    auto* camera = o.getComponent<Camera>();
    auto* canvas = o.getComponent<Canvas>();
    auto* sprite = o.getComponent<SpriteRenderer>();
    auto* image = o.getComponent<Image>();
    auto* text = o.getComponent<Text>();
    auto* particles = o.getComponent<ParticleSystem>();
    if (!camera && !canvas && !sprite && !image && !text && !particles) return;
    mixValue(&o);
    const Affine2 m = o.worldMatrix();
    mixValue(m);
    mixValue(o.position().z);
    if (camera) {
      mixValue(camera->enabled());
      mixValue(camera->depth());
      mixValue(camera->clears());
      mixValue(camera->background());
    }
    if (canvas) mixValue(canvas->drawingCamera());
    if (particles) {
      mixValue(particles->enabled());
      for (const Particle& p : particles->particles()) {
        mixValue(p.sprite.get());
        mixValue(p.position);
        mixValue(p.rotation);
        mixValue(p.age);
      }
    }
    if (sprite) {
      mixValue(sprite->sprite().get());
      mixValue(sprite->color());
      mixValue(sprite->size());
      mixValue(sprite->sortingOrder());
      mixValue(sprite->enabled());
    }
    if (image) {
      mixValue(image->sprite().get());
      mixValue(image->color());
      mixValue(image->fillAmount());
      mixValue(image->enabled());
      if (auto* rect = o.getComponent<RectTransform>()) mixValue(rect->localRect());
    }
    if (text) {
      mix(text->text().data(), text->text().size());
      mixValue(text->color());
      mixValue(text->fontSize());
    }
  });
  if (const std::optional<EventSystem::FocusFrame> focus = eventSystem().focusFrame()) {
    mixValue(focus->screen);
    mixValue(focus->swell);
  }
  return h;
}

std::vector<std::shared_ptr<Texture>> FrameRenderer::texturesToDraw(Scene& scene) {
  std::vector<std::shared_ptr<Texture>> textures;
  const std::string shownLanguage = language();
  auto shownTexture = [&](const SpriteRef& sprite) {
    if (const SpriteRef shown = spriteIn(sprite, shownLanguage); shown->texture)
      textures.push_back(shown->texture);
  };
  auto particlesOf = [&](const ParticleSystem& system) {
    for (const Particle& p : system.particles())
      if (p.sprite && p.sprite->texture && system.colorOf(p).a > 0.0f) textures.push_back(p.sprite->texture);
  };
  // The world in front of at least one camera.
  const std::vector<Camera*> cameras = visibleCameras(scene);
  if (!cameras.empty()) {
    float nearestEye = cameras.front()->gameObject().position().z;
    for (const Camera* camera : cameras) nearestEye = std::min(nearestEye, camera->gameObject().position().z);
    scene.forEachObject([&](GameObject& o) {
      if (o.position().z <= nearestEye) return;
      auto* r = o.getComponent<SpriteRenderer>();
      auto* p = o.getComponent<ParticleSystem>();
      if (drawsSprite(r)) shownTexture(r->sprite());
      if (drawsWorldParticles(p, o)) particlesOf(*p);
    });
  }
  for (Canvas* canvas : canvasesInDrawingOrder(scene))
    forEachInterfaceObject(*canvas, [&](GameObject& o) {
      if (auto* img = o.getComponent<Image>(); img && img->enabled() && drawsImage(*img))
        shownTexture(img->sprite());
      if (auto* ps = o.getComponent<ParticleSystem>(); ps && ps->enabled()) particlesOf(*ps);
    });
  return textures;
}

void FrameRenderer::drawWorld(Scene& scene, const Camera& camera) {
  // Sprites and particle effects, by sorting order, then farther first, then tree order.
  struct Item {
    SpriteRenderer* sprite;
    ParticleSystem* particles;
    int sortingOrder;
    float z;
    size_t order;
  };
  std::vector<Item> items;
  const float eyeZ = camera.gameObject().position().z;
  scene.forEachObject([&](GameObject& o) {
    auto* r = o.getComponent<SpriteRenderer>();
    auto* p = o.getComponent<ParticleSystem>();
    const bool sprite = drawsSprite(r), particles = drawsWorldParticles(p, o);
    if (!sprite && !particles) return;
    const float z = o.position().z;
    if (z <= eyeZ) return;  // behind the camera
    if (sprite) items.push_back({r, nullptr, r->sortingOrder(), z, items.size()});
    if (particles) items.push_back({nullptr, p, p->settings().sortingOrder, z, items.size()});
  });
  std::stable_sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder < b.sortingOrder;
    if (a.z != b.z) return a.z > b.z;  // farther first
    return a.order < b.order;
  });
  for (const Item& item : items) {
    if (item.sprite)
      drawSprite(*item.sprite, camera);
    else
      drawParticles(*item.particles, &camera);
  }
}

void FrameRenderer::drawParticles(const ParticleSystem& system, const Camera* camera) {
  const Affine2 space = system.spaceMatrix();
  const float z = system.gameObject().position().z;
  std::vector<SDL_Vertex> vertices;
  SDL_Texture* batch = nullptr;  // particles sharing a texture go out in one call
  for (const Particle& p : system.particles()) {
    if (!p.sprite || !p.sprite->texture) continue;
    const Sprite& sprite = *p.sprite;
    const Color c = system.colorOf(p);
    if (c.a <= 0.0f) continue;
    SDL_Texture* texture = sprite.texture->textureFor(renderer_);
    if (texture != batch) {
      flush(batch, vertices);
      batch = texture;
    }
    const float scale = system.sizeOf(p) * system.unitsPerPixel(sprite);
    const Affine2 m = space * Affine2::trs(p.position, p.rotation, {scale, scale});
    const Rect& tr = sprite.rect;
    const float texW = static_cast<float>(sprite.texture->width());
    const float texH = static_cast<float>(sprite.texture->height());
    Quad q = localQuad(Rect{-sprite.pivot.x * tr.width, -sprite.pivot.y * tr.height, tr.width, tr.height},
                       tr.x / texW, (tr.y + tr.height) / texH, (tr.x + tr.width) / texW, tr.y / texH);
    for (auto& corner : q.p) {
      const Vec2 w = m.apply(corner);
      corner = camera ? camera->worldToScreenPoint({w.x, w.y, z}).xy() : w;
    }
    pushQuad(vertices, q, toSdl(c), size_.height, softwareFill(texW));
  }
  flush(batch, vertices);
}

void FrameRenderer::drawSprite(const SpriteRenderer& r, const Camera& camera) {
  const SpriteRef shown = spriteIn(r.sprite(), language_);
  const Sprite& sprite = *shown;
  if (!sprite.texture) return;
  SDL_Texture* texture = sprite.texture->textureFor(renderer_);
  const GameObject& o = r.gameObject();
  const Affine2 m = o.worldMatrix();
  const float z = o.position().z;
  const Bounds local = r.localRect();
  const Vec2 origin = local.min.xy();
  const Vec2 size = {local.max.x - local.min.x, local.max.y - local.min.y};
  const float unitsPerPixel = 1.0f / sprite.pixelsPerUnit;
  const SDL_Color color = toSdl(r.color());
  std::vector<SDL_Vertex> vertices;

  auto emit = [&](const Rect& part, float u0, float v0, float u1, float v1) {
    Quad q = localQuad(part, u0, v0, u1, v1);
    if (r.flipX())
      for (auto& uv : q.uv) uv.x = (sprite.rect.x * 2 + sprite.rect.width) / sprite.texture->width() - uv.x;
    for (auto& p : q.p) {
      const Vec2 w = m.apply(p);
      p = camera.worldToScreenPoint({w.x, w.y, z}).xy();
    }
    pushQuad(vertices, q, color, size_.height, softwareFill(static_cast<float>(sprite.texture->width())));
  };

  const float texW = static_cast<float>(sprite.texture->width());
  const float texH = static_cast<float>(sprite.texture->height());
  const Rect& tr = sprite.rect;
  if (r.drawMode() == SpriteDrawMode::Tiled) {
    // Whole copies of the sprite from the bottom-left corner, the last row and column cut.
    const Vec2 tile = sprite.size();
    if (tile.x <= 0 || tile.y <= 0) return;
    const int columns = std::min(256, static_cast<int>(std::ceil(size.x / tile.x)));
    const int rows = std::min(256, static_cast<int>(std::ceil(size.y / tile.y)));
    for (int j = 0; j < rows; ++j)
      for (int i = 0; i < columns; ++i) {
        const float w = std::min(tile.x, size.x - tile.x * static_cast<float>(i));
        const float h = std::min(tile.y, size.y - tile.y * static_cast<float>(j));
        const float u1 = (tr.x + tr.width * w / tile.x) / texW;
        const float v1 = (tr.y + tr.height * (1.0f - h / tile.y)) / texH;
        emit(Rect{origin.x + tile.x * static_cast<float>(i), origin.y + tile.y * static_cast<float>(j), w, h},
             tr.x / texW, (tr.y + tr.height) / texH, u1, v1);
      }
  } else if (r.drawMode() == SpriteDrawMode::Simple || !sprite.hasBorder()) {
    emit(Rect{origin.x, origin.y, size.x, size.y}, tr.x / texW, (tr.y + tr.height) / texH,
         (tr.x + tr.width) / texW, tr.y / texH);
  } else {
    forEachSlice(sprite, origin, size, unitsPerPixel, emit);
  }
  flush(texture, vertices);
}

void FrameRenderer::drawImage(const Image& image) {
  if (!drawsImage(image)) return;
  auto* rect = image.gameObject().getComponent<RectTransform>();
  const SpriteRef shown = spriteIn(image.sprite(), language_);
  const Sprite& sprite = *shown;
  SDL_Texture* texture = sprite.texture->textureFor(renderer_);
  const Affine2 m = image.gameObject().worldMatrix();
  Rect local = rect->localRect();
  if (image.preserveAspect() && sprite.rect.width > 0 && sprite.rect.height > 0) {
    const float aspect = sprite.rect.width / sprite.rect.height;
    const float w = std::min(local.width, local.height * aspect);
    const float h = w / aspect;
    local = {local.x + (local.width - w) * 0.5f, local.y + (local.height - h) * 0.5f, w, h};
  }
  Color c = image.color();
  if (image.material() == "grey") {
    const float grey = (c.r + c.g + c.b) / 3.0f * 0.6f;
    c = {grey, grey, grey, c.a};
  }
  const SDL_Color color = toSdl(c);
  const float texW = static_cast<float>(sprite.texture->width());
  const float texH = static_cast<float>(sprite.texture->height());
  const Rect& tr = sprite.rect;
  const float u0 = tr.x / texW, u1 = (tr.x + tr.width) / texW;
  const float vBottom = (tr.y + tr.height) / texH, vTop = tr.y / texH;
  std::vector<SDL_Vertex> vertices;

  auto toScreen = [&](Vec2 p) { return m.apply(p); };
  auto emitLocal = [&](const Rect& part, float a0, float b0, float a1, float b1) {
    Quad q = localQuad(part, a0, b0, a1, b1);
    for (auto& p : q.p) p = toScreen(p);
    pushQuad(vertices, q, color, size_.height, softwareFill(texW));
  };

  if (image.type() == ImageType::Filled) {
    const float amount = image.fillAmount();
    if (amount <= 0.0f) return;
    auto uvAt = [&](Vec2 p) {  // local point -> texture coordinate
      // A point on the rect's edge may land a rounding error outside it, and the renderer
      // refuses a whole fan whose texture coordinates leave 0..1.
      const float fx = std::clamp((p.x - local.x) / local.width, 0.0f, 1.0f);
      const float fy = std::clamp((p.y - local.y) / local.height, 0.0f, 1.0f);
      return Vec2{lerp(u0, u1, fx), lerp(vBottom, vTop, fy)};
    };
    if (image.fillMethod() == FillMethod::Radial360) {
      // A fan of thin slices from the centre, starting at the origin side, clipped to the rect.
      const Vec2 centre = local.center();
      // Angles run clockwise from the top; the origin side is 0 bottom, 1 right, 2 top, 3 left.
      const float start = 180.0f - 90.0f * static_cast<float>(image.fillOrigin());
      const float sweep = (image.fillClockwise() ? 360.0f : -360.0f) * amount;
      const int steps = std::max(1, static_cast<int>(std::ceil(amount * 72.0f)));
      auto edgePoint = [&](float degrees) {
        // Where a ray from the centre leaves the rectangle.
        const float a = degToRad(degrees);
        const float dx = std::sin(a), dy = std::cos(a);
        const float hx = local.width * 0.5f, hy = local.height * 0.5f;
        const float t = std::min(std::fabs(dx) > 1e-6f ? hx / std::fabs(dx) : 1e9f,
                                 std::fabs(dy) > 1e-6f ? hy / std::fabs(dy) : 1e9f);
        return Vec2{centre.x + dx * t, centre.y + dy * t};
      };
      for (int i = 0; i < steps; ++i) {
        const float d0 = start + sweep * static_cast<float>(i) / static_cast<float>(steps);
        const float d1 = start + sweep * static_cast<float>(i + 1) / static_cast<float>(steps);
        const Vec2 pts[3] = {centre, edgePoint(d0), edgePoint(d1)};
        for (const Vec2& p : pts) {
          SDL_Vertex v;
          const Vec2 s = toScreen(p);
          const Vec2 uv = uvAt(p);
          v.position = {s.x, static_cast<float>(size_.height) - s.y};
          v.color = color;
          v.tex_coord = {uv.x, uv.y};
          vertices.push_back(v);
        }
      }
    } else {
      Rect part = local;
      const bool horizontal = image.fillMethod() == FillMethod::Horizontal;
      const bool fromEnd = image.fillOrigin() == 1;
      if (horizontal) {
        part.width = local.width * amount;
        if (fromEnd) part.x = local.x + local.width - part.width;
      } else {
        part.height = local.height * amount;
        if (fromEnd) part.y = local.y + local.height - part.height;
      }
      const Vec2 a = uvAt({part.x, part.y}), b = uvAt({part.x + part.width, part.y + part.height});
      emitLocal(part, a.x, a.y, b.x, b.y);
    }
  } else if (image.type() == ImageType::Sliced && sprite.hasBorder()) {
    forEachSlice(sprite, {local.x, local.y}, {local.width, local.height}, 1.0f, emitLocal);
  } else {
    emitLocal(local, u0, vBottom, u1, vTop);
  }
  flush(texture, vertices);
}

void FrameRenderer::drawText(const Text& text) {
  if (text.text().empty() || text.alpha() <= 0.0f || TTF_WasInit() == 0) return;
  const auto [pixelSize, outline, face] = labelFont(text, language_);
  const SDL_Color fill = toSdl({text.color().r, text.color().g, text.color().b, 1});
  const SDL_Color edge = toSdl({text.outlineColor().r, text.outlineColor().g, text.outlineColor().b, 1});
  const std::string key = std::to_string(pixelSize) + "|" + std::to_string(outline) + "|" +
                          std::to_string(static_cast<int>(face)) + "|" + std::to_string(fill.r) + "," +
                          std::to_string(fill.g) + "," + std::to_string(fill.b) + "|" +
                          std::to_string(edge.r) + "," + std::to_string(edge.g) + "," +
                          std::to_string(edge.b) + "|" + text.text();
  if (fontGeneration() != textFontGeneration_) {
    for (auto& [cached, entry] : textCache_) SDL_DestroyTexture(entry.texture);
    textCache_.clear();
    textFontGeneration_ = fontGeneration();
  }
  auto it = textCache_.find(key);
  if (it == textCache_.end()) {
    TTF_Font* inner = openFont(pixelSize, 0, face);
    if (!inner) return;
    checkGlyphs(inner, text.text());
    SDL_Surface* body = TTF_RenderUTF8_Blended_Wrapped(inner, text.text().c_str(), fill, 0);
    if (!body) return;
    SDL_Surface* finalSurface = body;
    if (outline > 0) {
      if (TTF_Font* outer = openFont(pixelSize, outline, face)) {
        if (SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(outer, text.text().c_str(), edge, 0)) {
          SDL_Rect at{outline, outline, body->w, body->h};
          SDL_SetSurfaceBlendMode(body, SDL_BLENDMODE_BLEND);
          SDL_BlitSurface(body, nullptr, back, &at);
          SDL_FreeSurface(body);
          finalSurface = back;
        }
      }
    }
    TextCacheEntry entry;
    entry.texture = SDL_CreateTextureFromSurface(renderer_, finalSurface);
    entry.width = finalSurface->w;
    entry.height = finalSurface->h;
    SDL_FreeSurface(finalSurface);
    it = textCache_.emplace(key, entry).first;
  }
  TextCacheEntry& entry = it->second;
  entry.lastUsedFrame = frame_;
  const auto alpha = static_cast<Uint8>(std::clamp(text.alpha(), 0.0f, 1.0f) * 255);
  const Vec2 corner = labelCorner(text, static_cast<float>(entry.width), static_cast<float>(entry.height));
  const SDL_FRect dst{corner.x, static_cast<float>(size_.height) - corner.y, static_cast<float>(entry.width),
                      static_cast<float>(entry.height)};
  const DrawOp copy = copyOp(entry.texture, dst, alpha);
  if (recording_)
    recording_->push_back(copy);
  else
    replay(renderer_, copy);
}

void FrameRenderer::present() {
  if (!headless_) SDL_RenderPresent(renderer_);
}

bool FrameRenderer::saveScreenshot(const std::string& path) {
  int width = 0, height = 0;
  if (SDL_GetRendererOutputSize(renderer_, &width, &height) != 0) return false;
  SDL_Surface* shot = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!shot) return false;
  // Read the whole frame, not only the picture's viewport.
  SDL_RenderSetLogicalSize(renderer_, 0, 0);
  bool ok =
      SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels, shot->pitch) == 0 &&
      IMG_SavePNG(shot, path.c_str()) == 0;
  SDL_RenderSetLogicalSize(renderer_, size_.width, size_.height);
  if (!ok) logError("cannot write screenshot " + path + ": " + SDL_GetError());
  SDL_FreeSurface(shot);
  return ok;
}

}  // namespace platform
