// Anything drawn with a colour: sprites, interface images and text labels.
#pragma once

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class Graphic : public Component {
 public:
  Color color() const { return color_; }
  void setColor(Color c) { color_ = c; }
  float alpha() const { return color_.a; }
  void setAlpha(float a) { color_.a = a; }

 private:
  Color color_;
};

}  // namespace platform
