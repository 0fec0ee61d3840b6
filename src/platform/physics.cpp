#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <stdexcept>

#include "platform/component_registry.h"
#include "platform/dispatch.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace platform {
namespace {

constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;
constexpr float kGravityY = -9.81f;  // m/s²

// A pose in the plane: x, y and the angle in degrees in z.
Vec3 poseOf(const GameObject& object) {
  const Vec3 p = object.position();
  return {p.x, p.y, object.eulerAngles().z};
}

Vec3 poseOf(const b2Body& body) {
  const b2Vec2 p = body.GetPosition();
  return {p.x, p.y, radToDeg(body.GetAngle())};
}

bool isFinite(Vec3 pose) { return std::isfinite(pose.x) && std::isfinite(pose.y) && std::isfinite(pose.z); }

Vec2 planarScale(const GameObject& object) {
  const Vec3 s = object.lossyScale();
  return {s.x, s.y};
}

// Friction and bounciness as Box2D can use them: friction below 0 would turn the mixed
// friction (a square root) into NaN.
PhysicsMaterial2D usableMaterial(const std::shared_ptr<PhysicsMaterial2D>& shared) {
  PhysicsMaterial2D m = shared ? *shared : PhysicsMaterial2D{};
  if (!(m.friction >= 0.0f) || !(m.bounciness >= 0.0f && m.bounciness <= 1.0f)) {
    logWarning("physics material \"" + m.name + "\" out of range (friction " + std::to_string(m.friction) +
               ", bounciness " + std::to_string(m.bounciness) + "), clamped");
    m.friction = std::isfinite(m.friction) ? std::max(m.friction, 0.0f) : 0.0f;
    m.bounciness = std::isfinite(m.bounciness) ? std::clamp(m.bounciness, 0.0f, 1.0f) : 0.0f;
  }
  return m;
}

template <class F>
void forEachLiveComponent(GameObject& object, const char* event, F&& call) {
  // Index loop: a handler may add components; removal and destruction are deferred.
  for (size_t i = 0; i < object.components().size(); ++i) {
    Component* c = object.components()[i].get();
    if (!c->isActiveAndEnabled()) continue;
    guardedCall([&] { return c->typeName() + "." + event; }, [&] { call(*c); });
  }
}

}  // namespace

// --- Collider2D ---

Collider2D::~Collider2D() {
  if (world_) world_->remove(*this);
}

void Collider2D::setTrigger(bool trigger) { trigger_ = trigger; }

void Collider2D::setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material) {
  material_ = std::move(material);
}

Bounds Collider2D::bounds() const {
  const Vec3 origin = gameObject().position();
  const std::vector<Vec2>& points = outline();
  if (points.empty()) return {origin, origin};
  const Affine2 toWorld = gameObject().worldMatrix();
  Vec2 lo = toWorld.apply(points[0]), hi = lo;
  for (const Vec2 p : points) {
    const Vec2 w = toWorld.apply(p);
    lo = {std::min(lo.x, w.x), std::min(lo.y, w.y)};
    hi = {std::max(hi.x, w.x), std::max(hi.y, w.y)};
  }
  return {{lo.x, lo.y, origin.z}, {hi.x, hi.y, origin.z}};
}

Rigidbody2D* Collider2D::attachedRigidbody() const { return gameObject().getComponent<Rigidbody2D>(); }

b2Body* Collider2D::body() const { return carrier_ ? carrier_->body() : staticBody_; }

void Collider2D::awake() {
  if (!world_) scene().physics().add(*this);
}

void Collider2D::onDestroy() {
  if (world_) world_->remove(*this);
}

// --- PolygonCollider2D ---

void PolygonCollider2D::setPoints(std::vector<Vec2> points) {
  points_ = std::move(points);
  ConvexDecomposition split = decomposePolygon(points_);
  if (split.usedHull)
    logWarning("PolygonCollider2D: outline of " + std::to_string(points_.size()) +
               " points crosses itself; using its convex hull");
  else if (split.parts.empty() && !points_.empty())
    logWarning("PolygonCollider2D: outline of " + std::to_string(points_.size()) +
               " points encloses no area");
  parts_ = std::move(split.parts);
  markShapeChanged();
}

// --- Rigidbody2D ---

