// One tick of "GameScene" with a settled tower of 10, 30, 60 or 120 pieces, in two defined
// states: every piece asleep, and every piece kept awake on purpose (woken before each tick).
// Box2D's own step time comes from the same ticks (b2World::GetProfile), so the game's tick and
// the solver's share of it are measured on the same bodies in the same state at the same time.
//
// Counters per benchmark:
//   tickUs         the whole tick (input, physics step and callbacks, updates, timers)
//   box2dStepUs    Box2D's b2World::Step within those ticks, as Box2D times it
//   tickOverBox2D  the two divided: 1 would be a tick that costs nothing beside the solver
//   box2dCallUs    the same calls of b2World::Step timed from outside, with the tick's clock
//   tickOverBox2DCall  the tick divided by those
//   usPerPiece     the tick divided by the pieces standing
//   pieces, asleep the state measured; a tower that toppled or woke is reported as an error
//
// Box2D's own figure (b2World::GetProfile().step) comes from a b2Timer made at the top of
// b2World::Step and read at its end: it covers all of the step's work (the search for new
// contacts, the contact update, the solver with the broad phase, the time of impact, and the
// clock reads of Box2D's inner timers). Its clock is gettimeofday(), in whole microseconds:
// one tick's figure is rounded either way, a sum over many ticks averages that out. It leaves
// out entering and leaving the function and part of its own two clock reads, so the call timed
// from outside comes out some 0.05 us longer. The wrapper's two clock reads (some 20 ns each
// here) are in tickUs as well.
// BM_MixedTowerSplitting compares the two ways of splitting a car's outline on a tower of mixed
// cars (see there).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <vector>

#include "app/harness.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "platform/physics.h"
#include "platform/physics_box2d.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "stacking/stacking_field.h"
#include "versus/game_scene.h"

using Clock = std::chrono::steady_clock;

// The linker sends every call of b2World::Step (mangled below) through this wrapper, which
// times it with the clock that times the tick.
namespace {
Clock::duration box2dCallTime{};
}  // namespace
extern "C" void __real__ZN7b2World4StepEfii(b2World* world, float dt, int velocityIterations,
                                            int positionIterations);
extern "C" void __wrap__ZN7b2World4StepEfii(b2World* world, float dt, int velocityIterations,
                                            int positionIterations) {
  const auto t0 = Clock::now();
  __real__ZN7b2World4StepEfii(world, dt, velocityIterations, positionIterations);
  box2dCallTime += Clock::now() - t0;
}

namespace {

using platform::GameObject;

constexpr int kRows = 10;  // ten pieces a column: taller columns sway and topple
// Six columns stand on the table widened 2.2 times (its collider follows the scale); other
// column counts widen it in proportion.
constexpr float kWideningPerColumn = 2.2f / 6.0f;
constexpr const char* kPiece = "Prefabs/car11";  // the mini: short and boxy, 5 parts either way
// A mixed tower: twelve cars whose columns of ten stand alone, one kind to a column.
constexpr const char* kMixedPieces[] = {"Prefabs/car1",  "Prefabs/car4",  "Prefabs/car5",  "Prefabs/car17",
                                        "Prefabs/car18", "Prefabs/car20", "Prefabs/car21", "Prefabs/car26",
                                        "Prefabs/car27", "Prefabs/car28", "Prefabs/car33", "Prefabs/car34"};
constexpr int kSleepTickLimit = 60 * 120;

// Loads the match and stands a tower of `pieces` on the table, columns of ten set down touching
// one another with the match's tuning, then leaves it to settle under the match's own rules
// (contacts, stillness, the five-second freeze).
struct Tower {
  Tower(int pieces, bool mixed, platform::Splitting how) {
    teeter::writeTuningValues(h.prefs());
    h.prefs().setString(teeter::keys::kCarRoomStr, "11");
    h.load("GameScene");
    h.stepSeconds(1.5f);  // the table has grown in
    field = &h.scene().mainCameraObject()->getComponent<teeter::gameScene>()->field;
    GameObject* pool = field->poolObject();
    // Columns stand one widest piece (and a gap) apart, on a table widened to match.
    const auto pitchOf = [&](const char* kind) {
      GameObject* probe = h.scene().instantiate(kind, pool);
      const float width = probe->getComponent<platform::SpriteRenderer>()->bounds().size().x + 0.02f;
      h.scene().destroy(*probe);
      return width;
    };
    float pitch = pitchOf(kPiece);
    const float minisPitch = pitch;
    if (mixed)
      for (const char* kind : kMixedPieces) pitch = std::max(pitch, pitchOf(kind));
    const int columns = pieces / kRows;
    field->tableObject()->setLocalScale(
        {std::max(1.0f, kWideningPerColumn * static_cast<float>(columns) * pitch / minisPitch), 1.0f, 1.0f});
    h.step();
    const platform::Bounds table = field->tableObject()->getComponent<platform::SpriteRenderer>()->bounds();
    for (int column = 0; column < columns; ++column) {
      float y = table.max.y;
      for (int row = 0; row < kRows; ++row) {
        const size_t kind = static_cast<size_t>(column) % std::size(kMixedPieces);
        GameObject* piece = h.scene().instantiate(mixed ? kMixedPieces[kind] : kPiece, pool);
        auto* collider = piece->getComponent<platform::PolygonCollider2D>();
        collider->setPoints(collider->points(), how);
        parts += platform::decomposePolygon(collider->points(), how).parts.size();
        const platform::Bounds b = piece->getComponent<platform::SpriteRenderer>()->bounds();
        const float x = (static_cast<float>(column) - (columns - 1) * 0.5f) * pitch;
        piece->setPosition({x, y + b.size().y * 0.5f + 0.002f, 0.0f});
        y += b.size().y + 0.002f;
        field->solidify(*piece);
        tower.push_back(piece);
      }
    }
    // Every piece settles by the rules (at most 6 s of contact). The match brings in no pieces
    // meanwhile: the one on offer goes, and a settled piece's call for the next is taken back,
    // so that the tower alone is measured.
    for (int t = 0; t < 20 * 60; ++t) {
      field->isCanGenerateV = false;
      for (size_t i = 0; i < pool->childCount(); ++i)
        if (std::find(tower.begin(), tower.end(), pool->child(i)) == tower.end())
          h.scene().destroy(*pool->child(i));
      h.step();
    }
  }

