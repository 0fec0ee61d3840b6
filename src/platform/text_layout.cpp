/*
 * Works out a label's font size, corner and rectangle in screen pixels. labelFont() scales the
 * label's sizes, openFont() finds or opens the matching font, and labelPicture() measures the text
 * with it and has labelCorner() place the result. Opened fonts are shared by all callers and
 * remain owned by the cache.
 */
#include "platform/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <utility>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/log.h"

namespace platform {
namespace {

// Fonts for Chinese and mixed text first, Latin as the fallback.
constexpr const char* kFontFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};

// The fonts opened so far, by pixel size and outline; closed when the program ends (text
// rendering, once started, is never shut down before that).
struct OpenFonts {
  OpenFonts() = default;
  // Two copies would close the same fonts twice.
  OpenFonts(const OpenFonts&) = delete;
  OpenFonts& operator=(const OpenFonts&) = delete;
  ~OpenFonts() {
    for (auto& [key, font] : byKey)
      if (font) TTF_CloseFont(font);
  }
  std::map<std::pair<int, int>, TTF_Font*> byKey;
};

}  // namespace

LabelFont labelFont(const Text& text) {
  const float scale = text.gameObject().lossyScale().y;
  // A size of 24 at scale 1.5 gives 36 pixels; an outline of 1 at scale 0.4 rounds to 0, which
  // means none.
  return {.pixelSize = std::max(4, static_cast<int>(std::lround(text.fontSize() * scale))),
          .outline = static_cast<int>(std::lround(text.outlineWidth() * scale))};
}

_TTF_Font* openFont(int pixelSize, int outline) {
  // Checked before the cache, so a call made too early is not remembered as a failure.
  if (TTF_WasInit() == 0) return nullptr;
  static OpenFonts fonts;
  // The outline is a setting of the font object itself, so each outline width needs a font of its
  // own.
  const auto key = std::make_pair(pixelSize, outline);
  if (auto it = fonts.byKey.find(key); it != fonts.byKey.end()) return it->second;
  TTF_Font* f = nullptr;
  for (const char* file : kFontFiles)
    if ((f = TTF_OpenFont(file, pixelSize))) break;
  if (!f)
    logWarning(std::string("no font: ") + TTF_GetError());
  else if (outline > 0)
    TTF_SetFontOutline(f, outline);
  // A failure is stored as nullptr, so each size and outline is tried and logged once.
  fonts.byKey[key] = f;
  return f;
}

Vec2 labelCorner(const Text& text, float width, float height) {
  const GameObject& o = text.gameObject();
  const Vec3 p = o.position();
  // Without a RectTransform the box has no size and the label is aligned around the object's
  // position.
  Rect box{p.x, p.y, 0, 0};
  if (auto* rect = o.getComponent<RectTransform>()) box = rect->screenRect();
  float x = box.x;
  if (text.alignment() == TextAlign::Center)
    x = box.x + (box.width - width) * 0.5f;
  else if (text.alignment() == TextAlign::Right)
    x = box.x + box.width - width;
  // The y is the top edge: a box from 100 to 150 with a picture 30 high gives 100 + 80 / 2 = 140,
  // leaving 10 pixels above and below.
  return {x, box.y + (box.height + height) * 0.5f};
}

std::optional<Rect> labelPicture(const Text& text) {
  if (text.text().empty()) return std::nullopt;
  const LabelFont f = labelFont(text);
  // Drawn with the outline's font when it has one: the body sits inside the outline's picture.
  TTF_Font* font = f.outline > 0 ? openFont(f.pixelSize, f.outline) : nullptr;
  if (!font) font = openFont(f.pixelSize, 0);
  int width = 0, height = 0;
  if (!font || TTF_SizeUTF8(font, text.text().c_str(), &width, &height) != 0) return std::nullopt;
  const Vec2 corner = labelCorner(text, static_cast<float>(width), static_cast<float>(height));
  // Rect starts at the bottom edge, so the height comes off the corner's y.
  return Rect{corner.x, corner.y - static_cast<float>(height), static_cast<float>(width),
              static_cast<float>(height)};
}

float labelLineHeight(const Text& text) {
  const int pixelSize = labelFont(text).pixelSize;
  TTF_Font* font = openFont(pixelSize, 0);
  return static_cast<float>(font ? TTF_FontHeight(font) : pixelSize);
}

}  // namespace platform
