// The challenge's gold pickups, piece refresh and wind, played through the harness in
// "ChallengeScene", and their rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "app/harness.h"
#include "challenge/challenge_script.h"
#include "challenge/gold_rules.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "platform/ad_video_overlay.h"
#include "platform/analytics.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "services/analytics_reports.h"
#include "stacking/drop.h"
#include "support/ad_options.h"
#include "support/analytics_calls.h"
#include "support/versus_match.h"

namespace {

using platform::GameObject;
using platform::Vec3;
using teeter::ChallengeGold;
using teeter::challengeScript;

class ChallengeGoldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::prepareOneCarProfile(h.prefs());
    analytics = std::make_shared<platform::RecordingAnalytics>();
    platform::services().installAnalytics(analytics);
  }

  // Loads the run on the first seed from 1 up whose wind draw gives a windy run (or a calm
  // one), and runs its first frame: the first spawn.
  challengeScript& startRun(bool windy = false) {
    for (uint64_t seed = 1; seed < 64; ++seed) {
      platform::random().setSeed(seed);
      h.load("ChallengeScene");
      h.step(1);
      if (run().gold.isShowWind == windy) return run();
    }
    throw std::runtime_error("no seed gives the wanted wind");
  }

  challengeScript& run() { return *h.scene().mainCameraObject()->getComponent<challengeScript>(); }
  ChallengeGold& gold() { return run().gold; }
  GameObject& piece() { return *run().field.currentPiece(); }
  GameObject* pickup() { return gold().cold.lock().get(); }
  int money() { return h.prefs().getInt(teeter::keys::kMoney, 0); }
  bool pickupEnabled() { return pickup()->getComponent<platform::Collider2D>()->enabled(); }

  // Releases the current piece where it hovers, as a finger would.
  void release() {
    h.down(540, 900);
    h.step();
    h.up(540, 900);
    h.step();
  }
  // Runs until the released piece settles (or two seconds pass).
  void untilSettled() {
    auto* d = piece().getComponent<teeter::dropSimple>();
    for (int i = 0; i < 240 && !d->ishadGener; ++i) h.step();
    ASSERT_TRUE(d->ishadGener) << "at " << piece().position().x << ", " << piece().position().y << " contact "
                               << d->isDropZore << " body "
                               << (piece().getComponent<platform::Rigidbody2D>() != nullptr);
  }
  // A resting body of the tower, a box of `size` centred at `at`, that gravity leaves alone.
  GameObject& restingBody(Vec3 at, float size = 0.4f) {
    GameObject& o = h.scene().createObject("block");
    o.setPosition({at.x, at.y, 0.0f});
    const float s = size * 0.5f;
    o.addComponent<platform::PolygonCollider2D>().setPoints({{-s, -s}, {s, -s}, {s, s}, {-s, s}});
    o.addComponent<platform::Rigidbody2D>().setGravityScale(0.0f);
    return o;
  }
  // Moves the pickup aside of the falling piece's path, to the table's left end.
  void movePickupAside() {
    const Vec3 at = pickup()->position();
    pickup()->setPosition({-3.0f, at.y + 2.0f, at.z});
  }

  teeter::Harness h;
  std::shared_ptr<platform::RecordingAnalytics> analytics;
};

