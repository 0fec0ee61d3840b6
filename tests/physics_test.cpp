// Physics components on a real scene: bodies, fixed colliders, triggers, contact callbacks,
// scale, teleporting, mass and continuous collision. What reached Box2D is looked at through
// Box2DAccess.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/component_registry.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/physics_box2d.h"
#include "platform/scene.h"

namespace platform {
namespace {

// Runs real scenes with colliders and bodies and checks both what the components report and what
// the Box2D world behind them holds. The fixture's tick() plays a whole frame around one physics
// step of a sixtieth of a second; settle() repeats it until a body sleeps, and Recorder components
// keep the callbacks for counting. Changes made by code generally need a tick before Box2D shows
// them. Later tests call the outline decomposition directly, build components from JSON entries,
// and scan the source tree for Box2D includes outside the physics module.
constexpr float kDt = 1.0f / 60.0f;

// Counter-clockwise from the lower left and centred on the origin. The arguments are half extents,
// so rect(0.5, 0.5) is a unit square.
std::vector<Vec2> rect(float halfWidth, float halfHeight) {
  return {
      {-halfWidth, -halfHeight}, {halfWidth, -halfHeight}, {halfWidth, halfHeight}, {-halfWidth, halfHeight}};
}

// 2 wide, 1 high, standing on two legs 0.5 wide with a gap of 1 between them; bottom at -0.5.
std::vector<Vec2> arch() {
  // Counter-clockwise with eight vertices, two of them reflex at the top of the gap, so it cannot
  // be a single convex part. Its area is 2 x 1 less the gap of 1 x 0.5, so 1.5.
  return {{-1.0f, -0.5f}, {-0.5f, -0.5f}, {-0.5f, 0.0f}, {0.5f, 0.0f},
          {0.5f, -0.5f},  {1.0f, -0.5f},  {1.0f, 0.5f},  {-1.0f, 0.5f}};
}

// An L lying on its 2-long foot; bottom at 0.
std::vector<Vec2> ell() { return {{0, 0}, {2, 0}, {2, 0.5f}, {0.5f, 0.5f}, {0.5f, 2}, {0, 2}}; }

// The shoelace sum, signed: positive for counter-clockwise outlines and negative for clockwise
// ones. For rect(1, 1) each of the four edges adds 2, and half of 8 is 4. An empty outline gives
// 0.
float polygonArea(const std::vector<Vec2>& p) {
  float twice = 0.0f;
  for (size_t i = 0; i < p.size(); ++i) {
    const Vec2 a = p[i], b = p[(i + 1) % p.size()];
    twice += a.x * b.y - b.x * a.y;
  }
  return twice * 0.5f;
}

// Records what the physics delivers to its object.
struct Recorder : Component {
  struct Enter {
    Collision2D collision;
    int step;
  };
  std::vector<Enter> enters;
  std::vector<Collider2D*> stays;
  // Points at the fixture's step counter; without one, entries are stamped 0.
  int* clock = nullptr;
  void onCollisionEnter2D(const Collision2D& c) override { enters.push_back({c, clock ? *clock : 0}); }
  void onTriggerStay2D(Collider2D& other) override { stays.push_back(&other); }
};

class PhysicsTest : public ::testing::Test {
 protected:
  Scene scene{"physics"};
  int steps = 0;

  // The position is a world position even under a parent. Without a Rigidbody2D the collider is a
  // fixed one, which is how the tests make tables and zones.
  GameObject& body(const std::string& name, Vec2 at, std::vector<Vec2> outline, bool dynamic,
                   GameObject* parent = nullptr) {
    GameObject& o = scene.createObject(name, parent);
    o.setPosition({at.x, at.y, 0.0f});
    o.addComponent<PolygonCollider2D>().setPoints(std::move(outline));
    if (dynamic) o.addComponent<Rigidbody2D>();
    return o;
  }
  // Top surface at y = -5, 20 wide.
  GameObject& table() { return body("table", {0.0f, -5.5f}, rect(10.0f, 0.5f), false); }

  // Runs the parts of a frame in a fixed order. The counter goes up before the physics step, so a
  // contact from the first tick is stamped 1.
  void tick(int count = 1) {
    for (int i = 0; i < count; ++i) {
      scene.startPendingComponents();
      ++steps;
      scene.physics().step(kDt);
      scene.updateComponents();
      scene.finishFrame();
    }
  }
  // Ticks until the body sleeps; fails the test after a minute of simulated time.
  void settle(GameObject& o) {
    // Needs a Rigidbody2D on the object. A body that already sleeps gets no tick at all, so a test
    // that wants movement must wake it first. 3600 ticks of a sixtieth make the minute.
    for (int i = 0; i < 3600 && !o.getComponent<Rigidbody2D>()->isSleeping(); ++i) tick();
    // ASSERT inside a helper leaves only the helper; the calling test is marked failed but carries
    // on.
    ASSERT_TRUE(o.getComponent<Rigidbody2D>()->isSleeping()) << o.name() << " never came to rest";
  }
  Recorder& recorder(GameObject& o) {
    auto& r = o.addComponent<Recorder>();
    r.clock = &steps;
    return r;
  }
  // Touching part contacts between the two objects' colliders, solid or sensor.
  int touchingParts(GameObject& a, GameObject& b, bool sensor) {
    // Compares bodies rather than colliders, since the fixtures of all convex parts of an outline
    // hang on one body.
    const b2Body* wantA = bodyOf(a);
    const b2Body* wantB = bodyOf(b);
    int n = 0;
    for (b2Contact* c = Box2DAccess::world(scene.physics()).GetContactList(); c; c = c->GetNext()) {
      // Box2D lists a contact as soon as the bounding boxes of two fixtures overlap, so the listed
      // pairs need not touch.
      if (!c->IsTouching()) continue;
      if ((c->GetFixtureA()->IsSensor() || c->GetFixtureB()->IsSensor()) != sensor) continue;
      const b2Body* ba = c->GetFixtureA()->GetBody();
      const b2Body* bb = c->GetFixtureB()->GetBody();
      // Which of the two fixtures Box2D calls A is its own affair, so both orders count.
      if ((ba == wantA && bb == wantB) || (ba == wantB && bb == wantA)) ++n;
    }
    return n;
  }
  // Goes through the collider, because a fixed object has no Rigidbody2D to ask yet still has a
  // Box2D body.
  static b2Body* bodyOf(GameObject& o) { return Box2DAccess::body(*o.getComponent<PolygonCollider2D>()); }
};

TEST_F(PhysicsTest, BoxDroppedOnTableComesToRestAndStaysExactlyStill) {
  table();
  GameObject& box = body("box", {0.3f, 0.0f}, rect(0.5f, 0.5f), true);
  settle(box);
  const Vec3 rest = box.position();
  const Vec3 restAngle = box.eulerAngles();
  EXPECT_NEAR(rest.y, -4.5f, 0.02f);  // half a box above the table top, within Box2D's slop
  tick(120);
  // Exact equality is meant: a sleeping body is not moved by the solver, so not even the last bit
  // may drift in two seconds.
  EXPECT_EQ(box.position(), rest);
  EXPECT_EQ(box.eulerAngles(), restAngle);
  EXPECT_TRUE(box.getComponent<Rigidbody2D>()->isSleeping());
}

struct ShapeCase {
  const char* name;
  std::vector<Vec2> outline;
  // A lower limit only, as the decomposition may put more parts on the ground. The arch must stand
  // on both legs, which makes two.
  int minTouchingParts;  // how many parts are known to rest on the table
};

// Combines the scene fixture with a shape parameter, so the test body below runs once for each
// shape with a fresh scene.
class FirstContactTest : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(FirstContactTest, FiresOncePerColliderPairWhateverThePartsTouching) {
  GameObject& t = table();
  Recorder& onTable = recorder(t);
  GameObject& piece = body("piece", {0.0f, -2.0f}, GetParam().outline, true);
  Recorder& onPiece = recorder(piece);
  settle(piece);
  // Makes sure the case tests what it is for: the arch touches with two parts, yet only one first
  // contact may be counted below.
  ASSERT_GE(touchingParts(piece, t, false), GetParam().minTouchingParts);
  tick(60);

  // Widening and narrowing rebuilds the parts while they keep touching: no new first contact.
  piece.setLocalScale({1.2f, 1.0f, 1.0f});
  // The tick between the two scale changes makes the wide shape really reach Box2D; without it the
  // collider would only ever be seen at scale 1.
  tick();
  piece.setLocalScale({1.0f, 1.0f, 1.0f});
  settle(piece);

