// The end of a versus match: the result screen that `gameScene` opens in the frame after a
// piece fell off the table. The result camera pulls back over the whole tower, the win or the
// lose screen is revealed with the rounds played and the ladder score, and the reward the
// player picks (back, video or the first result's no-video button) changes the score once,
// pays the gold, runs the coin flight and returns to the main menu.
//
// `gameScene` carries one MatchResult and calls it from its frame steps; the result's objects
// and handlers are declared in the binding tables of match_result.cpp. The rules it follows
// (score change, gold per reward) are in result_rules.h.
#pragma once

#include <array>

#include "effects/result_camera.h"
#include "effects/reward_effects.h"
#include "platform/object.h"
#include "platform/tween.h"
#include "services/ad_flow.h"
#include "stacking/stacking_field.h"
#include "versus/result_rules.h"

namespace teeter {

struct ResultScreenRow;

inline constexpr const char* kResultCanvasNames[] = {"Canvas", "Canvas1"};
// The confetti of the win screen, under "sahuaPanel2", started in this order.
inline constexpr const char* kConfettiNames[] = {"Particle11", "Particle12", "Particle21", "Particle22"};

// Reveal of a result screen, seconds from its start.
inline constexpr float kRevealScreenAt = 0.3f;
inline constexpr float kRewardButtonGrowSeconds = 0.75f;
inline constexpr float kRewardButtonGrownScale = 1.1f;
inline constexpr float kBackButtonAt = 2.3f;
inline constexpr float kBackButtonFadeSeconds = 1.0f;
inline constexpr float kHeaderDropSeconds = 0.3f;
// The header drops in from this far above its place, world units of the interface plane.
inline constexpr float kHeaderDropUnits = 5.0f;
// One turn of the win screen's sunburst, seconds.
inline constexpr float kRaysTurnSeconds = 24.0f;
// Lower parts of the result screens on screens no taller than 1.5 widths.
inline constexpr float kShortScreenAspect = 1.5f;
inline constexpr float kShortScreenBottomScale = 0.8f;

class MatchResult {
 public:
  // `owner` is `gameScene`: its object owns the result's sequences and its methods are the
  // handlers the scene and the effects call by name. `isOppentOrder` is the match's flag
  // telling that the opponent holds the current piece.
  MatchResult(platform::Component& owner, StackingField& field, RewardedVideo& video, RewardEffects& effects,
              bool& clickNoThanks, const bool& isOppentOrder);

  // --- Scene objects, found when the controller is created ---
  platform::ObjectRef winPanel, losePanel;
  platform::ObjectRef winUpPanel, loseUpPanel;
  std::array<platform::ObjectRef, 2> winRoundImgs, loseRoundImgs;
  std::array<platform::ObjectRef, 4> winScoreImgs, loseScoreImgs;
  platform::ObjectRef winAdsBtn, loseAdsBtn;
  platform::ObjectRef winNoAdsBtn, loseNoAdsBtn;
  platform::ObjectRef winBackBtn, loseBackBtn;
  platform::ObjectRef winButtomPanel, loseButtomPanel;
  platform::ObjectRef sahuaPanel2;
  platform::ObjectRef winRays;  // the sunburst behind the win header, if the scene has one
  platform::ObjectRef resultCamera;
  platform::ObjectRef mainColdPanel;
  std::array<platform::ObjectRef, 4> moneyImgs;

  // --- State ---
  // The result camera is not moving.
  bool cameraMoveStop = true;
  // Endless pulses of "winAdsBtn", "winNoAdsBtn", "loseAdsBtn", "loseNoAdsBtn".
  platform::SequenceHandle tweener1, tweener2, tweener3, tweener4;

  // Creation: finds the objects, puts them in their first state, offers the handlers by name
  // and hooks the result into the two result-screen videos. After the videos' own start-up.
  void created();

  // --- Operations ---
  void showResult();
  // Frame step of the match: the result camera's pull-back while it moves.
  void moveResultCamera();
  void winResultEffect();
  void loseResultEffect();
  void sahuaEffect();
  void showWinResult();
  void showLoseResult();
  void refreshResultInfo();
  // The back buttons: the plain reward and the return.
  void noThanksBtn();
  // Presses on "winNoAdsBtn" and "loseNoAdsBtn": stop the button's pulse, then the first
  // result's reward.
  void togglePause3();
  void togglePause4();
  void noAdsClick();

  // Whether the win screen is the one shown: how every reward tells a win from a loss.
  bool winShown() const;

 private:
  void prepareButtons();
  void hookVideos();
  void revealScreen(const ResultScreenRow& row);
  void showScreen(const ResultScreenRow& row);
  void startPulses(const ResultScreenRow& row);
  platform::SequenceHandle pulse(const platform::ObjectRef& button, float seconds);
  void applyScoreChange();
  void payResult(int gold);
  void coinFlight(int gold);

  platform::Component& owner_;
  StackingField& field_;
  RewardedVideo& video_;
  RewardEffects& effects_;
  bool& clickNoThanks_;
  const bool& isOppentOrder_;
};

}  // namespace teeter