  std::vector<platform::Rigidbody2D*> bodies() const {
    std::vector<platform::Rigidbody2D*> found;
    GameObject* pool = field->poolObject();
    for (size_t i = 0; i < pool->childCount(); ++i)
      if (auto* body = pool->child(i)->getComponent<platform::Rigidbody2D>()) found.push_back(body);
    return found;
  }
  int asleep() const {
    int count = 0;
    for (const auto* body : bodies()) count += body->isSleeping();
    return count;
  }
  // Steps until every piece sleeps; false when some still move after two minutes of play.
  bool stepUntilAsleep() {
    for (int t = 0; t < kSleepTickLimit; ++t) {
      if (asleep() == static_cast<int>(bodies().size())) return true;
      h.step();
    }
    return false;
  }

  teeter::Harness h;
  teeter::StackingField* field = nullptr;
  std::vector<GameObject*> tower;
  size_t parts = 0;
};

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

int touchingContacts(const b2World& world) {
  int count = 0;
  for (const b2Contact* c = world.GetContactList(); c; c = c->GetNext()) count += c->IsTouching();
  return count;
}

// Ticks `tower` as `state` runs and reports the counters, or an error when it left its state.
void tickTower(benchmark::State& state, Tower& tower, int pieces, bool keepAwake);

// state.range(0): pieces; state.range(1): 1 keeps every piece awake, 0 lets the tower sleep.
void BM_GameSceneTickTower(benchmark::State& state) {
  const int pieces = static_cast<int>(state.range(0));
  const bool keepAwake = state.range(1) != 0;
  Tower tower(pieces, false, platform::Splitting::FewestParts);
  tickTower(state, tower, pieces, keepAwake);
}
BENCHMARK(BM_GameSceneTickTower)
    ->ArgNames({"pieces", "awake"})
    ->ArgsProduct({{10, 30, 60, 120}, {0, 1}})
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond);

// A mixed tower of 120 pieces kept awake, built twice in the same run: once with each car's
// outline ear-clipped from its first vertex alone, once split into the fewest parts. Both are
// ticked the same number of times in turn, and the counters give each and their ratio
// (fewest parts over first vertex): tick time, Box2D's step, contacts (fixture pairs whose boxes
// overlap, and those touching) and parts per piece.
struct SplitRun {
  double tickUs = 0.0, box2dStepUs = 0.0, partsPerPiece = 0.0;
  double contactsPerPiece = 0.0, touchingPerPiece = 0.0;  // fixture pairs whose boxes overlap; those touching
  bool held = false;                                      // every piece stood and stayed awake throughout
};

