// The computer opponent of a versus match: it places each of its pieces the way a hesitant
// human would, drawing its target, turn, waits and waypoints in the first frame it plays the
// piece and playing them out frame by frame on the current piece (opponent_rules.h).
//
// `gameScene` carries one and runs `oppentTween` every frame before its stacking steps; the
// turn hand-over calls `resetForPiece` when a piece passes to the opponent.
#pragma once

#include "versus/opponent_rules.h"

namespace platform {
class Random;
}

namespace teeter {

class StackingField;
class StackingHost;

class ComputerOpponent : public OpponentState {
 public:
  // Draws from `random`, the game's random source unless another is given (the autoplay
  // aims with a source of its own).
  ComputerOpponent(StackingField& field, const StackingHost& host);
  ComputerOpponent(StackingField& field, const StackingHost& host, platform::Random& random)
      : field_(field), host_(host), random_(random) {}

  // Before the first frame, once the table is measured.
  void measureTable();
  // A piece has passed to the opponent.
  void resetForPiece() { resetForOpponentPiece(*this); }

  // The per-frame step: the decisions once per opponent piece, then waiting, turning, moving
  // and dropping. Returns true in the frame the piece was dropped (the turn countdown stops).
  bool oppentTween();

  void getOppentXAndAngle();
  void getLeftXAndRightX();
  void getRandomPointPos(float point1, float point2, int intervalCount);

 private:
  float currentPieceWidth() const;
  PieceSituation situation() const;

  StackingField& field_;
  const StackingHost& host_;
  platform::Random& random_;
};

}  // namespace teeter
