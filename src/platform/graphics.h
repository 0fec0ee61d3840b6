// The interface's graphics: images and text labels drawn on a canvas.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "platform/graphic.h"
#include "platform/sprite.h"
#include "platform/texts.h"

namespace platform {

enum class ImageType { Simple, Sliced, Tiled, Filled };
enum class FillMethod { Horizontal, Vertical, Radial360 };

// The setters store what they are given, except that setFillAmount() clamps. None of them touches
// another setting, so they can be called in any order; setNativeSize() is the one call that needs
// the sprite set first.
class Image : public Graphic {
 public:
  SpriteRef sprite() const { return sprite_; }
  void setSprite(SpriteRef sprite) { sprite_ = std::move(sprite); }
  ImageType type() const { return type_; }
  void setType(ImageType type) { type_ = type; }
  FillMethod fillMethod() const { return fillMethod_; }
  void setFillMethod(FillMethod method) { fillMethod_ = method; }
  float fillAmount() const { return fillAmount_; }
  // Keeps the amount within 0..1: 1.25 is stored as 1 and -0.2 as 0.
  void setFillAmount(float amount) { fillAmount_ = std::clamp(amount, 0.0f, 1.0f); }
  // Radial: 0 bottom, 1 right, 2 top, 3 left. Linear: 0 left/bottom, 1 right/top.
  int fillOrigin() const { return fillOrigin_; }
  // Stored as given, with no range check. The same number names different sides by method: 1 is
  // right for a radial fill, but right or top for a linear one.
  void setFillOrigin(int origin) { fillOrigin_ = origin; }
  bool fillClockwise() const { return fillClockwise_; }
  void setFillClockwise(bool clockwise) { fillClockwise_ = clockwise; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }
  bool preserveAspect() const { return preserveAspect_; }
  void setPreserveAspect(bool preserve) { preserveAspect_ = preserve; }
  // Named material ("" for the default); "grey" draws the image desaturated.
  const std::string& material() const { return material_; }
  void setMaterial(std::string material) { material_ = std::move(material); }
  // Sizes the object's rectangle to the sprite's pixel size.
  void setNativeSize();

 private:
  SpriteRef sprite_;
  ImageType type_ = ImageType::Simple;
  FillMethod fillMethod_ = FillMethod::Radial360;
  float fillAmount_ = 1.0f;
  // 2 is the top, which belongs to the default Radial360. An image switched to a linear method
  // needs an origin of 0 or 1 set as well.
  int fillOrigin_ = 2;
  bool fillClockwise_ = true;
  bool raycastTarget_ = true;
  // The "Image" builder reads no field for this, so it stays false until code calls
  // setPreserveAspect().
  bool preserveAspect_ = false;
  std::string material_;
};

enum class TextAlign { Left, Center, Right };

class Text : public Graphic {
 public:
  const std::string& text() const { return text_; }
  // A text of its own, shown in every language.
  void setText(std::string text) {
    text_ = std::move(text);
    textKey_.clear();
    textArgs_.clear();
  }
  // The text of `key` in the player's language (platform/texts.h), its places filled from
  // `args`; looked up again when the language changes.
  void setTextKey(std::string key, std::vector<std::string> args = {});
  // `text`'s key and places; an empty key clears the label.
  void setLocalText(LocalText text) {
    if (text.key.empty())
      setText({});
    else
      setTextKey(std::move(text.key), std::move(text.args));
  }
  const std::string& textKey() const { return textKey_; }
  const std::vector<std::string>& textArgs() const { return textArgs_; }
  int fontSize() const { return fontSize_; }
  void setFontSize(int size) { fontSize_ = size; }
  TextAlign alignment() const { return alignment_; }
  void setAlignment(TextAlign align) { alignment_ = align; }
  Color outlineColor() const { return outline_; }
  void setOutlineColor(Color c) { outline_ = c; }
  float outlineWidth() const { return outlineWidth_; }  // reference pixels; 0 for none
  void setOutlineWidth(float w) { outlineWidth_ = w; }
  bool raycastTarget() const { return raycastTarget_; }
  void setRaycastTarget(bool target) { raycastTarget_ = target; }
  // A text wider than the label's rectangle is drawn smaller, to fit it (a name of any length
  // in any language); otherwise every text is drawn at the font size.
  bool shrinksToFit() const { return shrinksToFit_; }
  void setShrinksToFit(bool shrinks) { shrinksToFit_ = shrinks; }

 private:
  std::string text_;
  std::string textKey_;  // empty for a text of its own
  std::vector<std::string> textArgs_;
  int fontSize_ = 48;
  TextAlign alignment_ = TextAlign::Center;
  Color outline_{0.1f, 0.12f, 0.2f, 1.0f};
  float outlineWidth_ = 0.0f;
  bool raycastTarget_ = false;
  bool shrinksToFit_ = false;
};

void registerGraphicsComponents();

}  // namespace platform
