// What a row of digit slots shows on screen, read back from the slots' sprites, for the scene
// tests.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <vector>

#include "effects/digit_row.h"
#include "platform/graphics.h"
#include "platform/scene.h"

namespace testsupport {

// The digits the slots named show, most significant first; -1 for a hidden slot (or one whose
// sprite is no digit of `sheet`). A slot missing from the scene is an error.
inline std::vector<int> shownDigits(platform::Scene& scene, std::initializer_list<const char*> slots,
                                    teeter::DigitSheet sheet) {
  const auto& sprites = teeter::digitSprites(sheet);
  std::vector<int> out;
  for (const char* name : slots) {
    platform::GameObject* slot = scene.findIncludingInactive(name);
    if (!slot) throw std::runtime_error(std::string("no digit slot ") + name);
    int shownDigit = -1;
    if (slot->activeSelf())
      for (size_t d = 0; d < 10; ++d)
        if (slot->getComponent<platform::Image>()->sprite() == sprites[d]) shownDigit = static_cast<int>(d);
    out.push_back(shownDigit);
  }
  return out;
}

}  // namespace testsupport
