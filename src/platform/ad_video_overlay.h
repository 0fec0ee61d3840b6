// The in-game screen rewarded videos play on: a full-screen overlay made from a template in the
// current scene, with a countdown in whole seconds, a progress bar, the advert's bobbing picture,
// a download bar and a close button; an end card follows once the video completed. The player
// may watch to the end or close early. Connected to an ad network, it is where that network's
// shown videos play; the network itself knows nothing of scenes.
#pragma once

#include "platform/ad_network.h"
#include "platform/object.h"

namespace platform {

// Template of the overlay, and the names of its parts the player drives.
inline constexpr const char* kAdOverlayTemplate = "Prefabs/adOverlay";
inline constexpr const char* kAdCountdownText = "adCountdownText";  // whole seconds left
inline constexpr const char* kAdCloseButton = "adCloseBtn";
inline constexpr const char* kAdDownloadButton = "adDownloadBtn";
inline constexpr const char* kAdProgressBar = "adProgress";  // filled image, 0..1 watched
inline constexpr const char* kAdHero = "adHero";             // the advert's bobbing picture
inline constexpr const char* kAdPlayingGroup = "adPlaying";  // shown while the video runs
inline constexpr const char* kAdEndCard = "adEndCard";       // shown once it completed

// Makes the overlay the screen of `network`: its videos open in the current engine's scene.
void connectAdVideoOverlay(AdNetwork& network);

// The component on the overlay's root: plays the video in frame time and reports how it went.
class AdVideoPlayer : public Component {
 public:
  enum class Phase { Playing, EndCard, Closed };

  explicit AdVideoPlayer(AdPlayback video);

  void awake() override;
  void update() override;
  void onDestroy() override;

  Phase phase() const { return phase_; }
  // Frame time left before the video completes, seconds.
  float remainingSeconds() const;
  // The close button: early, the video ends without completing; on the end card it just closes.
  void close();
  // The download bar's button.
  void barClick();

 private:
  void complete();
  void fail();
  void finish();
  void refreshCountdown();

  const AdPlayback video_;
  ObjectRef countdown_, progress_, hero_, playing_, endCard_;
  Phase phase_ = Phase::Playing;
  float elapsed_ = 0.0f;      // seconds of frame time since the show
  float endCardTime_ = 0.0f;  // seconds on the end card
  int shownSeconds_ = -1;     // the countdown digits last written
};

}  // namespace platform
