#include "platform/physics.h"

#include "platform/physics_box2d.h"

#include <algorithm>
#include <cmath>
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

Collider2D::Collider2D() : state_(std::make_unique<ColliderState>()) {}

Collider2D::~Collider2D() {
  if (state_->world) state_->world->remove(*this);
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

void Collider2D::markShapeChanged() { state_->shapeChanged = true; }

void Collider2D::awake() {
  if (!state_->world) scene().physics().add(*this);
}

void Collider2D::onDestroy() {
  if (state_->world) state_->world->remove(*this);
}

// --- PolygonCollider2D ---

void PolygonCollider2D::setPoints(std::vector<Vec2> points, Splitting how) {
  points_ = std::move(points);
  ConvexDecomposition split = decomposePolygon(points_, how);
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

Rigidbody2D::Rigidbody2D() : state_(std::make_unique<BodyState>()) {}

Rigidbody2D::~Rigidbody2D() {
  if (state_->world) state_->world->remove(*this);
}

float Rigidbody2D::mass() const {
  if (!useAutoMass_ || !state_->world) return mass_;
  // The automatic mass depends on the colliders as they are now, not as of the last step.
  state_->world->syncObject(gameObject());
  return state_->body ? state_->body->GetMass() : mass_;
}

void Rigidbody2D::setMass(float kilograms) {
  if (!(kilograms > 0.0f) || !std::isfinite(kilograms)) {
    logWarning("Rigidbody2D: mass must be positive, got " + std::to_string(kilograms));
    return;
  }
  mass_ = kilograms;
  state_->massChanged = true;
}

void Rigidbody2D::setUseAutoMass(bool on) {
  useAutoMass_ = on;
  state_->massChanged = true;
}

void Rigidbody2D::setDrag(float drag) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    logWarning("Rigidbody2D: drag must be 0 or more, got " + std::to_string(drag));
    return;
  }
  drag_ = drag;
  if (b2Body* body = state_->body) body->SetLinearDamping(drag);
}

void Rigidbody2D::setAngularDrag(float drag) {
  if (!(drag >= 0.0f) || !std::isfinite(drag)) {
    logWarning("Rigidbody2D: angular drag must be 0 or more, got " + std::to_string(drag));
    return;
  }
  angularDrag_ = drag;
  if (b2Body* body = state_->body) body->SetAngularDamping(drag);
}

void Rigidbody2D::setGravityScale(float scale) {
  if (!std::isfinite(scale)) {
    logWarning("Rigidbody2D: gravity scale must be finite");
    return;
  }
  gravityScale_ = scale;
  if (b2Body* body = state_->body) body->SetGravityScale(scale);
}

void Rigidbody2D::setCollisionDetection(CollisionDetectionMode2D mode) {
  detection_ = mode;
  if (b2Body* body = state_->body) body->SetBullet(mode == CollisionDetectionMode2D::Continuous);
}

void Rigidbody2D::setSleepMode(RigidbodySleepMode2D mode) {
  sleepMode_ = mode;
  if (b2Body* body = state_->body) body->SetSleepingAllowed(mode != RigidbodySleepMode2D::NeverSleep);
}

void Rigidbody2D::addForce(Vec2 force) {
  if (b2Body* body = state_->body)
    body->ApplyForceToCenter({force.x, force.y}, true);
  else
    pendingForce_ = pendingForce_ + force;
}

Vec2 Rigidbody2D::velocity() const {
  const b2Body* body = state_->body;
  if (!body) return pendingVelocity_;
  const b2Vec2 v = body->GetLinearVelocity();
  return {v.x, v.y};
}

void Rigidbody2D::setVelocity(Vec2 velocity) {
  if (b2Body* body = state_->body)
    body->SetLinearVelocity({velocity.x, velocity.y});
  else
    pendingVelocity_ = velocity;
}

float Rigidbody2D::angularVelocity() const {
  const b2Body* body = state_->body;
  return body ? radToDeg(body->GetAngularVelocity()) : 0.0f;
}

