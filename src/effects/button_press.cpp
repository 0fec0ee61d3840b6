/*
 * Shrinks a button while it is held and lets a reward button be pressed once. The start step hooks
 * the pointer events of the button on the same object. A press then scales the object and, for a
 * reward button, also disables it and looks up its scene and name to call a method on the main
 * camera's object. Release and exit share one path, which reads the disabled state to leave a
 * pressed reward button shrunk.
 */
#include "effects/button_press.h"

#include <string>

#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/tween.h"

namespace teeter {

using platform::GameObject;

namespace {

constexpr std::string_view kRewardButtons[] = {"winAdsBtn",      "loseAdsBtn",  "recordAdsBtn",
                                               "recordNoAdsBtn", "winNoAdsBtn", "loseNoAdsBtn"};

void setScale(GameObject& o, float s) { o.setLocalScale({s, s, o.localScale().z}); }

}  // namespace

bool isRewardButton(std::string_view name) {
  for (std::string_view button : kRewardButtons)
    if (button == name) return true;
  return false;
}

// The scene counts as well as the button: "winAdsBtn" leads to "togglePause2" in "ChallengeScene"
// but to "togglePause1" in "GameScene".
std::optional<std::string_view> pressRoute(std::string_view scene, std::string_view button) {
  for (const PressRoute& route : kRewardPressRoutes)
    if (route.scene == scene && route.button == button) return route.method;
  return std::nullopt;
}

void btnClickScaleScript::start() {
  auto* button = gameObject().getComponent<platform::Button>();
  if (!button) {
    platform::logWarning("btnClickScaleScript on \"" + gameObject().name() + "\" without a button");
    return;
  }
  button->onPointerDown([this] { Down(); });
  button->onPointerUp([this] { Up(); });
  button->onPointerExit([this] { Exit(); });
}

void btnClickScaleScript::Down() {
  auto* button = gameObject().getComponent<platform::Button>();
  if (!button || !button->interactable()) {
    setScale(gameObject(), 1.0f);
    return;
  }
  if (!isRewardButton(gameObject().name())) {
    setScale(gameObject(), kPressedScale);
    return;
  }
  if (auto* image = gameObject().getComponent<platform::Image>()) image->setMaterial("");
  // Pressed once for the rest of the screen: its own growth and pulse end here.
  scene().tweens().killFor(gameObject());
  // Set after the tweens have ended, so none of them writes over the pressed scale.
  setScale(gameObject(), kPressedScale);
  button->setInteractable(false);
  const auto method = pressRoute(scene().name(), gameObject().name());
  GameObject* controller = scene().mainCameraObject();
  if (!method || !controller) return;
  // The first component that accepts the method name ends the search, so one press makes one call.
  for (size_t i = 0; i < controller->components().size(); ++i)
    if (controller->components()[i]->callMethod(*method)) return;
  platform::logWarning("press on " + gameObject().name() + ": no controller method " + std::string(*method));
}

void btnClickScaleScript::Up() {
  auto* button = gameObject().getComponent<platform::Button>();
  if (button && !button->interactable() && isRewardButton(gameObject().name())) return;
  setScale(gameObject(), 1.0f);
}

void btnClickScaleScript::Exit() { Up(); }

}  // namespace teeter
