/*
 * Builds Image and Text components from scene fields, sizes an image to its sprite and looks up a
 * label's text by key. registerGraphicsComponents() gives the registry a factory for each type; it
 * starts from the class defaults and passes the fields through the public setters, so their rules
 * hold for scene values too.
 */
#include "platform/graphics.h"

#include "platform/canvas.h"
#include "platform/component_registry.h"
#include "platform/texts.h"

namespace platform {

void Image::setNativeSize() {
  // Without a sprite the rectangle keeps its size.
  if (!sprite_) return;
  rectOf(gameObject()).setSize({sprite_->rect.width, sprite_->rect.height});
}

void Text::setTextKey(std::string key, std::vector<std::string> args) {
  // Looked up before the moves below, which take the contents out of `key` and `args`.
  text_ = localText(key, args);
  textKey_ = std::move(key);
  textArgs_ = std::move(args);
}

namespace {

constexpr EnumName<ImageType> kImageTypeNames[] = {
    {"simple", ImageType::Simple},
    {"sliced", ImageType::Sliced},
    {"tiled", ImageType::Tiled},
    {"filled", ImageType::Filled},
};
constexpr EnumName<FillMethod> kFillMethodNames[] = {
    {"horizontal", FillMethod::Horizontal},
    {"vertical", FillMethod::Vertical},
    {"radial360", FillMethod::Radial360},
};
constexpr EnumName<TextAlign> kTextAlignNames[] = {
    {"left", TextAlign::Left},
    {"center", TextAlign::Center},
    {"right", TextAlign::Right},
};

}  // namespace

void registerGraphicsComponents() {
  registerComponentType("Image", [](const SceneFields& f) {
    auto img = std::make_unique<Image>();
    f.set(*img, &Image::setSprite, "sprite");
    f.set(*img, &Image::setColor, "color");
    f.set(*img, &Image::setType, "imageType", kImageTypeNames);
    f.set(*img, &Image::setFillMethod, "fillMethod", kFillMethodNames);
    // The setter clamps to 0..1, so 1.5 in a scene becomes 1.
    f.set(*img, &Image::setFillAmount, "fillAmount");
    f.set(*img, &Image::setFillOrigin, "fillOrigin");
    f.set(*img, &Image::setFillClockwise, "fillClockwise");
    f.set(*img, &Image::setRaycastTarget, "raycastTarget");
    f.set(*img, &Image::setMaterial, "material");
    return img;
  });
  registerComponentType("Text", [](const SceneFields& f) {
    auto t = std::make_unique<Text>();
    f.set(*t, &Text::setText, "text");
    // Comes after "text" because setText() clears the key: with both fields given, the key's text
    // wins and the label keeps its key.
    if (auto key = f.string("textKey")) t->setTextKey(*key);
    f.set(*t, &Text::setFontSize, "fontSize");
    f.set(*t, &Text::setAlignment, "align", kTextAlignNames);
    f.set(*t, &Text::setColor, "color");
    f.set(*t, &Text::setOutlineColor, "outlineColor");
    f.set(*t, &Text::setOutlineWidth, "outline");
    f.set(*t, &Text::setShrinksToFit, "shrinkToFit");
    return t;
  });
}

}  // namespace platform