  ASSERT_EQ(onPiece.enters.size(), 1u);
  ASSERT_EQ(onTable.enters.size(), 1u);
  const Collision2D& seenByPiece = onPiece.enters[0].collision;
  // A collision is told from the receiver's side: gameObject, collider and rigidbody are those of
  // the other object, and otherCollider is the receiver's own. The rigidbody is null here because
  // the table has none.
  EXPECT_EQ(seenByPiece.gameObject, &t);
  EXPECT_EQ(seenByPiece.collider, t.getComponent<PolygonCollider2D>());
  EXPECT_EQ(seenByPiece.otherCollider, piece.getComponent<PolygonCollider2D>());
  EXPECT_EQ(seenByPiece.rigidbody, nullptr);
  const Collision2D& seenByTable = onTable.enters[0].collision;
  EXPECT_EQ(seenByTable.gameObject, &piece);
  EXPECT_EQ(seenByTable.rigidbody, piece.getComponent<Rigidbody2D>());

  // Lifted clear and dropped again: a new first contact. Moving a body by code leaves it
  // asleep (the field shift relies on that), hence the explicit wake-up.
  piece.setPosition({0.0f, -2.0f, 0.0f});
  piece.getComponent<Rigidbody2D>()->wakeUp();
  // Without the wake-up before it this would return at once with the piece still hanging in the
  // air, and no second contact would come.
  settle(piece);
  EXPECT_EQ(onPiece.enters.size(), 2u);
  EXPECT_EQ(onTable.enters.size(), 2u);
}

// The last argument names the runs after the shapes. GoogleTest accepts only letters, digits and
// underscores there, so the names must stay plain words.
INSTANTIATE_TEST_SUITE_P(Shapes, FirstContactTest,
                         ::testing::Values(ShapeCase{"box", rect(0.5f, 0.5f), 1},
                                           ShapeCase{"arch", arch(), 2}, ShapeCase{"ell", ell(), 1}),
                         [](const auto& c) { return std::string(c.param.name); });

TEST_F(PhysicsTest, BouncingPieceGetsAFirstContactForEveryLanding) {
  GameObject& t = table();
  GameObject& ball = body("ball", {0.0f, -2.0f}, rect(0.25f, 0.25f), true);
  // Friction 0.4 and bounciness 0.8. The high bounciness makes the piece leave the table again
  // several times within the ten seconds below.
  auto bouncy = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{"bouncy", 0.4f, 0.8f});
  ball.getComponent<PolygonCollider2D>()->setSharedMaterial(bouncy);
  Recorder& onBall = recorder(ball);
  int landings = 0;
  bool touching = false;
  for (int i = 0; i < 600; ++i) {
    tick();
    const bool now = touchingParts(ball, t, false) > 0;
    // Counts the change from apart to touching, so a piece that stays down for many ticks is one
    // landing.
    if (now && !touching) ++landings;
    touching = now;
  }
  // Guards the comparison that follows: with a single landing it would not show that a contact can
  // be new again.
  EXPECT_GE(landings, 2);
  EXPECT_EQ(static_cast<int>(onBall.enters.size()), landings);
}

TEST_F(PhysicsTest, TriggerStayFiresEveryStepOncePerPairAndNeverWhileDisabled) {
  table();
  // The zone covers y from -6 to -2 and so overlaps the table as well. Both are fixed, and Box2D
  // makes no contacts between two static bodies, so the piece alone is heard in it.
  GameObject& zone = body("zone", {0.0f, -4.0f}, rect(3.0f, 2.0f), false);
  auto* zoneCollider = zone.getComponent<PolygonCollider2D>();
  zoneCollider->setTrigger(true);
  Recorder& onZone = recorder(zone);
  // The arch overlaps the zone with both legs (two parts) while resting on the table in it.
  GameObject& piece = body("piece", {0.0f, -4.0f}, arch(), true);
  Recorder& onPiece = recorder(piece);
  settle(piece);
  ASSERT_GE(touchingParts(piece, zone, true), 2);

  // Drops the deliveries from the time of falling and settling, so that the counts below belong to
  // the 50 ticks alone.
  onZone.stays.clear();
  onPiece.stays.clear();
  tick(50);
  EXPECT_EQ(onZone.stays.size(), 50u);  // also while the piece sleeps
  EXPECT_EQ(onPiece.stays.size(), 50u);
  ASSERT_FALSE(onZone.stays.empty());
  EXPECT_EQ(onZone.stays.front(), piece.getComponent<PolygonCollider2D>());
  EXPECT_EQ(onPiece.stays.front(), zoneCollider);
  EXPECT_TRUE(onZone.enters.empty()) << "a trigger gives no first contact";
  // The piece's single first contact is the table; the zone it fell into gave it none.
  ASSERT_EQ(onPiece.enters.size(), 1u);
  EXPECT_EQ(onPiece.enters[0].collision.gameObject->name(), "table");

  zoneCollider->setEnabled(false);
  onZone.stays.clear();
  onPiece.stays.clear();
  tick(30);
  EXPECT_TRUE(onZone.stays.empty());
  EXPECT_TRUE(onPiece.stays.empty());

  // Ten deliveries in ten ticks means that the first tick after enabling already counts, although
  // the piece has not moved.
  zoneCollider->setEnabled(true);
  tick(10);
  EXPECT_EQ(onZone.stays.size(), 10u);
  EXPECT_EQ(onPiece.stays.size(), 10u);
}

TEST_F(PhysicsTest, TriggerHandlerDisablingTheOtherColliderStopsFurtherDeliveries) {
  GameObject& zone = body("zone", {0.0f, 0.0f}, rect(3.0f, 3.0f), false);
  zone.getComponent<PolygonCollider2D>()->setTrigger(true);
  // Switches off the piece's collider from inside the zone's handler, while the piece's own
  // delivery for the same pair is still to come.
  struct Disabler : Component {
    void onTriggerStay2D(Collider2D& other) override { other.setEnabled(false); }
  };
  zone.addComponent<Disabler>();
  GameObject& piece = body("piece", {0.0f, 0.0f}, rect(0.5f, 0.5f), true);
  Recorder& onPiece = recorder(piece);
  tick();
  // Relies on the zone being told before the piece. The delivery must look at the collider's state
  // again for each handler, as a list fixed beforehand would still reach the piece.
  EXPECT_TRUE(onPiece.stays.empty());
  EXPECT_FALSE(piece.getComponent<PolygonCollider2D>()->enabled());
}

TEST_F(PhysicsTest, AutomaticMassComesFromAreaWhileSetMassKeepsShapeAndCentre) {
  // Off-centre 2 x 1 box: area 2, centre of mass at local (1, 0.5).
  const std::vector<Vec2> shape = {{0, 0}, {2, 0}, {2, 1}, {0, 1}};
  // Both pieces share one shape away from their origin, so a centre of mass wrongly left at the
  // origin shows up.
  GameObject& autoObj = body("auto", {-5.0f, 0.0f}, shape, true);
  GameObject& setObj = body("set", {5.0f, 0.0f}, shape, true);
  auto* autoBody = autoObj.getComponent<Rigidbody2D>();
  auto* setBody = setObj.getComponent<Rigidbody2D>();
  autoBody->setUseAutoMass(true);
  setBody->setMass(5.0f);
  EXPECT_NEAR(autoBody->mass(), 2.0f, 1e-4f);  // known before the first step
  EXPECT_FLOAT_EQ(setBody->mass(), 5.0f);
  tick();
  // The Box2D body exists only after a tick, so the simulated values can be read from here on.
  const b2Body* autoSimulated = Box2DAccess::body(*autoBody);
  const b2Body* setSimulated = Box2DAccess::body(*setBody);
  ASSERT_NE(autoSimulated, nullptr);
  ASSERT_NE(setSimulated, nullptr);
  EXPECT_NEAR(setSimulated->GetMass(), 5.0f, 1e-5f);
  EXPECT_NEAR(setSimulated->GetLocalCenter().x, 1.0f, 1e-5f);
  EXPECT_NEAR(setSimulated->GetLocalCenter().y, 0.5f, 1e-5f);
  // With the same shape, inertia grows in proportion to mass: 5 / 2 = 2.5.
  EXPECT_NEAR(setSimulated->GetInertia() / autoSimulated->GetInertia(), 2.5f, 1e-4f);

  // Gravity does not care about mass; the same force moves the heavier body less.
  EXPECT_EQ(autoObj.position().y, setObj.position().y);
  // Gravity and the speed gained so far are cleared, so the velocity after the next tick is the
  // work of the force alone.
  autoBody->setGravityScale(0.0f);
  setBody->setGravityScale(0.0f);
  autoBody->setVelocity({0, 0});
  setBody->setVelocity({0, 0});
  autoBody->addForce({60.0f, 0.0f});
  setBody->addForce({60.0f, 0.0f});
  tick();
  // Velocity gained is force / mass x time: 60 / 2 / 60 = 0.5 here and 60 / 5 / 60 = 0.2 for the
  // heavier one.
  EXPECT_NEAR(autoBody->velocity().x, 60.0f / 2.0f * kDt, 1e-4f);
  EXPECT_NEAR(setBody->velocity().x, 60.0f / 5.0f * kDt, 1e-4f);
  // The speed stays at 0.2 without a new addForce(); a force that lingered would make it 0.4.
  tick();
  EXPECT_NEAR(setBody->velocity().x, 60.0f / 5.0f * kDt, 1e-4f) << "a force lasts one step";

  // Switching modes takes effect at once.
  autoBody->setUseAutoMass(false);
  // Back to the set mass, which was never changed from its default of 1, rather than the 2 worked
  // out from the area.
  EXPECT_FLOAT_EQ(autoBody->mass(), 1.0f);
  setBody->setUseAutoMass(true);
  EXPECT_NEAR(setBody->mass(), 2.0f, 1e-4f);
}

TEST_F(PhysicsTest, AutomaticMassFollowsScale) {
  GameObject& o = body("o", {0, 0}, rect(0.5f, 0.5f), true);
  auto* rb = o.getComponent<Rigidbody2D>();
  rb->setUseAutoMass(true);
  EXPECT_NEAR(rb->mass(), 1.0f, 1e-4f);
  // Read back without a tick: a 1 x 1 box scaled by 2 and 3 has area 6.
  o.setLocalScale({2, 3, 1});
  EXPECT_NEAR(rb->mass(), 6.0f, 1e-4f);
  // Mirroring turns the outline's winding round, so a signed area would come out as -6. The mass
  // must use its size only.
  o.setLocalScale({-2, 3, 1});  // mirrored
  EXPECT_NEAR(rb->mass(), 6.0f, 1e-4f);
}

TEST_F(PhysicsTest, InvalidBodySettingsAreRejectedAndKept) {
  GameObject& o = body("o", {0, 0}, rect(0.5f, 0.5f), true);
  auto* rb = o.getComponent<Rigidbody2D>();
  rb->setMass(0.0f);
  // NaN is worth its own line, since a comparison such as mass <= 0 is false for it and would let
  // it through.
  rb->setMass(std::nanf(""));
  rb->setDrag(-1.0f);
  rb->setAngularDrag(-0.5f);
  // The values that remain are the defaults, as no valid one was set before.
  EXPECT_FLOAT_EQ(rb->mass(), 1.0f);
  EXPECT_FLOAT_EQ(rb->drag(), 0.0f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 0.05f);
}

TEST_F(PhysicsTest, RemovingTheBodyLeavesAFixedColliderWhereThePieceStood) {
  GameObject& t = table();
  GameObject& first = body("first", {0.0f, -3.0f}, rect(0.5f, 0.5f), true);
  settle(first);
  const Vec3 rest = first.position();
  first.removeComponent<Rigidbody2D>();
  // The collider knows at once that it has no body; the tick below then brings Box2D in line.
  EXPECT_EQ(first.getComponent<PolygonCollider2D>()->attachedRigidbody(), nullptr);
  tick();
  // The table goes; the frozen piece hangs in the air and carries the next one.
  t.setActive(false);
  GameObject& second = body("second", {0.0f, -1.0f}, rect(0.5f, 0.5f), true);
  Recorder& onSecond = recorder(second);
  // The second box can only come to rest on the first one, as the table is inactive: its centre
  // ends one box height above the frozen one.
  settle(second);
  EXPECT_EQ(first.position(), rest);
  EXPECT_NEAR(second.position().y, rest.y + 1.0f, 0.02f);
  ASSERT_EQ(onSecond.enters.size(), 1u);
  EXPECT_EQ(onSecond.enters[0].collision.gameObject, &first);
  EXPECT_EQ(onSecond.enters[0].collision.rigidbody, nullptr);

  // A body added again makes it fall.
  first.addComponent<Rigidbody2D>();
  // Half a second of free fall is about 1.2 units, well past the 0.5 asked for.
  tick(30);
  EXPECT_LT(first.position().y, rest.y - 0.5f);
}

TEST_F(PhysicsTest, FreezingAPieceUnderAnotherIsNoNewContact) {
  table();
  GameObject& lower = body("lower", {0.0f, -4.0f}, rect(0.5f, 0.5f), true);
  GameObject& upper = body("upper", {0.0f, -2.5f}, rect(0.5f, 0.5f), true);
  Recorder& onUpper = recorder(upper);
  settle(lower);
  settle(upper);
  // The one contact so far is with the lower piece, as the upper never reaches the table. Changing
  // the lower piece's body puts its fixtures on another Box2D body, which must not look like a new
  // meeting.
  ASSERT_EQ(onUpper.enters.size(), 1u);
  const Vec3 upperAt = upper.position();

  lower.removeComponent<Rigidbody2D>();
  tick(60);
  EXPECT_EQ(onUpper.enters.size(), 1u);
  EXPECT_NEAR(upper.position().y, upperAt.y, 0.01f);

  // Likewise a body given back to the frozen piece.
  lower.addComponent<Rigidbody2D>();
  tick(60);
  EXPECT_EQ(onUpper.enters.size(), 1u);
}

TEST_F(PhysicsTest, BodyRemovedAndAddedInOneFrameIsOneBodyAndNoNewContact) {
  // The settling rule of a versus piece: freeze (remove the body) and re-attach a default
  // body within the same update.
  table();
  GameObject& piece = body("piece", {0.0f, -4.0f}, rect(0.5f, 0.5f), true);
  Recorder& onPiece = recorder(piece);
  settle(piece);
  ASSERT_EQ(onPiece.enters.size(), 1u);
  // Table and piece. The count is compared later to show that the swap leaves no extra body
  // behind.
  const int bodies = scene.physics().bodyCount();
  const Vec3 rest = piece.position();

  piece.removeComponent<Rigidbody2D>();
  auto& fresh = piece.addComponent<Rigidbody2D>();
  // The lookup must already give the new component, although the old one was removed in this same
  // frame.
  EXPECT_EQ(piece.getComponent<Rigidbody2D>(), &fresh);
  tick(60);
  EXPECT_EQ(scene.physics().bodyCount(), bodies);
  EXPECT_EQ(piece.getComponent<PolygonCollider2D>()->attachedRigidbody(), &fresh);
  ASSERT_NE(Box2DAccess::body(fresh), nullptr);
  // The collider's parts must hang on the new body itself and not on a fixed body made in between.
  EXPECT_EQ(Box2DAccess::body(*piece.getComponent<PolygonCollider2D>()), Box2DAccess::body(fresh));
  EXPECT_EQ(onPiece.enters.size(), 1u);
  EXPECT_NEAR(piece.position().y, rest.y, 0.01f);
}

TEST_F(PhysicsTest, HandlersMayDestroyTheirObjectOrRemoveTheirBody) {
  // Destroys the object that is being told. Box2D locks its world during its own contact callbacks
  // and forbids destroying bodies there, so handlers may do this only when they are called outside
  // them.
  struct Destroyer : Component {
    void onCollisionEnter2D(const Collision2D&) override { scene().destroy(gameObject()); }
  };
  struct Unbody : Component {
    void onCollisionEnter2D(const Collision2D&) override { gameObject().removeComponent<Rigidbody2D>(); }
  };
  table();
  GameObject& doomed = body("doomed", {-2.0f, -4.0f}, rect(0.5f, 0.5f), true);
  doomed.addComponent<Destroyer>();
  GameObject& frozen = body("frozen", {2.0f, -4.0f}, rect(0.5f, 0.5f), true);
  frozen.addComponent<Unbody>();
  // Taken before the contact, because the plain reference must not be used once the object is
  // gone.
  ObjectRef doomedRef = doomed.ref();
  // One tick creates the bodies but is too short to land: the pieces start half a unit above the
  // table and need about 0.3 s for it. That makes the count of three certain.
  tick();
  const int before = scene.physics().bodyCount();
  ASSERT_EQ(before, 3);
  tick(60);
  EXPECT_TRUE(doomedRef.expired());
  EXPECT_EQ(frozen.getComponent<Rigidbody2D>(), nullptr);
  // Table, frozen piece on its own static body; the doomed one and the removed body are gone.
  EXPECT_EQ(scene.physics().bodyCount(), before - 1);
  const Vec3 frozenAt = frozen.position();
  tick(30);
  // With its body gone the piece is fixed where it first touched, so its position must match
  // exactly.
  EXPECT_EQ(frozen.position(), frozenAt);
}

TEST_F(PhysicsTest, FailingHandlerIsLoggedByNameAndOthersStillHearOfTheContact) {
  struct Thrower : Component {
    void onCollisionEnter2D(const Collision2D&) override { throw std::runtime_error("boom"); }
  };
  std::vector<std::string> errors;
  // The sink refers to the local list of errors, so it has to be taken out again before the test
  // ends.
  setLogSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Error) errors.emplace_back(line);
  });
  table();
  GameObject& piece = body("piece", {0.0f, -4.0f}, rect(0.5f, 0.5f), true);
  piece.addComponent<Thrower>();
  // Added after the throwing component, so it hears of the contact only if the exception is caught
  // for each handler on its own.
  Recorder& onPiece = recorder(piece);
  settle(piece);
  setLogSink(nullptr);
  ASSERT_EQ(errors.size(), 1u);
  // The message has to name both the component and the handler, so that a failing script can be
  // found from the log.
  EXPECT_NE(errors[0].find("Thrower.onCollisionEnter2D"), std::string::npos) << errors[0];
  EXPECT_EQ(onPiece.enters.size(), 1u);
}