TEST_F(ChallengeGoldTest, PickupTouchedByTwoRestingPiecesPaysOneGoldOnceInsideTheCollectionWindow) {
  h.prefs().setInt(teeter::keys::kMoney, 7);
  challengeScript& c = startRun();
  ASSERT_NE(pickup(), nullptr) << "the first spawn creates a pickup";
  EXPECT_EQ(c.gameColds.size(), 1u);
  EXPECT_EQ(pickup()->parent()->name(), "colds");
  movePickupAside();

  // Open for half a second after the spawn, closed from then on.
  h.stepSeconds(0.45f);
  EXPECT_TRUE(pickupEnabled());
  h.stepSeconds(0.1f);
  EXPECT_FALSE(pickupEnabled());

  // Two pieces of the tower overlap it: nothing while the window is closed.
  const Vec3 at = pickup()->position();
  GameObject& left = restingBody({at.x - 0.2f, at.y, 0.0f});
  GameObject& right = restingBody({at.x + 0.2f, at.y, 0.0f});
  h.stepSeconds(1.0f);
  EXPECT_EQ(money(), 7);
  ASSERT_NE(pickup(), nullptr);

  // The released piece settles and opens the window: one gold, once. (The next spawn may
  // already have put a new pickup up.)
  const platform::ObjectRef taken = gold().cold;
  release();
  untilSettled();
  h.step(2);
  EXPECT_EQ(money(), 8);
  EXPECT_EQ(taken.lock(), nullptr);
  EXPECT_LE(c.gameColds.size(), 1u);
  EXPECT_EQ(testsupport::rewardCalls(*analytics),
            (std::vector<platform::RewardCall>{{1.0, std::string(teeter::kReasonPickupReward)}}));
  int chimes = 0;
  for (const auto& s : h.audio()->played) chimes += s.clipPath == teeter::kColdSound;
  EXPECT_EQ(chimes, 1);
  // Out of the way of the next pickup, which may come where they stood.
  h.scene().destroy(left);
  h.scene().destroy(right);
  h.stepSeconds(1.0f);
  EXPECT_EQ(money(), 8);
}

// Wherever a pickup can float (x from -3 to 2, 1 to 5 above the tower), no button of the play
// screen covers it.
TEST_F(ChallengeGoldTest, NoButtonCoversAPlaceAPickupCanTake) {
  challengeScript& c = startRun();
  platform::Camera& camera = *h.scene().mainCamera();
  const float top = c.field.getHeightestY();
  const float r = 0.42f;  // the pickup's half size
  GameObject& refresh = *h.scene().findIncludingInactive("advItemBtn");
  refresh.setLocalScale({1.0f, 1.0f, 1.0f});  // as it shows
  for (const char* name : {"rotateBtn", "advItemBtn", "settingBtn"}) {
    const platform::Rect b =
        h.scene().findIncludingInactive(name)->getComponent<platform::RectTransform>()->screenRect();
    for (int x = -3; x <= 2; ++x)
      for (float y = top + 1.0f; y <= top + 5.0f; y += 0.5f) {
        const Vec3 low = camera.worldToScreenPoint({x - r, y - r, teeter::kPickupZ});
        const Vec3 high = camera.worldToScreenPoint({x + r, y + r, teeter::kPickupZ});
        const bool apart = high.x < b.x || low.x > b.x + b.width || high.y < b.y || low.y > b.y + b.height;
        EXPECT_TRUE(apart) << name << " covers a pickup at (" << x << ", " << y << ")";
      }
  }
}

// The whole coin shows, whatever the seed: on a tall phone, whose camera sees the play field as
// wide as a 9:16 picture does without the interface above it, a pickup drawn at x = -3 would
// reach past the left edge by a fifth of itself.
TEST(ChallengeGoldView, EveryPickupShowsWholeInsideThePicture) {
  struct Shape {
    int width, height;
    bool narrow;  // a pickup at -3 would reach past the edge
  } shapes[] = {{540, 960, false}, {389, 692, false}, {600, 800, false}, {360, 840, true}, {412, 915, true}};
  for (const Shape& shape : shapes) {
    teeter::Harness h({.width = shape.width, .height = shape.height});
    testsupport::prepareOneCarProfile(h.prefs());
    int atEdge = 0;
    for (uint64_t seed = 1; seed <= 30; ++seed) {
      platform::random().setSeed(seed);
      h.load("ChallengeScene");
      h.step(1);
      const GameObject* coin =
          h.scene().mainCameraObject()->getComponent<challengeScript>()->gold.cold.lock().get();
      ASSERT_NE(coin, nullptr) << seed;
      const platform::Camera& camera = *h.scene().mainCamera();
      const Vec3 at = coin->position();
      const float half = 0.5f * coin->getComponent<platform::SpriteRenderer>()->localRect().size().x;
      const float left = camera.worldToScreenPoint({at.x - half, at.y, at.z}).x;
      const float right = camera.worldToScreenPoint({at.x + half, at.y, at.z}).x;
      EXPECT_GE(left, -0.01f) << shape.width << "x" << shape.height << " seed " << seed << " x " << at.x;
      EXPECT_LE(right, shape.width + 0.01f) << shape.width << "x" << shape.height << " seed " << seed;
      if (at.x != std::round(at.x)) ++atEdge;
    }
    if (shape.narrow) {
      EXPECT_GT(atEdge, 0) << shape.width << "x" << shape.height << ": some seed draws -3, moved to the edge";
    }
  }
}

