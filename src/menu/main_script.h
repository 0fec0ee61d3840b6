// The main menu's controller, on the main camera's object of "MainScene": the hub of the game.
//
// When its object is created it prepares the profile (tuning values, day count, first cars and
// rank record) and binds the menu's objects; before its first frame it signs in to analytics,
// picks the car on show, shows the switches, draws every number and halo, lays the mode buttons
// out for the screen, sends the clouds off and plays the entrance. Each frame it brings clouds
// that left the screen back in from the right. Its buttons lead to every other screen. The rules
// it follows are plain functions in menu_rules.h.
#pragma once

#include <array>

#include "effects/cloud_drift.h"
#include "menu/menu_rules.h"
#include "menu/name_entry.h"
#include "menu/sign_in.h"
#include "platform/analytics.h"
#include "platform/object.h"

namespace platform {
class InputField;
}

namespace teeter {

inline constexpr const char* kMatchScene = "MatchScene";
inline constexpr const char* kChallengeScene = "ChallengeScene";
inline constexpr const char* kShopScene = "ShopScene";
inline constexpr const char* kRankScene = "RankScene";

class mainScript : public platform::Component {
 public:
  void awake() override;
  void start() override;
  void update() override;

  // --- Numbers, car and tier ---
  std::array<platform::ObjectRef, 4> scoreImgs;      // "score1".."score4": ladder score
  std::array<platform::ObjectRef, 4> moneyImgs;      // "zst1".."zst4": gold
  std::array<platform::ObjectRef, 4> bestScoreImgs;  // "bscore1".."bscore4": challenge best
  platform::ObjectRef mainCarImg;
  platform::ObjectRef startBtn;  // its child "Image" shows the rank tier icon
  platform::ObjectRef challengeBtn;
  platform::ObjectRef btnPanel;
  platform::ObjectRef carShopBtn;     // its child text shows the collected cars
  platform::ObjectRef guangquan;      // the shop button's halo
  platform::ObjectRef ranScorekBtn;   // its child "icon" shows the tier badge
  platform::ObjectRef guangquanRank;  // the rank button's halo
  platform::ObjectRef duoBtn;         // the two players' match on one device; its child text says so

  // --- Panels of the entrance ---
  platform::ObjectRef settingPanel;
  platform::ObjectRef mainColdPanel;
  platform::ObjectRef totalImage;
  platform::ObjectRef carPanel;
  platform::ObjectRef rankPanel;
  platform::ObjectRef duoPanel;  // the side panel on the left, mirroring the two on the right
  platform::ObjectRef blankImage;
  platform::ObjectRef inputNamePanel;
  platform::ObjectRef testPanel;
  // Holds everything above the mode buttons; hangs from the screen's top edge.
  platform::ObjectRef upperPanel;

  // The clouds, filled by cloudAnim; their re-entry is the menu's frame step.
  CloudDrift clouds;

  platform::AccountHandle account;

  // The daily sign-in panel and the name field, the parts of the menu with panels of their own.
  SignIn signIn{*this};
  NameEntry nameEntry{*this};

  // The name field of "inputName", or nullptr.
  platform::InputField* inputName() const { return nameEntry.inputName(); }

  // Redraws the numbers, the car count, the tier icons and the halos from the profile.
  void refreshInfo();
  // Places the mode buttons for the screen's shape, and the panel above them under the top edge,
  // shrunk where the screen is too short for it.
  void adaptScreen();
  // The clouds' first pass, from where they stand to past the left edge.
  void cloudAnim();
  // The panels slide and pop in as the cover fades.
  void enterAnim();

  // --- Handlers ---
  // Escape (or a gamepad's B) on the main menu: it folds the sign-in panel or the settings
  // drop-down when one is open (a drop-down still moving takes the key and stays as it goes);
  // with nothing open the game ends, without asking.
  void backKey();
  void settingClick();
  void effectClick();
  // The settings' language button: every text of the screen in the next language, the default
  // name in the field too.
  void languageClick();
  void changeSoundState();
  void gotoGame();
  void challengeClick();
  void clickShop();
  void enterRank();
  void duoClick();
  void clearClick();
  void inputScoreClick();
  void clearRankReward();
};

}  // namespace teeter
