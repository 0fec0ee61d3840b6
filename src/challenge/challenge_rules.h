// The rules of the challenge's head-up display, as plain functions of numbers: the round
// counter and the purse, the best-round text, the height-record marker, the settings panel's
// toggle and the wide-screen scaling of the result panels. The controller moves objects and
// starts tweens around these; nothing here touches a scene.
//
// Heights are world units above the table.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace teeter {

inline constexpr float kHeightLimit = 7.5f;           // stack height from which the marker shows
inline constexpr float kHeightRecordInUse = 8.0f;     // a smaller stored record shows no marker
inline constexpr float kSettingPanelSeconds = 0.1f;   // the settings panel opens or closes
inline constexpr float kWideScreenPanelScale = 0.8f;  // the result panels on a wide screen

// The round counter's three digits (hundreds, tens, units) for `roundNum`, most significant
// first; nullopt for a hidden digit. The hundreds show from 100 and the tens from 10.
std::vector<std::optional<int>> roundCounterDigits(int roundNum);
// The purse's four digits (thousands to units) for `gold`, the same way.
std::vector<std::optional<int>> purseDigits(int gold);

// The best-round line: "最高回合 " and the best round.
std::string bestRoundText(int bestScore);

// Whether a stored height record puts the marker in use for the run.
bool heightMarkerInUse(float heightRecord);
// Whether the marker shows while the stack stands `distanceHeight` above the table.
bool heightMarkerShown(bool inUse, float distanceHeight, float heightLimit = kHeightLimit);
// The height the profile keeps after a stack measured `distanceHeight` above the table: the
// higher of the two, or nullopt when the stored record stands.
std::optional<float> raisedHeightRecord(float stored, float distanceHeight);

// Where a click sends the settings panel from its vertical scale: closed (0) opens to 1, open
// (1) closes to 0, and a panel on its way (anything between) ignores the click.
std::optional<float> settingPanelTarget(float scaleY);

// Whether a screen of `width` x `height` pixels is wide enough (height / width of 1.5 or less)
// for the result panels to be scaled down to kWideScreenPanelScale.
bool isWideScreen(int width, int height);

}  // namespace teeter