bool Rigidbody2D::isSleeping() const { return state_->body && !state_->body->IsAwake(); }

void Rigidbody2D::wakeUp() {
  if (b2Body* body = state_->body) body->SetAwake(true);
}

void Rigidbody2D::awake() {
  if (!state_->world) scene().physics().add(*this);
}

void Rigidbody2D::onDestroy() {
  if (state_->world) state_->world->remove(*this);
}

// --- PhysicsWorld ---

WorldState::WorldState() : world(b2Vec2(0.0f, kGravityY)) { world.SetContactListener(this); }

PhysicsWorld::PhysicsWorld(Scene&) : state_(std::make_unique<WorldState>()) {}

PhysicsWorld::~PhysicsWorld() {
  // Normally every component has left already (objects die before the world); anything still
  // registered must not reach back into the freed Box2D world later.
  state_->world.SetContactListener(nullptr);
  for (Collider2D* c : colliders_) {
    ColliderState& s = *c->state_;
    s.world = nullptr;
    s.staticBody = nullptr;
    s.carrier = nullptr;
    s.fixtures.clear();
  }
  for (Rigidbody2D* rb : bodies_) {
    rb->state_->world = nullptr;
    rb->state_->body = nullptr;
  }
}

Vec2 PhysicsWorld::gravity() const {
  const b2Vec2 g = state_->world.GetGravity();
  return {g.x, g.y};
}

int PhysicsWorld::bodyCount() const { return state_->world.GetBodyCount(); }

void PhysicsWorld::add(Collider2D& collider) {
  ColliderState& s = *collider.state_;
  s.world = this;
  s.id = nextId_++;
  s.shapeChanged = true;
  colliders_.push_back(&collider);
  colliderById_[s.id] = &collider;
}

void PhysicsWorld::remove(Collider2D& collider) {
  destroyFixtures(collider);
  releaseStaticBody(collider);
  std::erase(colliders_, &collider);
  colliderById_.erase(collider.state_->id);
  collider.state_->world = nullptr;
}

void PhysicsWorld::add(Rigidbody2D& body) {
  body.state_->world = this;
  body.state_->id = nextId_++;
  bodies_.push_back(&body);
}

void PhysicsWorld::remove(Rigidbody2D& body) {
  // Colliders riding on this body lose their fixtures now; the next step rebuilds them on a
  // static body where the object stands.
  for (Collider2D* c : colliders_)
    if (c->state_->carrier == &body) {
      destroyFixtures(*c, true);
      c->state_->shapeChanged = true;
    }
  BodyState& s = *body.state_;
  if (s.body) state_->world.DestroyBody(s.body);
  s.body = nullptr;
  std::erase(bodies_, &body);
  s.world = nullptr;
}

void PhysicsWorld::destroyFixtures(Collider2D& collider, bool rebuilding) {
  ColliderState& s = *collider.state_;
  b2Body* owner = Box2DAccess::body(collider);
  state_->keepTouching = rebuilding;
  if (owner)
    for (b2Fixture* f : s.fixtures) owner->DestroyFixture(f);
  state_->keepTouching = false;
  if (s.carrier) s.carrier->state_->massChanged = true;
  s.fixtures.clear();
  s.carrier = nullptr;
}

void PhysicsWorld::buildFixtures(Collider2D& collider, Vec2 scale) {
  ColliderState& s = *collider.state_;
  b2Body& body = *Box2DAccess::body(collider);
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
    def.userData.pointer = s.id;
    s.fixtures.push_back(body.CreateFixture(&def));
  }
  s.builtScale = scale;
  s.builtTrigger = collider.trigger_;
  s.builtFriction = material.friction;
  s.builtBounciness = material.bounciness;
  s.shapeChanged = false;
}

