// What differs between the play modes, as one constant row per mode (the rows are in
// play_controller.h). A row names only what differs from the defaults below.
#pragma once

#include <span>
#include <string_view>

#include "platform/bindings.h"
#include "stacking/stacking_rules.h"

namespace teeter {

class StackingField;
struct RewardedVideoRow;

enum class CarChoice {
  Uniform,  // each spawn draws from the car list
  Preview,  // the car shown as "next" at the previous spawn comes, and a new "next" is drawn
};

struct PlayVariant {
  // The controller, as named in the reports of what its scene lacks.
  std::string_view controller;
  // The rewarded videos of the mode's screens; none: the mode offers none.
  const RewardedVideoRow* videos = nullptr;
  // Scene objects the field binds in this mode beyond those of both modes.
  std::span<const platform::ObjectBinding<StackingField>> fieldObjects;
  // The field's operations this mode offers to the scene's controls by name.
  std::span<const platform::HandlerBinding<StackingField>> fieldHandlers;

  // The table starts at scale 0; the mode's opening grows it in.
  bool tableGrowsIn = false;
  // The guide line under the hovering piece is offered (while the ladder score is low).
  bool guideLine = false;
  CarChoice carChoice = CarChoice::Uniform;
  // The template's `drop` gives way to `dropSimple`.
  bool simplePieces = false;
  // The piece is shrunk before it is measured, so it is placed at the baseline itself rather
  // than its own height above it.
  bool spawnsAtBaseline = false;
  // The stack top is never below the top of the table's sprite.
  bool stackTopAtLeastTableTop = false;
  // Wait before the first piece pops in, seconds.
  float firstPopInWait = kLaterPopInWait;
  // "maskPanel" lifts when the first piece has popped in.
  bool firstPopInLiftsMask = false;
  // Released pieces never sleep.
  bool piecesNeverSleep = false;
  // After each spawn, placed pieces that lost their body get one back.
  bool reattachesBodies = false;
};

}  // namespace teeter
