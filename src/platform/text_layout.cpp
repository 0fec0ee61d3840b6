#include "platform/text_layout.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>

#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/texts.h"

namespace platform {
namespace {

#ifdef __EMSCRIPTEN__
// The page's fonts (tools/web/page.cmake): the whole face once the page has fetched it, and
// until then the face cut down to the characters the game shows.
constexpr const char* kChineseFontFiles[] = {
    "/fonts/wqy-microhei.ttf",
    "/fonts/wqy-microhei-shown.ttf",
};
#else
// Fonts for Chinese and mixed text first, Latin as the fallback.
constexpr const char* kChineseFontFiles[] = {
    "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
};
#endif
// English: a bold rounded face that goes with the art's round letters.
constexpr const char* kLatinFontFiles[] = {
#ifdef __EMSCRIPTEN__
    "/fonts/Comfortaa-Bold-shown.ttf",
#else
    "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf",
#endif
};

// The next code point of UTF-8 `text` from `at`, which moves past it; U+FFFD for a broken byte.
char32_t nextCodePoint(std::string_view text, size_t& at) {
  const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  const int length = lead < 0x80         ? 1
                     : (lead >> 5) == 6  ? 2
                     : (lead >> 4) == 14 ? 3
                     : (lead >> 3) == 30 ? 4
                                         : 0;
  if (length == 0 || at + length > text.size()) {
    ++at;
    return 0xFFFD;
  }
  char32_t point = length == 1 ? lead : lead & (0x7F >> length);
  for (int i = 1; i < length; ++i) point = (point << 6) | (byte(at + i) & 0x3F);
  at += length;
  return point;
}

// Whether `font` draws every character of `text` (line breaks aside).
bool drawsAll(_TTF_Font* font, std::string_view text) {
  for (size_t at = 0; at < text.size();) {
    const char32_t point = nextCodePoint(text, at);
    if (point != '\n' && !TTF_GlyphIsProvided32(font, point)) return false;
  }
  return true;
}

// The fonts opened so far, by pixel size and outline; closed when the font files change or the
// program ends (text rendering, once started, is never shut down before that).
struct OpenFonts {
  OpenFonts() = default;
  OpenFonts(const OpenFonts&) = delete;
  OpenFonts& operator=(const OpenFonts&) = delete;
  ~OpenFonts() { close(); }
  void close() {
    for (auto& [key, font] : byKey)
      if (font) TTF_CloseFont(font);
    byKey.clear();
  }
  std::map<std::tuple<int, int, Face>, TTF_Font*> byKey;
  unsigned generation = 0;
  std::function<void()> onMissingGlyph;
};

OpenFonts& openFonts() {
  static OpenFonts fonts;
  return fonts;
}

// A size down from `f`'s whose picture of `text` is at most `room` pixels wide (4 at the least):
// first in proportion, then a pixel at a time, since glyphs do not scale exactly.
void shrinkToWidth(LabelFont& f, const std::string& text, float room) {
  const int fullSize = f.pixelSize, fullOutline = f.outline;
  auto widthAt = [&](int pixelSize) {
    int width = 0;
    f.pixelSize = pixelSize;
    f.outline = fullOutline * pixelSize / fullSize;
    TTF_Font* font = openFont(f.pixelSize, f.outline, f.face);
    return font && TTF_SizeUTF8(font, text.c_str(), &width, nullptr) == 0 ? static_cast<float>(width) : 0.0f;
  };
  const float full = widthAt(fullSize);
  if (full <= room || room <= 0.0f) return;
  int size = std::max(4, static_cast<int>(std::floor(static_cast<float>(fullSize) * room / full)));
  while (size > 4 && widthAt(size) > room) --size;
  widthAt(size);
}

}  // namespace

LabelFont labelFont(const Text& text, std::string_view language) {
  const float scale = text.gameObject().lossyScale().y;
  LabelFont f{.pixelSize = std::max(4, static_cast<int>(std::lround(text.fontSize() * scale))),
              .outline = static_cast<int>(std::lround(text.outlineWidth() * scale))};
  if (language == "en")
    if (TTF_Font* latin = openFont(f.pixelSize, 0, Face::Latin); latin && drawsAll(latin, text.text()))
      f.face = Face::Latin;
  const auto* rect = text.gameObject().getComponent<RectTransform>();
  if (text.shrinksToFit() && rect && !text.text().empty())
    shrinkToWidth(f, text.text(), rect->screenRect().width);
  return f;
}

_TTF_Font* openFont(int pixelSize, int outline, Face face) {
  if (TTF_WasInit() == 0) return nullptr;
  OpenFonts& fonts = openFonts();
  const auto key = std::make_tuple(pixelSize, outline, face);
  if (auto it = fonts.byKey.find(key); it != fonts.byKey.end()) return it->second;
  TTF_Font* f = nullptr;
  if (face == Face::Latin)
    for (const char* file : kLatinFontFiles)
      if ((f = TTF_OpenFont(file, pixelSize))) break;
  if (!f)
    for (const char* file : kChineseFontFiles)
      if ((f = TTF_OpenFont(file, pixelSize))) break;
  if (!f)
    logWarning(std::string("no font: ") + TTF_GetError());
  else if (outline > 0)
    TTF_SetFontOutline(f, outline);
  fonts.byKey[key] = f;
  return f;
}

void reopenFonts() {
  openFonts().close();
  ++openFonts().generation;
}

unsigned fontGeneration() { return openFonts().generation; }

void setMissingGlyphHandler(std::function<void()> handler) {
  openFonts().onMissingGlyph = std::move(handler);
}

void checkGlyphs(_TTF_Font* font, std::string_view utf8) {
  if (font && openFonts().onMissingGlyph && !drawsAll(font, utf8)) openFonts().onMissingGlyph();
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

std::optional<Rect> labelPicture(const Text& text) { return labelPicture(text, language()); }

std::optional<Rect> labelPicture(const Text& text, std::string_view language) {
  if (text.text().empty()) return std::nullopt;
  const LabelFont f = labelFont(text, language);
  // Drawn with the outline's font when it has one: the body sits inside the outline's picture.
  TTF_Font* font = f.outline > 0 ? openFont(f.pixelSize, f.outline, f.face) : nullptr;
  if (!font) font = openFont(f.pixelSize, 0, f.face);
  int width = 0, height = 0;
  if (!font || TTF_SizeUTF8(font, text.text().c_str(), &width, &height) != 0) return std::nullopt;
  const Vec2 corner = labelCorner(text, static_cast<float>(width), static_cast<float>(height));
  return Rect{corner.x, corner.y - static_cast<float>(height), static_cast<float>(width),
              static_cast<float>(height)};
}

float labelLineHeight(const Text& text) {
  const LabelFont f = labelFont(text, language());
  TTF_Font* font = openFont(f.pixelSize, 0, f.face);
  return static_cast<float>(font ? TTF_FontHeight(font) : f.pixelSize);
}

}  // namespace platform