namespace {

const PhysicsMaterial2D kDefaultMaterial;

// Asked every step of every collider: compared where it is, not copied with its name.
inline bool materialAsBuilt(const std::shared_ptr<PhysicsMaterial2D>& material, const ColliderState& s) {
  const PhysicsMaterial2D& wanted = material ? *material : kDefaultMaterial;
  return s.fixtures.empty() || (wanted.friction == s.builtFriction && wanted.bounciness == s.builtBounciness);
}

}  // namespace

void PhysicsWorld::applyMaterial(Collider2D& collider) {
  ColliderState& s = *collider.state_;
  if (materialAsBuilt(collider.material_, s)) return;
  const PhysicsMaterial2D& wanted = collider.material_ ? *collider.material_ : kDefaultMaterial;
  const PhysicsMaterial2D material = usableMaterial(collider.material_);
  for (b2Fixture* f : s.fixtures) {
    f->SetFriction(material.friction);
    f->SetRestitution(material.bounciness);
  }
  // Contacts mix the two materials when they are created; existing ones need a refresh.
  b2Body* body = s.fixtures.front()->GetBody();
  for (b2ContactEdge* edge = body->GetContactList(); edge; edge = edge->next) {
    b2Contact* contact = edge->contact;
    if (contact->GetFixtureA()->GetUserData().pointer != s.id &&
        contact->GetFixtureB()->GetUserData().pointer != s.id)
      continue;
    contact->ResetFriction();
    contact->ResetRestitution();
  }
  // Remember what was asked for, so that a clamped value is not re-applied every step.
  s.builtFriction = wanted.friction;
  s.builtBounciness = wanted.bounciness;
}

void PhysicsWorld::syncBody(Rigidbody2D& rb) {
  const bool active = rb.isActiveAndEnabled();
  const GameObject& object = rb.gameObject();
  BodyState& s = *rb.state_;
  if (!s.body) {
    if (!active) return;
    const Vec3 pose = poseOf(object);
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
    def.userData.pointer = s.id;
    s.body = state_->world.CreateBody(&def);
    s.body->ApplyForceToCenter({rb.pendingForce_.x, rb.pendingForce_.y}, true);
    rb.pendingForce_ = {};
    rb.pendingVelocity_ = {};
    s.lastObjectPose = pose;
    s.seenVersion = object.transformVersion();
    s.lastBodyPose = poseOf(*s.body);
    s.massChanged = true;
    return;
  }
  // Disabling waits for finishBody(), after the colliders have moved off a removed body:
  // their contacts then carry over to the fixed collider.
  if (!active) return;
  if (!s.body->IsEnabled()) s.body->SetEnabled(true);
  if (object.transformVersion() == s.seenVersion) return;  // nothing moved the object
  s.seenVersion = object.transformVersion();
  const Vec3 pose = poseOf(object);
  if (pose == s.lastObjectPose || !isFinite(pose)) return;
  // Moved by code since the last write-back: teleport, keeping velocity and sleep state.
  s.body->SetTransform({pose.x, pose.y}, degToRad(pose.z));
  s.lastObjectPose = pose;
  s.lastBodyPose = poseOf(*s.body);
}

void PhysicsWorld::releaseStaticBody(Collider2D& collider) {
  ColliderState& s = *collider.state_;
  if (s.staticBody) state_->world.DestroyBody(s.staticBody);
  s.staticBody = nullptr;
}

