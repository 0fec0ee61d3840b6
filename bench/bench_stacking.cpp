// One tick of "GameScene" with a settled tower of 60 pieces, against Box2D alone stepping a copy
// of the same bodies in the same run.
#include <benchmark/benchmark.h>

#include "app/harness.h"
#include "bench_support.h"
#include "foundation/profile.h"
#include "foundation/profile_keys.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "stacking/stacking_field.h"
#include "versus/game_scene.h"

namespace {

using platform::GameObject;

constexpr int kTowerPieces = 60;
constexpr int kColumns = 6;
// A single column of sixty sways and topples under the solver's jitter, so the tower stands as
// six columns of ten on the table widened 2.2 times (its collider follows the scale).
constexpr float kTableWidening = 2.2f;
constexpr const char* kPiece = "Prefabs/car11";  // the mini: short and boxy

// Loads the match and stands a tower of 60 pieces on the table, set down touching one another
// with the match's tuning, then left to settle under the match's own rules (contacts,
// stillness, the five-second freeze).
struct TowerFixture {
  TowerFixture() {
    teeter::writeTuningValues(h.prefs());
    h.prefs().setString(teeter::keys::kCarRoomStr, "11");
    h.load("GameScene");
    h.stepSeconds(1.5f);  // the table has grown in
    field = &h.scene().mainCameraObject()->getComponent<teeter::gameScene>()->field;
    GameObject* pool = field->poolObject();
    field->tableObject()->setLocalScale({kTableWidening, 1.0f, 1.0f});
    h.step();
    const platform::Bounds table = field->tableObject()->getComponent<platform::SpriteRenderer>()->bounds();
    // Six columns of ten small cars, side by side across the table.
    for (int column = 0; column < kColumns; ++column) {
      float y = table.max.y;
      for (int row = 0; row < kTowerPieces / kColumns; ++row) {
        GameObject* piece = h.scene().instantiate(kPiece, pool);
        const platform::Bounds b = piece->getComponent<platform::SpriteRenderer>()->bounds();
        const float x = (static_cast<float>(column) - (kColumns - 1) * 0.5f) * (b.size().x + 0.02f);
        piece->setPosition({x, y + b.size().y * 0.5f + 0.002f, 0.0f});
        y += b.size().y + 0.002f;
        field->solidify(*piece);
      }
    }
    h.stepSeconds(20.0f);  // every piece has settled by the rules (at most 6 s of contact)
  }
  teeter::Harness h;
  teeter::StackingField* field = nullptr;
};

void BM_GameSceneTickSettledTower(benchmark::State& state) {
  TowerFixture tower;
  for (auto _ : state) tower.h.step();
  state.counters["bodies"] = tower.h.scene().physics().bodyCount();
  int standing = 0, sleeping = 0;
  GameObject* pool = tower.field->poolObject();
  for (size_t i = 0; i < pool->childCount(); ++i) {
    auto* body = pool->child(i)->getComponent<platform::Rigidbody2D>();
    standing += body != nullptr;
    sleeping += body && body->isSleeping();
  }
  state.counters["pieces"] = standing;
  state.counters["sleeping"] = sleeping;
}
BENCHMARK(BM_GameSceneTickSettledTower)->Unit(benchmark::kMicrosecond);

void BM_Box2DAloneSameBodies(benchmark::State& state) {
  TowerFixture tower;
  auto world = benchsupport::cloneWorld(tower.h.scene().physics());
  for (auto _ : state) world->Step(1.0f / 60.0f, 8, 3);
  state.counters["bodies"] = world->GetBodyCount();
}
BENCHMARK(BM_Box2DAloneSameBodies)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