TEST_F(PhysicsTest, RemovingColliderAndBodyInOneFrameThenDestroyingIsSafe) {
  table();
  GameObject& piece = body("piece", {0.0f, -4.0f}, rect(0.5f, 0.5f), true);
  tick(10);
  // Collider, body and object all go without a tick in between, so the clean-up meets parts whose
  // partners have already left. Only the table's body may remain.
  piece.removeComponent<PolygonCollider2D>();
  piece.removeComponent<Rigidbody2D>();
  scene.destroy(piece);
  tick();
  EXPECT_EQ(scene.physics().bodyCount(), 1);
  GameObject& other = body("other", {2.0f, -4.0f}, rect(0.5f, 0.5f), true);
  tick();
  // Here the collider alone goes. The Box2D body stays with nothing to collide with, falls about
  // 4.9 units in the second, and still counts.
  other.removeComponent<PolygonCollider2D>();
  tick(60);
  EXPECT_LT(other.position().y, -6.0f) << "without its collider it falls through the table";
  EXPECT_EQ(scene.physics().bodyCount(), 2);
}

TEST_F(PhysicsTest, DestroyedObjectsTakeTheirBodiesWithThem) {
  GameObject& pool = scene.createObject("pool");
  table();
  for (int i = 0; i < 3; ++i)
    body("piece" + std::to_string(i), {static_cast<float>(i) * 2.0f - 2.0f, -3.0f}, rect(0.5f, 0.5f), true,
         &pool);
  tick(5);
  // The table and three pieces. Destroying their parent has to reach the bodies of its children
  // too.
  EXPECT_EQ(scene.physics().bodyCount(), 4);
  scene.destroy(pool);
  tick();
  EXPECT_EQ(scene.physics().bodyCount(), 1);
}

