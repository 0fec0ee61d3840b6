/*
 * Simulates a rewarded-video ad network inside the program: a request waits a random number of
 * frames and is then answered, by chance, with a video or an error. It passes from AdNative to
 * AdNetwork::submit, sits in the waiting list until advanceFrame finds it due, and answer posts
 * the outcome to the listener. Showing a loaded video hands an AdPlayback to the network's screen,
 * which uses it to report what happens. Listener calls go through the main thread queue and are
 * dropped once the client that asked has been destroyed. Nothing is answered unless advanceFrame
 * keeps being called.
 */
#include "platform/ad_network.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/settings.h"

namespace platform {

namespace ad_detail {

// What the callbacks of one client check before they run: a destroyed client hears nothing.
struct ClientState {
  // Shared by the client, its waiting requests and its videos, so the flag can still be read after
  // the client is gone. It turns false once, in the destructor of AdNative, and never back.
  bool alive = true;
};

struct VideoState {
  std::shared_ptr<ClientState> client;
  // Weak, so a video that the game holds on to does not keep the network alive; showRewardVideoAd
  // treats a vanished network like a missing screen.
  std::weak_ptr<AdNetwork> network;                       // whose screen plays it
  std::shared_ptr<RewardVideoPlaybackListener> listener;  // frame thread only
  float videoSeconds = 15.0f;
  float endCardSeconds = 3.0f;
  float failsAfterSeconds = -1.0f;  // frame time into the video; negative: plays through
  std::string rewardName;
  int rewardAmount = 0;
  bool shown = false;
};

}  // namespace ad_detail

using ad_detail::ClientState;
using ad_detail::VideoState;

namespace {

// Ids are compared as text, so leading zeros count: with length 5, "00042" passes and "42" does
// not.
bool allDigits(std::string_view text, size_t length) {
  return text.size() == length &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Queues `call` for the frame thread; it runs only if the client still lives then.
template <class Listener>
void postTo(std::string name, const std::shared_ptr<ClientState>& client, std::shared_ptr<Listener> listener,
            std::function<void(Listener&)> call) {
  if (!listener) return;
  // The queued call shares ownership of the listener, so the listener lives at least until the
  // call has run or been discarded.
  mainThreadQueue().post(std::move(name), [client, listener = std::move(listener), call = std::move(call)] {
    if (client->alive) call(*listener);
  });
}

void reportPlayback(const VideoState& video, std::string name,
                    std::function<void(RewardVideoPlaybackListener&)> call) {
  // The listener type is spelled out because it cannot be deduced from a lambda passed where a
  // std::function is expected.
  postTo<RewardVideoPlaybackListener>(std::move(name), video.client, video.listener, std::move(call));
}

}  // namespace

// The setters only store a value and return the builder for chaining. Nothing is checked here; bad
// values come to light when the network answers and calls validateRequest.
RewardVideoRequestBuilder& RewardVideoRequestBuilder::setCodeId(std::string codeId) {
  request_.codeId = std::move(codeId);
  return *this;
}
RewardVideoRequestBuilder& RewardVideoRequestBuilder::setSupportDeepLink(bool support) {
  request_.supportDeepLink = support;
  return *this;
}
RewardVideoRequestBuilder& RewardVideoRequestBuilder::setImageAcceptedSize(int width, int height) {
  request_.imageWidth = width;
  request_.imageHeight = height;
  return *this;
}
RewardVideoRequestBuilder& RewardVideoRequestBuilder::setRewardName(std::string name) {
  request_.rewardName = std::move(name);
  return *this;
}
RewardVideoRequestBuilder& RewardVideoRequestBuilder::setRewardAmount(int amount) {
  request_.rewardAmount = amount;
  return *this;
}
RewardVideoRequestBuilder& RewardVideoRequestBuilder::setUserId(std::string userId) {
  request_.userId = std::move(userId);
  return *this;
}
RewardVideoRequestBuilder& RewardVideoRequestBuilder::setMediaExtra(std::string extra) {
  request_.mediaExtra = std::move(extra);
  return *this;
}
RewardVideoRequestBuilder& RewardVideoRequestBuilder::setOrientation(AdOrientation orientation) {
  request_.orientation = orientation;
  return *this;
}

// Returns the first problem found, or an empty string for a valid request. A reward amount of zero
// passes, while an image side of zero does not.
std::string validateRequest(const RewardVideoRequest& request) {
  if (!allDigits(request.codeId, 9))
    return "placement code id \"" + request.codeId + "\" is not 9 decimal digits";
  if (!allDigits(request.userId, 5)) return "user id \"" + request.userId + "\" is not 5 decimal digits";
  if (request.imageWidth <= 0 || request.imageHeight <= 0)
    return "accepted image size " + std::to_string(request.imageWidth) + " x " +
           std::to_string(request.imageHeight) + " is not positive";
  if (request.rewardAmount < 0)
    return "reward amount " + std::to_string(request.rewardAmount) + " is negative";
  return {};
}

// The match is exact, letter case included. On an unknown word `out` keeps its old value, so a
// caller can fill in a default beforehand.
bool parseAdOrientation(std::string_view text, AdOrientation& out) {
  if (text == "horizontal")
    out = AdOrientation::Horizontal;
  else if (text == "vertical")
    out = AdOrientation::Vertical;
  else
    return false;
  return true;
}

// The same run seed gives the same ad seed again, and since xor with a constant is one-to-one, two
// different run seeds never share one.
std::uint64_t adNetworkSeed(std::uint64_t runSeed) { return runSeed ^ 0xad5eed0f17e5ull; }

AdNetworkOptions adNetworkOptionsFrom(const Settings& settings) {
  // The defaults of a fresh AdNetworkOptions serve as the fallback for each setting. The seed is
  // not among the settings read, so the caller has to supply it.
  AdNetworkOptions o;
  o.fillRate = settings.getDoubleIn("ads.fillRate", 0.0, 1.0, o.fillRate);
  o.playbackErrorRate = settings.getDoubleIn("ads.playbackErrorRate", 0.0, 1.0, o.playbackErrorRate);
  o.fillDelayMinSeconds =
      settings.getDoubleIn("ads.fillDelayMin", 0.0, kMaxFillDelaySeconds, o.fillDelayMinSeconds);
  o.fillDelayMaxSeconds =
      settings.getDoubleIn("ads.fillDelayMax", 0.0, kMaxFillDelaySeconds, o.fillDelayMaxSeconds);
  if (o.fillDelayMaxSeconds < o.fillDelayMinSeconds) {
    logWarning(settings.originOf("ads.fillDelayMax") +
               ": setting \"ads.fillDelayMax\" below \"ads.fillDelayMin\", using the minimum");
    // Keeps the range that submit draws from in order. A minimum of 2 s with a maximum of 1 s
    // becomes 2 to 2, a fixed delay.
    o.fillDelayMaxSeconds = o.fillDelayMinSeconds;
  }
  o.videoSeconds =
      static_cast<float>(settings.getDoubleIn("ads.videoSeconds", 0.0, kMaxVideoSeconds, o.videoSeconds));
  return o;
}

// --- RewardVideoAd ---

RewardVideoAd::RewardVideoAd(std::shared_ptr<VideoState> state) : state_(std::move(state)) {}

void RewardVideoAd::setRewardAdInteractionListener(std::shared_ptr<RewardVideoPlaybackListener> listener) {
  // The listener is looked up when an event is queued, so a replacement gets later events while
  // those already queued still go to the old one.
  state_->listener = std::move(listener);
}

bool RewardVideoAd::shown() const { return state_->shown; }

void RewardVideoAd::showRewardVideoAd() {
  if (state_->shown) {
    logWarning("ad network: a video shows only once");
    return;
  }
  // Set before the screen is asked, so a failed attempt uses the video up as well, and a second
  // call made from within the screen's code is turned away.
  state_->shown = true;
  const AdPlayback playback(state_);
  // The locked pointer keeps the network, and with it the screen function, alive for the whole
  // call below.
  const std::shared_ptr<AdNetwork> network = state_->network.lock();
  const bool connected = network && network->screen_;
  if (!connected) logError("ad network: no screen to play the video on");
  if (!connected || !network->screen_(playback)) {
    // With no screen, or one that declines, the listener gets an error followed by a close, so
    // code that waits for the close to resume the game is not left hanging.
    playback.reportError();
    playback.reportClose();
    return;
  }
  reportPlayback(*state_, "ad shown", [](RewardVideoPlaybackListener& l) { l.onAdShow(); });
}

// --- AdPlayback ---

AdPlayback::AdPlayback(std::shared_ptr<VideoState> video) : video_(std::move(video)) {}

float AdPlayback::videoSeconds() const { return video_->videoSeconds; }
float AdPlayback::endCardSeconds() const { return video_->endCardSeconds; }
float AdPlayback::failsAfterSeconds() const { return video_->failsAfterSeconds; }

void AdPlayback::reportBarClick() const {
  reportPlayback(*video_, "ad bar click", [](RewardVideoPlaybackListener& l) { l.onAdVideoBarClick(); });
}

void AdPlayback::reportComplete() const {
  // Name and amount are copied into the queued call, which therefore does not depend on the video
  // still existing when it runs.
  const std::string name = video_->rewardName;
  const int amount = video_->rewardAmount;
  reportPlayback(*video_, "ad video complete", [](RewardVideoPlaybackListener& l) { l.onVideoComplete(); });
  // Queued after the completion event, and always with a positive verdict: a video reported as
  // complete earns its reward.
  reportPlayback(*video_, "ad reward verify",
                 [name, amount](RewardVideoPlaybackListener& l) { l.onRewardVerify(true, amount, name); });
}

void AdPlayback::reportError() const {
  reportPlayback(*video_, "ad video error", [](RewardVideoPlaybackListener& l) { l.onVideoError(); });
}

void AdPlayback::reportClose() const {
  reportPlayback(*video_, "ad closed", [](RewardVideoPlaybackListener& l) { l.onAdClose(); });
}

// --- AdNative ---

AdNative::AdNative(std::shared_ptr<AdNetwork> network, std::shared_ptr<ClientState> state)
    : network_(std::move(network)), state_(std::move(state)) {}

// Silences callbacks that are already queued too, since they test the flag when they run. Requests
// still waiting are dropped by answer when they fall due.
AdNative::~AdNative() { state_->alive = false; }

void AdNative::loadRewardVideoAd(const RewardVideoRequest& request,
                                 std::shared_ptr<RewardVideoLoadListener> listener) {
  if (!listener) {
    logError("ad network: a load needs a listener");
    return;
  }
  network_->submit({state_, std::move(listener), request});
}

// --- AdNetwork ---

AdNetwork::AdNetwork(AdNetworkOptions options) : options_(options), random_(options.seed) {}

AdNetwork::~AdNetwork() = default;

std::unique_ptr<AdNative> AdNetwork::createAdNative() {
  // shared_from_this requires the network itself to be owned by a shared_ptr. The client keeps
  // that ownership, so the network outlives its clients, and each client has its own state, so
  // destroying one does not silence another.
  return std::unique_ptr<AdNative>(new AdNative(shared_from_this(), std::make_shared<ClientState>()));
}

void AdNetwork::submit(Request request) {
  ++received_;
  const float delay = random_.range(static_cast<float>(options_.fillDelayMinSeconds),
                                    static_cast<float>(options_.fillDelayMaxSeconds));
  // Whole ticks of frame time, and at least the one that follows the request.
  const auto ticks =
      std::max<std::uint64_t>(1, static_cast<std::uint64_t>(std::lround(delay / kTickSeconds)));
  // The due time is an absolute frame number: at frame 100, a delay of 25 ticks falls due at frame
  // 125. With at least one tick added, no request is answered before the next advanceFrame.
  waiting_.push_back({std::move(request), frame_ + ticks});
}

void AdNetwork::advanceFrame() {
  ++frame_;
  // Several requests can fall due in the same frame, so the loop goes on until the earliest one
  // left lies in the future.
  while (!waiting_.empty()) {
    // The first due request in sending order, so equal delays answer in the order sent.
    auto next = std::min_element(waiting_.begin(), waiting_.end(),
                                 [](const Waiting& a, const Waiting& b) { return a.dueFrame < b.dueFrame; });
    if (next->dueFrame > frame_) return;
    // Taken out and erased before it is answered, because erasing invalidates `next` and the list
    // should already be consistent while answer runs.
    const Request request = std::move(next->request);
    waiting_.erase(next);
    answer(request);
  }
}

void AdNetwork::answer(const Request& p) {
  if (!p.client->alive) return;
  auto listener = p.listener;
  // Checked here and not at submission, so an invalid request also waits out its delay and fails
  // through the listener like an unfilled one.
  if (const std::string problem = validateRequest(p.request); !problem.empty()) {
    postTo<RewardVideoLoadListener>(
        "ad load error", p.client, listener,
        [problem](RewardVideoLoadListener& l) { l.onError(kAdErrorInvalidRequest, problem); });
    return;
  }
  // A rate of 0.25 succeeds on a drawn 0.2 and fails on 0.3. Rates of 0 and 1 are settled without
  // drawing, so moving a rate to or from these ends shifts every later random number of the run.
  auto draw = [this](double rate) { return rate >= 1.0 || (rate > 0.0 && random_.value() < rate); };
  if (!draw(options_.fillRate)) {
    postTo<RewardVideoLoadListener>("ad load error", p.client, listener, [](RewardVideoLoadListener& l) {
      l.onError(kAdErrorNoFill, "no video to fill the request");
    });
    return;
  }
  auto video = std::make_shared<VideoState>();
  video->client = p.client;
  video->network = weak_from_this();
  video->videoSeconds = options_.videoSeconds;
  video->endCardSeconds = options_.endCardSeconds;
  // The moment of failure falls anywhere within the video's length; without a failure the field
  // keeps its negative default, meaning the video plays through.
  if (draw(options_.playbackErrorRate)) video->failsAfterSeconds = random_.range(0.0f, options_.videoSeconds);
  video->rewardName = p.request.rewardName;
  video->rewardAmount = p.request.rewardAmount;
  // The queued call holds the video's state and builds the ad object only when it runs. If the
  // client is gone by then, no ad is created and the state is released along with the call.
  postTo<RewardVideoLoadListener>("ad loaded", p.client, listener, [video](RewardVideoLoadListener& l) {
    l.onRewardVideoAdLoad(std::make_shared<RewardVideoAd>(video));
  });
  postTo<RewardVideoLoadListener>("ad cached", p.client, listener,
                                  [](RewardVideoLoadListener& l) { l.onRewardVideoCached(); });
}

}  // namespace platform