TEST_F(ChallengeGoldTest, NoSecondPickupWhileOneExists) {
  challengeScript& c = startRun();
  movePickupAside();
  const GameObject* first = pickup();
  h.stepSeconds(1.5f);
  release();
  untilSettled();
  h.step(2);
  ASSERT_EQ(c.field.roundNum, 2);
  EXPECT_EQ(pickup(), first);
  EXPECT_EQ(c.gameColds.size(), 1u);
  EXPECT_EQ(h.scene().find("colds")->childCount(), 1u);
}

TEST_F(ChallengeGoldTest, PickupMovesWithTheTowerAndItsCoinsFlyFromWhereItWasCreated) {
  challengeScript& c = startRun();
  GameObject& p = *pickup();
  const Vec3 created = p.position();
  const Vec3 createdOnScreen = h.scene().mainCamera()->worldToScreenPoint({created.x, created.y, 0.0f});
  EXPECT_FLOAT_EQ(gold().dayPosX, createdOnScreen.x);
  EXPECT_FLOAT_EQ(gold().dayPosY, createdOnScreen.y);

  const float tableBefore = c.field.tableObject()->position().y;
  for (int shift = 0; shift < 3; ++shift) c.field.downTable(2.5f);
  EXPECT_NEAR(p.position().y, created.y - 7.5f, 1e-4f);
  EXPECT_NEAR(c.field.tableObject()->position().y, tableBefore - 7.5f, 1e-4f);
  EXPECT_FLOAT_EQ(p.position().x, created.x);

  // Taken where it is now (the window is still open): the coins start at the creation point.
  restingBody(p.position());
  h.step(1);
  ASSERT_TRUE(c.gameColds.empty());
  EXPECT_FLOAT_EQ(c.goldPickupPoint.x, createdOnScreen.x);
  EXPECT_FLOAT_EQ(c.goldPickupPoint.y, createdOnScreen.y);
  GameObject* coin = h.find("cold0");
  ASSERT_NE(coin, nullptr);
  EXPECT_EQ(coin->parent()->name(), "effectPanel");
  const Vec3 now = h.scene().mainCamera()->worldToScreenPoint({created.x, created.y - 7.5f, 0.0f});
  const float fromCreated =
      std::hypot(coin->position().x - createdOnScreen.x, coin->position().y - createdOnScreen.y);
  EXPECT_LT(fromCreated, 45.0f) << "still bursting out of the creation point";
  EXPECT_GT(std::hypot(coin->position().x - now.x, coin->position().y - now.y), 200.0f);
}

// --- Refresh ---

class ChallengeRefreshTest : public ChallengeGoldTest {
 protected:
  void SetUp() override {
    ChallengeGoldTest::SetUp();
    h.prefs().setString(teeter::keys::kCarRoomStr, "21|22");
    ads = std::make_shared<platform::AdNetwork>(testsupport::instantAdNetwork(true, 2.0f, 3));
    platform::connectAdVideoOverlay(*ads);
    platform::services().installAdNetwork(ads);
  }
  void startRefreshRun() {
    startRun();
    h.stepSeconds(1.5f);
  }
  // The refresh button's video, closed early: 0.5 s later the refresh is granted.
  void watchRefreshVideo() {
    ASSERT_TRUE(h.click("advItemBtn"));
    h.stepSeconds(0.3f);
    ASSERT_TRUE(h.click(platform::kAdCloseButton));
    h.stepSeconds(0.55f);
    ASSERT_FALSE(h.scene().find("maskPanel")) << "the closing work lowers the mask";
  }
  static int carOf(const GameObject& piece) {
    const std::string& name = piece.getComponent<platform::SpriteRenderer>()->sprite()->name;
    return std::stoi(name.substr(name.rfind("car") + 3));
  }

