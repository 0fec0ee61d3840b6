#include "app/key_play.h"

#include <algorithm>

#include "app/harness.h"
#include "platform/canvas.h"
#include "platform/event_system.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/render.h"
#include "stacking/drop.h"
#include "stacking/play_controller.h"

namespace teeter {
namespace {

using platform::KeyAction;

bool held(KeyAction action) {
  const platform::Input& in = platform::input();
  for (const char* key : platform::keysOf(action))
    if (in.keyHeld(key) || in.keyPressedThisFrame(key)) return true;
  return false;
}

bool pressed(KeyAction action) {
  for (const char* key : platform::keysOf(action))
    if (platform::input().keyPressedThisFrame(key)) return true;
  return false;
}

void queue(Harness& h, platform::InputEvent::Kind kind, platform::Vec2 at) {
  h.engine().queueInput({.kind = kind, .position = at, .derived = true});
}

}  // namespace

bool KeyPlay::findPressPoint(platform::Scene& scene, platform::Vec2 car, platform::Vec2& out) const {
  // The car's own height first, then the middle of the screen up and down: the field is open
  // there, between the top bar and the buttons at the bottom.
  const float height = static_cast<float>(platform::screenSize().height);
  const float tries[] = {car.y, 0.55f, 0.45f, 0.65f, 0.35f, 0.75f};
  for (size_t i = 0; i < std::size(tries); ++i) {
    const platform::Vec2 p{car.x,
                           i == 0 ? std::clamp(car.y, 0.2f * height, 0.85f * height) : tries[i] * height};
    if (!platform::EventSystem::hitTest(scene, p)) {
      out = p;
      return true;
    }
  }
  return false;
}

void KeyPlay::lift(Harness& h) {
  if (down_) queue(h, platform::InputEvent::Kind::Up, at_);
  down_ = false;
}

void KeyPlay::beforeTick(Harness& h) {
  platform::Scene* scene = h.engine().scene();
  if (scene != scene_) {
    // A new scene starts with the pointer up.
    down_ = false;
    scene_ = scene;
  }
  platform::GameObject* cameraObject = scene ? scene->mainCameraObject() : nullptr;
  PlayController* play = cameraObject ? cameraObject->getComponent<PlayController>() : nullptr;
  platform::Camera* camera = scene ? scene->mainCamera() : nullptr;
  // The keys work the car until the result, the revive offer or the record screen shows; the
  // focus has them then.
  const auto* challenge = dynamic_cast<const SimplePieceReports*>(play);
  platform::eventSystem().setKeysForPlay(play && camera && !play->field.isShowResult &&
                                         !platform::isActive(play->field.resultPanel) &&
                                         !(challenge && platform::isActive(challenge->recordPanel)));
  if (!play || !camera) return;
  StackingField& field = play->field;
  platform::GameObject* piece = field.currentPiece();

  // The piece in hand went (released by the countdown, a new one came, the result opened):
  // the finger lets go, as a finger on a car that is no longer there would.
  if (down_ && (piece != piece_.lock().get() || !field.controlGate(true))) lift(h);

  if (pressed(KeyAction::Turn)) {
    // A tap on the turn button; the finger holding the car moves there and lifts.
    if (platform::GameObject* button = field.rotateBtn.lock().get())
      if (auto* rect = button->getComponent<platform::RectTransform>(); rect && button->activeInHierarchy()) {
        const platform::Vec2 centre = rect->screenRect().center();
        queue(h, platform::InputEvent::Kind::Down, centre);
        queue(h, platform::InputEvent::Kind::Up, centre);
        down_ = false;
        return;
      }
  }
  if (!piece || !field.controlGate(true)) return;
  const platform::Vec3 world = piece->position();
  const platform::Vec2 onScreen = camera->worldToScreenPoint(world).xy();

  if (pressed(KeyAction::Drop)) {
    platform::Vec2 p = at_;
    if (!down_) {
      if (!findPressPoint(*scene, onScreen, p)) return;
      queue(h, platform::InputEvent::Kind::Down, p);
    }
    queue(h, platform::InputEvent::Kind::Up, p);
    down_ = false;
    return;
  }

  const int direction = (held(KeyAction::Right) ? 1 : 0) - (held(KeyAction::Left) ? 1 : 0);
  if (direction == 0) return;
  const bool fresh = pressed(KeyAction::Left) || pressed(KeyAction::Right);
  const float step = fresh ? kKeyStep : kKeySlidePerSecond * platform::kTickSeconds;
  const platform::Vec3 target{world.x + static_cast<float>(direction) * step, world.y, world.z};
  if (!down_) {
    if (!findPressPoint(*scene, onScreen, at_)) return;
    queue(h, platform::InputEvent::Kind::Down, at_);
    down_ = true;
    piece_ = piece->ref();
  }
  const float width = static_cast<float>(platform::screenSize().width);
  at_.x = std::clamp(camera->worldToScreenPoint(target).x, 0.0f, width);
  queue(h, platform::InputEvent::Kind::Move, at_);
}

}  // namespace teeter
