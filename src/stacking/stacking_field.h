// The stacking field both play modes share: the table, the pool of pieces, the current piece
// with its drag, turn and release, the tower's height and the field's downward shift.
//
// Each play controller owns one StackingField, configured by its mode's row (play_variant.h),
// and offers its operations under the same names. Field names follow the game's own
// (`haddrope`, `generYV`, ...) so that the pieces and the controllers read alike. The rules the
// field follows are in stacking_rules.h; the field moves objects, plays sounds and starts
// tweens around them.
#pragma once

#include <optional>
#include <vector>

#include "platform/log.h"
#include "platform/object.h"
#include "platform/physics.h"
#include "stacking/play_variant.h"

namespace teeter {

// The mode's own work around the field, asked of its controller.
class StackingHost {
 public:
  virtual ~StackingHost() = default;
  // Versus: whether the player holds the current piece. Challenge: always.
  virtual bool isPlayerTurn() const { return true; }
  // Extra blockers of the player's control and of the spawn besides "maskPanel" and
  // "resultPanel".
  virtual bool controlBlocked() const { return false; }
  // Mode steps of the spawn check, just before it creates the next piece.
  virtual void beforePieceCreated() {}
  // Mode steps of a spawn, after the piece exists and before the round-1 touch hint, the
  // turn sound and the pop-in (so a mode that hands the turn over decides both for the side
  // that now plays).
  virtual void onPieceCreated(platform::GameObject&) {}
  // Mode extras of a player release, after the piece became a falling body.
  virtual void onPieceReleased(platform::GameObject&) {}
  // The height check ran (between a settle and the next spawn, while no result is requested),
  // after measuring the stack and moving any shift on.
  virtual void afterHeightCheck() {}
  // The field moved down by `dd` (up for a negative value), table and pool already moved:
  // what else the mode keeps beside the tower moves with it.
  virtual void onFieldShifted(float) {}
  // The round counter changed.
  virtual void redrawRound() {}
  // A restart cleared the field; its first piece comes next.
  virtual void onFieldRestarted() {}
};

class StackingField {
 public:
  StackingField(platform::Component& controller, StackingHost& host, const PlayVariant& variant);

  // --- State ---
  platform::ObjectRef table;
  platform::ObjectRef pool;
  float tableWidthC = 0.0f;
  float tableY = -5.0f;
  platform::ObjectRef scObject;
  std::vector<platform::ObjectRef> haddrope;
  std::vector<int> carList;
  float generYV = 0.0f;
  float upHeight = 2.0f;
  float distanceHeight = 0.0f;
  float limitY3V = 8.0f;
  float downDistanceC = 2.5f;
  int downCount = 0;
  float timerV = 0.0f;
  bool isStopDown = true;
  bool isCanGenerateV = true;
  bool isCanClickBtnV = true;
  bool isBeginGame = false;
  int rotateClickCountV = 0;
  float rotateAngleSightV = 0.0f;
  int roundNum = 0;
  bool isShowResult = false;
  platform::ObjectRef touchImg;
  float generTime = 0.0f;
  bool isHadTouch = false;
  // Versus only: the guide line.
  platform::ObjectRef fzLine;
  float fzLineW = 0.0f;
  bool isShowFZ = false;
  // Challenge only: the car the next spawn takes (index into carList), -1 before the first,
  // and the current piece's.
  int nextObjectIndex = -1;
  int currentObjectIndex = -1;
  // Full-screen blockers of the controller; while either is active the player has no control.
  platform::ObjectRef maskPanel;
  platform::ObjectRef resultPanel;
  // The rest of the scene the field works in.
  platform::ObjectRef phyLayer;  // the table is attached under it, beside "pool"
  platform::ObjectRef bg;
  platform::ObjectRef rotateBtn;
  platform::ObjectRef nextCarImg;  // challenge only: the next car's picture

  // --- Operations ---
  // Binds the field's scene objects (those of both modes and the row's), at the controller's
  // creation before anything else of the field; a missing required one is reported.
  void bindSceneObjects();
  // Creates the table and measures `tableWidthC`.
  void ranTable();
  // Fills `carList` from "carRoomStr".
  void readCarList();
  void randomGenerateObject();
  float getHeightestY() const;
  void downTable(float dd);
  void moveAllObjectToInitH();
  platform::Vec3 changePos(platform::Vec3 screen, const platform::GameObject& reference) const;
  void rotateBtnClick();
  void addObject(platform::GameObject& gg);
  void removeObject(platform::GameObject& gg);
  void addAllObjectRigid();
  void btner();
  void refreshBtnClick();
  // The field as a new match on the same screen finds it: no pieces, the table at `tableY`, no
  // rounds and no shifts counted, nothing turning, and the first piece due at once.
  void clearForNewMatch();

  // The per-frame stacking steps, in their order: touch hint, turn, guide line, drags,
  // releases, height check, spawn check.
  void frameSteps();

  // A new piece hovers: its collider a trigger, drawn over the tower, and (challenge) carrying
  // `dropSimple` in place of the template's `drop`.
  void makeHovering(platform::GameObject& piece);
  // A hovering piece becomes a falling body with the profile's tuning values.
  void solidify(platform::GameObject& piece);
  // The tuning values of the profile on a body (mass rule, drags, gravity scale).
  static void applyTuning(platform::Rigidbody2D& body);

  bool controlGate(bool ignoreSelection) const;
  platform::GameObject* currentPiece() const { return scObject.lock().get(); }
  platform::GameObject* tableObject() const { return table.lock().get(); }
  platform::GameObject* poolObject() const { return pool.lock().get(); }

  // Called by the controller for the guide line (versus) before the first frame.
  void prepareGuideLine(int ladderScore);
  void hideGuideLine();

 private:
  platform::Scene& scene() const { return controller_.scene(); }
  void touchHintStep();
  void turnStep();
  void guideLineStep();
  void dragStep(platform::Vec2 screen);
  void releaseStep();
  void heightStep();
  void measureAndShift();
  void spawnStep();
  void popIn(platform::GameObject& piece);
  void popInEnded(platform::GameObject& piece);
  void updateSpawnHeight();
  std::optional<int> chooseCar();
  void showNextCar();

  platform::Component& controller_;
  StackingHost& host_;
  const PlayVariant& variant_;
  // "no piece to create" would otherwise repeat every tick until the cause goes.
  platform::WarningOnce spawnWarnings_;
};

}  // namespace teeter
