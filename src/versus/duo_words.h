// Every text of the match of two people on one device, in one row per language. The game speaks
// Chinese; a language table takes a row of its own.
#pragma once

#include <string>
#include <string_view>

namespace teeter {

inline constexpr const char* kDuoScene = "DuoScene";

struct DuoWords {
  std::string_view menuButton;     // the main menu's button
  std::string_view cardTitle;      // the card before the first turn
  std::string_view firstPlayer;    // the caption over player 1's name
  std::string_view secondPlayer;   // the caption over player 2's field, and player 2's name
  std::string_view startButton;    // the card's button
  std::string_view turnOf;         // after a name on the turn banner: "<name>的回合"
  std::string_view wins;           // after the winner's name on the result: "<name>获胜"
  std::string_view rematchButton;  // the result's: the other player starts
  std::string_view backButton;     // the result's: back to the main menu
};

inline constexpr DuoWords kDuoChinese{
    .menuButton = "双人",
    .cardTitle = "双人对战",
    .firstPlayer = "玩家1",
    .secondPlayer = "玩家2",
    .startButton = "开始",
    .turnOf = "的回合",
    .wins = "获胜",
    .rematchButton = "再来一局",
    .backButton = "返回菜单",
};

// The words the game shows.
inline const DuoWords& duoWords() { return kDuoChinese; }

inline std::string turnBannerText(std::string_view name) {
  return std::string(name) + std::string(duoWords().turnOf);
}
inline std::string winnerText(std::string_view name) {
  return std::string(name) + std::string(duoWords().wins);
}

}  // namespace teeter
