/*
 * A collision marks the piece as touched, and its update then counts time until settle() raises
 * the field's isCanGenerateV. One variant settles on stillness, the other on time since contact
 * alone. Both updates refresh taiziY first, because onField() compares the piece's height with it.
 * A piece found off the field is reported and destroyed. Field and controller are looked up
 * through the main camera at each use and may be null.
 */
#include "stacking/drop.h"

#include "foundation/feedback.h"
#include "foundation/profile_keys.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "stacking/stacking_field.h"
#include "stacking/stacking_rules.h"

namespace teeter {

using platform::GameObject;
using platform::isActive;

namespace {

template <class T>
T* controllerOn(const platform::Scene& scene) {
  GameObject* cam = scene.mainCameraObject();
  return cam ? cam->getComponent<T>() : nullptr;
}

}  // namespace

// --- Shared ---

void PieceBase::awake() {
  registerMethod("DetroyMe", [this] { DetroyMe(); });
}

void PieceBase::start() {
  auto material = std::make_shared<platform::PhysicsMaterial2D>();
  material->name = "table";
  auto& prefs = platform::services().prefs();
  // Only a stored 1 selects the saved values; with 1 stored but no numbers saved, friction is 0,
  // not the 10 used below.
  if (prefs.getInt(keys::kOpenJimuMaterial, 0) == 1) {
    material->friction = prefs.getFloat(keys::kFriction, 0.0f);
    material->bounciness = prefs.getFloat(keys::kBounciness, 0.0f);
  } else {
    material->friction = 10.0f;
    material->bounciness = 0.0f;
  }
  if (auto* collider = gameObject().getComponent<platform::Collider2D>())
    collider->setSharedMaterial(material);
  refreshTableY();
}

GameObject* PieceBase::tableOfThisPiece() const {
  GameObject* parent = gameObject().parent();
  GameObject* grandparent = parent ? parent->parent() : nullptr;
  if (!grandparent) return nullptr;
  // The expiry test must come before tableFound_->parent(), since the raw pointer dangles once the
  // table is destroyed.
  if (tableFound_ && !table_.expired() && tableFoundUnder_ == parent && tableFound_->parent() == grandparent)
    return tableFound_;
  return findTable(parent, grandparent);
}

// A failed search stores null, which the caller's cache test rejects, so a missing table is
// searched for again at the next call.
GameObject* PieceBase::findTable(const GameObject* parent, const GameObject* grandparent) const {
  tableFound_ = grandparent->findChild("table");
  table_ = platform::refTo(tableFound_);
  tableFoundUnder_ = parent;
  tableYOf_ = nullptr;  // found anew: its height is read anew
  return tableFound_;
}

void PieceBase::refreshTableY() {
  GameObject* t = tableOfThisPiece();
  if (!t) return;
  // The table stands still most ticks: its height is read again once it moved.
  if (t == tableYOf_ && t->transformVersion() == tableYVersion_) return;
  taiziY = t->position().y;
  tableYOf_ = t;
  tableYVersion_ = t->transformVersion();
}

bool PieceBase::onField() const { return teeter::onField(gameObject().position().y, taiziY); }

StackingField* PieceBase::field() const {
  PieceController* c = controllerOn<PieceController>(scene());
  return c ? &c->stackingField() : nullptr;
}

void PieceBase::onCollisionEnter2D(const platform::Collision2D&) {
  registerContact();
  isDropZore = true;
  if (contactMayVibrate(isCanZD, zdDelt) && platform::services().prefs().getInt(keys::kSoundState, 0) == 1) {
    zdDelt = 0.0f;
    vibrate(platform::HapticPattern::Default);
  }
}

// Later contacts set isDropZore again, but ishadGener stays true, so a piece settles once.
void PieceBase::settle() {
  ishadGener = true;
  isDropZore = false;
  reportSettle();
  isCanZD = false;
}

void PieceBase::DetroyMe() { scene().destroy(gameObject()); }

// --- drop (versus) ---

bool drop::resultPanelActive() const {
  StackingField* f = field();
  return f && isActive(f->resultPanel);
}

// Adds an entry per contact, so a piece that bounces appears in haddrope more than once.
void drop::registerContact() {
  if (StackingField* f = field()) f->haddrope.push_back(gameObject().ref());
}

void drop::reportSettle() {
  if (StackingField* f = field()) f->isCanGenerateV = true;
}

void drop::update() {
  refreshTableY();
  if (isDropZore && !ishadGener && onField()) settling();
  if (!onField() && !resultPanelActive()) fallen();
}

// Two clocks run here: deleteRigidTime counts all time since contact, stayTime only stillness. A
// piece still rocking after 5 s loses its body, so physics no longer moves it and stayTime can
// reach timer, about 1 s later.
void drop::settling() {
  const float dt = platform::frameTime();
  deleteRigidTime += dt;
  if (deleteRigidTime > limitDrop)
    if (auto* b = body()) gameObject().removeComponent(b);
  const platform::Vec3 at = gameObject().position();
  const Stillness still = stillnessAfterFrame({currentX, currentY, stayTime}, at.x, at.y, dt);
  currentX = still.x;
  currentY = still.y;
  stayTime = still.stayTime;
  if (stayTime >= timer) {
    settle();
    // A body removed by the five-second rule comes back with the engine's defaults.
    if (!body()) gameObject().addComponent<platform::Rigidbody2D>();
  }
  zdDelt += dt;
}

void drop::fallen() {
  if (StackingField* f = field()) {
    f->removeObject(gameObject());
    f->isShowResult = true;
  }
  DetroyMe();
}

// --- dropSimple (challenge) ---

SimplePieceReports* dropSimple::reports() const { return controllerOn<SimplePieceReports>(scene()); }

void dropSimple::awake() {
  PieceBase::awake();
  isDropZore = false;
  ishadGener = false;
  deleteRigidTime = 0.0f;
}

void dropSimple::registerContact() {
  if (StackingField* f = field()) f->addObject(gameObject());
}

void dropSimple::reportSettle() {
  if (StackingField* f = field()) f->isCanGenerateV = true;
  SimplePieceReports* c = reports();
  if (!c) return;
  for (const auto& ref : c->gameColds)
    if (GameObject* gold = ref.lock().get())
      if (auto* collider = gold->getComponent<platform::Collider2D>()) collider->setEnabled(true);
}

void dropSimple::update() {
  refreshTableY();
  const float dt = platform::frameTime();
  if (isDropZore && !ishadGener && onField()) {
    // firstPZ is set before the body and controller are checked, so the wind gets one chance per
    // piece, even if either is missing then.
    if (!firstPZ) {
      firstPZ = true;
      SimplePieceReports* c = reports();
      if (auto* b = body(); b && c)
        if (const float push = windForceX(c->windType, b->mass()); push != 0.0f) b->addForce({push, 0.0f});
    }
    // Stillness doesn't matter here. With frames of 0.25 s, four add up to 1.0, which is not above
    // limitDrop, and the fifth settles the piece.
    deleteRigidTime += dt;
    if (deleteRigidTime > limitDrop && body()) {
      settle();
      return;
    }
    zdDelt += dt;
  }
  if (!onField()) {
    StackingField* f = field();
    SimplePieceReports* c = reports();
    if (f && c) {
      f->removeObject(gameObject());
      // At fuhuoCount 0 a fall requests the revive and sets the count to 1. A second piece falling
      // in that frame sees 1 but finds isShowContinue set, so it requests nothing. A later fall,
      // with that flag cleared and neither panel open, asks for the result.
      if (c->fuhuoCount != 0) {
        // A revive offer asked for in this frame counts as showing: two pieces falling together
        // are one fall.
        if (!isActive(c->recordPanel) && !isActive(f->resultPanel) && !c->isShowContinue)
          f->isShowResult = true;
      } else if (!isActive(f->resultPanel)) {
        c->isShowContinue = true;
        c->fuhuoCount = 1;
      }
    }
    DetroyMe();
  }
}

void registerPieceComponents() {
  platform::registerSimpleComponentType<drop>("drop");
  platform::registerSimpleComponentType<dropSimple>("dropSimple");
}

}  // namespace teeter
