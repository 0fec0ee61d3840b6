// The platform services, reached through one locator: platform::services().prefs(), .audio(),
// .haptics(), .clock(), .analytics(), .adNetwork(). Each is a reference that is never null.
//
// Until something else is installed, every service is a working default:
//   preferences  an in-memory store: the game plays, nothing is written to disk
//   haptics      silent: vibrations go nowhere
//   audio        silent: sounds play nowhere and never report playing
//   clock        the system's local clock
//   analytics    a RecordingAnalytics: calls are kept in memory, nothing is sent
//   ad network   the local network with the options of the current settings and seed 1, made
//                at first use; no screen connected, so a shown video reports a playback error
//                and closes
// The application installs the real ones at start-up (the SQLite profile, the mixer, the
// desktop haptics, the analytics log, a network connected to the video overlay); tests install
// recording fakes. Installing nullptr returns that service to its default.
//
// Installed and reached on the frame thread only.
#pragma once

#include <memory>

#include "platform/ad_network.h"
#include "platform/analytics.h"
#include "platform/audio.h"
#include "platform/clock.h"
#include "platform/haptics.h"
#include "platform/preferences.h"

namespace platform {

class Services {
 public:
  Services();
  Services(const Services&) = delete;
  Services& operator=(const Services&) = delete;

  Preferences& prefs() const { return *prefs_; }
  Haptics& haptics() const { return *haptics_; }
  AudioOutput& audio() const { return *audio_; }
  Clock& clock() const { return *clock_; }
  Analytics& analytics() const { return *analytics_; }
  AdNetwork& adNetwork();

  void installPrefs(std::shared_ptr<Preferences> prefs);
  void installHaptics(std::shared_ptr<Haptics> haptics);
  void installAudio(std::shared_ptr<AudioOutput> audio);
  void installClock(std::shared_ptr<Clock> clock);
  void installAnalytics(std::shared_ptr<Analytics> analytics);
  void installAdNetwork(std::shared_ptr<AdNetwork> network);

  // One tick of the game's clock for the services that keep it: the ad network, once there is
  // one, answers what fell due. The engine calls it at the start of every tick.
  void advanceFrame();

  // Every service back to its default (the harness between runs).
  void reset();

 private:
  std::shared_ptr<Preferences> prefs_;
  std::shared_ptr<Haptics> haptics_;
  std::shared_ptr<AudioOutput> audio_;
  std::shared_ptr<Clock> clock_;
  std::shared_ptr<Analytics> analytics_;
  std::shared_ptr<AdNetwork> adNetwork_;  // null until first use or install
};

Services& services();

}  // namespace platform
