// 2D rigid-body physics on Box2D, behind components: Rigidbody2D makes an object a dynamic
// body, PolygonCollider2D gives it a shape. A collider on an object without a body is fixed in
// place (a static body at the object's pose).
//
// Each tick the engine calls PhysicsWorld::step(): it first brings Box2D up to date with the
// objects (bodies added or removed, colliders enabled, disabled, rescaled or reshaped, poses
// set by code), steps the world, writes the bodies' poses back to their objects and then
// delivers the contact callbacks collected during the step to the enabled components of both
// objects. An object moved by code is teleported: its body keeps its velocity and, if asleep,
// stays asleep (the whole tower is shifted that way). Units: metres (world units), seconds,
// kilograms, newtons; angles at this interface are in degrees.
#pragma once

#include <box2d/box2d.h>

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class PhysicsWorld;
class Rigidbody2D;

// Surface properties shared by colliders. Changes to a shared material reach every collider
// using it before the next step.
struct PhysicsMaterial2D {
  std::string name;
  float friction = 0.4f;
  float bounciness = 0.0f;  // restitution, 0 (no bounce) to 1
};

// What a first-contact callback receives, seen from the object being called.
struct Collision2D {
  Collider2D* collider = nullptr;       // the other object's collider
  Collider2D* otherCollider = nullptr;  // this object's own collider
  GameObject* gameObject = nullptr;     // the other object
  Rigidbody2D* rigidbody = nullptr;     // the other object's body, nullptr for a fixed collider
};

// Base of the colliders. A collider takes part in the simulation while it is enabled, not
// removed and its object is active; otherwise it has no fixtures at all.
class Collider2D : public Component {
 public:
  ~Collider2D() override;

  bool isTrigger() const { return trigger_; }
  void setTrigger(bool trigger);

  const std::shared_ptr<PhysicsMaterial2D>& sharedMaterial() const { return material_; }
  void setSharedMaterial(std::shared_ptr<PhysicsMaterial2D> material);

  // World-space box around the outline at the object's current pose and scale.
  Bounds bounds() const;

  // The body this collider moves with (its own object's Rigidbody2D), nullptr when fixed.
  Rigidbody2D* attachedRigidbody() const;

  // The Box2D body the fixtures sit on (the rigidbody's or the collider's own static one), for
  // tools and tests; nullptr while the collider takes part in nothing.
  b2Body* body() const;

  void awake() override;
  void onDestroy() override;

 protected:
  // Convex parts in local units (before scale), counter-clockwise, at most
  // b2_maxPolygonVertices each.
  virtual const std::vector<std::vector<Vec2>>& convexParts() const = 0;
  // The outline in local units, for the bounds.
  virtual const std::vector<Vec2>& outline() const = 0;
  // The shape changed: fixtures are rebuilt before the next step.
  void markShapeChanged() { shapeChanged_ = true; }

 private:
  friend class PhysicsWorld;

  bool trigger_ = false;
  std::shared_ptr<PhysicsMaterial2D> material_;

  // State owned by the world while registered.
  PhysicsWorld* world_ = nullptr;
  std::uintptr_t id_ = 0;
  b2Body* staticBody_ = nullptr;    // own static body when fixed
  Rigidbody2D* carrier_ = nullptr;  // body the fixtures sit on when dynamic
  std::vector<b2Fixture*> fixtures_;
  Vec2 builtScale_;  // lossy scale the fixtures were built at
  bool builtTrigger_ = false;
  float builtFriction_ = 0.0f;
  float builtBounciness_ = 0.0f;
  bool shapeChanged_ = true;
  Vec3 lastPose_;  // (x, y, angle in degrees) of the static body
};

// A collider shaped by a closed outline. A concave outline is split into convex parts, yet it
// stays one collider: callbacks come once per collider, never per part.
class PolygonCollider2D final : public Collider2D {
 public:
  // Outline in local units, either orientation. A self-intersecting outline is replaced by
  // its convex hull (logged); fewer than three distinct points give no shape.
  void setPoints(std::vector<Vec2> points);
  const std::vector<Vec2>& points() const { return points_; }

 protected:
  const std::vector<std::vector<Vec2>>& convexParts() const override { return parts_; }
  const std::vector<Vec2>& outline() const override { return points_; }

 private:
  std::vector<Vec2> points_;
  std::vector<std::vector<Vec2>> parts_;
};

enum class CollisionDetectionMode2D { Discrete, Continuous };
enum class RigidbodySleepMode2D { StartAwake, NeverSleep };

// Makes its object a dynamic body; the colliders of the same object move with it. Removing it
// leaves those colliders in place as fixed colliders at the object's current pose.
class Rigidbody2D final : public Component {
 public:
  ~Rigidbody2D() override;

  // With automatic mass off (the default) the body weighs mass() kilograms, whatever the
  // colliders' area; with it on, the mass is the colliders' area at density 1 kg/m².
  float mass() const;
  void setMass(float kilograms);
  bool useAutoMass() const { return useAutoMass_; }
  void setUseAutoMass(bool on);