TEST(PhysicsSceneTest, SceneWithLiveBodiesAndContactsClosesCleanly) {
  // Held by a pointer so that the test itself decides when the scene is destroyed, with its bodies
  // and contacts still in use.
  auto scene = std::make_unique<Scene>("closing");
  GameObject& t = scene->createObject("table");
  t.addComponent<PolygonCollider2D>().setPoints(rect(5, 0.5f));
  GameObject& box = scene->createObject("box");
  box.setPosition({0, 1, 0});
  box.addComponent<PolygonCollider2D>().setPoints(rect(0.5f, 0.5f));
  box.addComponent<Rigidbody2D>();
  for (int i = 0; i < 60; ++i) scene->physics().step(kDt);
  ASSERT_EQ(scene->physics().bodyCount(), 2);
  // Without a live contact the destruction below would not exercise the case in the test's name.
  ASSERT_GT(Box2DAccess::world(scene->physics()).GetContactCount(), 0);
  scene.reset();  // the sanitizers check that nothing dangles on the way out
}

TEST_F(PhysicsTest, ScaleZeroCollidesWithNothingAndTheColliderGrowsWithScale) {
  GameObject& t = table();
  t.setLocalScale({0, 0, 1});
  GameObject& faller = body("faller", {0.0f, -3.0f}, rect(0.5f, 0.5f), true);
  tick(90);
  EXPECT_LT(faller.position().y, -7.0f) << "fell through the unscaled table";
  // The body is still there but carries no fixtures: at scale 0 the outline has no area to make a
  // shape from.
  EXPECT_EQ(bodyOf(t)->GetFixtureList(), nullptr);

  // Pop in: 0 -> 1.2 -> 1, the collider rebuilt at each scale.
  const float popIn[] = {0.3f, 0.6f, 1.2f, 1.1f, 1.0f};
  // The collider's own bounds and the shape in Box2D are both checked at each scale; 0.3, for
  // example, gives a width of 20 x 0.3 = 6.
  for (float s : popIn) {
    t.setLocalScale({s, s, 1});
    tick();
    const Bounds b = t.getComponent<PolygonCollider2D>()->bounds();
    EXPECT_NEAR(b.size().x, 20.0f * s, 1e-4f);
    b2AABB aabb = bodyOf(t)->GetFixtureList()->GetAABB(0);
    // The rectangle is a single part, so the first fixture spans the whole table. Box2D's box
    // includes a thin skin around polygons, hence the wider tolerance.
    EXPECT_NEAR(aabb.upperBound.x - aabb.lowerBound.x, 20.0f * s, 0.05f);
  }
  GameObject& lander = body("lander", {0.0f, -3.0f}, rect(0.5f, 0.5f), true);
  // After all the rebuilding the table must carry a piece just as an untouched one does, half a
  // box above its top at -5.
  settle(lander);
  EXPECT_NEAR(lander.position().y, -4.5f, 0.02f);

  // A dynamic piece at scale 0 also passes through everything.
  GameObject& ghost = body("ghost", {3.0f, -3.0f}, rect(0.5f, 0.5f), true);
  // Set before the first tick, so the piece never has a shape in Box2D. In 1.5 s it falls about 11
  // units.
  ghost.setLocalScale({0, 0, 1});
  tick(90);
  EXPECT_LT(ghost.position().y, -7.0f);
}

TEST_F(PhysicsTest, BoundsFollowPoseScaleAndParent) {
  GameObject& layer = scene.createObject("phyLayer");
  layer.setPosition({1, 2, 3});
  layer.setLocalScale({2, 2, 1});
  GameObject& o = body("o", {0, 0}, rect(1.0f, 0.5f), false, &layer);
  // Replaces the world position given to body(). The parent's scale of 2 doubles the local 1, so
  // the centre is at x = 1 + 2 = 3 and y = 2. The outline of 2 x 1 becomes 1 x 2 by the turn and 2
  // x 4 by the scale.
  o.setLocalPosition({1, 0, 0});
  o.setLocalEulerAngles({0, 0, 90});
  const Bounds b = o.getComponent<PolygonCollider2D>()->bounds();
  EXPECT_NEAR(b.min.x, 2.0f, 1e-5f);  // centre (3, 2), 2 wide and 4 high after the quarter turn
  EXPECT_NEAR(b.max.x, 4.0f, 1e-5f);
  EXPECT_NEAR(b.min.y, 0.0f, 1e-5f);
  EXPECT_NEAR(b.max.y, 4.0f, 1e-5f);
  EXPECT_FLOAT_EQ(b.min.z, 3.0f);
}

