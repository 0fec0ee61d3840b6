#include "lab/showroom.h"

#include <string>

#include "foundation/resource_paths.h"
#include "platform/bindings.h"
#include "platform/physics.h"
#include "platform/scene.h"
#include "platform/graphics.h"

namespace teeter {
namespace {
// Nine drop columns across the row of tables, world units: piles of four cars.
constexpr int kColumns = 9;
constexpr float kColumnPitch = 2.4f;
constexpr int kTables = 5;
constexpr float kTablePitch = 4.75f;
constexpr float kDropHeight = -2.0f;  // just above the piles: soft landings
constexpr float kTableY = -12.0f;
constexpr float kClearBelowY = -30.0f;

constexpr platform::ObjectBinding<showroomScript> kObjects[] = {
    {.member = &showroomScript::pool, .name = "pool"},
    {.member = &showroomScript::phyLayer, .name = "phyLayer"},
    {.member = &showroomScript::progressRing, .name = "progressRing"},
    {.member = &showroomScript::caption, .name = "caption"},
};
}  // namespace

void showroomScript::awake() { platform::bindObjects(scene(), *this, kObjects, "showroomScript"); }

void showroomScript::start() {
  platform::GameObject* layer = phyLayer.lock().get();
  if (!layer || pool.expired()) return;
  // A counter of five table designs side by side.
  for (int i = 0; i < kTables; ++i) {
    platform::GameObject* table = scene().instantiate(tableTemplate(i + 1), layer);
    const float x = (static_cast<float>(i) - (kTables - 1) * 0.5f) * kTablePitch;
    if (table) table->setPosition({x, kTableY, 0.0f});
  }
}

void showroomScript::update() {
  platform::GameObject* cars = pool.lock().get();
  if (!cars) return;
  // Cars that tumbled off the tables are cleared away once out of sight.
  for (size_t i = 0; i < cars->childCount(); ++i) {
    platform::GameObject* car = cars->child(i);
    if (car->position().y < kClearBelowY) scene().destroy(*car);
  }
  if (dropped_ >= kCarCount) return;
  if (--ticksUntilDrop_ > 0) return;
  ticksUntilDrop_ = kTicksBetweenDrops;
  dropNext();
}

void showroomScript::dropNext() {
  const int car = dropped_ + 1;
  platform::GameObject* piece = scene().instantiate(carTemplate(car), pool.lock().get());
  ++dropped_;
  if (platform::GameObject* ring = progressRing.lock().get())
    if (auto* image = ring->getComponent<platform::Image>())
      image->setFillAmount(static_cast<float>(dropped_) / kCarCount);
  if (platform::GameObject* label = caption.lock().get())
    if (auto* text = label->getComponent<platform::Text>())
      text->setTextKey("lab.showroomCount", {std::to_string(dropped_), std::to_string(kCarCount)});
  if (!piece) return;
  // The showroom is no match: the piece is a plain body, without the match's piece rules.
  for (const auto& c : piece->components())
    if (c->typeName() == "drop") piece->removeComponent(c.get());
  const float x = (static_cast<float>((car - 1) % kColumns) - (kColumns - 1) * 0.5f) * kColumnPitch;
  piece->setPosition({x, kDropHeight, 0.0f});
  auto& body = piece->addComponent<platform::Rigidbody2D>();
  body.setUseAutoMass(true);
  body.setAngularDrag(2.0f);
  body.setDrag(0.2f);
  auto material = std::make_shared<platform::PhysicsMaterial2D>();
  material->name = "showroom";
  material->friction = 10.0f;
  if (auto* collider = piece->getComponent<platform::Collider2D>()) collider->setSharedMaterial(material);
}

}  // namespace teeter
