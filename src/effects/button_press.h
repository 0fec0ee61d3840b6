// Press feedback of a button: it shrinks while pressed. The six reward buttons of the result
// screens are pressed once: they stay shrunk and disabled (the animations they own end), and the
// press goes to the scene's controller by the routing table below.
#pragma once

#include <optional>
#include <string_view>

#include "platform/object.h"

namespace teeter {

inline constexpr float kPressedScale = 0.9f;

// Where a reward button's press goes: the controller method of that name, on the main
// camera's object of the scene of that name.
struct PressRoute {
  std::string_view scene;
  std::string_view button;
  std::string_view method;
};
inline constexpr PressRoute kRewardPressRoutes[] = {
    {.scene = "ChallengeScene", .button = "recordAdsBtn", .method = "togglePause1"},
    {.scene = "ChallengeScene", .button = "winAdsBtn", .method = "togglePause2"},
    {.scene = "ChallengeScene", .button = "recordNoAdsBtn", .method = "togglePause3"},
    {.scene = "GameScene", .button = "winAdsBtn", .method = "togglePause1"},
    {.scene = "GameScene", .button = "loseAdsBtn", .method = "togglePause2"},
    {.scene = "GameScene", .button = "winNoAdsBtn", .method = "togglePause3"},
    {.scene = "GameScene", .button = "loseNoAdsBtn", .method = "togglePause4"},
};

// Whether an object of that name is one of the six result-screen reward buttons.
bool isRewardButton(std::string_view name);
// The controller method a press of `button` calls in `scene`, if any.
std::optional<std::string_view> pressRoute(std::string_view scene, std::string_view button);

// On a button with an image; subscribes to its pointer down, up and exit before its first frame.
class btnClickScaleScript : public platform::Component {
 public:
  void start() override;
  void Down();
  void Up();
  void Exit();
};

}  // namespace teeter
