// Options of a local ad network for tests: every request filled at once (or never), videos that
// always play, a short end card, and a fixed seed of the network's own.
#pragma once

#include <cstdint>

#include "platform/ad_network.h"

namespace testsupport {

inline platform::AdNetworkOptions instantAdNetwork(bool fills, float videoSeconds, std::uint64_t seed) {
  platform::AdNetworkOptions o;
  o.fillRate = fills ? 1.0 : 0.0;
  o.playbackErrorRate = 0.0;
  o.fillDelayMinSeconds = 0.0;
  o.fillDelayMaxSeconds = 0.0;
  o.videoSeconds = videoSeconds;
  o.endCardSeconds = 0.5f;
  o.seed = seed;
  return o;
}

}  // namespace testsupport
