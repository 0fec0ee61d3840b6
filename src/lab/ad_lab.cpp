#include "lab/ad_lab.h"

#include <string>

#include "foundation/profile_keys.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/ui.h"

namespace teeter {

namespace {

void setLabel(platform::Scene& scene, const char* name, std::string text) {
  if (platform::GameObject* o = scene.findIncludingInactive(name))
    if (auto* label = o->getComponent<platform::Text>()) label->setText(std::move(text));
}

}  // namespace

adLabScript::adLabScript() : video(*this, kAdLabVideos, &clickNoThanks) {}

void adLabScript::awake() {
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
  platform::Scene& s = scene();
  shownReady_ = static_cast<bool>(video.rewardAd);
  setLabel(s, "labGold", "金币 " + std::to_string(platform::prefs().getInt(keys::kMoney, 0)));
  setLabel(s, "labRefreshes", "已刷新 " + std::to_string(refreshes) + " 次");
  setLabel(s, "labStatus", shownReady_ ? "视频已就绪" : "视频加载中…");
}

}  // namespace teeter
