// Every text of the match of two people on one device, from the tables of texts (keys "duo.").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/texts.h"

namespace teeter {

inline constexpr const char* kDuoScene = "DuoScene";

struct DuoWords {
  std::string menuButton;     // the main menu's button
  std::string cardTitle;      // the card before the first turn
  std::string firstPlayer;    // the caption over player 1's name
  std::string secondPlayer;   // the caption over player 2's field, and player 2's name
  std::string startButton;    // the card's button
  std::string rematchButton;  // the result's: the other player starts
  std::string backButton;     // the result's: back to the main menu
};

// The key of the main menu's button in the tables of texts.
inline constexpr const char* kDuoMenuButtonKey = "duo.menuButton";

// The words in the language of the moment.
inline DuoWords duoWords() {
  using platform::localText;
  return {.menuButton = localText(kDuoMenuButtonKey),
          .cardTitle = localText("duo.cardTitle"),
          .firstPlayer = localText("duo.firstPlayer"),
          .secondPlayer = localText("duo.secondPlayer"),
          .startButton = localText("duo.startButton"),
          .rematchButton = localText("duo.rematchButton"),
          .backButton = localText("duo.backButton")};
}

// The turn banner's words for `name`: "<name>的回合".
inline std::string turnBannerText(std::string_view name) {
  return platform::localText("duo.turnOf", std::vector<std::string>{std::string(name)});
}
// The result's words for the winner `name`: "<name>获胜".
inline std::string winnerText(std::string_view name) {
  return platform::localText("duo.wins", std::vector<std::string>{std::string(name)});
}

}  // namespace teeter