void PhysicsWorld::syncCollider(Collider2D& collider) {
  ColliderState& s = *collider.state_;
  const GameObject& object = collider.gameObject();
  const bool active = collider.isActiveAndEnabled();
  // Most colliders (every piece of a resting tower) are as they were at the last step: neither
  // moved nor changed, on the same body. A body they ride on loses its Box2D body only when it
  // leaves the world, which marks their shape changed.
  if (s.settled && active && !s.shapeChanged && object.transformVersion() == s.seenVersion &&
      object.componentsVersion() == s.seenComponents && collider.trigger_ == s.builtTrigger) {
    if (!materialAsBuilt(collider.material_, s)) applyMaterial(collider);
    return;
  }
  s.settled = false;
  Rigidbody2D* rb = active ? object.getComponent<Rigidbody2D>() : nullptr;
  // Inactive, or on a body that never became active: nothing to take part with.
  if (!active || (rb && !rb->state_->body)) {
    if (!s.fixtures.empty()) destroyFixtures(collider);
    releaseStaticBody(collider);
    s.shapeChanged = true;
    return;
  }
  if (!s.placeKnown || object.transformVersion() != s.seenVersion) {
    s.objectPose = poseOf(object);
    s.objectScale = planarScale(object);
    s.seenVersion = object.transformVersion();
    s.placeKnown = true;
  }
  const Vec2 scale = s.objectScale;
  const Vec3 pose = s.objectPose;
  if (s.staticBody && !(pose == s.lastPose) && isFinite(pose)) {
    s.staticBody->SetTransform({pose.x, pose.y}, degToRad(pose.z));
    s.lastPose = pose;
  }
  const bool onRightBody = rb ? s.carrier == rb : s.carrier == nullptr && s.staticBody;
  const bool rebuild =
      s.shapeChanged || !onRightBody || !(scale == s.builtScale) || collider.trigger_ != s.builtTrigger;
  if (!rebuild) {
    applyMaterial(collider);
    s.settled = true;
    s.seenComponents = object.componentsVersion();
    return;
  }
  // A changed trigger flag rebuilds too, so that contacts restart as solid or as sensor.
  destroyFixtures(collider, true);
  if (rb) releaseStaticBody(collider);
  if (!rb && !s.staticBody) {
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position = {pose.x, pose.y};
    def.angle = degToRad(pose.z);
    def.userData.pointer = s.id;
    s.staticBody = state_->world.CreateBody(&def);
    s.lastPose = pose;
  }
  s.carrier = rb;
  buildFixtures(collider, scale);
  if (rb) rb->state_->massChanged = true;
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
  for (b2Fixture* f : collider.state_->fixtures) {
    if (!f->GetBody()->IsEnabled()) return;  // no broad-phase proxies, nothing to meet
    state_->world.QueryAABB(&waker, f->GetAABB(0));
  }
}

void PhysicsWorld::applyMass(Rigidbody2D& rb) {
  BodyState& s = *rb.state_;
  s.massChanged = false;
  if (!s.body) return;
  s.body->ResetMassData();  // area at density 1, centre of mass, rotational inertia
  if (rb.useAutoMass_) return;
  b2MassData data;
  s.body->GetMassData(&data);
  if (s.body->GetFixtureList()) {
    // Same shape, other weight: the inertia about the origin scales with the mass.
    data.I *= rb.mass_ / data.mass;
  } else {
    data.center = {0.0f, 0.0f};
    data.I = 0.0f;
  }
  data.mass = rb.mass_;
  s.body->SetMassData(&data);
}

void PhysicsWorld::finishBody(Rigidbody2D& rb) {
  b2Body* body = rb.state_->body;
  if (body && body->IsEnabled() && !rb.isActiveAndEnabled()) body->SetEnabled(false);
  if (rb.state_->massChanged) applyMass(rb);
}

void PhysicsWorld::syncAll() {
  // What syncBody() and syncCollider() find first and return on for a resting tower's every
  // piece, asked here without calling them: a body or collider that neither moved nor changed.
  const auto bodyAsSynced = [](const Rigidbody2D& rb) {
    const BodyState& s = *rb.state_;
    return s.body && rb.isActiveAndEnabled() && s.body->IsEnabled() &&
           rb.gameObject().transformVersion() == s.seenVersion;
  };
  const auto colliderAsSynced = [](const Collider2D& collider) {
    const ColliderState& s = *collider.state_;
    const GameObject& object = collider.gameObject();
    return s.settled && collider.isActiveAndEnabled() && !s.shapeChanged &&
           object.transformVersion() == s.seenVersion && object.componentsVersion() == s.seenComponents &&
           collider.trigger_ == s.builtTrigger && materialAsBuilt(collider.material_, s);
  };
  for (Rigidbody2D* rb : bodies_)
    if (!bodyAsSynced(*rb)) syncBody(*rb);
  for (Collider2D* c : colliders_)
    if (!colliderAsSynced(*c)) syncCollider(*c);
  for (Rigidbody2D* rb : bodies_) finishBody(*rb);
}

