/*
 * Plays rewarded videos inside the current scene: connecting gives the network a function that
 * instantiates the overlay template and puts an AdVideoPlayer on it. From then on the player's
 * phase decides what a frame or a button may do. While Playing, update() adds up frame time until
 * complete() opens the end card or fail() ends the showing; the end card's timeout and the close
 * button also lead to finish(). What happens is reported through the AdPlayback the player was
 * made with.
 */
#include "platform/ad_video_overlay.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace platform {

void connectAdVideoOverlay(AdNetwork& network) {
  network.setVideoScreen([](const AdPlayback& video) {
    // Looked up at each show rather than when connecting, so a video opens in whichever scene is
    // current by then.
    Scene* scene = Engine::exists() ? Engine::current().scene() : nullptr;
    GameObject* overlay = scene ? scene->instantiate(kAdOverlayTemplate) : nullptr;
    if (!overlay) {
      logError("video overlay: no scene or overlay to play the video in");
      return false;
    }
    overlay->addComponent<AdVideoPlayer>(video);
    return true;
  });
}

namespace {

// The first object of that name in the subtree of `root`, depth first.
GameObject* partOf(GameObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (const auto& child : root.children())
    if (GameObject* found = partOf(*child, name)) return found;
  return nullptr;
}

template <class T>
T* partOf(GameObject& root, std::string_view name) {
  GameObject* o = partOf(root, name);
  return o ? o->getComponent<T>() : nullptr;
}

template <class T>
T* lockPart(const ObjectRef& ref) {
  auto o = ref.lock();
  return o ? o->getComponent<T>() : nullptr;
}

}  // namespace

AdVideoPlayer::AdVideoPlayer(AdPlayback video) : video_(std::move(video)) {}

void AdVideoPlayer::awake() {
  GameObject& root = gameObject();
  if (auto* b = partOf<Button>(root, kAdCloseButton)) b->onClick([this] { close(); });
  if (auto* b = partOf<Button>(root, kAdDownloadButton)) b->onClick([this] { barClick(); });
  // Escape closes the video as its close button does.
  registerMethod(kBackHandler, [this] { close(); });
  // A part missing from the template gets an empty reference; every use locks it first and skips
  // the part when nothing comes back.
  auto refOf = [&root](const char* name) {
    GameObject* o = partOf(root, name);
    return o ? o->ref() : ObjectRef{};
  };
  countdown_ = refOf(kAdCountdownText);
  progress_ = refOf(kAdProgressBar);
  hero_ = refOf(kAdHero);
  playing_ = refOf(kAdPlayingGroup);
  endCard_ = refOf(kAdEndCard);
  if (auto end = endCard_.lock()) end->setActive(false);
  refreshCountdown();
}

float AdVideoPlayer::remainingSeconds() const { return std::max(0.0f, video_.videoSeconds() - elapsed_); }

void AdVideoPlayer::update() {
  const float dt = frameTime();
  if (phase_ == Phase::EndCard) {
    endCardTime_ += dt;
    if (endCardTime_ >= video_.endCardSeconds()) finish();
    return;
  }
  if (phase_ != Phase::Playing) return;
  elapsed_ += dt;
  // Tested before completion, so failure wins when one frame crosses both: with a 15 s video
  // failing at 14.9 s, a step from 14.8 to 15.1 fails and pays no reward.
  if (video_.failsAfterSeconds() >= 0.0f && elapsed_ >= video_.failsAfterSeconds()) {
    fail();
    return;
  }
  if (elapsed_ >= video_.videoSeconds()) {
    complete();
    return;
  }
  refreshCountdown();
  // The advert's picture bobs gently: 12 px up and down, once every 1.2 s.
  if (auto hero = hero_.lock()) {
    Vec3 p = hero->localPosition();
    p.y = 12.0f * std::sin(elapsed_ * 2.0f * 3.14159265f / 1.2f);
    hero->setLocalPosition(p);
  }
}

void AdVideoPlayer::refreshCountdown() {
  // A video of zero length counts as fully watched, which also avoids dividing by zero.
  if (auto* bar = lockPart<Image>(progress_))
    bar->setFillAmount(video_.videoSeconds() > 0.0f ? elapsed_ / video_.videoSeconds() : 1.0f);
  // Rounded up, so 14.2 s left reads 15 and 0 appears only when the time is up. The text is
  // rewritten only when that number changes.
  const int seconds = static_cast<int>(std::ceil(remainingSeconds()));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (auto* text = lockPart<Text>(countdown_)) text->setText(std::to_string(seconds));
}

void AdVideoPlayer::complete() {
  // Drops the last frame's overshoot, so 15.02 s of a 15 s video fills the bar to exactly 1.
  elapsed_ = video_.videoSeconds();
  refreshCountdown();
  phase_ = Phase::EndCard;
  video_.reportComplete();
  if (auto playing = playing_.lock()) playing->setActive(false);
  if (auto end = endCard_.lock()) end->setActive(true);
}

void AdVideoPlayer::fail() {
  logWarning("ad network: the video failed while playing");
  video_.reportError();
  finish();
}

void AdVideoPlayer::close() {
  if (phase_ != Phase::Closed) finish();
}

void AdVideoPlayer::barClick() {
  if (phase_ == Phase::Closed) return;
  video_.reportBarClick();
}

void AdVideoPlayer::finish() {
  // Set before the object is destroyed, so that onDestroy() finds the showing closed and does not
  // report a second close.
  phase_ = Phase::Closed;
  video_.reportClose();
  scene().destroy(gameObject());
}

void AdVideoPlayer::onDestroy() {
  // Taken away with its scene or by someone else: the listener still hears that it closed.
  if (phase_ == Phase::Closed) return;
  phase_ = Phase::Closed;
  video_.reportClose();
}

}  // namespace platform