Rigidbody2D::~Rigidbody2D() {
  if (world_) world_->remove(*this);
}

float Rigidbody2D::mass() const {
  if (!useAutoMass_ || !world_) return mass_;
  // The automatic mass depends on the colliders as they are now, not as of the last step.
  world_->syncObject(gameObject());
  return body_ ? body_->GetMass() : mass_;
}

void Rigidbody2D::setMass(float kilograms) {
  if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
    logWarning("Rigidbody2D: mass must be positive, got " + std::to_string(kilograms));
    return;
  }
  mass_ = kilograms;
  massChanged_ = true;
}

void Rigidbody2D::setUseAutoMass(bool on) {
  useAutoMass_ = on;
  massChanged_ = true;
}

void Rigidbody2D::setDrag(float drag) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    logWarning("Rigidbody2D: drag must be 0 or more, got " + std::to_string(drag));
    return;
  }
  drag_ = drag;
  if (body_) body_->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    logWarning("Rigidbody2D: angular drag must be 0 or more, got " + std::to_string(drag));
    return;
  }
  angularDrag_ = drag;
  if (body_) body_->SetAngularDamping(drag);
}

void Rigidbody2D::setGravityScale(float scale) {
  if (!std::isfinite(scale)) {
    logWarning("Rigidbody2D: gravity scale must be finite");
    return;
  }
  gravityScale_ = scale;
  if (body_) body_->SetGravityScale(scale);
}

