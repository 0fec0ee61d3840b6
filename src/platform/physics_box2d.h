// The Box2D side of the physics components: the world, the bodies and fixtures each component
// owns there, and what the contact listener keeps of the contacts. Only the physics sources
// include this header, and the tests and benchmarks that look into Box2D through Box2DAccess;
// the game sees physics.h alone.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/physics.h"

namespace platform {

static_assert(kMaxPolygonVertices == b2_maxPolygonVertices, "a convex part must fit one Box2D polygon");

// What the world keeps of a collider; world is null while the collider is not registered.
struct ColliderState {
  PhysicsWorld* world = nullptr;
  std::uintptr_t id = 0;             // in the fixtures' user data, names the collider in contacts
  b2Body* staticBody = nullptr;      // own static body when fixed
  Rigidbody2D* carrier = nullptr;    // body the fixtures sit on when dynamic
  std::vector<b2Fixture*> fixtures;  // one per convex part big enough at the built scale
  Vec2 builtScale;                   // lossy scale the fixtures were built at
  bool builtTrigger = false;
  float builtFriction = 0.0f;
  float builtBounciness = 0.0f;
  bool shapeChanged = true;
  Vec3 lastPose;  // (x, y, angle in degrees) of the static body
  // The object's pose and lossy scale as of its transform version seenVersion: a collider
  // that did not move needs neither recomputed.
  bool placeKnown = false;
  unsigned seenVersion = 0;
  Vec3 objectPose;
  Vec2 objectScale;
  // The last sync found the fixtures as they should be, on the right body, with the object at
  // seenVersion and its components at seenComponents: while those and the shape and trigger
  // flag stay, only the material can need anything (it is shared and may change in place).
  bool settled = false;
  unsigned seenComponents = 0;
};

// What the world keeps of a rigidbody; world is null while the body is not registered.
struct BodyState {
  PhysicsWorld* world = nullptr;
  std::uintptr_t id = 0;
  b2Body* body = nullptr;  // created at the first sync after the component became active
  bool massChanged = true;
  Vec3 lastObjectPose;       // object's (x, y, angle in degrees) right after the last write
  Vec3 lastBodyPose;         // body pose that was last written to the object
  unsigned seenVersion = 0;  // the object's transform version when lastObjectPose was taken
};

// A scene's Box2D world, and the contact listener that keeps the touching contacts per collider
// pair, so that first contacts come once per pair and trigger stays need no walk over every
// contact of the world.
struct WorldState final : b2ContactListener {
  using PairKey = std::pair<std::uintptr_t, std::uintptr_t>;  // collider ids, smaller first

  WorldState();
  void BeginContact(b2Contact* contact) override;
  void EndContact(b2Contact* contact) override;
  static PairKey pairOf(b2Contact& contact);

  b2World world;
  // Solid touching part contacts and their count per collider pair.
  std::unordered_map<b2Contact*, PairKey> solidContacts;
  std::map<PairKey, int> solidPairs;
  // Pairs that started touching during the current step, in order of contact begin.
  std::vector<PairKey> enterEvents;
  // The trigger pairs overlapping after the current step, kept to save an allocation a step.
  std::vector<PairKey> stays;
  // Touching contacts that involve a trigger, oldest first.
  std::vector<b2Contact*> sensorContacts;
  // Pairs whose last contact went with a rebuild; touching again in the next step is no new
  // first contact.
  std::set<PairKey> rebuiltPairs;
  // Set while fixtures are destroyed only to be rebuilt in the same sync.
  bool keepTouching = false;
};

// Box2D shape for one convex part, in body units. False when the part is too small or thin for
// Box2D to handle (it would assert), e.g. while an object is scaled down to almost nothing.
bool makePolygonShape(const std::vector<Vec2>& points, b2PolygonShape& shape);

// The Box2D objects behind the components: the physics sources find a collider's body here, tests
// check what reached Box2D, and the benchmarks read Box2D's own step time. The game never needs
// them.
struct Box2DAccess {
  static b2World& world(PhysicsWorld& physics) { return physics.state_->world; }
  // nullptr until the first step (or automatic-mass query) after the component became active.
  static b2Body* body(const Rigidbody2D& body) { return body.state_->body; }
  // The body the collider's fixtures sit on (its rigidbody's or its own static one); nullptr
  // while the collider takes part in nothing.
  static b2Body* body(const Collider2D& collider) {
    const ColliderState& s = *collider.state_;
    return s.carrier ? s.carrier->state_->body : s.staticBody;
  }
};

}  // namespace platform
