// The resource paths of the sounds and templates the game loads, each written once. Every one
// of them must resolve in the resource store (a test loads them all).
#pragma once

#include <string>

namespace teeter {

// --- Sounds (played by the feedback rule) ---
inline constexpr const char* kMyTurnSound = "Sounds/myturn";     // a new piece for the player
inline constexpr const char* kDropSound = "Sounds/drop";         // a released piece
inline constexpr const char* kRotateSound = "Sounds/rotateBtn";  // the rotate button

// --- Templates ---
inline constexpr const char* kFontEffectTemplate = "Prefabs/fontEffect";  // the rising amount
inline constexpr const char* kCoinTemplate = "Prefabs/coldEffect";        // one coin of a flight

// Cars 1 to 36, each a piece template "Prefabs/car" followed by its number.
inline constexpr int kCarCount = 36;
inline std::string carTemplate(int car) { return "Prefabs/car" + std::to_string(car); }

// Table designs 1 to 8, each "Prefabs/table/gear" followed by its number.
inline constexpr int kTableDesignCount = 8;
inline std::string tableTemplate(int design) { return "Prefabs/table/gear" + std::to_string(design); }

}  // namespace teeter
