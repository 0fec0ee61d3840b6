// The rewarded-video code every ad-hosting controller (gameScene, challengeScript, shopScript)
// carries: an ad client made on first use, at most one pre-loaded video, the load and playback
// listeners, the spinner "maskLoading" with its 5 s timeout, and the entry points that start a
// video.
//
// One implementation serves all three; a controller owns a RewardedVideo configured by its row
// below and forwards its own named methods to it. What a row cannot say (pausing a button's
// pulse, the score change, the coin flight, the revive) the controller hands in as hooks.
//
// Everything here runs on the frame thread: the ad network queues its callbacks there.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ad_network.h"
#include "platform/object.h"
#include "services/analytics_reports.h"

namespace teeter {

class RewardedVideo;

inline constexpr const char* kMaskLoading = "maskLoading";
inline constexpr const char* kMaskPanel = "maskPanel";
inline constexpr const char* kAlreadyLoadedError = "广告已经加载";
inline constexpr const char* kLoadFirstError = "请先加载广告";
inline constexpr const char* kRewardErrorPrefix = "OnRewardError: ";
// How long the spinner waits for nothing, seconds of frame time.
inline constexpr float kSpinnerTimeoutSeconds = 5.0f;

// The load listener: keeps a loaded video for its controller.
class RewardVideoAdListener final : public platform::RewardVideoLoadListener {
 public:
  explicit RewardVideoAdListener(RewardedVideo& owner) : example(&owner) {}
  RewardedVideo* example;  // the ad code of the owning controller

  void onError(int code, const std::string& message) override;
  void onRewardVideoAdLoad(std::shared_ptr<platform::RewardVideoAd> ad) override;
  void onRewardVideoCached() override;
  void onExpressRewardVideoAdLoad(std::shared_ptr<platform::RewardVideoAd> ad) override;
};

// The playback listener: rewards on completion, closing work on close.
class RewardAdInteractionListener final : public platform::RewardVideoPlaybackListener {
 public:
  explicit RewardAdInteractionListener(RewardedVideo& owner) : example(&owner) {}
  RewardedVideo* example;

  void onAdShow() override;
  void onAdVideoBarClick() override;
  void onAdClose() override;
  void onVideoComplete() override;
  void onVideoError() override;
  void onRewardVerify(bool verified, int amount, const std::string& name) override;
};

// One kind of video a controller offers, started by its entry point. A row names only what
// differs from these defaults: a video that changes nothing beyond its own show.
struct RewardedVideoKind {
  std::string_view entryPoint;  // the controller method that starts it
  int advIndex = 0;             // advIndex while this video runs (1, 2, ...)
  // Own steps before the show, in this order: disable the button, clear clickNoThanks, the
  // controller's beforeShow hook, the analytics event, raise "maskPanel".
  std::string_view disabledButton;  // enabled again when the closing action runs; "" none
  bool clearsClickNoThanks = false;
  std::string_view eventId;  // "" none
  bool showsMaskPanel = false;
  // On completed: "money" + completedGold with the currency report "广告奖励", then the
  // completed hook, then (shop) lower "maskPanel".
  int completedGold = 0;  // gold; 0: no reward
  // The gold is added only while one of these objects is active ("" entries are ignored; none
  // given: always). The currency reward is reported in any case.
  std::array<std::string_view, 2> goldWhileActive{};
  bool completedHidesMaskPanel = false;
  // Closing action, `closingDelaySeconds` after the close: lower "maskPanel", hide the object,
  // enable the button again, then the closed hook.
  bool closedHidesMaskPanel = false;
  std::string_view closedHidesObject;  // "" none
};

struct RewardedVideoRow {
  std::string_view controller;
  // Frame time from the close to the closing action, seconds; nullopt: the controller has none.
  std::optional<float> closingDelaySeconds = 0.5f;
  std::span<const RewardedVideoKind> kinds;
};

// --- The rows of the three controllers ---

inline constexpr std::array<RewardedVideoKind, 3> kChallengeVideoKinds{{
    // The piece refresh: granted on close, watched or not.
    {.entryPoint = "changeItemClick",
     .advIndex = 1,
     .disabledButton = "advItemBtn",
     .showsMaskPanel = true,
     .closedHidesMaskPanel = true},
    // The record screen's reward.
    {.entryPoint = "togglePause1",
     .advIndex = 2,
     .clearsClickNoThanks = true,
     .eventId = kEventSingleModeAdv2,
     .showsMaskPanel = true,
     .completedGold = kAdvertRewardGold},
    // The revive: granted on close, watched or not.
    {.entryPoint = "togglePause2",
     .advIndex = 3,
     .eventId = kEventSingleModeAdv1,
     .showsMaskPanel = true,
     .closedHidesMaskPanel = true,
     .closedHidesObject = "resultPanel"},
}};
inline constexpr RewardedVideoRow kChallengeVideos{.controller = "challengeScript",
                                                   .kinds = kChallengeVideoKinds};

// The versus result screens' videos differ only in their entry point, index and event.
constexpr RewardedVideoKind versusResultVideo(std::string_view entryPoint, int advIndex,
                                              std::string_view eventId) {
  return {.entryPoint = entryPoint,
          .advIndex = advIndex,
          .clearsClickNoThanks = true,
          .eventId = eventId,
          .showsMaskPanel = true,
          .completedGold = kAdvertRewardGold,
          .goldWhileActive = {"winPanel", "losePanel"}};
}
inline constexpr std::array<RewardedVideoKind, 2> kGameSceneVideoKinds{
    versusResultVideo("togglePause1", 1, kEventBattleModeWinAdv),
    versusResultVideo("togglePause2", 2, kEventBattleModeLoseAdv),
};
inline constexpr RewardedVideoRow kGameSceneVideos{.controller = "gameScene", .kinds = kGameSceneVideoKinds};

inline constexpr std::array<RewardedVideoKind, 1> kShopVideoKinds{{
    {.entryPoint = "guanggaoClick",
     .advIndex = 1,
     .eventId = kEventShopAdv,
     .completedGold = kAdvertRewardGold,
     .completedHidesMaskPanel = true},
}};
inline constexpr RewardedVideoRow kShopVideos{
    .controller = "shopScript", .closingDelaySeconds = std::nullopt, .kinds = kShopVideoKinds};

// The settings of the build a request is made of ("ads.placementCodeId", "ads.userId", ...).
platform::RewardVideoRequest rewardVideoRequestFromSettings();

class RewardedVideo {
 public:
  // The controller's work that the row leaves to it, per kind.
  struct Hooks {
    std::function<void()> beforeShow;
    std::function<void()> completed;
    std::function<void()> closed;
  };

