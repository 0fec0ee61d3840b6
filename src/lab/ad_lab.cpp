/*
 * Counts the closing actions of two rewarded videos and mirrors the purse, the refresh count and
 * the video's readiness on three labels. awake() binds the labels, starts the video flow and
 * installs one closing hook per kind, and each hook bumps its own counter and redraws. update()
 * steps the flow's spinner and redraws only when readiness has flipped since the last redraw.
 */
#include "lab/ad_lab.h"

#include <string>

#include "foundation/profile_keys.h"
#include "platform/bindings.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/graphics.h"

namespace teeter {

namespace {

// The labels are written whether the card shows or not.
constexpr platform::ObjectBinding<adLabScript> kObjects[] = {
    {.member = &adLabScript::labGold, .name = "labGold", .mayBeInactive = true},
    {.member = &adLabScript::labRefreshes, .name = "labRefreshes", .mayBeInactive = true},
    {.member = &adLabScript::labStatus, .name = "labStatus", .mayBeInactive = true},
};

void setLabel(const platform::ObjectRef& ref, platform::LocalText text) {
  if (platform::GameObject* o = ref.lock().get())
    if (auto* label = o->getComponent<platform::Text>()) label->setLocalText(std::move(text));
}

}  // namespace

// The flow gets the address of clickNoThanks, which is declared before video and so already holds
// true here; keep that order.
adLabScript::adLabScript() : video(*this, kAdLabVideos, &clickNoThanks) {}

void adLabScript::awake() {
  platform::bindObjects(scene(), *this, kObjects, "adLabScript");
  video.startUp();
  video.setHooks("goldVideoClick", {.closed = [this] {
                   ++goldClosings;
                   refreshCard();
                 }});
  video.setHooks("refreshVideoClick", {.closed = [this] {
                   ++refreshes;
                   refreshCard();
                 }});
  refreshCard();
}

void adLabScript::update() {
  video.spinnerStep();
  if (static_cast<bool>(video.rewardAd) != shownReady_) refreshCard();
}

void adLabScript::refreshCard() {
  // Recorded on redraws from the hooks too, so update() does not repeat them.
  shownReady_ = static_cast<bool>(video.rewardAd);
  setLabel(labGold, {"lab.gold", {std::to_string(platform::services().prefs().getInt(keys::kMoney, 0))}});
  setLabel(labRefreshes, {"lab.refreshes", {std::to_string(refreshes)}});
  setLabel(labStatus, {shownReady_ ? "lab.videoReady" : "lab.videoLoading"});
}

}  // namespace teeter