void Rigidbody2D::setCollisionDetection(CollisionDetectionMode2D mode) {
  detection_ = mode;
  if (body_) body_->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::setSleepMode(RigidbodySleepMode2D mode) {
  sleepMode_ = mode;
  if (body_) body_->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::addForce(Vec2 force) {
  if (body_)
    body_->ApplyForceToCenter({force.x, force.y}, true);
  else
    pendingForce_ = pendingForce_ + force;
}

Vec2 Rigidbody2D::velocity() const {
  if (!body_) return pendingVelocity_;
  const b2Vec2 v = body_->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
  if (body_)
    body_->SetLinearVelocity({velocity.x, velocity.y});
  else
    pendingVelocity_ = velocity;
}

float Rigidbody2D::angularVelocity() const { return body_ ? radToDeg(body_->GetAngularVelocity()) : 0.0f; }

bool Rigidbody2D::isSleeping() const { return body_ && !body_->IsAwake(); }

void Rigidbody2D::wakeUp() {
  if (body_) body_->SetAwake(true);
}

void Rigidbody2D::awake() {
  if (!world_) scene().physics().add(*this);
}

void Rigidbody2D::onDestroy() {
  if (world_) world_->remove(*this);
}

// --- PhysicsWorld ---

PhysicsWorld::PhysicsWorld(Scene&) : world_(b2Vec2(0.0f, kGravityY)), listener_(*this) {
  world_.SetContactListener(&listener_);
}

PhysicsWorld::~PhysicsWorld() {
  // Normally every component has left already (objects die before the world); anything still
  // registered must not reach back into the freed Box2D world later.
  world_.SetContactListener(nullptr);
  for (Collider2D* c : colliders_) {
    c->world_ = nullptr;
    c->staticBody_ = nullptr;
    c->carrier_ = nullptr;
    c->fixtures_.clear();
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->world_ = nullptr;
    rb->body_ = nullptr;
  }
}

Vec2 PhysicsWorld::gravity() const {
  const b2Vec2 g = world_.GetGravity();
  return {g.x, g.y};
}

void PhysicsWorld::add(Collider2D& collider) {
  collider.world_ = this;
  collider.id_ = nextId_++;
  collider.shapeChanged_ = true;
  colliders_.push_back(&collider);
  colliderById_[collider.id_] = &collider;
}

void PhysicsWorld::remove(Collider2D& collider) {
  destroyFixtures(collider);
  releaseStaticBody(collider);
  std::erase(colliders_, &collider);
  colliderById_.erase(collider.id_);
  collider.world_ = nullptr;
}

void PhysicsWorld::add(Rigidbody2D& body) {
  body.world_ = this;
  body.id_ = nextId_++;
  bodies_.push_back(&body);
}

void PhysicsWorld::remove(Rigidbody2D& body) {
  // Colliders riding on this body lose their fixtures now; the next step rebuilds them on a
  // static body where the object stands.
  for (Collider2D* c : colliders_)
    if (c->carrier_ == &body) {
      destroyFixtures(*c, true);
      c->shapeChanged_ = true;
    }
  if (body.body_) world_.DestroyBody(body.body_);
  body.body_ = nullptr;
  std::erase(bodies_, &body);
  body.world_ = nullptr;
}

void PhysicsWorld::destroyFixtures(Collider2D& collider, bool rebuilding) {
  b2Body* owner = collider.carrier_ ? collider.carrier_->body_ : collider.staticBody_;
  keepTouching_ = rebuilding;
  if (owner)
    for (b2Fixture* f : collider.fixtures_) owner->DestroyFixture(f);
  keepTouching_ = false;
  if (collider.carrier_) collider.carrier_->massChanged_ = true;
  collider.fixtures_.clear();
  collider.carrier_ = nullptr;
}

void PhysicsWorld::buildFixtures(Collider2D& collider, b2Body& body, Vec2 scale) {
  const PhysicsMaterial2D material = usableMaterial(collider.material_);
  for (const std::vector<Vec2>& part : collider.convexParts()) {
    std::vector<Vec2> scaled;
    scaled.reserve(part.size());
    for (const Vec2 p : part) scaled.push_back({p.x * scale.x, p.y * scale.y});
    b2PolygonShape shape;
    if (!makePolygonShape(scaled, shape)) continue;  // too small at this scale
    b2FixtureDef def;
    def.shape = &shape;
    def.density = 1.0f;  // kg/m², the automatic mass
    def.friction = material.friction;
    def.restitution = material.bounciness;
    def.isSensor = collider.trigger_;
    def.userData.pointer = collider.id_;
    collider.fixtures_.push_back(body.CreateFixture(&def));
  }
  collider.builtScale_ = scale;
  collider.builtTrigger_ = collider.trigger_;
  collider.builtFriction_ = material.friction;
  collider.builtBounciness_ = material.bounciness;
  collider.shapeChanged_ = false;
}

void PhysicsWorld::applyMaterial(Collider2D& collider) {
  if (collider.fixtures_.empty()) return;
  const PhysicsMaterial2D wanted = collider.material_ ? *collider.material_ : PhysicsMaterial2D{};
  if (wanted.friction == collider.builtFriction_ && wanted.bounciness == collider.builtBounciness_) return;
  const PhysicsMaterial2D material = usableMaterial(collider.material_);
  for (b2Fixture* f : collider.fixtures_) {
    f->SetFriction(material.friction);
    f->SetRestitution(material.bounciness);
  }
  // Contacts mix the two materials when they are created; existing ones need a refresh.
  b2Body* body = collider.fixtures_.front()->GetBody();
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (contact->GetFixtureA()->GetUserData().pointer != collider.id_ &&
        contact->GetFixtureB()->GetUserData().pointer != collider.id_)
      continue;
    contact->ResetFriction();
    contact->ResetRestitution();
  }
  // Remember what was asked for, so that a clamped value is not re-applied every step.
  collider.builtFriction_ = wanted.friction;
  collider.builtBounciness_ = wanted.bounciness;
}

void PhysicsWorld::syncBody(Rigidbody2D& rb) {
  const bool active = rb.isActiveAndEnabled();
  const Vec3 pose = poseOf(rb.gameObject());
  if (!rb.body_) {
    if (!active) return;
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position = {pose.x, pose.y};
    def.angle = degToRad(pose.z);
    def.linearVelocity = {rb.pendingVelocity_.x, rb.pendingVelocity_.y};
    def.linearDamping = rb.drag_;
    def.angularDamping = rb.angularDrag_;
    def.gravityScale = rb.gravityScale_;
    def.bullet = rb.detection_ == CollisionDetectionMode2D::Continuous;
    def.allowSleep = rb.sleepMode_ != RigidbodySleepMode2D::NeverSleep;
    def.userData.pointer = rb.id_;
    rb.body_ = world_.CreateBody(&def);
    rb.body_->ApplyForceToCenter({rb.pendingForce_.x, rb.pendingForce_.y}, true);
    rb.pendingForce_ = {};
    rb.pendingVelocity_ = {};
    rb.lastObjectPose_ = pose;
    rb.lastBodyPose_ = poseOf(*rb.body_);
    rb.massChanged_ = true;
    return;
  }
  // Disabling waits for finishBody(), after the colliders have moved off a removed body:
  // their contacts then carry over to the fixed collider.
  if (!active) return;
  if (!rb.body_->IsEnabled()) rb.body_->SetEnabled(true);
  if (pose == rb.lastObjectPose_ || !isFinite(pose)) return;
  // Moved by code since the last write-back: teleport, keeping velocity and sleep state.
  rb.body_->SetTransform({pose.x, pose.y}, degToRad(pose.z));
  rb.lastObjectPose_ = pose;
  rb.lastBodyPose_ = poseOf(*rb.body_);
}

void PhysicsWorld::releaseStaticBody(Collider2D& collider) {
  if (collider.staticBody_) world_.DestroyBody(collider.staticBody_);
  collider.staticBody_ = nullptr;
}

void PhysicsWorld::syncCollider(Collider2D& collider) {
  const GameObject& object = collider.gameObject();
  Rigidbody2D* rb = collider.isActiveAndEnabled() ? object.getComponent<Rigidbody2D>() : nullptr;
  // Inactive, or on a body that never became active: nothing to take part with.
  if (!collider.isActiveAndEnabled() || (rb && !rb->body_)) {
    if (!collider.fixtures_.empty()) destroyFixtures(collider);
    releaseStaticBody(collider);
    collider.shapeChanged_ = true;
    return;
  }
  const Vec2 scale = planarScale(object);
  const Vec3 pose = poseOf(object);
  if (collider.staticBody_ && !(pose == collider.lastPose_) && isFinite(pose)) {
    collider.staticBody_->SetTransform({pose.x, pose.y}, degToRad(pose.z));
    collider.lastPose_ = pose;
  }
  const bool onRightBody =
      rb ? collider.carrier_ == rb : collider.carrier_ == nullptr && collider.staticBody_;
  const bool rebuild = collider.shapeChanged_ || !onRightBody || !(scale == collider.builtScale_) ||
                       collider.trigger_ != collider.builtTrigger_;
  if (!rebuild) {
    applyMaterial(collider);
    return;
  }
  // A changed trigger flag rebuilds too, so that contacts restart as solid or as sensor.
  destroyFixtures(collider, true);
  if (rb) releaseStaticBody(collider);
  b2Body* target = rb ? rb->body_ : collider.staticBody_;
  if (!target) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {pose.x, pose.y};
    def.angle = degToRad(pose.z);
    def.userData.pointer = collider.id_;
    target = collider.staticBody_ = world_.CreateBody(&def);
    collider.lastPose_ = pose;
  }
  collider.carrier_ = rb;
  buildFixtures(collider, *target, scale);
  if (rb) rb->massChanged_ = true;
  wakeOverlapping(collider);
}