SplitRun measureSplit(platform::Splitting how, int pieces, int ticks) {
  Tower tower(pieces, true, how);
  SplitRun run;
  const std::vector<platform::Rigidbody2D*> bodies = tower.bodies();
  if (static_cast<int>(bodies.size()) != pieces) return run;
  const b2World& world = platform::Box2DAccess::world(tower.h.scene().physics());
  double tick = 0.0, box2d = 0.0;
  long contacts = 0, touching = 0;
  for (int t = 0; t < ticks; ++t) {
    for (auto* body : bodies) body->wakeUp();
    const auto t0 = Clock::now();
    tower.h.step();
    tick += seconds(Clock::now() - t0);
    box2d += world.GetProfile().step * 1e-3;
    contacts += world.GetContactCount();
    touching += touchingContacts(world);
  }
  run.held = static_cast<int>(tower.bodies().size()) == pieces && tower.asleep() == 0;
  run.tickUs = tick * 1e6 / ticks;
  run.box2dStepUs = box2d * 1e6 / ticks;
  run.contactsPerPiece = static_cast<double>(contacts) / ticks / pieces;
  run.touchingPerPiece = static_cast<double>(touching) / ticks / pieces;
  run.partsPerPiece = static_cast<double>(tower.parts) / pieces;
  return run;
}

void BM_MixedTowerSplitting(benchmark::State& state) {
  constexpr int kPieces = 120, kTicks = 600;
  SplitRun first, fewest;
  for (auto _ : state) {
    first = measureSplit(platform::Splitting::FirstVertex, kPieces, kTicks);
    fewest = measureSplit(platform::Splitting::FewestParts, kPieces, kTicks);
    state.SetIterationTime((first.tickUs + fewest.tickUs) * kTicks * 1e-6);
  }
  if (!first.held || !fewest.held) {
    state.SkipWithError("a mixed tower lost pieces or fell asleep while measured");
    return;
  }
  state.counters["firstVertexTickUs"] = first.tickUs;
  state.counters["fewestPartsTickUs"] = fewest.tickUs;
  state.counters["tickRatio"] = fewest.tickUs / first.tickUs;
  state.counters["box2dStepRatio"] = fewest.box2dStepUs / first.box2dStepUs;
  state.counters["firstVertexContacts"] = first.contactsPerPiece;
  state.counters["fewestPartsContacts"] = fewest.contactsPerPiece;
  state.counters["contactsRatio"] = fewest.contactsPerPiece / first.contactsPerPiece;
  state.counters["firstVertexTouching"] = first.touchingPerPiece;
  state.counters["fewestPartsTouching"] = fewest.touchingPerPiece;
  state.counters["touchingRatio"] = fewest.touchingPerPiece / first.touchingPerPiece;
  state.counters["firstVertexParts"] = first.partsPerPiece;
  state.counters["fewestPartsParts"] = fewest.partsPerPiece;
}
BENCHMARK(BM_MixedTowerSplitting)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void tickTower(benchmark::State& state, Tower& tower, int pieces, bool keepAwake) {
  if (!keepAwake && !tower.stepUntilAsleep()) {
    state.SkipWithError("the tower did not fall asleep");
    return;
  }
  const std::vector<platform::Rigidbody2D*> bodies = tower.bodies();
  if (static_cast<int>(bodies.size()) != pieces) {
    state.SkipWithError("the tower lost pieces while it settled");
    return;
  }
  const b2World& world = platform::Box2DAccess::world(tower.h.scene().physics());
  double tick = 0.0, box2d = 0.0;
  int ticks = 0, asleepTicks = 0;
  box2dCallTime = {};
  for (auto _ : state) {
    if (keepAwake)
      for (auto* body : bodies) body->wakeUp();
    const auto t0 = Clock::now();
    tower.h.step();
    const auto t1 = Clock::now();
    state.SetIterationTime(seconds(t1 - t0));
    tick += seconds(t1 - t0);
    box2d += world.GetProfile().step * 1e-3;  // ms
    ++ticks;
    asleepTicks += tower.asleep() == pieces;
  }
  const double box2dCall = seconds(box2dCallTime);
  // The state held through every tick measured: all asleep, or none.
  const int asleepNow = tower.asleep();
  if (static_cast<int>(tower.bodies().size()) != pieces ||
      (keepAwake ? asleepNow != 0 : asleepTicks != ticks)) {
    state.SkipWithError("the tower left its state while measured");
    return;
  }
  state.counters["tickUs"] = tick * 1e6 / ticks;
  state.counters["box2dStepUs"] = box2d * 1e6 / ticks;
  state.counters["tickOverBox2D"] = tick / box2d;
  state.counters["box2dCallUs"] = box2dCall * 1e6 / ticks;
  state.counters["tickOverBox2DCall"] = tick / box2dCall;
  state.counters["usPerPiece"] = tick * 1e6 / ticks / pieces;
  state.counters["pieces"] = pieces;
  state.counters["asleep"] = asleepNow;
}

}  // namespace

BENCHMARK_MAIN();