TEST_F(PhysicsTest, PosesSetByCodeMoveBodiesDirectly) {
  GameObject& t = table();
  GameObject& box = body("box", {0.0f, -4.0f}, rect(0.5f, 0.5f), true);
  settle(box);
  auto* rb = box.getComponent<Rigidbody2D>();

  // The box sleeps at this point, so the new position has to reach Box2D without the solver moving
  // anything.
  box.setPosition({3.0f, box.position().y, 0.0f});
  box.setEulerAngles({0, 0, 0});
  tick();
  EXPECT_FLOAT_EQ(Box2DAccess::body(*rb)->GetPosition().x, 3.0f);
  EXPECT_NEAR(box.position().x, 3.0f, 1e-4f);

  // The field shift: table and piece moved down together by code; the piece stays on it.
  const float down = 2.5f;
  // Both go down by the same 2.5, so the gap between them does not change and the box should
  // neither drop nor be pushed up. The table's centre ends at -5.5 - 2.5 = -8.
  t.setPosition(t.position() - Vec3{0, down, 0});
  box.setPosition(box.position() - Vec3{0, down, 0});
  const Vec3 shifted = box.position();
  tick();
  EXPECT_FLOAT_EQ(bodyOf(t)->GetPosition().y, -5.5f - down);
  settle(box);
  EXPECT_NEAR(box.position().y, shifted.y, 0.02f);
  EXPECT_NEAR(box.position().x, 3.0f, 0.02f);
}

TEST_F(PhysicsTest, BodiesUnderRotatedParentsWriteBackWorldPoses) {
  GameObject& layer = scene.createObject("phyLayer");
  layer.setPosition({2, 1, 0});
  layer.setLocalEulerAngles({0, 0, 30});
  GameObject& pool = scene.createObject("pool", &layer);
  pool.setLocalPosition({1, 0, 5});
  GameObject& piece = body("piece", {0.0f, 3.0f}, rect(0.5f, 0.5f), true, &pool);
  // A world position under a parent that is itself moved and turned. Box2D knows only x, y and one
  // angle; the depth of 7 and the tilts of 10 and 20 set here must come through the write-back
  // unchanged.
  piece.setPosition({0.0f, 3.0f, 7.0f});
  piece.setEulerAngles({10, 20, 45});
  tick();
  auto* b = Box2DAccess::body(*piece.getComponent<Rigidbody2D>());
  // The angle handed to Box2D is the world angle of 45 degrees in radians, not the 15 that remain
  // relative to the turned parent.
  EXPECT_NEAR(b->GetAngle(), degToRad(45.0f), 1e-5f);
  tick(20);
  EXPECT_NEAR(piece.position().x, b->GetPosition().x, 1e-4f);
  EXPECT_NEAR(piece.position().y, b->GetPosition().y, 1e-4f);
  // Twenty-one ticks of free fall take a little more than 0.6 units off the height of 3.
  EXPECT_LT(piece.position().y, 2.5f);
  EXPECT_NEAR(piece.eulerAngles().x, 10.0f, 1e-5f);
  EXPECT_NEAR(piece.eulerAngles().y, 20.0f, 1e-5f);
  EXPECT_NEAR(piece.position().z, 7.0f, 1e-5f);
}

TEST_F(PhysicsTest, ContinuousDetectionStopsAFastPieceThatDiscreteLetsThrough) {
  struct Case {
    CollisionDetectionMode2D mode;
    bool passes;
  };
  for (const Case c :
       {Case{CollisionDetectionMode2D::Discrete, true}, Case{CollisionDetectionMode2D::Continuous, false}}) {
    // A scene for each mode, so the second shot does not meet what the first left behind.
    Scene local("tunnel");
    // A thin heavy plate that floats, and a small fast piece shot at it.
    GameObject& plate = local.createObject("plate");
    plate.addComponent<PolygonCollider2D>().setPoints(rect(2.0f, 0.02f));
    // The plate gets a body on purpose: Box2D checks fast bodies against static ones in any case,
    // and the bullet flag matters only between dynamic bodies.
    auto& plateBody = plate.addComponent<Rigidbody2D>();
    plateBody.setGravityScale(0.0f);
    // So much heavier than the shot that a hit hardly moves it, which keeps the stopped shot near
    // the plate.
    plateBody.setMass(1000.0f);
    // Box2D caps motion at b2_maxTranslation (2 m) per step; this crosses the plate in one.
    GameObject& shot = local.createObject("shot");
    shot.setPosition({0, 1.1f, 0});
    shot.addComponent<PolygonCollider2D>().setPoints(rect(0.05f, 0.05f));
    auto& shotBody = shot.addComponent<Rigidbody2D>();
    shotBody.setGravityScale(0.0f);
    shotBody.setCollisionDetection(c.mode);
    // 100 units a second is 1.67 a step, so the first step would take the shot from 1.1 to about
    // -0.57, past a plate only 0.04 thick. No discrete position overlaps it.
    shotBody.setVelocity({0, -100});
    for (int i = 0; i < 10; ++i) local.physics().step(kDt);
    EXPECT_EQ(Box2DAccess::body(shotBody)->IsBullet(), c.mode == CollisionDetectionMode2D::Continuous);
    EXPECT_EQ(shot.position().y < -1.0f, c.passes)
        << "mode " << static_cast<int>(c.mode) << " y " << shot.position().y;
  }
}

TEST_F(PhysicsTest, BodySettingsReachBox2D) {
  GameObject& o = body("o", {0, 0}, rect(0.5f, 0.5f), true);
  auto* rb = o.getComponent<Rigidbody2D>();
  rb->setDrag(0.2f);
  rb->setAngularDrag(2.0f);
  rb->setGravityScale(1.41f);
  rb->setSleepMode(RigidbodySleepMode2D::NeverSleep);
  // Settings are copied to Box2D with the step, so the body can be looked up only after it.
  tick();
  b2Body* b = Box2DAccess::body(*rb);
  EXPECT_FLOAT_EQ(b->GetLinearDamping(), 0.2f);
  EXPECT_FLOAT_EQ(b->GetAngularDamping(), 2.0f);
  EXPECT_FLOAT_EQ(b->GetGravityScale(), 1.41f);
  EXPECT_FALSE(b->IsSleepingAllowed());
  EXPECT_FALSE(b->IsBullet());
  EXPECT_EQ(scene.physics().gravity(), (Vec2{0.0f, -9.81f}));
}

TEST_F(PhysicsTest, NeverSleepingPieceStaysAwakeOnTheTable) {
  table();
  GameObject& box = body("box", {0.0f, -4.0f}, rect(0.5f, 0.5f), true);
  box.getComponent<Rigidbody2D>()->setSleepMode(RigidbodySleepMode2D::NeverSleep);
  // Ten seconds, far longer than the half second of rest after which Box2D lets a body sleep.
  tick(600);
  EXPECT_FALSE(box.getComponent<Rigidbody2D>()->isSleeping());
}

TEST_F(PhysicsTest, SharedMaterialChangesReachTheFixtures) {
  table();
  GameObject& box = body("box", {0.0f, -4.5f}, rect(0.5f, 0.5f), true);
  auto material = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{"table", 10.0f, 0.0f});
  box.getComponent<PolygonCollider2D>()->setSharedMaterial(material);
  tick();
  // The pointer is used again after the material changes, so this also relies on the fixture being
  // updated in place and not rebuilt.
  const b2Fixture* f = Box2DAccess::body(*box.getComponent<Rigidbody2D>())->GetFixtureList();
  EXPECT_FLOAT_EQ(f->GetFriction(), 10.0f);
  // Written straight into the shared material, without telling the collider; the next step has to
  // notice it.
  material->friction = 0.1f;
  material->bounciness = 0.5f;
  tick();
  EXPECT_FLOAT_EQ(f->GetFriction(), 0.1f);
  EXPECT_FLOAT_EQ(f->GetRestitution(), 0.5f);
}

TEST_F(PhysicsTest, FrictionDecidesWhetherAPieceSlidesOffASlope) {
  for (const float friction : {0.0f, 10.0f}) {
    Scene local("slope");
    GameObject& ramp = local.createObject("ramp");
    ramp.setEulerAngles({0, 0, -30});
    auto& rampCollider = ramp.addComponent<PolygonCollider2D>();
    rampCollider.setPoints(rect(5.0f, 0.2f));
    // The same material goes on ramp and box, because Box2D mixes the friction of both surfaces;
    // one of them at 0 would already make the contact slippery.
    auto material = std::make_shared<PhysicsMaterial2D>(PhysicsMaterial2D{"m", friction, 0.0f});
    rampCollider.setSharedMaterial(material);
    GameObject& box = local.createObject("box");
    // The ramp's surface normal is (0.5, 0.866). Half the ramp's thickness and half the box, 0.2 +
    // 0.5 = 0.7 along it, give (0.35, 0.606).
    box.setPosition({0.35f, 0.606f, 0});  // resting on the ramp's surface
    box.setEulerAngles({0, 0, -30});
    auto& boxCollider = box.addComponent<PolygonCollider2D>();
    boxCollider.setPoints(rect(0.5f, 0.5f));
    boxCollider.setSharedMaterial(material);
    box.addComponent<Rigidbody2D>();
    for (int i = 0; i < 60; ++i) local.physics().step(kDt);
    // Without friction the box slides about 2.4 units along the slope in one second, some 2.1 of
    // them in x. To hold at 30 degrees a friction above tan 30, about 0.58, is needed, and 10 is
    // far more.
    EXPECT_EQ(box.position().x > 1.0f, friction == 0.0f)
        << "friction " << friction << " x " << box.position().x;
  }
}