void PhysicsWorld::wakeOverlapping(Collider2D& collider) {
  // Box2D only updates contacts that have an awake body, so a collider appearing next to a
  // sleeping one would go unnoticed (no trigger overlap, no push-out) until something else
  // woke it.
  // The collider's own body wakes too: its shape changed.
  struct Waker : b2QueryCallback {
    bool ReportFixture(b2Fixture* fixture) override {
      if (fixture->GetBody()->GetType() == b2_dynamicBody) fixture->GetBody()->SetAwake(true);
      return true;
    }
  };
  Waker waker;
  for (b2Fixture* f : collider.fixtures_) {
    if (!f->GetBody()->IsEnabled()) return;  // no broad-phase proxies, nothing to meet
    world_.QueryAABB(&waker, f->GetAABB(0));
  }
}

void PhysicsWorld::applyMass(Rigidbody2D& rb) {
  rb.massChanged_ = false;
  if (!rb.body_) return;
  rb.body_->ResetMassData();  // area at density 1, centre of mass, rotational inertia
  if (rb.useAutoMass_) return;
  b2MassData data;
  rb.body_->GetMassData(&data);
  if (rb.body_->GetFixtureList()) {
    // Same shape, other weight: the inertia about the origin scales with the mass.
    data.I *= rb.mass_ / data.mass;
  } else {
    data.center = {0.0f, 0.0f};
    data.I = 0.0f;
  }
  data.mass = rb.mass_;
  rb.body_->SetMassData(&data);
}

