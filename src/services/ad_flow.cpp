/*
 * Carries a rewarded video from the load request to its reward and closing work, for whichever
 * controller's row it is given. startUp requests a video, and the load listener hands it to
 * videoLoaded. startVideo then records the kind in advIndex and shows the video; the playback
 * listener answers through videoCompleted and videoClosed, which find the kind again by that
 * advIndex. A close drops the used video and requests the next. hooks_ and objects_ run parallel
 * to row_.kinds, so one index serves all three, and startUp has to come before the first
 * startVideo because it fills objects_.
 */
#include "services/ad_flow.h"

#include "foundation/counters.h"
#include "foundation/profile_keys.h"
#include "platform/bindings.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/settings.h"
#include "platform/tween.h"
#include "platform/controls.h"
#include "services/analytics_reports.h"

namespace teeter {

using platform::GameObject;

namespace {

// The spinner and the blocker every ad-hosting scene may hold; kept hidden until a video needs
// them. A scene without them still plays its videos.
constexpr platform::ObjectBinding<RewardedVideo> kVideoObjects[] = {
    {.member = &RewardedVideo::maskLoading, .name = kMaskLoading, .mayBeInactive = true, .required = false},
    {.member = &RewardedVideo::maskPanel, .name = kMaskPanel, .mayBeInactive = true, .required = false},
};

}  // namespace

// --- Listeners ---

void RewardVideoAdListener::onError(int code, const std::string& message) {
  platform::logError(kRewardErrorPrefix + message + " (code " + std::to_string(code) + ")");
}

void RewardVideoAdListener::onRewardVideoAdLoad(std::shared_ptr<platform::RewardVideoAd> ad) {
  example->videoLoaded(std::move(ad));
}

void RewardVideoAdListener::onRewardVideoCached() { platform::logInfo("rewarded video cached"); }

void RewardVideoAdListener::onExpressRewardVideoAdLoad(std::shared_ptr<platform::RewardVideoAd>) {}

void RewardAdInteractionListener::onAdShow() { platform::logInfo("rewarded video shown"); }

void RewardAdInteractionListener::onAdVideoBarClick() {
  platform::logInfo("rewarded video download bar clicked");
}

void RewardAdInteractionListener::onAdClose() { example->videoClosed(); }

void RewardAdInteractionListener::onVideoComplete() { example->videoCompleted(); }

void RewardAdInteractionListener::onVideoError() {
  platform::logError("rewarded video failed while playing");
}

// Only logged. The gold a player gets comes from the row's completedGold in videoCompleted, so
// changing ads.rewardAmount does not change what is paid.
void RewardAdInteractionListener::onRewardVerify(bool verified, int amount, const std::string& name) {
  platform::logInfo(std::string("rewarded video reward verified: ") + (verified ? "yes" : "no") + ", " +
                    std::to_string(amount) + " " + name);
}

// --- Request ---

platform::RewardVideoRequest rewardVideoRequestFromSettings() {
  const auto s = platform::settings();
  // The fallback for text that does not parse; it relies on parseAdOrientation leaving the
  // variable untouched when it returns false.
  platform::AdOrientation orientation = platform::AdOrientation::Horizontal;
  const std::string orientationText = s->getText("ads.orientation", "horizontal");
  if (!platform::parseAdOrientation(orientationText, orientation))
    platform::logWarning("ads.orientation \"" + orientationText +
                         "\" is neither horizontal nor vertical; using horizontal");
  return platform::RewardVideoRequestBuilder()
      .setCodeId(s->getText("ads.placementCodeId"))
      .setSupportDeepLink(s->getBool("ads.supportDeepLink", true))
      .setImageAcceptedSize(s->getInt("ads.imageWidth", 1080), s->getInt("ads.imageHeight", 1920))
      .setRewardName(s->getText("ads.rewardName", "金币"))
      .setRewardAmount(s->getInt("ads.rewardAmount", 3))
      .setUserId(s->getText("ads.userId"))
      .setMediaExtra(s->getText("ads.mediaExtra", "media_extra"))
      .setOrientation(orientation)
      .build();
}

// --- RewardedVideo ---

RewardedVideo::RewardedVideo(platform::Component& owner, const RewardedVideoRow& row, bool* clickNoThanks)
    : owner_(owner), row_(row), clickNoThanks_(clickNoThanks), hooks_(row.kinds.size()) {}

// Declared here so that the client's destructor, which silences its callbacks, runs first.
RewardedVideo::~RewardedVideo() { adNative.reset(); }

void RewardedVideo::startUp() {
  LoadExpressRewardAd();
  canAdvDown = false;
  platform::Scene& scene = owner_.scene();
  platform::bindObjects(scene, *this, kVideoObjects, row_.controller);
  platform::setActive(maskLoading, false);
  // The objects a kind names may be hidden until their screen shows; a missing one leaves the
  // step that needs it without effect.
  const auto find = [&](std::string_view name) {
    // An empty name means the row has nothing for this step, so no lookup is made and the
    // reference stays empty.
    return name.empty() ? platform::ObjectRef{}
                        : refTo(platform::resolveBinding(scene, name, /*mayBeInactive=*/true,
                                                         /*required=*/false, row_.controller));
  };
  // Rebuilt in the order of row_.kinds, because the other methods use a kind's index to reach its
  // objects.
  objects_.clear();
  for (const RewardedVideoKind& kind : row_.kinds) {
    objects_.push_back({.disabledButton = find(kind.disabledButton),
                        .goldWhileActive = {find(kind.goldWhileActive[0]), find(kind.goldWhileActive[1])},
                        .closedHidesObject = find(kind.closedHidesObject)});
    // The lambda keeps its own string for the name, and a bare `this`: this object has to live as
    // long as the controller can be called by name.
    const std::string entry(kind.entryPoint);
    owner_.registerMethod(entry, [this, entry] { startVideo(entry); });
  }
}

// Compares before it adds, so the spinner goes on the first call after the count has reached the
// limit. With frames of 0.5 s, ten calls bring the count to 5.0 and the eleventh hides it.
void RewardedVideo::spinnerStep() {
  if (!canAdvDown) return;
  if (advDownCount < kSpinnerTimeoutSeconds) {
    advDownCount += platform::frameTime();
    return;
  }
  advDownCount = 0.0f;
  canAdvDown = false;
  if (GameObject* spinner = maskLoading.lock().get()) spinner->setActive(false);
}

void RewardedVideo::setHooks(std::string_view entryPoint, Hooks hooks) {
  const int i = kindIndex(entryPoint);
  // The -1 has to be caught before the cast to size_t, which would turn it into a huge index.
  if (i < 0) {
    platform::logError(std::string(row_.controller) + " has no video \"" + std::string(entryPoint) + "\"");
    return;
  }
  hooks_[static_cast<size_t>(i)] = std::move(hooks);
}

void RewardedVideo::LoadExpressRewardAd() {
  if (rewardAd) {
    platform::logError(kAlreadyLoadedError);
    return;
  }
  const platform::RewardVideoRequest request = rewardVideoRequestFromSettings();
  // The client is made once and reused by later requests; only the listener is new each time.
  if (!adNative) adNative = platform::services().adNetwork().createAdNative();
  adNative->loadRewardVideoAd(request, std::make_shared<RewardVideoAdListener>(*this));
}

// rewardAd is kept after the show: startVideo asks it whether a video is still on screen, and
// DisposeAds releases it on close.
void RewardedVideo::ShowExpressRewardAd() {
  if (!rewardAd) {
    platform::logError(kLoadFirstError);
    return;
  }
  rewardAd->showRewardVideoAd();
}

void RewardedVideo::DisposeAds() {
  // Has to come before the load, which refuses to send a request while rewardAd is set.
  rewardAd.reset();
  LoadExpressRewardAd();
}

bool RewardedVideo::startVideo(std::string_view entryPoint) {
  const int i = kindIndex(entryPoint);
  if (i < 0) {
    platform::logError(std::string(row_.controller) + " has no video \"" + std::string(entryPoint) + "\"");
    return false;
  }
  if (!rewardAd) {
    // Nothing to show: the spinner turns for a while. No new request goes out from here.
    canAdvDown = true;
    // A further press without a ready video starts the count again, so the spinner stays for the
    // full timeout after the last press.
    advDownCount = 0.0f;
    platform::setActive(maskLoading, true);
    return false;
  }
  if (rewardAd->shown()) {
    // The video on screen has not closed yet: a second press starts nothing, so that the
    // reward still follows the video that is playing.
    platform::logInfo(std::string(row_.controller) + ": a video is already playing");
    return false;
  }
  const RewardedVideoKind& kind = row_.kinds[static_cast<size_t>(i)];
  platform::setInteractable(objects_[static_cast<size_t>(i)].disabledButton, false);
  if (kind.clearsClickNoThanks && clickNoThanks_) *clickNoThanks_ = false;
  if (const auto& hook = hooks_[static_cast<size_t>(i)].beforeShow) hook();
  if (!kind.eventId.empty()) reportEvent(kind.eventId);
  if (kind.showsMaskPanel) platform::setActive(maskPanel, true);
  // Set before the show, since the playback callbacks know the running video only by this number.
  // In gameScene, 2 leads them to index 1, "togglePause2".
  advIndex = kind.advIndex;
  ShowExpressRewardAd();
  return true;
}

void RewardedVideo::videoLoaded(std::shared_ptr<platform::RewardVideoAd> ad) {
  // The playback listener is attached before the video is stored, so a video that startVideo can
  // find already reports its completion and close.
  ad->setRewardAdInteractionListener(std::make_shared<RewardAdInteractionListener>(*this));
  rewardAd = std::move(ad);
}

// Pays for a video watched to its end; closing work is left to videoClosed, which also runs for a
// video that was cut short. An advIndex that matches no kind, such as the initial 0, pays nothing.
void RewardedVideo::videoCompleted() {
  const int i = kindOfAdvIndex(advIndex);
  if (i < 0) return;
  const RewardedVideoKind& kind = row_.kinds[static_cast<size_t>(i)];
  // The video's gold and whatever its screen writes for it are stored together.
  platform::PreferenceScope reward(platform::services().prefs());
  if (kind.completedGold > 0) {
    // Guards only the counter. For a versus video completed with neither panel active, the 80 gold
    // is not added but is still reported.
    if (goldAllowed(static_cast<size_t>(i)))
      addToCounter(platform::services().prefs(), keys::kMoney, kind.completedGold);
    reportGoldReward(kind.completedGold, kReasonAdvertReward);
  }
  // Runs inside the preference scope opened above, so the hook's writes are stored with the gold;
  // moving it out would split the two.
  if (const auto& hook = hooks_[static_cast<size_t>(i)].completed) hook();
  if (kind.completedHidesMaskPanel) platform::setActive(maskPanel, false);
}

void RewardedVideo::videoClosed() {
  // The next video is asked for at once, before any closing action.
  DisposeAds();
  // A row without a delay, such as the shop's, ends here: the next video has been requested and no
  // closing action follows.
  if (!row_.closingDelaySeconds) return;
  auto timer = owner_.scene().tweens().sequence(owner_.gameObject().ref());
  timer->appendInterval(*row_.closingDelaySeconds);
  // The callback holds a bare `this`. lifetime_ is the only owner of the counter, so once this
  // object is destroyed the weak pointer has expired and the callback does nothing.
  std::weak_ptr<int> alive = lifetime_;
  timer->appendCallback([this, alive] {
    if (!alive.expired()) runClosingAction();
  });
}

void RewardedVideo::runClosingAction() {
  // Chosen by the video running when the timer fires; any other index does nothing.
  const int i = kindOfAdvIndex(advIndex);
  if (i < 0) return;
  const KindObjects& objects = objects_[static_cast<size_t>(i)];
  if (row_.kinds[static_cast<size_t>(i)].closedHidesMaskPanel) platform::setActive(maskPanel, false);
  platform::setActive(objects.closedHidesObject, false);
  platform::setInteractable(objects.disabledButton, true);
  // The hook comes last, so it finds the panel lowered and the button enabled, and what it sets is
  // not overwritten by the steps above.
  if (const auto& hook = hooks_[static_cast<size_t>(i)].closed) hook();
}

int RewardedVideo::kindIndex(std::string_view entryPoint) const {
  for (size_t i = 0; i < row_.kinds.size(); ++i)
    if (row_.kinds[i].entryPoint == entryPoint) return static_cast<int>(i);
  return -1;
}

int RewardedVideo::kindOfAdvIndex(int index) const {
  for (size_t i = 0; i < row_.kinds.size(); ++i)
    if (row_.kinds[i].advIndex == index) return static_cast<int>(i);
  return -1;
}

// Passes as soon as one named object is active, and also when the row names none. The shop's kind
// has two empty entries, so `named` stays false and the gold is allowed; with "winPanel" and
// "losePanel" both inactive, `named` is true and it is refused.
bool RewardedVideo::goldAllowed(size_t kind) const {
  bool named = false;
  for (size_t k = 0; k < row_.kinds[kind].goldWhileActive.size(); ++k) {
    // Tests the row's text, not the reference: a named object that the scene lacks still counts as
    // a condition.
    if (row_.kinds[kind].goldWhileActive[k].empty()) continue;
    if (platform::isActive(objects_[kind].goldWhileActive[k])) return true;
    named = true;
  }
  return !named;
}

// --- Spinner ---

void maskLoading::update() { gameObject().rotate({0.0f, 0.0f, kDegreesPerFrame}); }

void registerAdComponents() { platform::registerSimpleComponentType<maskLoading>("maskLoading"); }

}  // namespace teeter
