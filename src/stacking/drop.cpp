#include "stacking/drop.h"

#include "foundation/feedback.h"
#include "foundation/profile_keys.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "stacking/stacking_field.h"

namespace teeter {

using platform::GameObject;
using platform::isActive;

namespace {

constexpr float kWindForcePerMass = 100.0f;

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
  return grandparent ? grandparent->findChild("table") : nullptr;
}

void PieceBase::refreshTableY() {
  if (GameObject* t = tableOfThisPiece()) taiziY = t->position().y;
}

bool PieceBase::onField() const { return gameObject().position().y >= fallOutLine(); }

void PieceBase::onCollisionEnter2D(const platform::Collision2D&) {
  registerContact();
  isDropZore = true;
  if (isCanZD && zdDelt >= 1.0f && platform::services().prefs().getInt(keys::kSoundState, 0) == 1) {
    zdDelt = 0.0f;
    vibrate(platform::HapticPattern::Default);
  }
}

void PieceBase::settle() {
  ishadGener = true;
  isDropZore = false;
  reportSettle();
  isCanZD = false;
}

void PieceBase::DetroyMe() { scene().destroy(gameObject()); }

// --- drop (versus) ---

PieceController* drop::controller() const { return controllerOn<PieceController>(scene()); }

bool drop::resultPanelActive() const {
  PieceController* c = controller();
  return c && isActive(c->stackingField().resultPanel);
}

void drop::registerContact() {
  if (PieceController* c = controller()) c->stackingField().haddrope.push_back(gameObject().ref());
}

void drop::reportSettle() {
  if (PieceController* c = controller()) c->stackingField().isCanGenerateV = true;
}

void drop::update() {
  refreshTableY();
  const float dt = platform::frameTime();
  if (isDropZore && !ishadGener && onField()) {
    deleteRigidTime += dt;
    if (deleteRigidTime > limitDrop)
      if (auto* b = body()) gameObject().removeComponent(b);
    const platform::Vec3 at = gameObject().position();
    if (at.x != currentX || at.y != currentY) {
      stayTime = 0.0f;
      currentX = at.x;
      currentY = at.y;
    } else {
      stayTime += dt;
      if (stayTime >= timer) {
        settle();
        // A body removed by the five-second rule comes back with the engine's defaults.
        if (!body()) gameObject().addComponent<platform::Rigidbody2D>();
      }
    }
    zdDelt += dt;
  }
  if (!onField() && !resultPanelActive()) {
    if (PieceController* c = controller()) {
      c->stackingField().removeObject(gameObject());
      c->stackingField().isShowResult = true;
    }
    DetroyMe();
  }
}

// --- dropSimple (challenge) ---

SimplePieceController* dropSimple::controller() const { return controllerOn<SimplePieceController>(scene()); }

void dropSimple::awake() {
  PieceBase::awake();
  isDropZore = false;
  ishadGener = false;
  deleteRigidTime = 0.0f;
}

void dropSimple::registerContact() {
  if (SimplePieceController* c = controller()) c->stackingField().addObject(gameObject());
}

void dropSimple::reportSettle() {
  SimplePieceController* c = controller();
  if (!c) return;
  c->stackingField().isCanGenerateV = true;
  for (const auto& ref : c->gameColds)
    if (GameObject* gold = ref.lock().get())
      if (auto* collider = gold->getComponent<platform::Collider2D>()) collider->setEnabled(true);
}

void dropSimple::update() {
  refreshTableY();
  const float dt = platform::frameTime();
  if (isDropZore && !ishadGener && onField()) {
    if (!firstPZ) {
      firstPZ = true;
      SimplePieceController* c = controller();
      if (auto* b = body(); b && c) {
        const float m = b->mass();
        if (c->windType == 2)
          b->addForce({kWindForcePerMass * m, 0.0f});
        else if (c->windType == 1)
          b->addForce({-kWindForcePerMass * m, 0.0f});
      }
    }
    deleteRigidTime += dt;
    if (deleteRigidTime > limitDrop && body()) {
      settle();
      return;
    }
    zdDelt += dt;
  }
  if (!onField()) {
    if (SimplePieceController* c = controller()) {
      StackingField& field = c->stackingField();
      field.removeObject(gameObject());
      if (c->fuhuoCount != 0) {
        if (!isActive(c->recordPanel) && !isActive(field.resultPanel)) field.isShowResult = true;
      } else if (!isActive(field.resultPanel)) {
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
