#include "stacking/stacking_field.h"

#include "foundation/feedback.h"
#include "foundation/profile_formats.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tween.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "stacking/aline_script.h"
#include "stacking/drop.h"

namespace teeter {

using platform::GameObject;
using platform::isActive;
using platform::setActive;
using platform::Vec3;

namespace {

constexpr float kShiftSpeed = 10.0f;         // units per second of a running shift
constexpr float kShiftThresholdStep = 2.5f;  // growth of the shift threshold per shift
constexpr float kTurnStepDegrees = 5.0f;     // per frame, clockwise
constexpr float kTurnClickDegrees = 30.0f;
constexpr float kTouchHintDelay = 5.0f;  // seconds without a drag before the hint shows
constexpr float kGuideLineHeight = 50.0f;

float spriteHeight(const GameObject& o) {
  auto* r = o.getComponent<platform::SpriteRenderer>();
  if (!r) return 0.0f;
  const platform::Bounds b = r->bounds();
  return b.max.y - b.min.y;
}

// The table design for a draw r of 0..99: weights 50, 6, 8, 8, 8, 7, 7, 6 in 100.
int tableDesign(int r) {
  constexpr int kUpperBounds[8] = {50, 56, 64, 72, 80, 87, 94, 100};
  for (int design = 0; design < 8; ++design)
    if (r < kUpperBounds[design]) return design + 1;
  return 8;
}

}  // namespace

StackingField::StackingField(platform::Component& controller, StackingHost& host, Mode mode)
    : controller_(controller), host_(host), mode_(mode) {}

void StackingField::ranTable() {
  const int design = tableDesign(platform::random().range(0, 100));
  GameObject* layer = scene().find("phyLayer");
  GameObject* created = scene().instantiate(tableTemplate(design), layer);
  if (!created) return;
  created->setPosition({0.0f, tableY, 0.0f});
  created->setName("table");
}

void StackingField::lookUpTableAndPool() {
  GameObject* t = scene().find("table");
  table = t ? t->ref() : platform::ObjectRef{};
  GameObject* p = scene().find("pool");
  pool = p ? p->ref() : platform::ObjectRef{};
  if (t)
    if (auto* r = t->getComponent<platform::SpriteRenderer>(); r && r->sprite())
      tableWidthC = r->sprite()->size().x;
}

void StackingField::readCarList() {
  carList = parseCarList(platform::services().prefs().getString(keys::kCarRoomStr, ""));
}

float StackingField::getHeightestY() const {
  GameObject* t = tableObject();
  if (!t) return 0.0f;
  float top = t->position().y;
  bool first = true;
  for (const auto& ref : haddrope) {
    GameObject* piece = ref.lock().get();
    if (!piece) {
      first = false;
      continue;
    }
    const float pieceTop = piece->position().y + spriteHeight(*piece) * 0.5f;
    if (first || pieceTop > top) top = pieceTop;
    first = false;
  }
  if (mode_ == Mode::Challenge) {
    const float tableTop = t->position().y + spriteHeight(*t);
    if (top < tableTop) return tableTop;
  }
  return top;
}

void StackingField::updateSpawnHeight() {
  GameObject* t = tableObject();
  if (!t) return;
  const float tableNow = t->position().y;
  const float h = getHeightestY() - tableNow;
  distanceHeight = h;
  const float oldOffset = generYV - tableY;
  if (h > 0.0f && h + upHeight > oldOffset)
    generYV = tableNow + h + upHeight;
  else
    generYV = tableNow + oldOffset;
}

int StackingField::chooseCar() {
  if (carList.empty()) return -1;
  const int count = static_cast<int>(carList.size());
  if (mode_ == Mode::Versus) return carList[static_cast<size_t>(platform::random().range(0, count))];
  // Challenge: the car shown as "next" comes now, and a new "next" is drawn.
  if (nextObjectIndex < 0 || nextObjectIndex >= count) nextObjectIndex = platform::random().range(0, count);
  const int car = carList[static_cast<size_t>(nextObjectIndex)];
  nextObjectIndex = platform::random().range(0, count);
  if (GameObject* preview = scene().find("nextCarImg"))
    if (auto* image = preview->getComponent<platform::Image>())
      image->setSprite(
          platform::spriteByName("car" + std::to_string(carList[static_cast<size_t>(nextObjectIndex)])));
  return car;
}

void StackingField::randomGenerateObject() {
  setActive(touchImg, false);
  generTime = 0.0f;
  isHadTouch = false;

  ++roundNum;
  host_.redrawRound();

  updateSpawnHeight();
  scObject.reset();
  if (isBeginGame) {
    isBeginGame = false;
    generYV = 0.0f;
  }

  const int car = chooseCar();
  GameObject* poolObj = poolObject();
  if (car < 0 || !poolObj) {
    platform::logWarning("no piece to create: empty car list or no pool");
    return;
  }
  GameObject* piece = scene().instantiate(carTemplate(car));
  if (!piece) return;
  scObject = piece->ref();

  if (mode_ == Mode::Challenge) {
    piece->removeComponent<drop>();
    piece->addComponent<dropSimple>();
    piece->setLocalScale({0.0f, 0.0f, 0.0f});
  }
  const float h = spriteHeight(*piece);
  piece->setPosition({0.0f, generYV + h, poolObj->position().z});
  piece->setParent(poolObj, true);

  if (auto* collider = piece->getComponent<platform::Collider2D>()) collider->setTrigger(true);
  if (auto* r = piece->getComponent<platform::SpriteRenderer>()) r->setSortingOrder(1);
  piece->setLocalScale({0.0f, 0.0f, 0.0f});

  isCanGenerateV = false;
  isCanClickBtnV = true;

  // Round 1 shows the touch hint at once (versus: when the player has the piece).
  if (roundNum == 1 && host_.isPlayerTurn()) setActive(touchImg, true);
  host_.onPieceCreated(*piece);
  popIn(*piece);
}

void StackingField::popIn(GameObject& piece) {
  const float firstWait = roundNum == 1 ? (mode_ == Mode::Versus ? 1.5f : 0.5f) : 0.01f;
  auto seq = scene().tweens().sequence(piece.ref());
  seq->appendInterval(firstWait);
  seq->append(platform::Tween::scale(piece, 1.2f, 0.3f));
  seq->appendInterval(0.3f);
  seq->append(platform::Tween::scale(piece, 1.0f, 0.1f));
  platform::ObjectRef ref = piece.ref();
  seq->appendCallback([this, ref] {
    if (GameObject* p = ref.lock().get()) host_.onPopInEnd(*p);
  });
}

void StackingField::downTable(float dd) {
  if (GameObject* t = tableObject()) {
    const Vec3 p = t->position();
    t->setPosition({p.x, p.y - dd, p.z});
  }
  if (GameObject* p = poolObject()) {
    for (size_t i = 0; i < p->childCount(); ++i) {
      GameObject* piece = p->child(i);
      if (piece->isDestroyed()) continue;
      const Vec3 at = piece->position();
      piece->setPosition({at.x, at.y - dd, at.z});
    }
  }
}

void StackingField::moveAllObjectToInitH() {
  if (GameObject* bg = scene().find("bg")) bg->setLocalScale({2.29f, 2.29f, 1.0f});
  if (GameObject* t = tableObject()) downTable(t->position().y - tableY);
}

Vec3 StackingField::changePos(Vec3 screen, const GameObject& reference) const {
  platform::Camera* cam = scene().mainCamera();
  if (!cam) return {};
  screen.z = reference.position().z - cam->gameObject().position().z;
  return cam->screenToWorldPoint(screen);
}

void StackingField::rotateBtnClick() {
  playSoundOn(scene(), "rotateBtn", kRotateSound);
  GameObject* p = poolObject();
  const bool playerMayTurn = mode_ == Mode::Challenge || host_.isPlayerTurn();
  if (p && p->childCount() >= 1 && isCanClickBtnV && playerMayTurn) ++rotateClickCountV;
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
  if (!body) body = &piece.addComponent<platform::Rigidbody2D>();
  body->setCollisionDetection(platform::CollisionDetectionMode2D::Continuous);
  applyTuning(*body);
}

void StackingField::addAllObjectRigid() {
  for (const auto& ref : haddrope) {
    GameObject* piece = ref.lock().get();
    if (!piece || piece->getComponent<platform::Rigidbody2D>()) continue;
    applyTuning(piece->addComponent<platform::Rigidbody2D>());
  }
}

void StackingField::btner() {
  if (!host_.isPlayerTurn()) return;
  GameObject* p = poolObject();
  if (!p || p->childCount() == 0) return;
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
  randomGenerateObject();
}

bool StackingField::controlGate(bool ignoreSelection) const {
  if (!currentPiece() || !isCanClickBtnV || isShowResult) return false;
  if (isActive(maskPanel) || isActive(resultPanel) || host_.controlBlocked()) return false;
  if (mode_ == Mode::Versus && !host_.isPlayerTurn()) return false;
  if (!ignoreSelection && platform::eventSystem().currentSelected()) return false;
  return true;
}

void StackingField::prepareGuideLine(int ladderScore) {
  GameObject* line = scene().findIncludingInactive("aLine");
  fzLine = line ? line->ref() : platform::ObjectRef{};
  isShowFZ = ladderScore < 150;
  hideGuideLine();
}

void StackingField::hideGuideLine() {
  GameObject* line = fzLine.lock().get();
  if (!line) return;
  line->setActive(false);
  if (auto* a = line->getComponent<alineScript>()) a->changeSize(0.0f, kGuideLineHeight);
}

void StackingField::frameSteps() {
  touchHintStep();
  turnStep();
  if (mode_ == Mode::Versus) guideLineStep();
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
  if (generTime < kTouchHintDelay)
    generTime += platform::frameTime();
  else
    setActive(touchImg, true);
}

void StackingField::turnStep() {
  GameObject* piece = currentPiece();
  if (rotateClickCountV < 1 || !piece) return;
  piece->rotate({0.0f, 0.0f, -kTurnStepDegrees});
  rotateAngleSightV += kTurnStepDegrees;
  if (rotateAngleSightV >= kTurnClickDegrees) {
    --rotateClickCountV;
    rotateAngleSightV = 0.0f;
  }
}

void StackingField::guideLineStep() {
  GameObject* line = fzLine.lock().get();
  GameObject* piece = currentPiece();
  if (!line || !line->activeInHierarchy() || !piece) return;
  auto* collider = piece->getComponent<platform::Collider2D>();
  if (!collider) return;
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
  if (platform::eventSystem().currentSelected()) return;
  const Vec3 at = piece->position();
  piece->setPosition({world.x, at.y, at.z});
  if (mode_ == Mode::Versus && isShowFZ) setActive(fzLine, true);
}

void StackingField::releaseStep() {
  if (!controlGate(false)) return;
  GameObject* piece = currentPiece();
  solidify(*piece);
  isCanClickBtnV = false;
  host_.onPieceReleased(*piece);
  playSound(scene().mainCameraObject(), kDropSound);
  if (mode_ == Mode::Versus) hideGuideLine();
}

void StackingField::heightStep() {
  if (isShowResult || !isCanGenerateV) return;
  GameObject* t = tableObject();
  if (!t) return;
  const float h = getHeightestY() - t->position().y;
  distanceHeight = h;
  const bool due = (h >= limitY3V && downCount == 0) ||
                   (downCount >= 1 && h >= limitY3V + kShiftThresholdStep * static_cast<float>(downCount));
  if (!due) return;
  isStopDown = false;
  if (timerV < downDistanceC) {
    const float step = platform::frameTime() * kShiftSpeed;
    timerV += step;
    downTable(step);
  } else {
    timerV = 0.0f;
    ++downCount;
    isStopDown = true;
  }
}

void StackingField::spawnStep() {
  if (!isCanGenerateV || isShowResult || !isStopDown || host_.controlBlocked()) return;
  randomGenerateObject();
  if (mode_ == Mode::Versus) addAllObjectRigid();
}

}  // namespace teeter
