// Rules that several screens share, as plain functions of numbers: the settings panel's toggle
// (the main menu and the challenge have the same panel) and the wide-screen test that the main
// menu's buttons and the challenge's result panels follow. Nothing here touches a scene.
#pragma once

#include <optional>

namespace teeter {

inline constexpr float kSettingPanelSeconds = 0.1f;  // the settings panel opens or closes

// Where a click sends the settings panel from its vertical scale: closed (0) opens to 1, open
// (1) closes to 0, and a panel on its way (anything between) ignores the click.
std::optional<float> settingPanelTarget(float scaleY);

// Whether a screen of `width` x `height` pixels is wide (height / width of 1.5 or less), so
// that the screens lay themselves out smaller.
bool isWideScreen(int width, int height);

}  // namespace teeter
