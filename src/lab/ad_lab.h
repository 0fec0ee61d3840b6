// Development scene "AdLab": a small card for trying the rewarded-video flow by hand and for its
// scene tests. It stands in for an ad-hosting controller with two videos of its own: a gold video
// (80 gold when it completes) and a refresh video (granted when it closes, watched or not),
// both with the 0.5 s closing action of the play screens.
#pragma once

#include <array>

#include "platform/object.h"
#include "services/ad_flow.h"

namespace teeter {

inline constexpr std::array<RewardedVideoKind, 2> kAdLabVideoKinds{{
    {.entryPoint = "goldVideoClick",
     .advIndex = 1,
     .clearsClickNoThanks = true,
     .showsMaskPanel = true,
     .completedGold = 80,
     .closedHidesMaskPanel = true},
    {.entryPoint = "refreshVideoClick",
     .advIndex = 2,
     .disabledButton = "refreshVideoBtn",
     .showsMaskPanel = true,
     .closedHidesMaskPanel = true},
}};
inline constexpr RewardedVideoRow kAdLabVideos{.controller = "adLabScript", .kinds = kAdLabVideoKinds};

class adLabScript : public platform::Component {
 public:
  adLabScript();

  void awake() override;
  void update() override;

  bool clickNoThanks = true;
  RewardedVideo video;
  // Closing actions run so far, by kind.
  int goldClosings = 0;
  int refreshes = 0;

  // The card's labels, bound at creation.
  platform::ObjectRef labGold, labRefreshes, labStatus;

  // Writes the purse, the refresh count and whether a video is ready on the card.
  void refreshCard();

 private:
  bool shownReady_ = false;
};

}  // namespace teeter
