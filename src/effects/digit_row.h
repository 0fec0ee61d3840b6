// Numbers on screen: rows of digit sprites cut from the three digit sheets, never text.
//
// A digit row is a short list of image slots, most significant first (two, three or four).
// Leading zeros are hidden, the units slot always shows, and the first slot takes the whole
// quotient, so a row of n slots shows 0 to 10^n - 1.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/object.h"
#include "platform/sprite.h"

namespace teeter {

enum class DigitSheet {
  Large,      // "fonts/Number_377×47": digits 0-9, then ',' ':' and the two sign glyphs 12 and 13
  Small,      // "fonts/Number_329×37": digits 0-9
  Round,      // "fonts/Number_Round": digits 0-9 of the round counters
  RankScore,  // "Sprites/rank/score": digits 0-9 of the rank ladder's score
};

std::string_view digitSheetPath(DigitSheet sheet);
// The sheet's sprites in sheet order (sprite k of 0-9 is the digit k); empty when missing.
const std::vector<platform::SpriteRef>& digitSprites(DigitSheet sheet);

// Largest value a row of `slotCount` slots can show (99, 999, 9999, ...).
int digitRowCapacity(std::size_t slotCount);

// The digit each slot shows for `value`, most significant first; nullopt for a hidden slot.
// A value outside the row is clamped into it: below 0 reads as 0 and above the capacity as all
// nines (a full purse reads "9999"), so a slot never asks for a sprite the sheet lacks.
std::vector<std::optional<int>> digitRowDigits(int value, std::size_t slotCount);

// Shows `value` on `slots`: a shown slot is activated and its Image gets the digit's sprite from
// `sheet`, a hidden one is deactivated. Null slots are skipped, so a row with a missing object
// still shows the rest.
void showDigitRow(std::span<platform::GameObject* const> slots, int value, DigitSheet sheet);

// Shows `value` as showDigitRow does and moves the slots so that the shown digits stand centred
// where the whole row stands: a single digit sits in the middle of a two-slot row instead of in
// its units place. Each slot's place in the full row is the one it had the first time the row
// was laid out. A row with a missing slot is shown in place.
void showCentredDigitRow(std::span<platform::GameObject* const> slots, int value, DigitSheet sheet);
// Moves the slots of a row already shown so that its shown slots stand centred in the same way.
void centreShownDigits(std::span<platform::GameObject* const> slots);

// Shows sprite `index` of `sheet` on `slot` (activating it), or hides the slot for nullopt or
// an index the sheet does not hold.
void showGlyph(platform::GameObject* slot, std::optional<int> index, DigitSheet sheet);

}  // namespace teeter
