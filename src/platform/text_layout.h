// Where a text label's picture goes on the screen. The renderer draws labels by it and a text
// field places its caret by it, so that the caret meets the text as it was drawn.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "platform/math.h"

struct _TTF_Font;

namespace platform {

class Text;

// The typefaces labels are drawn in: the one for Chinese (and every text of the Chinese
// game), and the rounded Latin one that English text is drawn in.
enum class Face { Chinese, Latin };

// A label's font on the screen, in pixels.
struct LabelFont {
  int pixelSize = 4;
  int outline = 0;  // 0 for none
  Face face = Face::Chinese;
};
// In `language` (platform/texts.h): English text takes the Latin face unless it holds a
// character that face lacks (a Chinese player name), which keeps the whole label in the Chinese
// face. A label that shrinks to fit takes a smaller size for a text wider than its rectangle.
LabelFont labelFont(const Text& text, std::string_view language);

// The font of `face` at `pixelSize` with an outline of `outline` pixels (0 for none), opened on
// first use and kept for the run; another face when that one's file does not open; nullptr
// while text rendering is not started or when no font file opens.
_TTF_Font* openFont(int pixelSize, int outline, Face face = Face::Chinese);

// Closes the fonts opened so far, for the font files changed (the browser's page fetched the
// whole face): the next texts open them again, and fontGeneration() counts up so that pictures
// of texts drawn before are made again.
void reopenFonts();
unsigned fontGeneration();

// `handler` runs whenever checkGlyphs() finds a character that `font` has no glyph for (none by
// default: the check is then skipped).
void setMissingGlyphHandler(std::function<void()> handler);
void checkGlyphs(_TTF_Font* font, std::string_view utf8);

// The top-left corner, in screen pixels (origin bottom-left), of a label's picture of `width` x
// `height` pixels: inside the label's rectangle (or around its object's origin) as it is
// aligned, centred vertically. For a picture of no size, the point its text is aligned to, at
// the middle of the rectangle's height.
Vec2 labelCorner(const Text& text, float width, float height);

// The rectangle of the label's picture as the renderer draws it now (in the current language's
// face, or in `language`'s), outline included; nullopt for an empty label or without a font.
std::optional<Rect> labelPicture(const Text& text);
std::optional<Rect> labelPicture(const Text& text, std::string_view language);

// The height of a line of the label's font, in screen pixels.
float labelLineHeight(const Text& text);

}  // namespace platform
