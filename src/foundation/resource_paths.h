// The resource paths of the sounds, templates and numbered sprites the game loads, each
// written once. Every one of them must resolve in the resource store (tests load them all).
#pragma once

#include <string>

namespace teeter {

// --- Sounds (played by the feedback rule) ---
inline constexpr const char* kMyTurnSound = "Sounds/myturn";     // a new piece for the player
inline constexpr const char* kDropSound = "Sounds/drop";         // a released piece
inline constexpr const char* kRotateSound = "Sounds/rotateBtn";  // the rotate button
inline constexpr const char* kOverSound = "Sounds/over";         // a result: a short jingle
inline constexpr const char* kButtonSound = "Sounds/beiginBtn";  // a button click
inline constexpr const char* kColdSound = "Sounds/cold";         // a gold pickup taken

// --- The desktop window ---
inline constexpr const char* kWindowIcon = "icons/64x64/teeter";  // rendered from resources/icons/teeter.svg

// --- Templates ---
inline constexpr const char* kFontEffectTemplate = "Prefabs/fontEffect";  // the rising amount
inline constexpr const char* kCoinTemplate = "Prefabs/coldEffect";        // one coin of a flight
inline constexpr const char* kColdTemplate = "Prefabs/cold";              // a challenge gold pickup
// The car won on a sign-in day, flying from its day to the screen centre.
inline constexpr const char* kCarEffectTemplate = "Prefabs/carEffect";
// The emote bubbles of a versus match: the player's, and the computer's mirrored one.
inline constexpr const char* kExpressionLeftTemplate = "Prefabs/expressionImgLeft";
inline constexpr const char* kExpressionRightTemplate = "Prefabs/expressionImgRight";
// The bubbles of two people on one device, left and right, told their kind by their menu.
inline constexpr const char* kPersonBubbleLeftTemplate = "Prefabs/emote/personBubbleLeft";
inline constexpr const char* kPersonBubbleRightTemplate = "Prefabs/emote/personBubbleRight";
// The shop: the burst over a won car, the tip when the purse is short of a draw, and the corner
// badge with its two sprites, the sign-in car's and the rank car's.
inline constexpr const char* kShopCJEffectTemplate = "Prefabs/shopCJEffect";
inline constexpr const char* kMoreGoldTipTemplate = "Prefabs/moreGoldTip";
inline constexpr const char* kSignTemplate = "Prefabs/sign";
inline constexpr const char* kSignBadgeSprite = "Sprites/jiaobiao_2";
inline constexpr const char* kRankBadgeSprite = "Sprites/jiaobiao";

// Cars 1 to 36, each a piece template "Prefabs/car" followed by its number.
inline constexpr int kCarCount = 36;
inline std::string carTemplate(int car) { return "Prefabs/car" + std::to_string(car); }
// The sprite of car `car`, as the interface shows it.
inline std::string carSprite(int car) { return "Sprites/car" + std::to_string(car); }

// Table designs 1 to 8, each "Prefabs/table/gear" followed by its number.
inline constexpr int kTableDesignCount = 8;
inline std::string tableTemplate(int design) { return "Prefabs/table/gear" + std::to_string(design); }

// Rank icons 1 to 10, "Sprites/rank/rankIcon/" followed by the number; a rank tier t shows
// icon t + 1.
inline constexpr int kRankIconCount = 10;
inline std::string rankIconSprite(int icon) { return "Sprites/rank/rankIcon/" + std::to_string(icon); }
// The tier badges of the main menu's rank button, numbered as the rank icons.
inline std::string rankBadgeSprite(int icon) { return "Sprites/rank/main/icon_" + std::to_string(icon); }

// The rank ladder's reward boxes: plain, and open to be claimed.
inline constexpr const char* kRankBoxNormalSprite = "Sprites/rank/Box_Normal";
inline constexpr const char* kRankBoxReceiveSprite = "Sprites/rank/Box_Receive";
// The score a tier opens at, as the ladder's row shows it: "Sprites/rank/blue/" and the score.
inline std::string rankPointSprite(int point) { return "Sprites/rank/blue/" + std::to_string(point); }

}  // namespace teeter
