// Helpers shared by the benchmarks.
#pragma once

#include <box2d/box2d.h>

#include <memory>

#include "platform/physics.h"
#include "platform/physics_box2d.h"

namespace benchsupport {

// A copy of every body and fixture of a scene's physics in a new Box2D world: same shapes,
// poses, velocities, damping, bullet and sleep state, and the same gravity. Box2D alone steps it.
inline std::unique_ptr<b2World> cloneWorld(platform::PhysicsWorld& physics) {
  b2World& source = platform::Box2DAccess::world(physics);
  auto copy = std::make_unique<b2World>(source.GetGravity());
  for (b2Body* b = source.GetBodyList(); b; b = b->GetNext()) {
    b2BodyDef def;
    def.type = b->GetType();
    def.position = b->GetPosition();
    def.angle = b->GetAngle();
    def.linearVelocity = b->GetLinearVelocity();
    def.angularVelocity = b->GetAngularVelocity();
    def.linearDamping = b->GetLinearDamping();
    def.angularDamping = b->GetAngularDamping();
    def.gravityScale = b->GetGravityScale();
    def.bullet = b->IsBullet();
    def.awake = b->IsAwake();
    def.allowSleep = b->IsSleepingAllowed();
    def.enabled = b->IsEnabled();
    b2Body* c = copy->CreateBody(&def);
    for (b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
      b2FixtureDef fd;
      fd.shape = f->GetShape();
      fd.density = f->GetDensity();
      fd.friction = f->GetFriction();
      fd.restitution = f->GetRestitution();
      fd.isSensor = f->IsSensor();
      fd.filter = f->GetFilterData();
      c->CreateFixture(&fd);
    }
    b2MassData mass;
    b->GetMassData(&mass);
    c->SetMassData(&mass);
  }
  return copy;
}

}  // namespace benchsupport
