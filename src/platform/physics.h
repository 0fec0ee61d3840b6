// 2D rigid-body physics on Box2D, behind components: Rigidbody2D makes an object a dynamic
// body, PolygonCollider2D gives it a shape. A collider on an object without a body is fixed in
// place (a static body at the object's pose). Box2D itself stays behind this header: its world,
// bodies, fixtures and contacts are declared in the module's private header beside it, which
// only the physics sources include (and the tests and benchmarks that look into Box2D).
//
// Each tick the engine calls PhysicsWorld::step(): it first brings Box2D up to date with the
// objects (bodies added or removed, colliders enabled, disabled, rescaled or reshaped, poses
// set by code), steps the world, writes the bodies' poses back to their objects and then
// delivers the contact callbacks collected during the step to the enabled components of both
// objects. An object moved by code is teleported: its body keeps its velocity and, if asleep,
// stays asleep (the whole tower is shifted that way). Units: metres (world units), seconds,
// kilograms, newtons; angles at this interface are in degrees.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/math.h"
#include "platform/object.h"

namespace platform {

class PhysicsWorld;
class Rigidbody2D;

// The Box2D side of a collider, a body and a world, defined in the private header.
struct ColliderState;
struct BodyState;
struct WorldState;
// Reaches that side from tests and benchmarks; also in the private header.
struct Box2DAccess;

// The most vertices one convex part of a collider may have (Box2D's limit).
constexpr int kMaxPolygonVertices = 8;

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

  void awake() override;
  void onDestroy() override;

 protected:
  Collider2D();

  // Convex parts in local units (before scale), counter-clockwise, at most
  // kMaxPolygonVertices each.
  virtual const std::vector<std::vector<Vec2>>& convexParts() const = 0;
  // The outline in local units, for the bounds.
  virtual const std::vector<Vec2>& outline() const = 0;
  // The shape changed: fixtures are rebuilt before the next step.
  void markShapeChanged();

 private:
  friend class PhysicsWorld;
  friend struct Box2DAccess;

  bool trigger_ = false;
  std::shared_ptr<PhysicsMaterial2D> material_;
  // What the world keeps of this collider: its registration, fixtures and static body.
  std::unique_ptr<ColliderState> state_;
};

// How a concave outline is split: ear clipping from every vertex in turn keeping the fewest
// parts, or from the first vertex alone (one pass, more parts).
enum class Splitting { FewestParts, FirstVertex };

// A collider shaped by a closed outline. A concave outline is split into convex parts, yet it
// stays one collider: callbacks come once per collider, never per part.
class PolygonCollider2D final : public Collider2D {
 public:
  // Outline in local units, either orientation. A self-intersecting outline is replaced by
  // its convex hull (logged); fewer than three distinct points give no shape.
  void setPoints(std::vector<Vec2> points, Splitting how = Splitting::FewestParts);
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
  Rigidbody2D();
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

  void awake() override;
  void onDestroy() override;

 private:
  friend class PhysicsWorld;
  friend struct Box2DAccess;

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
  // What the world keeps of this body: its registration and its Box2D body.
  std::unique_ptr<BodyState> state_;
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
  int bodyCount() const;  // bodies in the simulation, fixed colliders' own ones included

 private:
  friend class Collider2D;
  friend class Rigidbody2D;
  friend struct Box2DAccess;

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
  // Onto the body the collider now rides on (its carrier's, or its own static one).
  void buildFixtures(Collider2D& collider, Vec2 scale);
  void applyMaterial(Collider2D& collider);
  void wakeOverlapping(Collider2D& collider);
  void writeBack();
  void deliverCallbacks();

  // The Box2D world and what its contact listener keeps of the contacts.
  std::unique_ptr<WorldState> state_;
  std::uintptr_t nextId_ = 1;
  // Registration order is the iteration order, so that runs repeat exactly.
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::unordered_map<std::uintptr_t, Collider2D*> colliderById_;
};

// Registers "Rigidbody2D" and "PolygonCollider2D" with the component registry.
void registerPhysicsComponents();

// Splits a simple outline (either orientation) into convex counter-clockwise parts of at most
// kMaxPolygonVertices vertices: ear clipping, then merging neighbours while they stay convex.
// Degenerate triangles are dropped. A self-intersecting outline yields its convex hull (split
// into fans when it has too many vertices) and sets usedHull.
struct ConvexDecomposition {
  std::vector<std::vector<Vec2>> parts;
  bool usedHull = false;
};
ConvexDecomposition decomposePolygon(const std::vector<Vec2>& outline,
                                     Splitting how = Splitting::FewestParts);

}  // namespace platform
