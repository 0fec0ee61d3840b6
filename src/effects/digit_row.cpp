/*
 * Draws a whole number on a row of objects, one sprite a digit, with the units in the last slot.
 * The value is first split into digits with the leading places left empty; each slot is then
 * hidden or given its sprite. Centring reads which slots are active, so it has to come after the
 * drawing. It works from the places remembered on the slots themselves, which lets the same row be
 * redrawn again and again.
 */
#include "effects/digit_row.h"

#include <algorithm>
#include <climits>
#include <string>

#include "platform/log.h"
#include "platform/graphics.h"

namespace teeter {

std::string_view digitSheetPath(DigitSheet sheet) {
  switch (sheet) {
    case DigitSheet::Large:
      return "fonts/Number_377×47";
    case DigitSheet::Small:
      return "fonts/Number_329×37";
    case DigitSheet::Round:
      return "fonts/Number_Round";
    case DigitSheet::RankScore:
      return "Sprites/rank/score";
  }
  return "fonts/Number_377×47";
}

const std::vector<platform::SpriteRef>& digitSprites(DigitSheet sheet) {
  return platform::loadSpriteSheet(digitSheetPath(sheet));
}

int digitRowCapacity(std::size_t slotCount) {
  long long capacity = 1;
  // Three slots give 1000 - 1 = 999. From ten slots on the product passes INT_MAX, which stops the
  // loop before the long long can overflow, and INT_MAX is the result.
  for (std::size_t i = 0; i < slotCount && capacity <= INT_MAX; ++i) capacity *= 10;
  return static_cast<int>(std::min<long long>(capacity - 1, INT_MAX));
}

std::vector<std::optional<int>> digitRowDigits(int value, std::size_t slotCount) {
  std::vector<std::optional<int>> digits(slotCount);
  if (slotCount == 0) return digits;
  const int shown = std::clamp(value, 0, digitRowCapacity(slotCount));
  // Fill from the units up; a slot is shown while the value still has digits at or above it.
  int rest = shown;
  for (std::size_t i = slotCount; i-- > 0;) {
    const bool units = i + 1 == slotCount;
    // In four slots 307 gives 7, 0 (30 is still left), 3 and then an empty slot. The units are
    // filled even when nothing is left, so 0 shows as a single 0.
    if (units || rest > 0) digits[i] = i == 0 ? rest : rest % 10;
    rest /= 10;
  }
  return digits;
}

void showGlyph(platform::GameObject* slot, std::optional<int> index, DigitSheet sheet) {
  if (!slot) return;
  const auto& sprites = digitSprites(sheet);
  // An index outside the sheet is treated as no digit: the slot is hidden and the sprites are not
  // read past their end.
  if (index && (*index < 0 || static_cast<std::size_t>(*index) >= sprites.size())) {
    platform::logWarning("digit sheet \"" + std::string(digitSheetPath(sheet)) + "\" has no sprite " +
                         std::to_string(*index));
    index.reset();
  }
  slot->setActive(index.has_value());
  if (!index) return;
  if (auto* image = slot->getComponent<platform::Image>())
    image->setSprite(sprites[static_cast<std::size_t>(*index)]);
}

void showDigitRow(std::span<platform::GameObject* const> slots, int value, DigitSheet sheet) {
  const auto digits = digitRowDigits(value, slots.size());
  for (std::size_t i = 0; i < slots.size(); ++i) showGlyph(slots[i], digits[i], sheet);
}

namespace {

// A slot's place when its whole row shows, remembered by the slot itself.
class DigitSlotHome : public platform::Component {
 public:
  platform::Vec3 home;
};

platform::Vec3 slotHome(platform::GameObject& slot) {
  // The position is read on the first call only; later the slot may already stand shifted, and the
  // shifts would add up.
  if (auto* known = slot.getComponent<DigitSlotHome>()) return known->home;
  auto& added = slot.addComponent<DigitSlotHome>();
  added.home = slot.localPosition();
  return added.home;
}

}  // namespace

void centreShownDigits(std::span<platform::GameObject* const> slots) {
  // One missing slot leaves the row where it is, as both averages need the places of the whole
  // row.
  if (slots.empty() || std::find(slots.begin(), slots.end(), nullptr) != slots.end()) return;
  std::vector<platform::Vec3> homes;
  for (platform::GameObject* slot : slots) homes.push_back(slotHome(*slot));
  // The middle of all slots, and the middle of those that show.
  platform::Vec3 all{}, shown{};
  std::size_t shownCount = 0;
  for (std::size_t i = 0; i < slots.size(); ++i) {
    all = all + homes[i];
    if (slots[i]->activeSelf()) {
      shown = shown + homes[i];
      ++shownCount;
    }
  }
  if (shownCount == 0) return;
  const float n = static_cast<float>(slots.size()), k = static_cast<float>(shownCount);
  // Slots at x 0, 10, 20 and 30 have their middle at 15. If only the last two show, theirs is 25,
  // so the row moves by -10 and they stand at 10 and 20.
  const platform::Vec3 shift{all.x / n - shown.x / k, all.y / n - shown.y / k, 0.0f};
  for (std::size_t i = 0; i < slots.size(); ++i) slots[i]->setLocalPosition(homes[i] + shift);
}

void showCentredDigitRow(std::span<platform::GameObject* const> slots, int value, DigitSheet sheet) {
  showDigitRow(slots, value, sheet);
  centreShownDigits(slots);
}

}  // namespace teeter