  std::shared_ptr<platform::AdNetwork> ads;
};

TEST_F(ChallengeRefreshTest, PieceReleasedBeforeTheReplacementIsNotReplaced) {
  // Released in the second's wait the refresh does nothing; released while it shrinks away
  // it stays the falling piece and grows back, so that it can land and the run go on.
  for (bool whileShrinking : {false, true}) {
    SCOPED_TRACE(whileShrinking ? "while shrinking" : "during the wait");
    startRefreshRun();
    GameObject& before = piece();
    const int car = gold().curGenerIndex;
    watchRefreshVideo();
    if (whileShrinking) {
      for (int i = 0; i < 120 && before.localScale().x == 1.0f; ++i) h.step();
      ASSERT_LT(before.localScale().x, 1.0f);
      h.stepSeconds(0.2f);
    }
    release();
    h.stepSeconds(1.2f);
    EXPECT_EQ(run().field.currentPiece(), &before);
    EXPECT_FALSE(before.isDestroyed());
    EXPECT_EQ(gold().curGenerIndex, car);
    EXPECT_FLOAT_EQ(before.localScale().x, 1.0f);
    EXPECT_NE(before.getComponent<platform::Rigidbody2D>(), nullptr);
  }
}

TEST_F(ChallengeRefreshTest, RefreshHandsOutAnotherCarThatKeepsThePendingTurns) {
  startRefreshRun();
  teeter::StackingField& f = run().field;
  GameObject& before = piece();
  const int oldCar = gold().curGenerIndex;
  EXPECT_EQ(carOf(before), oldCar);
  const int nextIndex = f.nextObjectIndex;
  const Vec3 at = before.position();
  watchRefreshVideo();

  // A second after the closing work the piece shrinks away; turns asked for near the end of
  // the shrink go on with the new piece.
  for (int i = 0; i < 120 && before.localScale().x == 1.0f; ++i) h.step();
  ASSERT_LT(before.localScale().x, 1.0f);
  h.stepSeconds(0.4f);
  EXPECT_EQ(f.currentPiece(), &before);
  f.rotateClickCountV += 3;
  GameObject* fresh = nullptr;
  for (int i = 0; i < 60 && !fresh; ++i) {
    h.step();
    if (f.currentPiece() != &before) fresh = f.currentPiece();
  }
  ASSERT_NE(fresh, nullptr);
  const float turnsLeft = f.rotateClickCountV * 30.0f - f.rotateAngleSightV;
  ASSERT_GT(turnsLeft, 0.0f);

  EXPECT_EQ(gold().curGenerIndex, oldCar == 21 ? 22 : 21) << "never the car it replaces";
  EXPECT_EQ(carOf(*fresh), gold().curGenerIndex);
  EXPECT_EQ(gold().remianList, std::vector<int>{gold().curGenerIndex});
  EXPECT_EQ(f.nextObjectIndex, nextIndex) << "the preview stays";
  EXPECT_EQ(fresh->parent(), f.poolObject());
  EXPECT_NEAR(fresh->position().x, at.x, 1e-4f);
  EXPECT_NEAR(fresh->position().y, at.y, 1e-4f);
  EXPECT_TRUE(fresh->getComponent<platform::Collider2D>()->isTrigger());
  EXPECT_EQ(fresh->getComponent<platform::SpriteRenderer>()->sortingOrder(), 1);
  EXPECT_EQ(fresh->getComponent<teeter::drop>(), nullptr);
  EXPECT_NE(fresh->getComponent<teeter::dropSimple>(), nullptr);

  h.stepSeconds(0.6f);
  EXPECT_EQ(f.rotateClickCountV, 0);
  EXPECT_NEAR(std::remainder(fresh->eulerAngles().z + turnsLeft, 360.0f), 0.0f, 1e-3f)
      << "the new piece starts upright and turns what was left";
  EXPECT_FLOAT_EQ(fresh->localScale().x, 1.0f);

  // It is the piece the player now drops; the round does not count again. The refresh button
  // shrinks away at the release and grows back at the next spawn.
  EXPECT_EQ(f.roundNum, 1);
  GameObject& button = *h.find("advItemBtn");
  EXPECT_FLOAT_EQ(button.localScale().x, 1.0f);
  release();
  EXPECT_NE(fresh->getComponent<platform::Rigidbody2D>(), nullptr);
  h.stepSeconds(0.15f);
  EXPECT_FLOAT_EQ(button.localScale().x, 0.0f);
  for (int i = 0; i < 240 && f.roundNum == 1; ++i) h.step();
  h.stepSeconds(0.15f);
  EXPECT_FLOAT_EQ(button.localScale().x, 1.0f);
}

