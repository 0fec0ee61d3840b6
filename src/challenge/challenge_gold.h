// The challenge's gold pickups, its piece refresh and its wind, as the challenge controller
// calls them in the order of its creation, start, spawns and releases.
#pragma once

#include "platform/object.h"

namespace teeter {

class challengeScript;

class ChallengeGold {
 public:
  explicit ChallengeGold(challengeScript& owner) : owner_(owner) {}

  // Creation: "windIcon" and "windEffect" are found and hidden; the objects and handlers of
  // the pickups and the refresh button are bound.
  void created() {}
  // Before the first frame, second: whether this run is windy.
  void drawWind() {}
  // Before the first frame, last: the refresh bag is filled from the car list when empty.
  void fillRefreshBag() {}
  // The challenge's work at a spawn, once the piece exists: preview, pickups, refresh button,
  // wind.
  void spawnWork(platform::GameObject&) {}
  // The challenge's extras at a release: the wind push, the refresh button hidden.
  void releasePush(platform::GameObject&) {}

 private:
  challengeScript& owner_;
};

}  // namespace teeter