void PhysicsWorld::syncObject(const GameObject& object) {
  if (state_->world.IsLocked()) return;
  for (Rigidbody2D* rb : bodies_)
    if (&rb->gameObject() == &object) syncBody(*rb);
  for (Collider2D* c : colliders_)
    if (&c->gameObject() == &object) syncCollider(*c);
  for (Rigidbody2D* rb : bodies_)
    if (&rb->gameObject() == &object) finishBody(*rb);
}

void PhysicsWorld::writeBack() {
  for (Rigidbody2D* rb : bodies_) {
    BodyState& s = *rb->state_;
    if (!s.body || !s.body->IsEnabled()) continue;
    const Vec3 pose = poseOf(*s.body);
    if (pose == s.lastBodyPose) continue;
    GameObject& object = rb->gameObject();
    object.setPosition({pose.x, pose.y, object.position().z});
    const Vec3 euler = object.eulerAngles();
    object.setEulerAngles({euler.x, euler.y, pose.z});
    s.lastBodyPose = pose;
    // What the object reports now (after the world-to-local round trip) is what counts as
    // "not moved by code" before the next step.
    s.lastObjectPose = poseOf(object);
    s.seenVersion = object.transformVersion();
  }
}

WorldState::PairKey WorldState::pairOf(b2Contact& contact) {
  const std::uintptr_t a = contact.GetFixtureA()->GetUserData().pointer;
  const std::uintptr_t b = contact.GetFixtureB()->GetUserData().pointer;
  return {std::min(a, b), std::max(a, b)};
}

void WorldState::BeginContact(b2Contact* contact) {
  if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
    sensorContacts.push_back(contact);
    return;
  }
  const PairKey key = pairOf(*contact);
  solidContacts.emplace(contact, key);
  // A pair of multi-part colliders may touch with several parts: only the first counts. A pair
  // that touches again right after one of them was rebuilt never stopped touching.
  if (++solidPairs[key] == 1 && rebuiltPairs.erase(key) == 0) enterEvents.push_back(key);
}

void WorldState::EndContact(b2Contact* contact) {
  if (contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor()) {
    std::erase(sensorContacts, contact);
    return;
  }
  auto it = solidContacts.find(contact);
  if (it == solidContacts.end()) return;
  const PairKey key = it->second;
  solidContacts.erase(it);
  if (auto pair = solidPairs.find(key); pair != solidPairs.end() && --pair->second <= 0) {
    solidPairs.erase(pair);
    if (keepTouching) rebuiltPairs.insert(key);
  }
}

void PhysicsWorld::deliverCallbacks() {
  using PairKey = WorldState::PairKey;
  std::vector<PairKey> enters;
  enters.swap(state_->enterEvents);
  // Trigger contacts that overlap now, once per collider pair, newest contact first.
  // A handful at a time: a search of the list beats a set built every step.
  std::vector<PairKey>& stays = state_->stays;
  stays.clear();
  for (auto it = state_->sensorContacts.rbegin(); it != state_->sensorContacts.rend(); ++it) {
    if (!(*it)->IsTouching()) continue;
    const PairKey key = WorldState::pairOf(**it);
    if (std::find(stays.begin(), stays.end(), key) == stays.end()) stays.push_back(key);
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
    // The object outlives the handlers: destruction waits for the end of the frame.
    forEachLiveComponent(self->gameObject(), event, [&](Component& c) {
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
  state_->world.Step(dt, kVelocityIterations, kPositionIterations);
  state_->rebuiltPairs.clear();  // not touching again after the rebuild: they did part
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