TEST(ChallengeGoldRules, RefreshBagWithoutReplacementUnlessJustRefilled) {
  const struct {
    const char* what;
    std::vector<int> bag, cars;
    int replaced;
    std::vector<int> bagAfter;
    std::vector<int> mayHandOut;
  } cases[] = {
      {"the replaced car leaves the bag", {21, 22, 23}, {21, 22, 23}, 22, {21, 23}, {21, 23}},
      {"every copy of it", {21, 22, 21}, {21, 22}, 21, {22}, {22}},
      {"a car not in the bag", {23}, {21, 22, 23}, 21, {23}, {23}},
      {"only the current car left: refilled", {21}, {21, 22}, 21, {21, 22}, {21, 22}},
      {"a one-car list hands out the same car", {21}, {21}, 21, {21}, {21}},
  };
  for (const auto& c : cases)
    for (uint64_t seed = 1; seed <= 8; ++seed) {
      platform::Random random(seed);
      const auto draw = teeter::refreshDraw(c.bag, c.cars, c.replaced, random);
      ASSERT_TRUE(draw) << c.what;
      EXPECT_EQ(draw->bag, c.bagAfter) << c.what;
      EXPECT_NE(std::find(c.mayHandOut.begin(), c.mayHandOut.end(), draw->car), c.mayHandOut.end()) << c.what;
    }
  platform::Random random(1);
  EXPECT_EQ(teeter::refreshDraw({}, {}, 21, random), std::nullopt);
}

TEST(ChallengeGoldRules, WindAndPickupDraws) {
  for (int draw : {0, 29}) EXPECT_TRUE(teeter::windyRun(draw)) << draw;
  for (int draw : {30, 99}) EXPECT_FALSE(teeter::windyRun(draw)) << draw;
  const teeter::WindShow left = teeter::windOfDraw(1);
  EXPECT_EQ(left.windType, 1);
  EXPECT_EQ(left.iconScaleX, -1.0f);
  EXPECT_EQ(left.effectScaleX, 3.0f);
  const teeter::WindShow right = teeter::windOfDraw(2);
  EXPECT_EQ(right.windType, 2);
  EXPECT_EQ(right.iconScaleX, 1.0f);
  EXPECT_EQ(right.effectScaleX, -3.0f);

  bool lowX = false, highX = false;
  for (uint64_t seed = 1; seed <= 200; ++seed) {
    platform::Random random(seed);
    const teeter::PickupSpot spot = teeter::pickupSpot(-3.0f, random);
    EXPECT_EQ(spot.x, std::round(spot.x));
    EXPECT_GE(spot.x, -3.0f);
    EXPECT_LE(spot.x, 2.0f);
    EXPECT_GE(spot.y, -2.0f);
    EXPECT_LE(spot.y, 2.0f);
    lowX |= spot.x == -3.0f;
    highX |= spot.x == 2.0f;
  }
  EXPECT_TRUE(lowX && highX) << "both ends of the x range come up";

  // A whole x outside the span that shows stands at the span's nearer end; the others stay.
  struct Case {
    teeter::Span inView;
    std::vector<float> xs;  // the spots over many draws
  } cases[] = {
      {{-2.47f, 2.47f}, {-2.47f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f}},
      {{-1.5f, 1.5f}, {-1.5f, -1.0f, 0.0f, 1.0f, 1.5f}},
      {{-9.0f, 9.0f}, {-3.0f, -2.0f, -1.0f, 0.0f, 1.0f, 2.0f}},
      {{0.3f, -0.3f}, {0.0f}},  // narrower than the coin: the middle
  };
  for (const Case& c : cases) {
    std::vector<float> xs;
    for (uint64_t seed = 1; seed <= 200; ++seed) {
      platform::Random random(seed);
      const float x = teeter::pickupSpot(0.0f, random, c.inView).x;
      if (std::find(xs.begin(), xs.end(), x) == xs.end()) xs.push_back(x);
    }
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, c.xs) << c.inView.low << " to " << c.inView.high;
  }
}