void PhysicsWorld::finishBody(Rigidbody2D& rb) {
  if (rb.body_ && rb.body_->IsEnabled() && !rb.isActiveAndEnabled()) rb.body_->SetEnabled(false);
  if (rb.massChanged_) applyMass(rb);
}

void PhysicsWorld::syncAll() {
  for (Rigidbody2D* rb : bodies_) syncBody(*rb);
  for (Collider2D* c : colliders_) syncCollider(*c);
  for (Rigidbody2D* rb : bodies_) finishBody(*rb);
}

void PhysicsWorld::syncObject(const GameObject& object) {
  if (world_.IsLocked()) return;
  for (Rigidbody2D* rb : bodies_)
    if (&rb->gameObject() == &object) syncBody(*rb);
  for (Collider2D* c : colliders_)
    if (&c->gameObject() == &object) syncCollider(*c);
  for (Rigidbody2D* rb : bodies_)
    if (&rb->gameObject() == &object) finishBody(*rb);
}

void PhysicsWorld::writeBack() {
  for (Rigidbody2D* rb : bodies_) {
    if (!rb->body_ || !rb->body_->IsEnabled()) continue;
    const Vec3 pose = poseOf(*rb->body_);
    if (pose == rb->lastBodyPose_) continue;
    GameObject& object = rb->gameObject();
    object.setPosition({pose.x, pose.y, object.position().z});
    const Vec3 euler = object.eulerAngles();
    object.setEulerAngles({euler.x, euler.y, pose.z});
    rb->lastBodyPose_ = pose;
    // What the object reports now (after the world-to-local round trip) is what counts as
    // "not moved by code" before the next step.
    rb->lastObjectPose_ = poseOf(object);
  }
}

PhysicsWorld::PairKey PhysicsWorld::pairOf(b2Contact& contact) {
  const std::uintptr_t a = contact.GetFixtureA()->GetUserData().pointer;
  const std::uintptr_t b = contact.GetFixtureB()->GetUserData().pointer;
  return {std::min(a, b), std::max(a, b)};
}

void PhysicsWorld::ContactListener::BeginContact(b2Contact* contact) {
  if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
    owner_.sensorContacts_.push_back(contact);
    return;
  }
  const PairKey key = pairOf(*contact);
  owner_.solidContacts_.emplace(contact, key);
  // A pair of multi-part colliders may touch with several parts: only the first counts. A pair
  // that touches again right after one of them was rebuilt never stopped touching.
  if (++owner_.solidPairs_[key] == 1 && owner_.rebuiltPairs_.erase(key) == 0)
    owner_.enterEvents_.push_back(key);
}

void PhysicsWorld::ContactListener::EndContact(b2Contact* contact) {
  if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
    std::erase(owner_.sensorContacts_, contact);
    return;
  }
  auto it = owner_.solidContacts_.find(contact);
  if (it == owner_.solidContacts_.end()) return;
  const PairKey key = it->second;
  owner_.solidContacts_.erase(it);
  if (auto pair = owner_.solidPairs_.find(key); pair != owner_.solidPairs_.end() && --pair->second <= 0) {
    owner_.solidPairs_.erase(pair);
    if (owner_.keepTouching_) owner_.rebuiltPairs_.insert(key);
  }
}

