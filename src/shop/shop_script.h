// The shop's controller, on the main camera's object of "ShopScene": the car collection.
//
// 36 car slots on four pages of nine (a PageView tells the page), a large picture of the
// selected car, the collection progress and the purse. For 200 gold a draw picks, before any
// flashing, one car of the page that is not owned yet; a highlight then runs over the page's
// candidates for 3.5 s, and the won car joins the collection with a burst. A locked sign-in or
// rank car shows what unlocks it instead of the draw button. A video pays 80 gold; the back
// button returns to the main menu. The rules are plain functions in shop_rules.h.
#pragma once

#include <array>
#include <vector>

#include "effects/page_view.h"
#include "platform/object.h"
#include "services/ad_flow.h"
#include "shop/shop_rules.h"

namespace teeter {

class shopScript : public platform::Component, public PageHolder {
 public:
  shopScript();

  void awake() override;
  void start() override;
  void update() override;

  // --- Scene objects ---
  platform::ObjectRef ScrollView, showPanel, showImg, progressImg, progressValue, cjBtn, unlockImg,
      unlockText, maskPanel, lightEffectPanel, buttomPanel;
  std::array<platform::ObjectRef, 4> moneyImgs;  // "money1".."money4"
  std::array<platform::ObjectRef, 6> lights;     // "light1".."light6"
  std::array<platform::ObjectRef, 36> slots;     // "car1".."car36"
  platform::ObjectRef shopCJEffect;              // the running win effect

  // --- State ---
  int curSelectIndex = 1;  // 1 to 36
  bool clickSignImg = false;
  bool showingWin = false;        // the won car is being revealed: the selection stays on it
  std::vector<int> carIndexs;     // car of slot i at i - 1
  std::vector<int> remainIndexs;  // the running draw's candidate slots, in flashing order
  bool beginCJ = false;
  bool cjStop = false;
  float cjTimer = 0.0f;  // seconds
  float delTime = 0.0f;  // frames
  int cjxhIndex = 0;

  RewardedVideo video;

  void refreshShow();
  void changeSelectImg();
  void refreshColdInfo();
  void pageShowInfo();
  // A page change takes the selection along, to the slot in the same place on the new page,
  // with its picture and its lock label, so that the draw button follows the page shown.
  void followPage();
  bool judgeCanCj() const;
  void removeSelect();
  void cjAnimation();
  void shopEffect1();
  void desCJEffect();
  void showMoreTip();
  void beginEffect();
  void adaptScreen();
  // A short screen's view is widened before its pages are laid out (see adaptScreen).
  void widenShortScreenView();
  void placeShortScreenProgress();
  // The panels' scale and the pages' and progress bar's heights on a short screen, measured
  // from the scene's own parts.
  ShortScreenLayout layOutShortScreen();
  platform::GameObject* progressPanel() const;
  void lightEffect();
  void addSignSign(platform::GameObject& parentObject);
  void addRankSign(platform::GameObject& parentObject);

  // --- Handlers ---
  void cjClick();
  void backClick();
  void adsClick() {}
  // Escape (or a gamepad's B) leaves as the back button does, unless a draw holds the screen.
  void backKey();
  // Left and Right turn the page as the dots do, unless a draw holds the screen.
  void pageLeftKey() { turnPage(-1); }
  void pageRightKey() { turnPage(1); }

 private:
  void turnPage(int step);
  // Shows the class of the selected slot's car: owned, locked sign-in or rank car, lottery car.
  void showSelectedClass();
  void applyDrawResult();
  platform::GameObject* slot(int index) const;
  platform::GameObject* slotChild(int index, const char* child) const;
  std::vector<int> ownedCars() const;

  ShortScreenLayout shortLayout;  // scale 1 on a screen taller than 1.5 times its width
};

// A car slot's press: selects the slot on the shop controller. Makes its object a button.
class carItem : public platform::Component {
 public:
  void awake() override;
  void onClick();
};

// Registers "shopScript" and "carItem".
void registerShopComponents();

}  // namespace teeter
