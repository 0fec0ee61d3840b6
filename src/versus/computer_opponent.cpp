/*
 * Plays the current piece while the turn is not the player's, joining the decision rules to the
 * stacking field. The decisions are drawn once for a piece and kept in the inherited state, and
 * later frames advance that state and apply the turn, x position and drop it reports.
 * resetForPiece has to run at the hand-over, or the previous piece's decisions would still count
 * as made.
 */
#include "versus/computer_opponent.h"

#include "platform/engine.h"
#include "platform/random.h"
#include "platform/render.h"
#include "stacking/stacking_field.h"

namespace teeter {

using platform::GameObject;

namespace {

// The width of a piece's sprite renderer's world bounding box.
float renderedWidth(const GameObject& piece) {
  const auto* r = piece.getComponent<platform::SpriteRenderer>();
  return r ? r->bounds().size().x : 0.0f;
}

}  // namespace

ComputerOpponent::ComputerOpponent(StackingField& field, const StackingHost& host)
    : ComputerOpponent(field, host, platform::random()) {}

void ComputerOpponent::measureTable() { maxLimitX = kFreeRoomShareOfTable * field_.tableWidthC; }

float ComputerOpponent::currentPieceWidth() const {
  const GameObject* piece = field_.currentPiece();
  return piece ? renderedWidth(*piece) : 0.0f;
}

// A piece that no longer exists is passed as nullopt, so the list keeps the length and order of
// haddrope.
void ComputerOpponent::getLeftXAndRightX() {
  std::vector<std::optional<PieceSpan>> spans;
  spans.reserve(field_.haddrope.size());
  for (const auto& ref : field_.haddrope) {
    const GameObject* piece = ref.lock().get();
    spans.push_back(piece ? std::optional(PieceSpan{piece->position().x, renderedWidth(*piece)})
                          : std::nullopt);
  }
  const StackExtent e = stackExtent(spans);
  leftX = e.leftX;
  rightX = e.rightX;
}

PieceSituation ComputerOpponent::situation() const {
  return {.stackEmpty = field_.haddrope.empty(),
          .tableWidth = field_.tableWidthC,
          .pieceWidth = currentPieceWidth(),
          .roundNum = field_.roundNum};
}

void ComputerOpponent::getOppentXAndAngle() {
  getLeftXAndRightX();
  decideTarget(*this, situation(), random_);
}

void ComputerOpponent::getRandomPointPos(float point1, float point2, int intervalCount) {
  const std::vector<float> points = randomPointPos(point1, point2, intervalCount, random_);
  movePointPos.insert(movePointPos.end(), points.begin(), points.end());
}

bool ComputerOpponent::oppentTween() {
  GameObject* piece = field_.currentPiece();
  // Once ishadGetRandomResult is set, this block is skipped, so the plan is not redrawn while it
  // is being carried out.
  if (!host_.isPlayerTurn() && piece && !ishadGetRandomResult) {
    getLeftXAndRightX();
    decideOpponentPiece(*this, situation(), random_);
  }
  if (!ishadGetRandomResult) return false;

  // The plan advances by frame time even when the piece is gone, so a drop can be reported with
  // nothing to solidify.
  const OpponentFrame frame = advanceOpponent(*this, field_.rotateAngleSightV, platform::frameTime());
  if (piece) {
    if (frame.turns) piece->rotate({0.0f, 0.0f, -kOpponentStepDegrees});
    if (frame.moveToX) {
      const platform::Vec3 at = piece->position();
      piece->setPosition({*frame.moveToX, at.y, at.z});
    }
    if (frame.drops) field_.solidify(*piece);
  }
  return frame.drops;
}

}  // namespace teeter
