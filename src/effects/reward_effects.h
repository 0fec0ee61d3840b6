// The reward effects every screen controller carries: the rising amount (a sign and up to four
// digits that rise below the purse and fade) and the coin flight (seven coins burst from a point,
// fly into the purse icon and vanish, then the amount rises or the screen returns to the menu).
//
// One implementation serves all screens; a screen picks its behaviour by passing its row of the
// tables below. The caller pays the gold before an effect starts; the effect only animates and
// asks the screen to redraw at its end, through methods the screen registered by name.
//
// Positions are world positions of interface objects, i.e. screen pixels from the bottom-left
// corner, so every offset below is in screen pixels.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/math.h"
#include "platform/object.h"

namespace teeter {

inline constexpr const char* kMainMenuScene = "MainScene";
// The digit slots of the rising amount: sign, thousands, hundreds, tens, units.
inline constexpr std::array<const char*, 5> kAmountSlots{"money0", "money1", "money2", "money3", "money4"};
inline constexpr int kCoinCount = 7;

// Where an effect's objects are attached.
enum class EffectContainer {
  Named,     // the active scene object the row names
  Owner,     // the controller's own object
  Argument,  // the container the caller passes
};

enum class AmountMotion {
  Rise,            // from the anchor + (-100, -120) up by 100 px over 0.5 s
  CentreToAnchor,  // from the screen centre to the anchor + (-20, -20) over 2 s
};

struct RisingAmountRow {
  EffectContainer container = EffectContainer::Named;
  std::string_view containerName;
  bool unitScale = false;  // local scale 1 once attached
  AmountMotion motion = AmountMotion::Rise;
  float fadeSeconds = 0.5f;
  float pauseSeconds = 0.0f;  // between the start of the fade and the removal
  // Owner methods run, in order, right after the number is removed (empty names are skipped).
  std::array<std::string_view, 3> redraw{};
  bool returnsToMenu = false;  // then waits 0.5 s and loads the main menu
};

enum class CoinStart { ScreenCentre, GivenPoint };
enum class CoinSpread { Burst, Drift };

struct CoinFlightRow {
  CoinStart start = CoinStart::ScreenCentre;
  EffectContainer container = EffectContainer::Named;
  std::string_view containerName;
  CoinSpread spread = CoinSpread::Burst;
  // Each coin's leg into the purse lasts a uniform draw from this range, both ends included.
  float collectMinSeconds = 0.3f;
  float collectMaxSeconds = 0.6f;
  bool unitScale = false;
  // Owner method run just before the coins are removed; empty for none.
  std::string_view beforeRemoval;
  // Result screens: when the owner's declined-bonus flag is set as the coins vanish, this redraw
  // runs and the main menu loads instead of the rising amount. Empty: the flag is not read.
  std::string_view declinedRedraw;
  // The rising amount that ends the flight (anchored at "moneyPanel", sign type 1).
  const RisingAmountRow* amount = nullptr;
};

// --- The rows of each controller, under the names of the operations they serve ---

inline constexpr RisingAmountRow kGameSceneFontEffect{.containerName = "resultColdAnimPanel",
                                                      .unitScale = true,
                                                      .redraw = {"refreshResultInfo"},
                                                      .returnsToMenu = true};
inline constexpr RisingAmountRow kChallengeFontEffect1{.containerName = "recordColdAnimPanel",
                                                       .unitScale = true,
                                                       .redraw = {"refreshInfo"},
                                                       .returnsToMenu = true};
// Challenge play: the number lingers a second, fully faded after half of it.
inline constexpr RisingAmountRow kChallengeFontEffect{
    .containerName = "effectPanel", .pauseSeconds = 1.0f, .redraw = {"refreshInfo"}};
inline constexpr RisingAmountRow kMainFontEffect{.container = EffectContainer::Owner,
                                                 .redraw = {"refreshInfo"}};
// The shop's copy: `trans` is the container and `parentTrans` the anchor it moves towards. A 1 s
// pause against a 2 s fade: the number goes while half faded.
inline constexpr RisingAmountRow kShopFontEffect{
    .container = EffectContainer::Argument,
    .motion = AmountMotion::CentreToAnchor,
    .fadeSeconds = 2.0f,
    .pauseSeconds = 1.0f,
    .redraw = {"refreshShow", "refreshColdInfo", "changeSelectImg"}};

inline constexpr CoinFlightRow kGameSceneZuanshiAnim{.containerName = "resultColdAnimPanel",
                                                     .unitScale = true,
                                                     .declinedRedraw = "refreshResultInfo",
                                                     .amount = &kGameSceneFontEffect};
inline constexpr CoinFlightRow kChallengeZuanshiAnim1{.containerName = "recordColdAnimPanel",
                                                      .unitScale = true,
                                                      .declinedRedraw = "refreshInfo",
                                                      .amount = &kChallengeFontEffect1};
// Challenge play: from the picked-up gold's screen point, all coins together on a fixed leg.
inline constexpr CoinFlightRow kChallengeZuanshiAnim{.start = CoinStart::GivenPoint,
                                                     .containerName = "effectPanel",
                                                     .spread = CoinSpread::Drift,
                                                     .collectMinSeconds = 0.5f,
                                                     .collectMaxSeconds = 0.5f,
                                                     .amount = &kChallengeFontEffect};
// Main menu: from the sign-in day box; the sign-in panel closes as the coins vanish.
inline constexpr CoinFlightRow kMainZuanshiAnim{.start = CoinStart::GivenPoint,
                                                .container = EffectContainer::Owner,
                                                .beforeRemoval = "qiandaoAnim2",
                                                .amount = &kMainFontEffect};

// Where coin i goes in the first 0.3 s, screen pixels from the start point.
struct CoinOffsets {
  std::array<float, kCoinCount> x;
  std::array<float, kCoinCount> y;
};
inline constexpr CoinOffsets kBurstOffsets{{0.0f, 0.0f, 130.5f, 142.5f, 45.0f, -112.5f, -130.5f},
                                           {0.0f, 150.0f, 111.0f, -24.0f, -123.0f, -67.5f, 111.0f}};
inline constexpr CoinOffsets kDriftOffsets{{-30.0f, -30.0f, -30.0f, -30.0f, -30.0f, -30.0f, -30.0f},
                                           {30.0f, 30.0f, 30.0f, 30.0f, 30.0f, 30.0f, 30.0f}};

// The sign glyph of the large sheet for a rising amount's `type` (1: glyph 13, 2: glyph 12);
// nullopt for any other type, whose sign slot stays hidden.
std::optional<int> signGlyph(int type);

// Fills a rising-amount object: the sign slot by `type`, the four digit slots with `money` from
// the large sheet, and closes the shown slots up from the left so the sign sits by the number.
void showAmount(platform::GameObject& effect, int money, int type);

// The screen centre in pixels, halved as integers, at depth 0.
platform::Vec3 screenCentre();

// "cold0" .. "cold6"
std::string coinName(int index);

// The effects of one controller. The controller owns it and forwards its operations to it.
class RewardEffects {
 public:
  // `owner` is the controller: its object owns the effects' sequences (they end with it) and
  // its methods registered by name are the redraws. `clickNoThanks`, when given, is the
  // controller's declined-bonus flag; it is read when a flight ends, never written.
  explicit RewardEffects(platform::Component& owner, const bool* clickNoThanks = nullptr);

  // Rising amount of `money` with the sign of `type`, anchored at `anchor`; `container` is used
  // by rows whose container is the caller's. Returns the effect object, or nullptr (logged)
  // when the anchor, the container or the template is missing.
  platform::GameObject* risingAmount(const RisingAmountRow& row, platform::GameObject* anchor, int money,
                                     int type, platform::GameObject* container = nullptr);

  // Coin flight for a reward of `distance` gold. `from` is the start point (screen pixels) of
  // rows that start at a given point. Does nothing (logged) without its container.
  void coinFlight(const CoinFlightRow& row, int distance, platform::Vec3 from = {});

  // How the effects leave for the main menu: the engine's deferred scene load unless replaced.
  std::function<void(const std::string& scene)> loadScene;

 private:
  platform::GameObject* containerFor(EffectContainer kind, std::string_view name,
                                     platform::GameObject* given) const;
  void runOwnerMethod(std::string_view name);
  bool bonusDeclined() const { return clickNoThanks_ && *clickNoThanks_; }

  platform::Component& owner_;
  const bool* clickNoThanks_;
};

}  // namespace teeter