TEST_F(PhysicsTest, RunsRepeatExactly) {
  // Builds and runs the same pile from scratch. Tilted concave pieces, staggered in x and landing
  // on each other, make many contacts, so any dependence on addresses or leftover state would soon
  // change a pose.
  auto run = [] {
    Scene local("again");
    GameObject& t = local.createObject("table");
    t.setPosition({0, -5, 0});
    t.addComponent<PolygonCollider2D>().setPoints(rect(4, 0.5f));
    std::vector<GameObject*> pieces;
    for (int i = 0; i < 6; ++i) {
      GameObject& p = local.createObject("p" + std::to_string(i));
      p.setPosition({0.3f * static_cast<float>(i % 3) - 0.3f, static_cast<float>(i) * 1.5f - 3.0f, 0});
      p.setEulerAngles({0, 0, static_cast<float>(i) * 17.0f});
      p.addComponent<PolygonCollider2D>().setPoints(i % 2 ? arch() : ell());
      p.addComponent<Rigidbody2D>().setUseAutoMass(i % 2 == 0);
      pieces.push_back(&p);
    }
    for (int i = 0; i < 300; ++i) local.physics().step(kDt);
    std::vector<Vec3> poses;
    for (GameObject* p : pieces) {
      poses.push_back(p->position());
      poses.push_back(p->eulerAngles());
    }
    return poses;
  };
  // Compared without tolerance: the two runs must agree to the last bit.
  EXPECT_EQ(run(), run());
}

TEST_F(PhysicsTest, DisabledOrInactiveCollidersTakePartInNothing) {
  table();
  GameObject& box = body("box", {0.0f, -4.0f}, rect(0.5f, 0.5f), true);
  settle(box);
  box.getComponent<PolygonCollider2D>()->setEnabled(false);
  // The box was asleep on the table, and a sleeping body does not start falling by itself.
  box.getComponent<Rigidbody2D>()->wakeUp();
  tick(60);
  EXPECT_LT(box.position().y, -6.0f) << "fell through the table";

  GameObject& other = body("other", {3.0f, 5.0f}, rect(0.5f, 0.5f), true);
  tick(5);
  // The object is inactive while in full fall, so holding still shows that its body is left out of
  // the simulation and not merely at rest.
  other.setActive(false);
  const Vec3 at = other.position();
  tick(30);
  EXPECT_EQ(other.position(), at) << "an inactive body is not simulated";
  other.setActive(true);
  tick(5);
  EXPECT_LT(other.position().y, at.y);
}

TEST_F(PhysicsTest, AColliderLeftAloneForLongStillTakesEveryChange) {
  // A collider that neither moved nor changed for many steps is passed over quickly; every
  // change to it, its object, a parent or its body must still reach Box2D at the next step.
  // Each case has a fixed collider 20 wide of its own, 100 apart, under a holder at x0.
  struct Case {
    const char* what;
    std::function<void(GameObject& holder, GameObject& fixed, float x0)> change;
    std::function<bool(const b2Body& body, float x0)> reached;
  };
  // Measures the first fixture, which is the whole collider as long as the outline is a rectangle.
  // It includes Box2D's thin skin, so the cases compare with a tolerance of 0.1.
  auto width = [](const b2Body& b) {
    const b2AABB box = b.GetFixtureList()->GetAABB(0);
    return box.upperBound.x - box.lowerBound.x;
  };
  // The expected numbers follow from a collider 20 wide at y = -5.5: half extent 2 gives a width
  // of 4, scale 0.5 gives 10, and a holder raised by 2 brings the collider to -3.5.
  const Case cases[] = {
      {"trigger",
       [](GameObject&, GameObject& f, float) { f.getComponent<PolygonCollider2D>()->setTrigger(true); },
       [](const b2Body& b, float) { return b.GetFixtureList()->IsSensor(); }},
      {"shape",
       [](GameObject&, GameObject& f, float) {
         f.getComponent<PolygonCollider2D>()->setPoints(rect(2.0f, 0.5f));
       },
       [&](const b2Body& b, float) { return std::abs(width(b) - 4.0f) < 0.1f; }},
      {"scale",
       [](GameObject&, GameObject& f, float) {
         f.setLocalScale({0.5f, 1.0f, 1.0f});
       },
       [&](const b2Body& b, float) { return std::abs(width(b) - 10.0f) < 0.1f; }},
      {"moved",
       [](GameObject&, GameObject& f, float x0) {
         f.setPosition({x0 + 3.0f, -5.5f, 0.0f});
       },
       [](const b2Body& b, float x0) { return std::abs(b.GetPosition().x - x0 - 3.0f) < 1e-4f; }},
      {"parent moved",
       [](GameObject& holder, GameObject&, float x0) {
         holder.setPosition({x0, 2.0f, 0.0f});
       },
       [](const b2Body& b, float) { return std::abs(b.GetPosition().y + 3.5f) < 1e-4f; }},
      {"body added", [](GameObject&, GameObject& f, float) { f.addComponent<Rigidbody2D>(); },
       [](const b2Body& b, float) { return b.GetType() == b2_dynamicBody; }},
      {"material changed in place",
       [](GameObject&, GameObject& f, float) {
         f.getComponent<PolygonCollider2D>()->sharedMaterial()->friction = 3.0f;
       },
       [](const b2Body& b, float) { return b.GetFixtureList()->GetFriction() == 3.0f; }},
  };
  std::vector<std::pair<GameObject*, GameObject*>> made;
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float x0 = 100.0f * static_cast<float>(i);
    GameObject& holder = scene.createObject(std::string("holder ") + cases[i].what);
    holder.setPosition({x0, 0.0f, 0.0f});
    GameObject& fixed =
        body(std::string("fixed ") + cases[i].what, {x0, -5.5f}, rect(10.0f, 0.5f), false, &holder);
    // A material for each collider, so the change made in place reaches one case and not its
    // neighbours.
    fixed.getComponent<PolygonCollider2D>()->setSharedMaterial(std::make_shared<PhysicsMaterial2D>());
    made.emplace_back(&holder, &fixed);
  }
  // Two seconds without a change, so that every collider counts as unchanged for long before the
  // first one is touched.
  tick(120);
  for (size_t i = 0; i < std::size(cases); ++i) {
    const float x0 = 100.0f * static_cast<float>(i);
    const b2Body* before = bodyOf(*made[i].second);
    ASSERT_NE(before, nullptr) << cases[i].what;
    // The proof must fail first; otherwise a condition that already held would pass without the
    // change having arrived.
    EXPECT_FALSE(cases[i].reached(*before, x0)) << cases[i].what << " before the change";
    cases[i].change(*made[i].first, *made[i].second, x0);
    tick();
    // Looked up again instead of reusing the earlier pointer, as adding a Rigidbody2D can put the
    // collider on another Box2D body.
    const b2Body* after = bodyOf(*made[i].second);
    ASSERT_NE(after, nullptr) << cases[i].what;
    EXPECT_TRUE(cases[i].reached(*after, x0)) << cases[i].what;
  }
}

TEST_F(PhysicsTest, DisabledBodyHoldsStillAndResumesWhenEnabled) {
  GameObject& box = body("box", {0.0f, 5.0f}, rect(0.5f, 0.5f), true);
  auto* rb = box.getComponent<Rigidbody2D>();
  rb->setEnabled(false);
  tick(10);
  EXPECT_EQ(box.position().y, 5.0f);
  // Its collider rides on the disabled body and meets nothing.
  GameObject& faller = body("faller", {0.0f, 7.0f}, rect(0.5f, 0.5f), true);
  // One second of fall takes this piece from 7 to about 2. A box that still collided would stop it
  // at 6.
  tick(60);
  EXPECT_LT(faller.position().y, 4.0f);
  rb->setEnabled(true);
  tick(5);
  EXPECT_LT(box.position().y, 5.0f);
}

// --- outline decomposition ---