  // `owner` is the controller: its object owns the closing timers and its scene holds the
  // objects found by name. `clickNoThanks`, when given, is the controller's flag that starting
  // a video clears.
  RewardedVideo(platform::Component& owner, const RewardedVideoRow& row, bool* clickNoThanks = nullptr);
  ~RewardedVideo();
  RewardedVideo(const RewardedVideo&) = delete;
  RewardedVideo& operator=(const RewardedVideo&) = delete;

  // The first step at the controller's creation: LoadExpressRewardAd, then the spinner is
  // found and hidden. Also finds the objects the row names and registers each kind's entry
  // point on the controller by name.
  void startUp();
  // The first step of the controller's every frame: the spinner's timeout.
  void spinnerStep();

  // The hooks of the kind with that entry point (unknown entry points are logged).
  void setHooks(std::string_view entryPoint, Hooks hooks);

  void LoadExpressRewardAd();
  void ShowExpressRewardAd();
  void DisposeAds();
  // Starts the kind with that entry point. Returns whether a video was shown; without a
  // ready video only the spinner appears.
  bool startVideo(std::string_view entryPoint);

  // --- Listener callbacks (frame thread) ---
  void videoLoaded(std::shared_ptr<platform::RewardVideoAd> ad);
  void videoCompleted();
  void videoClosed();

  // --- State, under the names the controllers use ---
  std::unique_ptr<platform::AdNative> adNative;
  std::shared_ptr<platform::RewardVideoAd> rewardAd;
  bool canAdvDown = false;
  float advDownCount = 0.0f;  // seconds the spinner has been shown
  platform::ObjectRef maskLoading;
  platform::ObjectRef maskPanel;
  int advIndex = 0;  // which kind runs; 0 before the first video

  const RewardedVideoRow& row() const { return row_; }

 private:
  // Kind by entry point or by advIndex; -1 when none.
  int kindIndex(std::string_view entryPoint) const;
  int kindOfAdvIndex(int index) const;
  void runClosingAction();
  bool goldAllowed(size_t kind) const;

  // The objects a kind names, found when the controller is created.
  struct KindObjects {
    platform::ObjectRef disabledButton;
    std::array<platform::ObjectRef, 2> goldWhileActive;
    platform::ObjectRef closedHidesObject;
  };

  platform::Component& owner_;
  const RewardedVideoRow& row_;
  bool* clickNoThanks_;
  std::vector<Hooks> hooks_;
  std::vector<KindObjects> objects_;
  // Expires with this object; the closing timers check it.
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

// The spinner shown while a video is asked for and none is ready: turns its object by 6 degrees
// clockwise every frame.
class maskLoading : public platform::Component {
 public:
  static constexpr float kDegreesPerFrame = -6.0f;
  void update() override;
};

// Registers the component of the rewarded-video code ("maskLoading").
void registerAdComponents();

}  // namespace teeter