// --- Wind ---

TEST_F(ChallengeGoldTest, WindPushesOnceAtTheReleaseAndOnceAtTheFirstContact) {
  // A frictionless material: the pushes are all that moves a piece along x.
  h.prefs().setInt(teeter::keys::kOpenJimuMaterial, 1);
  h.prefs().setFloat(teeter::keys::kFriction, 0.0f);
  h.prefs().setFloat(teeter::keys::kBounciness, 0.0f);
  const float prefGravity = h.prefs().getFloat(teeter::keys::kGravityScale, 0.0f);
  for (bool windy : {false, true}) {
    SCOPED_TRACE(windy ? "windy" : "calm");
    challengeScript& c = startRun(windy);
    const float pieceY = piece().position().y;
    GameObject* icon = h.scene().findIncludingInactive("windIcon");
    GameObject* effect = h.scene().findIncludingInactive("windEffect");
    EXPECT_EQ(icon->activeSelf(), windy);
    EXPECT_EQ(effect->activeSelf(), windy);
    if (windy) {
      ASSERT_TRUE(c.windType == 1 || c.windType == 2);
      EXPECT_EQ(icon->localScale().x, c.windType == 1 ? -1.0f : 1.0f);
      EXPECT_EQ(effect->localScale().x, c.windType == 1 ? 3.0f : -3.0f);
      EXPECT_FLOAT_EQ(effect->position().y, pieceY);
    } else {
      EXPECT_EQ(c.windType, 0);
    }

    h.stepSeconds(1.5f);
    GameObject& p = piece();
    auto* d = p.getComponent<teeter::dropSimple>();
    release();
    auto* body = p.getComponent<platform::Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_FLOAT_EQ(body->gravityScale(), windy ? teeter::kWindGravityScale : prefGravity);

    // The push of one step: 100 x mass for 1/60 s gives 100/60 units per second. A push
    // given in a tick shows in the velocity after the next tick's physics step.
    const float expected = (c.windType == 1 ? -100.0f : 100.0f) / 60.0f;
    std::vector<int> pushTicks;
    int contactTick = -1;
    float vx = body->velocity().x;
    for (int tick = 1; tick < 240 && (contactTick < 0 || tick <= contactTick + 5); ++tick) {
      h.step();
      if (contactTick < 0 && d->isDropZore) contactTick = tick;
      const float now = body->velocity().x;
      if (std::abs(now - vx) > 1.0f) {
        EXPECT_NEAR(now - vx, expected, 0.1f) << "tick " << tick;
        pushTicks.push_back(tick);
      }
      vx = now;
    }
    ASSERT_GT(contactTick, 0) << "the piece landed";
    if (windy)
      EXPECT_EQ(pushTicks, (std::vector<int>{1, contactTick + 1}))
          << "after the release and the first contact";
    else
      EXPECT_TRUE(pushTicks.empty());
  }
}

}  // namespace
