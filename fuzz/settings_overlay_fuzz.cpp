// Overlays arbitrary bytes, as a player's settings.json, on the build's settings and reads
// every key the game reads. The text may be taken or refused with a log line; anything else (a
// crash, a sanitizer report, an exception, a runaway allocation) is a bug.

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "platform/log.h"
#include "platform/settings.h"

namespace {

const platform::Settings& buildSettings() {
  static const platform::Settings settings = [] {
    platform::setLogStderrLevel(platform::LogLevel::Error);
    std::ifstream in(TEETER_RESOURCE_DIR "/config/settings.json", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    platform::Settings s;
    if (!s.overlay(text, "config/settings")) std::abort();
    return s;
  }();
  return settings;
}

// The keys of the build's file, and a few that lie inside or across them.
constexpr const char* kKeys[] = {
    "analytics.appKey",
    "analytics.channelId",
    "ads.placementCodeId",
    "ads.userId",
    "ads.supportDeepLink",
    "ads.imageWidth",
    "ads.imageHeight",
    "ads.rewardName",
    "ads.rewardAmount",
    "ads.mediaExtra",
    "ads.orientation",
    "ads.fillRate",
    "ads.playbackErrorRate",
    "ads.fillDelayMin",
    "ads.fillDelayMax",
    "ads.videoSeconds",
    "ads",
    "analytics",
    "",
    ".",
    "ads.",
    "ads.fillRate.x",
    "a.b.c.d",
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  platform::Settings settings = buildSettings();
  settings.overlay(std::string_view(reinterpret_cast<const char*>(data), size), "settings.json");
  for (const char* key : kKeys) {
    settings.has(key);
    settings.getText(key);
    settings.getInt(key);
    settings.getDouble(key);
    settings.getBool(key);
    settings.getDoubleIn(key, 0.0, 1.0, 0.5);
    settings.originOf(key);
  }
  return 0;
}