struct OutlineCase {
  const char* name;
  std::vector<Vec2> outline;
  // A lower limit for the number of parts, so that a decomposition which wrongly returns one part
  // is noticed.
  size_t minParts;
};

class DecompositionTest : public ::testing::TestWithParam<OutlineCase> {};

std::vector<Vec2> comb() {
  // A bar 9 wide with five teeth 1 wide and 2 high: 20 vertices, strongly concave.
  std::vector<Vec2> p{{0, 0}, {9, 0}};
  // Goes along the teeth from right to left, which keeps the outline counter-clockwise after the
  // bottom edge. Each tooth adds its two top corners and, except for the last, the two corners of
  // the notch beside it: 2 + 10 + 8 = 20.
  for (int i = 4; i >= 0; --i) {
    const float x = 2.0f * static_cast<float>(i);
    p.push_back({x + 1, 3});
    p.push_back({x, 3});
    if (i > 0) {
      p.push_back({x, 1});
      p.push_back({x - 1, 1});
    }
  }
  return p;
}

// Takes a copy and turns its winding round, so the same shape can be tried clockwise.
std::vector<Vec2> reversed(std::vector<Vec2> p) {
  std::reverse(p.begin(), p.end());
  return p;
}

// Points on the unit circle, counter-clockwise. With n = 16 the outline is convex but still has
// more vertices than one Box2D polygon may have.
std::vector<Vec2> circle(int n) {
  std::vector<Vec2> p;
  for (int i = 0; i < n; ++i) {
    const float a = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(n);
    p.push_back({std::cos(a), std::sin(a)});
  }
  return p;
}

TEST_P(DecompositionTest, SplitsIntoSmallConvexPartsCoveringTheOutline) {
  const ConvexDecomposition d = decomposePolygon(GetParam().outline);
  EXPECT_FALSE(d.usedHull);
  ASSERT_GE(d.parts.size(), GetParam().minParts);
  float total = 0.0f;
  for (const auto& part : d.parts) {
    ASSERT_GE(part.size(), 3u);
    EXPECT_LE(part.size(), static_cast<size_t>(kMaxPolygonVertices));
    for (size_t i = 0; i < part.size(); ++i) {
      // Takes three neighbouring vertices at a time, wrapping round the end. A cross product of
      // zero or more means a left turn or a straight line; the tiny negative limit allows for
      // rounding.
      const Vec2 a = part[i], b = part[(i + 1) % part.size()], c = part[(i + 2) % part.size()];
      EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-6f) << "not convex, ccw";
    }
    total += polygonArea(part);
  }
  // Parts are counter-clockwise and add up as positive areas, while a clockwise outline has a
  // negative one, hence the absolute value.
  EXPECT_NEAR(total, std::fabs(polygonArea(GetParam().outline)), 1e-4f);
}

