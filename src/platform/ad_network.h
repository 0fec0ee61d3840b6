// Rewarded-video ad network: the client library the game loads and shows videos through.
//
// Operations, in the order a caller uses them: create a client (AdNetwork::createAdNative),
// build a request (RewardVideoRequestBuilder), load a video with a load listener
// (AdNative::loadRewardVideoAd), attach a playback listener to the loaded video
// (RewardVideoAd::setRewardAdInteractionListener) and show it (RewardVideoAd::showRewardVideoAd).
//
// The network here is local and keeps the game's clock: it fills each request after a short
// random delay of frame time, counted in the ticks it is advanced by (AdNetwork::advanceFrame,
// once at the start of every tick), so that a run is the same for its seed however fast its
// ticks go: headless, in a window or in the browser. It has no screen of its own: a shown video
// plays on the screen connected to the network (AdNetwork::setVideoScreen; the game connects its
// in-game overlay), which plays it in frame time too. Every listener callback is queued to the
// frame thread (mainThreadQueue) and runs there between frames, in the order reported.
// Callbacks of a client that was destroyed are dropped.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/random.h"

namespace platform {

class Settings;

enum class AdOrientation { Horizontal, Vertical };

// What a rewarded-video request asks for.
struct RewardVideoRequest {
  std::string codeId;  // placement code id: 9 decimal digits
  bool supportDeepLink = true;
  int imageWidth = 1080;  // accepted image size, pixels
  int imageHeight = 1920;
  std::string rewardName;  // describes the reward to the network; the game pays its own
  int rewardAmount = 0;
  std::string userId;  // 5 decimal digits
  std::string mediaExtra;
  AdOrientation orientation = AdOrientation::Horizontal;
};

class RewardVideoRequestBuilder {
 public:
  RewardVideoRequestBuilder& setCodeId(std::string codeId);
  RewardVideoRequestBuilder& setSupportDeepLink(bool support);
  RewardVideoRequestBuilder& setImageAcceptedSize(int width, int height);
  RewardVideoRequestBuilder& setRewardName(std::string name);
  RewardVideoRequestBuilder& setRewardAmount(int amount);
  RewardVideoRequestBuilder& setUserId(std::string userId);
  RewardVideoRequestBuilder& setMediaExtra(std::string extra);
  RewardVideoRequestBuilder& setOrientation(AdOrientation orientation);
  RewardVideoRequest build() const { return request_; }

 private:
  RewardVideoRequest request_;
};

// Why a request was not filled, as the load listener's error code.
inline constexpr int kAdErrorNoFill = 20001;
inline constexpr int kAdErrorInvalidRequest = 40001;

// Empty when the request can be sent; otherwise what is wrong with it.
std::string validateRequest(const RewardVideoRequest& request);

// Reads "horizontal" or "vertical" into `out`; returns false (and leaves `out`) otherwise.
bool parseAdOrientation(std::string_view text, AdOrientation& out);

class RewardVideoAd;

// Told about one load request. Exactly one of onError and onRewardVideoAdLoad follows every
// request; onRewardVideoCached follows a fill once the video can play offline.
class RewardVideoLoadListener {
 public:
  virtual ~RewardVideoLoadListener() = default;
  virtual void onError(int code, const std::string& message) = 0;
  virtual void onRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
  virtual void onRewardVideoCached() = 0;
  // Template-rendered ("express") videos; the local network serves none.
  virtual void onExpressRewardVideoAdLoad(std::shared_ptr<RewardVideoAd> ad) = 0;
};

// Told about one showing. onAdShow comes first; onAdClose always comes last, also after a
// playback error. onVideoComplete and onRewardVerify come only when the video ran to its end.
class RewardVideoPlaybackListener {
 public:
  virtual ~RewardVideoPlaybackListener() = default;
  virtual void onAdShow() = 0;
  virtual void onAdVideoBarClick() = 0;
  virtual void onAdClose() = 0;
  virtual void onVideoComplete() = 0;
  virtual void onVideoError() = 0;
  virtual void onRewardVerify(bool verified, int amount, const std::string& name) = 0;
};

struct AdNetworkOptions {
  double fillRate = 0.9;             // share of requests filled, 0..1
  double playbackErrorRate = 0.05;   // share of filled videos that fail while playing, 0..1
  double fillDelayMinSeconds = 0.3;  // frame time from the request to its answer
  double fillDelayMaxSeconds = 1.2;
  float videoSeconds = 15.0f;   // frame time a video plays before it completes
  float endCardSeconds = 3.0f;  // frame time the end card waits for its close button
  std::uint64_t seed = 1;       // the network's own random source, apart from the game's
};

// The seed of the network's random source in a run of seed `runSeed`: apart from the game's own
// draws, which start from the run's seed itself.
std::uint64_t adNetworkSeed(std::uint64_t runSeed);

// The longest fill delay and video the settings may ask for, seconds: a minute is far beyond any
// delay worth testing, an hour beyond any video.
inline constexpr double kMaxFillDelaySeconds = 60.0;
inline constexpr double kMaxVideoSeconds = 3600.0;

// The options in the settings keys "ads.fillRate", "ads.playbackErrorRate", "ads.fillDelayMin",
// "ads.fillDelayMax" and "ads.videoSeconds"; absent keys keep the defaults above. A value out of
// its range (rates 0..1, delays 0..kMaxFillDelaySeconds, the video 0..kMaxVideoSeconds) is
// logged naming its file and key, and the default is used; a max below the min is raised to it.
AdNetworkOptions adNetworkOptionsFrom(const Settings& settings);

namespace ad_detail {
struct ClientState;
struct VideoState;
}  // namespace ad_detail

// A filled video. Shows once; it belongs to the client that loaded it and goes quiet with it.
class RewardVideoAd {
 public:
  explicit RewardVideoAd(std::shared_ptr<ad_detail::VideoState> state);
  void setRewardAdInteractionListener(std::shared_ptr<RewardVideoPlaybackListener> listener);
  // Plays the video on the network's screen. A second show is logged; a show that no screen
  // takes is logged and the listener hears onVideoError and onAdClose.
  void showRewardVideoAd();
  bool shown() const;

