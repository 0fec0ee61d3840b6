// The rules of the challenge's head-up display, as plain functions of numbers: the round
// counter and the purse, the best-round text, the height-record marker and the wide-screen
// scale of the result panels (the settings panel's toggle and the wide-screen test, which the
// main menu shares, are in effects/screen_rules.h). The controller moves objects and starts
// tweens around these; nothing here touches a scene.
//
// Heights are world units above the table.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/texts.h"

namespace teeter {

inline constexpr float kHeightLimit = 7.5f;           // stack height from which the marker shows
inline constexpr float kHeightRecordInUse = 8.0f;     // a smaller stored record shows no marker
inline constexpr float kWideScreenPanelScale = 0.8f;  // the result panels on a wide screen

// The round counter's three digits (hundreds, tens, units) for `roundNum`, most significant
// first; nullopt for a hidden digit. The hundreds show from 100 and the tens from 10.
std::vector<std::optional<int>> roundCounterDigits(int roundNum);
// The purse's four digits (thousands to units) for `gold`, the same way.
std::vector<std::optional<int>> purseDigits(int gold);

// The best-round line: "最高回合 " and the best round.
platform::LocalText bestRoundText(int bestScore);

// Whether a stored height record puts the marker in use for the run.
bool heightMarkerInUse(float heightRecord);
// Whether the marker shows while the stack stands `distanceHeight` above the table.
bool heightMarkerShown(bool inUse, float distanceHeight, float heightLimit = kHeightLimit);
// The height the profile keeps after a stack measured `distanceHeight` above the table: the
// higher of the two, or nullopt when the stored record stands.
std::optional<float> raisedHeightRecord(float stored, float distanceHeight);

}  // namespace teeter
