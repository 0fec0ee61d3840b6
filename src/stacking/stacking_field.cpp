/*
 * Runs the cycle of a stacking game: spawn a hovering piece, let the player drag and turn it,
 * release it as a physics body, then measure the tower and lower everything when it stands too
 * high. The steps talk through shared flags: a spawn clears isCanGenerateV, a release clears
 * isCanClickBtnV, and isStopDown holds the next spawn back during a shift. Scene objects are kept
 * as references and locked at each use, so null is an expected answer. bindSceneObjects comes
 * first, because the table is attached under phyLayer.
 */
#include "stacking/stacking_field.h"

#include "foundation/feedback.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_file.h"
#include "platform/services.h"
#include "platform/tween.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "stacking/aline_script.h"
#include "stacking/drop.h"
#include "stacking/stacking_rules.h"

namespace teeter {

using platform::GameObject;
using platform::isActive;
using platform::setActive;
using platform::Vec3;

namespace {

constexpr float kGuideLineHeight = 50.0f;

// The objects of both modes; the row adds its own.
constexpr platform::ObjectBinding<StackingField> kFieldObjects[] = {
    {.member = &StackingField::phyLayer, .name = "phyLayer"},
    {.member = &StackingField::pool, .name = "pool"},
    {.member = &StackingField::rotateBtn, .name = "rotateBtn"},
    {.member = &StackingField::maskPanel, .name = "maskPanel", .mayBeInactive = true},
    {.member = &StackingField::resultPanel, .name = "resultPanel", .mayBeInactive = true},
    {.member = &StackingField::touchImg, .name = "touchImg", .required = false},
    {.member = &StackingField::bg, .name = "bg", .required = false},
};

// Measures the renderer's bounds, so the object's current scale and rotation count: a piece scaled
// to 0 has height 0, as has an object without a sprite renderer.
float spriteHeight(const GameObject& o) {
  auto* r = o.getComponent<platform::SpriteRenderer>();
  if (!r) return 0.0f;
  const platform::Bounds b = r->bounds();
  return b.max.y - b.min.y;
}

}  // namespace

StackingField::StackingField(platform::Component& controller, StackingHost& host, const PlayVariant& variant)
    : controller_(controller), host_(host), variant_(variant) {}

void StackingField::bindSceneObjects() {
  platform::bindObjects(scene(), *this, kFieldObjects, variant_.controller);
  platform::bindObjects(scene(), *this, variant_.fieldObjects, variant_.controller);
}

void StackingField::ranTable() {
  const int design = tableDesign(platform::random().range(0, 100));
  GameObject* created = scene().instantiate(tableTemplate(design), phyLayer.lock().get());
  if (!created) return;
  created->setPosition({0.0f, tableY, 0.0f});
  created->setName("table");
  table = created->ref();
  // The width comes from the sprite rather than the renderer's bounds, so the table's scale has no
  // part in it.
  if (auto* r = created->getComponent<platform::SpriteRenderer>(); r && r->sprite())
    tableWidthC = r->sprite()->size().x;
}

void StackingField::readCarList() {
  carList = parseCarList(platform::services().prefs().getString(keys::kCarRoomStr, ""));
}

float StackingField::getHeightestY() const {
  GameObject* t = tableObject();
  if (!t) return 0.0f;
  std::vector<std::optional<float>> tops;
  tops.reserve(haddrope.size());
  for (const auto& ref : haddrope) {
    GameObject* piece = ref.lock().get();
    // A vanished piece leaves an empty slot instead of being skipped, because stackTop treats
    // index 0 differently from later entries. A live piece at y = 1 with a sprite 2 high gives a
    // top of 2.
    tops.push_back(piece ? std::optional(piece->position().y + spriteHeight(*piece) * 0.5f) : std::nullopt);
  }
  const float tableNow = t->position().y;
  std::optional<float> floor;
  if (variant_.stackTopAtLeastTableTop) floor = tableNow + spriteHeight(*t);
  return stackTop(tableNow, tops, floor);
}

void StackingField::updateSpawnHeight() {
  GameObject* t = tableObject();
  if (!t) return;
  // Example: with the table at -5, the stack top at 1 and an old baseline of 0, the stack asks for
  // 6 + 2 = 8 above the table and the old offset is 5, so generYV becomes -5 + 8 = 3.
  const SpawnBaseline b = spawnBaseline(t->position().y, getHeightestY(), generYV, tableY, upHeight);
  generYV = b.generYV;
  distanceHeight = b.distanceHeight;
}

std::optional<int> StackingField::chooseCar() {
  if (variant_.carChoice == CarChoice::Uniform) return uniformCar(carList, platform::random());
  // With carList {4, 7, 9} and nextObjectIndex 2, this spawn gets car 9 and a new next index is
  // drawn. The indices are stored before showNextCar, which reads nextObjectIndex.
  const std::optional<PreviewedCar> chosen = previewedCar(carList, nextObjectIndex, platform::random());
  if (!chosen) return std::nullopt;
  currentObjectIndex = chosen->index;
  nextObjectIndex = chosen->nextIndex;
  showNextCar();
  return chosen->car;
}

// Needs nextObjectIndex to be a valid index: the initial -1 would become a huge size_t. chooseCar
// calls it only after a successful draw.
void StackingField::showNextCar() {
  if (GameObject* preview = nextCarImg.lock().get())
    if (auto* image = preview->getComponent<platform::Image>())
      image->setSprite(
          platform::spriteByName("car" + std::to_string(carList[static_cast<size_t>(nextObjectIndex)])));
}

void StackingField::randomGenerateObject() {
  setActive(touchImg, false);
  generTime = 0.0f;
  isHadTouch = false;

  ++roundNum;
  host_.redrawRound();

  updateSpawnHeight();
  scObject.reset();
  // Set by refreshBtnClick: the first piece after a restart starts from baseline 0, overriding
  // what updateSpawnHeight has just stored.
  if (isBeginGame) {
    isBeginGame = false;
    generYV = 0.0f;
  }

  const std::optional<int> car = chooseCar();
  GameObject* poolObj = poolObject();
  if (!car) {
    spawnWarnings_.warn("no piece to create: the car list is empty");
    return;
  }
  if (!poolObj) {
    spawnWarnings_.warn("no piece to create: no pool");
    return;
  }
  const std::string path = carTemplate(*car);
  if (!platform::loadTemplate(path)) {
    spawnWarnings_.warn("no piece to create: no template \"" + path + "\"");
    return;
  }
  GameObject* piece = scene().instantiate(path);
  scObject = piece->ref();

  // Must come before the measurement: at scale 0 the height is 0 and the piece lands on generYV
  // itself. Otherwise a piece 1.5 high with generYV at 3 is placed at 4.5.
  if (variant_.spawnsAtBaseline) piece->setLocalScale({0.0f, 0.0f, 0.0f});
  const float h = spriteHeight(*piece);
  piece->setPosition({0.0f, generYV + h, poolObj->position().z});
  piece->setParent(poolObj, true);

  makeHovering(*piece);
  piece->setLocalScale({0.0f, 0.0f, 0.0f});

  // From here heightStep and spawnStep do nothing until the flag is raised again; within this
  // class only refreshBtnClick and clearForNewMatch raise it.
  isCanGenerateV = false;
  isCanClickBtnV = true;

  host_.onPieceCreated(*piece);
  // Round 1 shows the touch hint at once (versus: when the player has the piece).
  if (roundNum == 1 && host_.isPlayerTurn()) setActive(touchImg, true);
  if (host_.isPlayerTurn()) playSound(scene().mainCameraObject(), kMyTurnSound);
  popIn(*piece);
}

void StackingField::makeHovering(GameObject& piece) {
  if (variant_.simplePieces) {
    piece.removeComponent<drop>();
    piece.addComponent<dropSimple>();
  }
  if (auto* collider = piece.getComponent<platform::Collider2D>()) collider->setTrigger(true);
  if (auto* r = piece.getComponent<platform::SpriteRenderer>()) r->setSortingOrder(1);
}

// Grows the piece from 0 to 1.2 in 0.3 s, holds it for 0.3 s and settles it to 1.0 in 0.1 s. With
// a first wait of 1.5 s this takes 2.2 s in round 1 and 0.71 s later. The callback keeps a
// reference, not a pointer, since the piece may be gone by then.
void StackingField::popIn(GameObject& piece) {
  auto seq = scene().tweens().sequence(piece.ref());
  seq->appendInterval(popInWait(roundNum, variant_.firstPopInWait));
  seq->append(platform::Tween::scale(piece, 1.2f, 0.3f));
  seq->appendInterval(0.3f);
  seq->append(platform::Tween::scale(piece, 1.0f, 0.1f));
  platform::ObjectRef ref = piece.ref();
  seq->appendCallback([this, ref] {
    if (GameObject* p = ref.lock().get()) popInEnded(*p);
  });
}

void StackingField::popInEnded(GameObject& piece) {
  if (isShowFZ)
    if (GameObject* line = fzLine.lock().get()) line->setPosition(piece.position());
  // While "maskPanel" is active controlGate refuses drags and releases, so in such a mode the
  // first piece can't be moved before its pop-in ends.
  if (variant_.firstPopInLiftsMask && roundNum == 1) setActive(maskPanel, false);
}

void StackingField::downTable(float dd) {
  if (GameObject* t = tableObject()) {
    const Vec3 p = t->position();
    t->setPosition({p.x, p.y - dd, p.z});
  }
  if (GameObject* p = poolObject()) {
    // The children are moved one by one and the pool itself stays put, so its position remains a
    // fixed reference for spawning and for changePos.
    for (size_t i = 0; i < p->childCount(); ++i) {
      GameObject* piece = p->child(i);
      if (piece->isDestroyed()) continue;
      const Vec3 at = piece->position();
      piece->setPosition({at.x, at.y - dd, at.z});
    }
  }
  host_.onFieldShifted(dd);
}

void StackingField::moveAllObjectToInitH() {
  if (GameObject* b = bg.lock().get()) b->setLocalScale({2.29f, 2.29f, 1.0f});
  // The difference is negative once the field has shifted down: with the table at -10 and tableY
  // at -5, downTable(-5) lifts the table and pieces by 5.
  if (GameObject* t = tableObject()) downTable(t->position().y - tableY);
}

Vec3 StackingField::changePos(Vec3 screen, const GameObject& reference) const {
  platform::Camera* cam = scene().mainCamera();
  if (!cam) return {};
  // screenToWorldPoint reads z as the distance from the camera, so the depth of the reference is
  // given relative to it: a camera at z = -10 and a pool at 0 give 10.
  screen.z = reference.position().z - cam->gameObject().position().z;
  return cam->screenToWorldPoint(screen);
}

void StackingField::rotateBtnClick() {
  playSound(rotateBtn.lock().get(), kRotateSound);
  GameObject* p = poolObject();
  // Clicks are counted up, not applied here; turnStep works them off at 5 degrees a frame, so two
  // quick clicks take 12 frames. The sound plays even when the click isn't counted.
  if (p && p->childCount() >= 1 && isCanClickBtnV && host_.isPlayerTurn()) ++rotateClickCountV;
}

void StackingField::addObject(GameObject& gg) { haddrope.push_back(gg.ref()); }

void StackingField::removeObject(GameObject& gg) {
  for (auto it = haddrope.begin(); it != haddrope.end(); ++it)
    if (it->lock().get() == &gg) {
      haddrope.erase(it);
      return;
    }
}

void StackingField::applyTuning(platform::Rigidbody2D& body) {
  auto& prefs = platform::services().prefs();
  const int autoMass = prefs.getInt(keys::kUseAutoMass, 0);
  // 0 sets the mass from the profile and 1 leaves it to the engine; with another value the body
  // keeps the mass rule it has.
  if (autoMass == 0) {
    body.setUseAutoMass(false);
    body.setMass(prefs.getFloat(keys::kMass, 0.0f));
  } else if (autoMass == 1) {
    body.setUseAutoMass(true);
  }
  body.setAngularDrag(prefs.getFloat(keys::kAngularDrag, 0.0f));
  body.setDrag(prefs.getFloat(keys::kLinearDrag, 0.0f));
  body.setGravityScale(prefs.getFloat(keys::kGravityScale, 0.0f));
}

void StackingField::solidify(GameObject& piece) {
  if (auto* collider = piece.getComponent<platform::Collider2D>()) collider->setTrigger(false);
  auto* body = piece.getComponent<platform::Rigidbody2D>();
  // After solidify the piece has a body in every case, which releaseStep relies on when it sets
  // the sleep mode.
  if (!body) body = &piece.addComponent<platform::Rigidbody2D>();
  body->setCollisionDetection(platform::CollisionDetectionMode2D::Continuous);
  applyTuning(*body);
}

void StackingField::addAllObjectRigid() {
  for (const auto& ref : haddrope) {
    GameObject* piece = ref.lock().get();
    // Pieces that still have a body are passed over, so their motion and tuning stay untouched.
    if (!piece || piece->getComponent<platform::Rigidbody2D>()) continue;
    applyTuning(piece->addComponent<platform::Rigidbody2D>());
  }
}

void StackingField::btner() {
  if (!host_.isPlayerTurn()) return;
  GameObject* p = poolObject();
  if (!p || p->childCount() == 0) return;
  // The message finds its receivers by name, so the spelling has to match the pieces' method. The
  // list is cleared along with it, so that the next height measurement starts from the table.
  p->broadcastMessage("DetroyMe");
  haddrope.clear();
}

void StackingField::refreshBtnClick() {
  if (GameObject* p = poolObject(); p && p->childCount() > 0) {
    p->broadcastMessage("DetroyMe");
    haddrope.clear();
  }
  if (GameObject* t = tableObject()) {
    const Vec3 at = t->position();
    t->setPosition({at.x, tableY, at.z});
  }
  timerV = 0.0f;
  isShowResult = false;
  scObject.reset();
  isBeginGame = true;
  generYV = 0.0f;
  isStopDown = true;
  isCanGenerateV = true;
  // Told before the spawn below, so the mode has reset itself by the time redrawRound and
  // onPieceCreated are called for the new piece.
  host_.onFieldRestarted();
  randomGenerateObject();
}

// Creates no piece itself, unlike refreshBtnClick: with isCanGenerateV and isStopDown raised, the
// next unblocked spawnStep does it, and roundNum goes from 0 to 1.
void StackingField::clearForNewMatch() {
  if (GameObject* p = poolObject()) p->broadcastMessage("DetroyMe");
  haddrope.clear();
  if (GameObject* t = tableObject()) {
    const Vec3 at = t->position();
    t->setPosition({at.x, tableY, at.z});
  }
  if (GameObject* b = bg.lock().get()) b->setLocalScale({1.2f, 1.2f, 1.0f});
  scObject.reset();
  generYV = 0.0f;
  distanceHeight = 0.0f;
  downCount = 0;
  timerV = 0.0f;
  isStopDown = true;
  isCanGenerateV = true;
  isCanClickBtnV = true;
  rotateClickCountV = 0;
  rotateAngleSightV = 0.0f;
  roundNum = 0;
  isShowResult = false;
  generTime = 0.0f;
  isHadTouch = false;
  setActive(touchImg, false);
}

// True also guarantees a current piece, which releaseStep dereferences without a check. dragStep
// ignores the selection here and tests it later itself.
bool StackingField::controlGate(bool ignoreSelection) const {
  if (!currentPiece() || !isCanClickBtnV || isShowResult) return false;
  if (isActive(maskPanel) || isActive(resultPanel) || host_.controlBlocked()) return false;
  if (!host_.isPlayerTurn()) return false;
  if (!ignoreSelection && platform::eventSystem().currentSelected()) return false;
  return true;
}

void StackingField::prepareGuideLine(int ladderScore) {
  isShowFZ = guideLineOffered(ladderScore);
  hideGuideLine();
}

void StackingField::hideGuideLine() {
  GameObject* line = fzLine.lock().get();
  if (!line) return;
  line->setActive(false);
  // The width is zeroed because dragStep shows the line after guideLineStep has run; the line thus
  // appears with no width and gets its real one a frame later, not the previous piece's.
  if (auto* a = line->getComponent<alineScript>()) a->changeSize(0.0f, kGuideLineHeight);
}

// Mouse and touch input may both report the same gesture. A repeated drag only sets the same kind
// of position again, and a second release is stopped by isCanClickBtnV, cleared by the first. The
// height check precedes the spawn check so that a shift starting now blocks this frame's spawn.
void StackingField::frameSteps() {
  touchHintStep();
  turnStep();
  guideLineStep();
  const platform::Input& in = platform::input();
  if (in.pointerHeld()) dragStep(in.pointerPosition());
  if (in.touchCount() == 1 && in.touch(0).phase == platform::TouchPhase::Moved)
    dragStep(in.touch(0).position);
  if (in.pointerReleasedThisFrame()) releaseStep();
  if (in.touchCount() == 1 && in.touch(0).phase == platform::TouchPhase::Ended) releaseStep();
  heightStep();
  spawnStep();
}

void StackingField::touchHintStep() {
  if (roundNum < 2 || isHadTouch || !host_.isPlayerTurn()) return;
  const HintFrame hint = advanceTouchHint(generTime, platform::frameTime());
  generTime = hint.generTime;
  if (hint.shows) setActive(touchImg, true);
}

void StackingField::turnStep() {
  GameObject* piece = currentPiece();
  if (rotateClickCountV < 1 || !piece) return;
  piece->rotate({0.0f, 0.0f, -kTurnStepDegrees});
  const TurnFrame turn = advanceTurn(rotateClickCountV, rotateAngleSightV);
  rotateClickCountV = turn.clicksLeft;
  rotateAngleSightV = turn.turnedDegrees;
}

void StackingField::guideLineStep() {
  GameObject* line = fzLine.lock().get();
  GameObject* piece = currentPiece();
  if (!line || !line->activeInHierarchy() || !piece) return;
  auto* collider = piece->getComponent<platform::Collider2D>();
  if (!collider) return;
  // Measured anew each frame because turning changes the width: a 2 by 1 box turned by 90 degrees
  // is 1 wide. The line is placed at the left edge of these bounds.
  const platform::Bounds b = collider->bounds();
  fzLineW = b.max.x - b.min.x;
  if (auto* a = line->getComponent<alineScript>()) a->changeSize(fzLineW, kGuideLineHeight);
  const Vec3 at = piece->position();
  line->setPosition({b.min.x, at.y, at.z});
}

void StackingField::dragStep(platform::Vec2 screen) {
  if (!controlGate(true)) return;
  isHadTouch = true;
  setActive(touchImg, false);
  GameObject* p = poolObject();
  GameObject* piece = currentPiece();
  if (!p || !piece) return;
  const Vec3 world = changePos({screen.x, screen.y, 0.0f}, *p);
  // A selected interface control keeps the piece from moving, yet the touch has already counted
  // and hidden the hint. Below, only x follows the pointer, so the piece keeps its spawn height.
  if (platform::eventSystem().currentSelected()) return;
  const Vec3 at = piece->position();
  piece->setPosition({world.x, at.y, at.z});
  if (isShowFZ) setActive(fzLine, true);
}

void StackingField::releaseStep() {
  if (!controlGate(false)) return;
  GameObject* piece = currentPiece();
  solidify(*piece);
  if (variant_.piecesNeverSleep)
    piece->getComponent<platform::Rigidbody2D>()->setSleepMode(platform::RigidbodySleepMode2D::NeverSleep);
  // Ends the player's control of this piece: further drags, releases and rotate clicks are refused
  // until the next spawn raises the flag.
  isCanClickBtnV = false;
  host_.onPieceReleased(*piece);
  playSound(scene().mainCameraObject(), kDropSound);
  hideGuideLine();
}

void StackingField::heightStep() {
  if (isShowResult || !isCanGenerateV) return;
  measureAndShift();
  host_.afterHeightCheck();
}

// Table and pieces sink together, so the height stays the same and the shift remains due until it
// finishes. With 0.1 s frames a shift of 2.5 moves 1 unit in each of three frames and finishes in
// the fourth; downCount then raises the threshold from 8 to 10.5.
void StackingField::measureAndShift() {
  GameObject* t = tableObject();
  if (!t) return;
  distanceHeight = getHeightestY() - t->position().y;
  if (!shiftDue(distanceHeight, limitY3V, downCount)) return;
  isStopDown = false;
  const ShiftFrame shift = advanceShift(timerV, downDistanceC, platform::frameTime());
  timerV = shift.timerV;
  if (shift.finished) {
    ++downCount;
    // Raised before spawnStep runs, so the next piece can come in this same frame.
    isStopDown = true;
  } else {
    downTable(shift.moveBy);
  }
}

void StackingField::spawnStep() {
  // Waiting for isStopDown means the baseline is worked out from a table at rest, not one halfway
  // through a shift.
  if (!isCanGenerateV || isShowResult || !isStopDown || host_.controlBlocked()) return;
  host_.beforePieceCreated();
  randomGenerateObject();
  if (variant_.reattachesBodies) addAllObjectRigid();
}

}  // namespace teeter