// The sixteen-sided outline needs three parts: cutting it into two gives 16 + 2 = 18 vertices to
// place, more than two polygons of 8 can hold. The last case repeats a point, closes on its first
// one and has a point in the middle of an edge, yet must stay one square.
INSTANTIATE_TEST_SUITE_P(
    Outlines, DecompositionTest,
    ::testing::Values(OutlineCase{"square", rect(1, 1), 1},
                      OutlineCase{"squareClockwise", reversed(rect(1, 1)), 1}, OutlineCase{"arch", arch(), 2},
                      OutlineCase{"archClockwise", reversed(arch()), 2}, OutlineCase{"ell", ell(), 2},
                      OutlineCase{"comb", comb(), 5}, OutlineCase{"sixteenGon", circle(16), 3},
                      OutlineCase{"withDuplicatesAndCollinear",
                                  {{0, 0}, {1, 0}, {1, 0}, {2, 0}, {2, 2}, {0, 2}, {0, 0}},
                                  1}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(DecompositionEdgeTest, SelfIntersectingOutlineFallsBackToItsHull) {
  // The edges cross at (1, 1). The hull is the full 2 x 2 square, so its area is 4.
  const std::vector<Vec2> bowtie = {{0, 0}, {2, 2}, {2, 0}, {0, 2}};
  const ConvexDecomposition d = decomposePolygon(bowtie);
  EXPECT_TRUE(d.usedHull);
  ASSERT_EQ(d.parts.size(), 1u);
  EXPECT_NEAR(polygonArea(d.parts[0]), 4.0f, 1e-5f);

  std::vector<std::string> warnings;
  setLogSink([&](LogLevel level, std::string_view line) {
    if (level == LogLevel::Warning) warnings.emplace_back(line);
  });
  PolygonCollider2D collider;
  collider.setPoints(bowtie);
  // Taken out before the first assertion, since a failing ASSERT would return and leave a sink
  // that refers to a dead local.
  setLogSink(nullptr);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("convex hull"), std::string::npos);
}

TEST(DecompositionEdgeTest, DegenerateOutlinesGiveNoParts) {
  // In turn: nothing, too few points, points on one line, one point three times, and a coordinate
  // that is not a number.
  const std::vector<std::vector<Vec2>> cases = {{},
                                                {{0, 0}, {1, 1}},
                                                {{0, 0}, {1, 1}, {2, 2}},
                                                {{0, 0}, {0, 0}, {0, 0}},
                                                {{0, 0}, {1, 0}, {std::nanf(""), 1}}};
  for (const auto& outline : cases)
    EXPECT_TRUE(decomposePolygon(outline).parts.empty()) << outline.size() << " points";
}

TEST(DecompositionEdgeTest, PartsTooSmallForBox2DAreRefused) {
  b2PolygonShape shape;
  EXPECT_TRUE(makePolygonShape(rect(0.5f, 0.5f), shape));
  EXPECT_EQ(shape.m_count, 4);
  // A square 0.001 wide lies far below Box2D's slop of 0.005. Its polygon shape asserts on points
  // that collapse into each other, so the refusal has to come before it is set.
  EXPECT_FALSE(makePolygonShape(rect(0.0005f, 0.0005f), shape));
  EXPECT_FALSE(makePolygonShape(rect(1.0f, 0.0f), shape));
  EXPECT_FALSE(makePolygonShape({{0, 0}, {0, 0}, {0, 0}}, shape));
}

// The part of `subject` inside the convex counter-clockwise `clip` (subject may be concave: the
// area of what is left is still right).
std::vector<Vec2> clipToConvex(std::vector<Vec2> subject, const std::vector<Vec2>& clip) {
  // Cuts the subject with one clip edge after another and keeps what lies to the left, which is
  // the inside of a counter-clockwise outline. Once nothing is left there is no more to cut, and
  // the empty result has area 0.
  for (size_t i = 0; i < clip.size() && !subject.empty(); ++i) {
    const Vec2 a = clip[i], b = clip[(i + 1) % clip.size()];
    const auto side = [&](Vec2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    std::vector<Vec2> kept;
    for (size_t j = 0; j < subject.size(); ++j) {
      const Vec2 p = subject[j], q = subject[(j + 1) % subject.size()];
      const float sp = side(p), sq = side(q);
      // Points exactly on the edge are kept, so parts that only share an edge leave a sliver of
      // zero area.
      if (sp >= 0) kept.push_back(p);
      if ((sp >= 0) != (sq >= 0)) {
        // How far along p to q the edge is crossed: distances of 3 and -1 give 3 / 4. The divisor
        // cannot be zero, since one of the two is negative and the other is not.
        const float t = sp / (sp - sq);
        kept.push_back({p.x + t * (q.x - p.x), p.y + t * (q.y - p.y)});
      }
    }
    subject = std::move(kept);
  }
  return subject;
}

TEST(DecompositionEdgeTest, CarOutlinesSplitIntoDisjointPartsThatFillThemExactly) {
  size_t totalParts = 0, firstVertexParts = 0;
  for (int n = 1; n <= 36; ++n) {
    const std::string car = "car" + std::to_string(n);
    std::ifstream in(std::filesystem::path(TEETER_RESOURCE_DIR) / "Prefabs" / (car + ".json"));
    ASSERT_TRUE(in) << car;
    const nlohmann::json prefab = nlohmann::json::parse(in);
    std::vector<Vec2> outline;
    // Gathers the points of the prefab's polygon collider into one outline, which expects a single
    // such collider per prefab. If there is none, the area check below fails.
    for (const auto& component : prefab["components"])
      if (component["type"] == "PolygonCollider2D")
        for (const auto& p : component["points"]) outline.push_back({p[0].get<float>(), p[1].get<float>()});
    const float outlineArea = std::fabs(polygonArea(outline));
    ASSERT_GT(outlineArea, 0.1f) << car;

    const ConvexDecomposition d = decomposePolygon(outline);
    EXPECT_FALSE(d.usedHull) << car;
    totalParts += d.parts.size();
    // The simpler splitting runs on the same outlines to give a figure to compare with at the end.
    firstVertexParts += decomposePolygon(outline, Splitting::FirstVertex).parts.size();
    float total = 0.0f;
    for (size_t i = 0; i < d.parts.size(); ++i) {
      const auto& part = d.parts[i];
      ASSERT_GE(part.size(), 3u) << car;
      EXPECT_LE(part.size(), static_cast<size_t>(kMaxPolygonVertices)) << car;
      for (size_t k = 0; k < part.size(); ++k) {
        const Vec2 a = part[k], b = part[(k + 1) % part.size()], c = part[(k + 2) % part.size()];
        EXPECT_GE((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x), -1e-6f) << car << " part not convex";
      }
      // Clipping the outline to a part must leave the part's full area; if some of the part stuck
      // out of the outline, less would remain.
      const float area = polygonArea(part);
      total += area;
      // Inside the outline, and overlapping no other part.
      EXPECT_NEAR(std::fabs(polygonArea(clipToConvex(outline, part))), area, 1e-4f) << car << " part " << i;
      // Starts after i, so each pair of parts is clipped once.
      for (size_t j = i + 1; j < d.parts.size(); ++j)
        EXPECT_NEAR(std::fabs(polygonArea(clipToConvex(d.parts[j], part))), 0.0f, 1e-4f)
            << car << " parts " << i << " and " << j;
    }
    // Disjoint parts inside the outline whose areas add up to its own cover it whole.
    EXPECT_NEAR(total, outlineArea, 1e-4f) << car;
  }
  // Each part costs contacts against every piece it touches: ear clipping from the first vertex
  // alone gives 195 parts for these outlines.
  EXPECT_EQ(firstVertexParts, 195u);
  // Leaves some room for changes to the splitting while keeping it clearly below the 195 of the
  // simple method.
  EXPECT_LE(totalParts, 150u);
}

// --- file entries ---

TEST(PhysicsRegistryTest, BuildsComponentsFromFileEntries) {
  // The types have to be registered before createComponent() can find them. Both registry tests do
  // it themselves, so either can run alone.
  registerPhysicsComponents();
  auto made = createComponent("Rigidbody2D", nlohmann::json::parse(R"({"type": "Rigidbody2D", "mass": 3,
      "useAutoMass": true, "drag": 0.2, "angularDrag": 2, "gravityScale": 0.5, "continuous": true,
      "neverSleep": true})"));
  auto* rb = dynamic_cast<Rigidbody2D*>(made.get());
  ASSERT_NE(rb, nullptr);
  EXPECT_TRUE(rb->useAutoMass());
  EXPECT_FLOAT_EQ(rb->drag(), 0.2f);
  EXPECT_FLOAT_EQ(rb->angularDrag(), 2.0f);
  EXPECT_FLOAT_EQ(rb->gravityScale(), 0.5f);
  EXPECT_EQ(rb->collisionDetection(), CollisionDetectionMode2D::Continuous);
  EXPECT_EQ(rb->sleepMode(), RigidbodySleepMode2D::NeverSleep);
  // While automatic mass is on, mass() does not show the value from the entry; switching it off
  // brings out the 3 that was stored.
  rb->setUseAutoMass(false);
  EXPECT_FLOAT_EQ(rb->mass(), 3.0f);

  auto defaults = createComponent("Rigidbody2D", nlohmann::json::parse(R"({"type": "Rigidbody2D"})"));
  auto* plain = dynamic_cast<Rigidbody2D*>(defaults.get());
  ASSERT_NE(plain, nullptr);
  EXPECT_FLOAT_EQ(plain->mass(), 1.0f);
  EXPECT_FALSE(plain->useAutoMass());
  EXPECT_EQ(plain->collisionDetection(), CollisionDetectionMode2D::Discrete);
  EXPECT_EQ(plain->sleepMode(), RigidbodySleepMode2D::StartAwake);

  auto collider = createComponent("PolygonCollider2D", nlohmann::json::parse(R"({"type": "PolygonCollider2D",
      "points": [[0, 0], [2, 0], [2, 1], [0, 1]], "trigger": true, "friction": 10})"));
  auto* pc = dynamic_cast<PolygonCollider2D*>(collider.get());
  ASSERT_NE(pc, nullptr);
  EXPECT_EQ(pc->points().size(), 4u);
  EXPECT_TRUE(pc->isTrigger());
  // Naming friction alone is enough to get a material, with the bounciness left at 0. The entry
  // further down names neither and gets no material at all.
  ASSERT_NE(pc->sharedMaterial(), nullptr);
  EXPECT_FLOAT_EQ(pc->sharedMaterial()->friction, 10.0f);
  EXPECT_FLOAT_EQ(pc->sharedMaterial()->bounciness, 0.0f);

  auto bare =
      createComponent("PolygonCollider2D", nlohmann::json::parse(R"({"points": [[0, 0], [1, 0], [0, 1]]})"));
  EXPECT_EQ(dynamic_cast<PolygonCollider2D*>(bare.get())->sharedMaterial(), nullptr);
}

TEST(PhysicsRegistryTest, BadFieldsAreClearErrors) {
  registerPhysicsComponents();
  // Each row has one fault: a wrong type, a value out of range, a missing outline, too few points,
  // or a point with one coordinate. The number 1 is not accepted for a true or false field.
  const char* bad[][2] = {
      {"Rigidbody2D", R"({"mass": "heavy"})"},
      {"Rigidbody2D", R"({"mass": 0})"},
      {"Rigidbody2D", R"({"drag": -1})"},
      {"Rigidbody2D", R"({"continuous": 1})"},
      {"PolygonCollider2D", R"({})"},
      {"PolygonCollider2D", R"({"points": [[0, 0], [1, 0]]})"},
      {"PolygonCollider2D", R"({"points": [[0, 0], [1], [0, 1]]})"},
      {"PolygonCollider2D", R"({"points": [[0, 0], [1, 0], [0, 1]], "friction": -1})"},
      {"PolygonCollider2D", R"({"points": [[0, 0], [1, 0], [0, 1]], "trigger": "yes"})"},
  };
  // The JSON is parsed inside the check, but nlohmann's parse errors are not runtime_errors, so a
  // row with broken syntax fails instead of passing for the wrong reason.
  for (const auto& [type, entry] : bad)
    EXPECT_THROW(createComponent(type, nlohmann::json::parse(entry)), std::runtime_error)
        << type << " " << entry;
}

// --- the module's boundary ---

// Box2D stays behind physics.h: the header names no Box2D type, and no source outside the
// physics module includes Box2D or the module's private header.
TEST(PhysicsBoundaryTest, OnlyThePhysicsSourcesSeeBox2D) {
  namespace fs = std::filesystem;
  const fs::path src = fs::path(TEETER_SOURCE_DIR) / "src";
  // Gives an empty string for a file that cannot be opened, so callers have to check for that
  // themselves.
  auto readAll = [](const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string header = readAll(src / "platform" / "physics.h");
  // An empty text names no Box2D type either, so a header that was moved or renamed must fail here
  // rather than pass the search.
  ASSERT_FALSE(header.empty());
  // Finds names such as b2World or b2_dynamicBody as well as an include of box2d. The whole text
  // is searched, so a mention in a comment counts too.
  EXPECT_FALSE(std::regex_search(header, std::regex(R"(\bb2[A-Z_]\w*|#include\s*[<"]box2d)")))
      << "physics.h names Box2D";

  const std::regex box2dInclude(R"(#include\s*[<"](box2d/|platform/physics_box2d\.h))");
  std::vector<std::string> offenders;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(src)) {
    const fs::path& path = entry.path();
    if (!entry.is_regular_file() || (path.extension() != ".h" && path.extension() != ".cpp")) continue;
    // A source belongs to the module when it sits directly in a platform folder and its name
    // starts with physics; a new physics source named otherwise would be reported.
    const bool physicsModule =
        path.parent_path().filename() == "platform" && path.filename().string().starts_with("physics");
    if (!physicsModule && std::regex_search(readAll(path), box2dInclude))
      offenders.push_back(fs::relative(path, src).string());
  }
  // Checked once after the walk, so a failure lists all offending files together.
  EXPECT_TRUE(offenders.empty()) << "includes Box2D: " << ::testing::PrintToString(offenders);
}

}  // namespace
}  // namespace platform
