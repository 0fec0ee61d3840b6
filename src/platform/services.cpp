/*
 * Keeps one shared instance of each platform service and puts a default in the slot when null is
 * installed, so the plain getters can dereference without a check. The ad network differs: its
 * slot may be null, and adNetwork() fills it on demand. The constructor gets its defaults by
 * running reset(), which installs null in every slot.
 */
#include "platform/services.h"

#include "platform/main_thread.h"
#include "platform/settings.h"

namespace platform {
namespace {

template <class Service, class Default>
void installOrDefault(std::shared_ptr<Service>& slot, std::shared_ptr<Service> installed) {
  slot = installed ? std::move(installed) : std::make_shared<Default>();
}

}  // namespace

Services::Services() {
  // The queue the ad network and its videos post to must outlive the network, also at exit.
  mainThreadQueue();
  reset();
}

AdNetwork& Services::adNetwork() {
  // The options are taken from settings() at this moment, so settings meant to shape the network
  // must be installed before its first use.
  if (!adNetwork_) adNetwork_ = std::make_shared<AdNetwork>(adNetworkOptionsFrom(*settings()));
  return *adNetwork_;
}

void Services::installPrefs(std::shared_ptr<Preferences> prefs) {
  prefs_ = prefs ? std::move(prefs) : makeMemoryPreferences();
}
void Services::installHaptics(std::shared_ptr<Haptics> haptics) {
  installOrDefault<Haptics, SilentHaptics>(haptics_, std::move(haptics));
}
void Services::installAudio(std::shared_ptr<AudioOutput> audio) {
  installOrDefault<AudioOutput, SilentAudio>(audio_, std::move(audio));
}
void Services::installClock(std::shared_ptr<Clock> clock) {
  installOrDefault<Clock, SystemClock>(clock_, std::move(clock));
}
void Services::installAnalytics(std::shared_ptr<Analytics> analytics) {
  installOrDefault<Analytics, RecordingAnalytics>(analytics_, std::move(analytics));
}
void Services::installAdNetwork(std::shared_ptr<AdNetwork> network) { adNetwork_ = std::move(network); }

void Services::advanceFrame() {
  // Going through adNetwork() here would create the network on the first tick.
  if (adNetwork_) adNetwork_->advanceFrame();
}

void Services::reset() {
  installAdNetwork(nullptr);
  installAnalytics(nullptr);
  installClock(nullptr);
  installAudio(nullptr);
  installHaptics(nullptr);
  installPrefs(nullptr);
}

Services& services() {
  static Services locator;
  return locator;
}

}  // namespace platform