  float drag() const { return drag_; }  // linear damping, 1/s
  void setDrag(float drag);
  float angularDrag() const { return angularDrag_; }  // angular damping, 1/s
  void setAngularDrag(float drag);
  float gravityScale() const { return gravityScale_; }
  void setGravityScale(float scale);

  CollisionDetectionMode2D collisionDetection() const { return detection_; }
  void setCollisionDetection(CollisionDetectionMode2D mode);
  RigidbodySleepMode2D sleepMode() const { return sleepMode_; }
  void setSleepMode(RigidbodySleepMode2D mode);

  // Force in newtons at the centre of mass, applied during the next step.
  void addForce(Vec2 force);

  Vec2 velocity() const;  // m/s
  void setVelocity(Vec2 velocity);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  bool isSleeping() const;
  void wakeUp();

  // The Box2D body, for tools and tests; nullptr until the first step (or automatic-mass
  // query) after the component became active.
  b2Body* body() const { return body_; }

  void awake() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;

  float mass_ = 1.0f;
  bool useAutoMass_ = false;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  CollisionDetectionMode2D detection_ = CollisionDetectionMode2D::Discrete;
  RigidbodySleepMode2D sleepMode_ = RigidbodySleepMode2D::StartAwake;
  // Kept until the body exists.
  Vec2 pendingVelocity_;
  Vec2 pendingForce_;

  // State owned by the world while registered.
  PhysicsWorld* world_ = nullptr;
  std::uintptr_t id_ = 0;
  b2Body* body_ = nullptr;
  bool massChanged_ = true;
  Vec3 lastObjectPose_;  // object's (x, y, angle in degrees) right after the last write
  Vec3 lastBodyPose_;    // body pose that was last written to the object
};

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // Advances the simulation by dt seconds and delivers the callbacks.
  void step(float dt);

  Vec2 gravity() const;
  b2World& world() { return world_; }
  int bodyCount() const { return world_.GetBodyCount(); }

 private:
  friend class Collider2D;
  friend class Rigidbody2D;

  using PairKey = std::pair<std::uintptr_t, std::uintptr_t>;  // collider ids, smaller first

  class ContactListener : public b2ContactListener {
   public:
    explicit ContactListener(PhysicsWorld& owner) : owner_(owner) {}
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

   private:
    PhysicsWorld& owner_;
  };

  void add(Collider2D& collider);
  void remove(Collider2D& collider);
  void add(Rigidbody2D& body);
  void remove(Rigidbody2D& body);

  // Brings Box2D up to date with the objects before a step.
  void syncAll();
  void syncObject(const GameObject& object);
  void syncBody(Rigidbody2D& body);
  void syncCollider(Collider2D& collider);
  // Disables a body that is no longer active and settles its mass, once the colliders are done.
  void finishBody(Rigidbody2D& body);
  void applyMass(Rigidbody2D& body);
  // rebuilding: the fixtures come back in this sync, so touching pairs are not ended for good.
  void destroyFixtures(Collider2D& collider, bool rebuilding = false);
  void releaseStaticBody(Collider2D& collider);
  void buildFixtures(Collider2D& collider, b2Body& body, Vec2 scale);
  void applyMaterial(Collider2D& collider);
  void wakeOverlapping(Collider2D& collider);
  void writeBack();
  void deliverCallbacks();

  static PairKey pairOf(b2Contact& contact);

  b2World world_;
  ContactListener listener_;
  std::uintptr_t nextId_ = 1;
  // Registration order is the iteration order, so that runs repeat exactly.
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::unordered_map<std::uintptr_t, Collider2D*> colliderById_;
  // Solid touching part contacts and their count per collider pair.
  std::unordered_map<b2Contact*, PairKey> solidContacts_;
  std::map<PairKey, int> solidPairs_;
  // Pairs that started touching during the current step, in order of contact begin.
  std::vector<PairKey> enterEvents_;
  // Touching contacts that involve a trigger, oldest first (kept by Begin/EndContact, so that
  // the stay callbacks need no walk over every contact of the world).
  std::vector<b2Contact*> sensorContacts_;
  // Pairs whose last contact went with a rebuild; touching again in the next step is no new
  // first contact.
  std::set<PairKey> rebuiltPairs_;
  bool keepTouching_ = false;
};

// Registers "Rigidbody2D" and "PolygonCollider2D" with the component registry.
void registerPhysicsComponents();

// Splits a simple outline (either orientation) into convex counter-clockwise parts of at most
// b2_maxPolygonVertices vertices: ear clipping, then merging neighbours while they stay convex.
// Degenerate triangles are dropped. A self-intersecting outline yields its convex hull (split
// into fans when it has too many vertices) and sets usedHull.
struct ConvexDecomposition {
  std::vector<std::vector<Vec2>> parts;
  bool usedHull = false;
};
ConvexDecomposition decomposePolygon(const std::vector<Vec2>& outline);

// Box2D shape for one convex part, in body units. False when the part is too small or thin for
// Box2D to handle (it would assert), e.g. while an object is scaled down to almost nothing.
bool makePolygonShape(const std::vector<Vec2>& points, b2PolygonShape& shape);

}  // namespace platform
