/*
 * Resizes the sprite renderer on its own object and does nothing without one.
 */
#include "stacking/aline_script.h"

#include "platform/render.h"

namespace teeter {

void alineScript::changeSize(float width, float height) {
  if (auto* r = gameObject().getComponent<platform::SpriteRenderer>()) r->setSize({width, height});
}

}  // namespace teeter