 private:
  std::shared_ptr<ad_detail::VideoState> state_;
};

// One showing of a filled video, as the screen that plays it sees it: how long it runs, and
// what the screen reports as it plays. Each report is queued to the video's playback listener
// for the frame thread.
class AdPlayback {
 public:
  explicit AdPlayback(std::shared_ptr<ad_detail::VideoState> video);

  // Frame time, seconds: the video before it completes, the end card before it closes itself.
  float videoSeconds() const;
  float endCardSeconds() const;
  // Frame time into the video at which it fails, seconds; negative when it plays through.
  float failsAfterSeconds() const;

  void reportBarClick() const;
  // onVideoComplete, then onRewardVerify with the reward the request named.
  void reportComplete() const;
  void reportError() const;
  // Once per showing, last: also after an error, and when the screen is taken away.
  void reportClose() const;

 private:
  std::shared_ptr<ad_detail::VideoState> video_;
};

// Where shown videos play: starts playing the video and returns true, or returns false (having
// logged why) when it cannot. Called on the frame thread.
using AdVideoScreen = std::function<bool(const AdPlayback&)>;

class AdNetwork;

// One client of the network. Destroying it drops its pending requests and every callback of
// its requests and videos not yet run. Made and used on the frame thread.
class AdNative {
 public:
  ~AdNative();
  AdNative(const AdNative&) = delete;
  AdNative& operator=(const AdNative&) = delete;

  // Sends the request; the listener hears the answer on the frame thread, once the request's
  // delay of frame time has passed. Each call is a request of its own, also while another is
  // pending. A request that fails validation is answered with kAdErrorInvalidRequest, like any
  // other error.
  void loadRewardVideoAd(const RewardVideoRequest& request,
                         std::shared_ptr<RewardVideoLoadListener> listener);

 private:
  friend class AdNetwork;
  AdNative(std::shared_ptr<AdNetwork> network, std::shared_ptr<ad_detail::ClientState> state);
  std::shared_ptr<AdNetwork> network_;
  std::shared_ptr<ad_detail::ClientState> state_;
};

// The local network: answers the requests of all its clients on the game's clock. Made and used
// on the frame thread; the answer of a request is a few draws of its random source, so it needs
// no thread of its own.
class AdNetwork : public std::enable_shared_from_this<AdNetwork> {
 public:
  explicit AdNetwork(AdNetworkOptions options = {});
  ~AdNetwork();
  AdNetwork(const AdNetwork&) = delete;
  AdNetwork& operator=(const AdNetwork&) = delete;

  std::unique_ptr<AdNative> createAdNative();
  const AdNetworkOptions& options() const { return options_; }
  // The screen videos play on from now on (frame thread); none connected: a show fails.
  void setVideoScreen(AdVideoScreen screen) { screen_ = std::move(screen); }

  // One tick of frame time: answers the requests that are due, in the order they fall due (those
  // due together in the order sent), queuing their callbacks for the frame thread. A request is
  // answered in the first tick after it was sent in which its delay has passed, rounded to
  // whole ticks: one with no delay in the next tick.
  void advanceFrame();
  // Requests sent and not yet answered.
  size_t pendingRequests() const { return waiting_.size(); }
  // Requests received since the network started, answered or not.
  std::uint64_t requestsReceived() const { return received_; }

 private:
  friend class AdNative;
  friend class RewardVideoAd;
  struct Request {
    std::shared_ptr<ad_detail::ClientState> client;
    std::shared_ptr<RewardVideoLoadListener> listener;
    RewardVideoRequest request;
  };
  struct Waiting {
    Request request;
    std::uint64_t dueFrame;  // the tick of the network's clock it is answered in
  };

  // Gives the request its delay, drawn from the network's random source as it is sent.
  void submit(Request request);
  void answer(const Request& request);

  const AdNetworkOptions options_;
  AdVideoScreen screen_;
  Random random_;
  std::uint64_t frame_ = 0;       // ticks advanced so far
  std::vector<Waiting> waiting_;  // in sending order
  std::uint64_t received_ = 0;
};

}  // namespace platform