void PhysicsWorld::deliverCallbacks() {
  std::vector<PairKey> enters;
  enters.swap(enterEvents_);
  // Trigger contacts that overlap now, once per collider pair, newest contact first.
  std::vector<PairKey> stays;
  std::set<PairKey> seen;
  for (auto it = sensorContacts_.rbegin(); it != sensorContacts_.rend(); ++it) {
    if (!(*it)->IsTouching()) continue;
    const PairKey key = pairOf(**it);
    if (seen.insert(key).second) stays.push_back(key);
  }

  // Both colliders are looked up again before every single call: an earlier handler may have
  // disabled or removed either of them.
  auto live = [this](std::uintptr_t id) -> Collider2D* {
    auto it = colliderById_.find(id);
    return it != colliderById_.end() && it->second->isActiveAndEnabled() ? it->second : nullptr;
  };
  auto deliver = [&](std::uintptr_t selfId, std::uintptr_t otherId, const char* event, auto call) {
    Collider2D* self = live(selfId);
    if (!self || !live(otherId)) return;
    std::shared_ptr<GameObject> keep = self->gameObject().shared_from_this();
    forEachLiveComponent(*keep, event, [&](Component& c) {
      Collider2D* mine = live(selfId);
      Collider2D* theirs = live(otherId);
      if (mine && theirs) call(c, *mine, *theirs);
    });
  };
  auto enter = [](Component& c, Collider2D& mine, Collider2D& theirs) {
    c.onCollisionEnter2D(Collision2D{&theirs, &mine, &theirs.gameObject(), theirs.attachedRigidbody()});
  };
  auto stay = [](Component& c, Collider2D&, Collider2D& theirs) { c.onTriggerStay2D(theirs); };
  for (const PairKey& key : enters) {
    deliver(key.first, key.second, "onCollisionEnter2D", enter);
    deliver(key.second, key.first, "onCollisionEnter2D", enter);
  }
  for (const PairKey& key : stays) {
    deliver(key.first, key.second, "onTriggerStay2D", stay);
    deliver(key.second, key.first, "onTriggerStay2D", stay);
  }
}

void PhysicsWorld::step(float dt) {
  if (!(dt >= 0.0f) || !std::isfinite(dt)) {
    logWarning("physics step skipped: bad time step " + std::to_string(dt));
    return;
  }
  syncAll();
  world_.Step(dt, kVelocityIterations, kPositionIterations);
  rebuiltPairs_.clear();  // not touching again after the rebuild: they did part
  writeBack();
  deliverCallbacks();
}

// --- Component registration ---

void registerPhysicsComponents() {
  registerComponentType("Rigidbody2D", [](const SceneFields& f) {
    auto rb = std::make_unique<Rigidbody2D>();
    const float mass = f.number("mass").value_or(rb->mass());
    const float drag = f.number("drag").value_or(rb->drag());
    const float angularDrag = f.number("angularDrag").value_or(rb->angularDrag());
    if (!(mass > 0.0f)) throw std::runtime_error("Rigidbody2D.mass: must be positive");
    if (!(drag >= 0.0f)) throw std::runtime_error("Rigidbody2D.drag: must be 0 or more");
    if (!(angularDrag >= 0.0f)) throw std::runtime_error("Rigidbody2D.angularDrag: must be 0 or more");
    rb->setMass(mass);
    rb->setDrag(drag);
    rb->setAngularDrag(angularDrag);
    f.set(*rb, &Rigidbody2D::setUseAutoMass, "useAutoMass");
    f.set(*rb, &Rigidbody2D::setGravityScale, "gravityScale");
    if (auto continuous = f.boolean("continuous"))
      rb->setCollisionDetection(*continuous ? CollisionDetectionMode2D::Continuous
                                            : CollisionDetectionMode2D::Discrete);
    if (auto neverSleep = f.boolean("neverSleep"))
      rb->setSleepMode(*neverSleep ? RigidbodySleepMode2D::NeverSleep : RigidbodySleepMode2D::StartAwake);
    return rb;
  });
  registerComponentType("PolygonCollider2D", [](const SceneFields& f) {
    auto collider = std::make_unique<PolygonCollider2D>();
    const std::vector<Vec2> points = f.vec2List("points").value_or(std::vector<Vec2>{});
    if (points.size() < 3)
      throw std::runtime_error("PolygonCollider2D.points: an outline needs at least 3 points");
    collider->setPoints(points);
    f.set(*collider, &PolygonCollider2D::setTrigger, "trigger");
    if (f.contains("friction") || f.contains("bounciness")) {
      auto material = std::make_shared<PhysicsMaterial2D>();
      material->friction = f.number("friction").value_or(material->friction);
      material->bounciness = f.number("bounciness").value_or(material->bounciness);
      if (!(material->friction >= 0.0f))
        throw std::runtime_error("PolygonCollider2D.friction: must be 0 or more");
      if (!(material->bounciness >= 0.0f && material->bounciness <= 1.0f))
        throw std::runtime_error("PolygonCollider2D.bounciness: must be 0 to 1");
      collider->setSharedMaterial(std::move(material));
    }
    return collider;
  });
}

}  // namespace platform
