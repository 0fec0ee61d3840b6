/*
 * Plays one emote bubble from its creation to its removal. awake finds the images and hides them,
 * showKind picks one, and start lays the whole life of the bubble out as a single tween sequence
 * whose last callback is end. The kind comes from the profile inside awake or from the menu by a
 * later showKind, but it must be settled before start reads it. The four component types share all
 * of this and differ only by their BubbleSide row.
 */
#include "versus/jingya_scripts.h"

#include <cmath>
#include <span>

#include "platform/canvas.h"
#include "platform/component_registry.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/tween.h"
#include "versus/emotes.h"

namespace teeter {

using platform::GameObject;
using platform::Tween;
using platform::Vec3;

namespace {

// The camera distance of the plane the interface was laid out on, units.
constexpr float kCanvasPlaneDistance = 10.0f;

// One motion of an emote's image: starting `at` seconds into the timeline, towards `to` (an
// angle in degrees, or kind 2's height below its start in units) over `seconds`.
struct BubbleMotion {
  // A kind's motions stand in time order without gaps: kind 1's first turn ends at 0.36 + 0.06 =
  // 0.42, where its second begins. start takes the first and last entries as the beginning and end
  // of the movement, so the order must be kept. The last motion goes to 0, which leaves the image
  // straight while the bubble is held.
  float at = 0.0f;
  float to = 0.0f;
  float seconds = 0.0f;
};

// Kind 1 wobbles twice about the screen axis.
constexpr BubbleMotion kLaughTurns[] = {
    {.at = 0.36f, .to = 24.0f, .seconds = 0.06f},  {.at = 0.42f, .to = -12.0f, .seconds = 0.12f},
    {.at = 0.54f, .to = 0.0f, .seconds = 0.06f},   {.at = 0.60f, .to = 24.0f, .seconds = 0.06f},
    {.at = 0.66f, .to = -12.0f, .seconds = 0.12f}, {.at = 0.78f, .to = 0.0f, .seconds = 0.06f},
};
// Kind 2 bobs down and back twice.
constexpr BubbleMotion kSurpriseDips[] = {
    {.at = 0.36f, .to = -0.3f, .seconds = 0.12f},
    {.at = 0.48f, .to = 0.0f, .seconds = 0.12f},
    {.at = 0.60f, .to = -0.3f, .seconds = 0.12f},
    {.at = 0.72f, .to = 0.0f, .seconds = 0.12f},
};
// Kind 3 shakes twice, faster and smaller than kind 1.
constexpr BubbleMotion kCryTurns[] = {
    {.at = 0.36f, .to = 12.0f, .seconds = 0.03f}, {.at = 0.39f, .to = -6.0f, .seconds = 0.06f},
    {.at = 0.45f, .to = 0.0f, .seconds = 0.03f},  {.at = 0.48f, .to = 12.0f, .seconds = 0.03f},
    {.at = 0.51f, .to = -6.0f, .seconds = 0.06f}, {.at = 0.57f, .to = 0.0f, .seconds = 0.03f},
};

// Every kind: the bubble grows, then the image pops in; at the end both shrink away.
constexpr float kBubbleGrowSeconds = 0.1f;
// The pop ends at 0.2 + 0.15 = 0.35, just before the first motion at 0.36, so growing and moving
// do not overlap.
constexpr float kImagePopAt = 0.2f;
constexpr float kImagePopSeconds = 0.15f;
constexpr float kBubbleShrinkSeconds = 0.1f;
constexpr float kImageShrinkSeconds = 0.05f;
// Kind 3's image is re-centred when its shake starts, this far above the bubble, units.
constexpr float kCryRaiseY = 0.45f;

// Other kinds would get kind 3's motions here, but start leaves before asking when the kind has no
// image.
std::span<const BubbleMotion> motionsOf(int kind) {
  switch (kind) {
    case 1:
      return kLaughTurns;
    case 2:
      return kSurpriseDips;
    default:
      return kCryTurns;
  }
}

}  // namespace

float canvasUnits(const platform::Scene& scene, float units) {
  if (const platform::Camera* camera = scene.mainCamera())
    return units * camera->pixelsPerUnitAt(kCanvasPlaneDistance);
  // Without a main camera a 60-degree view is assumed. Half of it, 10 units away, is 10 * tan(30)
  // = 5.77 units, so a view of 1920 pixels gives 960 / 5.77 = about 166 pixels to a unit.
  const float half = kCanvasPlaneDistance * std::tan(platform::degToRad(30.0f));
  return units * platform::viewPixels(platform::screenSize()) * 0.5f / half;
}

// Null both for a kind outside 1 to 3 and for an image that no longer exists, so callers need one
// test only.
GameObject* EmoteBubble::image() const {
  switch (index) {
    case 1:
      return express1.lock().get();
    case 2:
      return express2.lock().get();
    case 3:
      return express3.lock().get();
    default:
      return nullptr;
  }
}

void EmoteBubble::awake() {
  GameObject& self = gameObject();
  express1 = platform::refTo(self.findChild("express1"));
  express2 = platform::refTo(self.findChild("express2"));
  express3 = platform::refTo(self.findChild("express3"));
  bg = platform::refTo(self.findChild("bg"));
  for (const platform::ObjectRef* each : {&express1, &express2, &express3}) platform::setActive(*each, false);
  if (GameObject* b = bg.lock().get()) b->setLocalScale({0.0f, 0.0f, 0.0f});

  // With an empty key the menu calls showKind itself, and only after this point, because the image
  // references are filled above.
  if (*side_.kindKey) showKind(platform::services().prefs().getInt(side_.kindKey, 0));
}

void EmoteBubble::showKind(int kind) {
  if (GameObject* before = image()) before->setActive(false);
  index = kind;
  GameObject* shown = image();
  if (!shown) return;
  shown->setActive(true);
  // Kind 3 keeps its width and pops in by height alone; the others grow evenly from nothing. The
  // start scale has to match the tween that start chooses.
  shown->setLocalScale(index == 3 ? Vec3{1.0f, 0.0f, 1.0f} : Vec3{0.0f, 0.0f, 0.0f});
}

void EmoteBubble::returnTo(EmoteMenu& menu, platform::ObjectRef owner) {
  // The menu is a plain pointer into its controller, so the owner reference is kept beside it to
  // tell whether the pointer may still be used.
  menu_ = &menu;
  menuOwner_ = std::move(owner);
}

void EmoteBubble::start() {
  GameObject* shown = image();
  if (!shown) return;
  platform::Scene& s = scene();
  auto seq = s.tweens().sequence(gameObject().ref());
  GameObject* bubble = bg.lock().get();
  if (bubble) seq->insert(0.0f, Tween::scale(*bubble, 1.0f, kBubbleGrowSeconds));
  Tween pop = index == 3 ? Tween::scaleY(*shown, 1.0f, kImagePopSeconds)
                         : Tween::scale(*shown, 1.0f, kImagePopSeconds);
  seq->insert(kImagePopAt, pop.setEase(platform::Ease::OutBounce));

  const std::span<const BubbleMotion> motions = motionsOf(index);
  if (index == 2) {
    // The height is read once, so each dip is measured from the same place and the image comes
    // back exactly to where it began.
    const float startY = shown->position().y;
    for (const BubbleMotion& m : motions)
      seq->insert(m.at, Tween::moveY(*shown, startY + canvasUnits(s, m.to), m.seconds));
  } else {
    const float turnY = index == 1 ? side_.laughTurnY : 0.0f;
    for (const BubbleMotion& m : motions)
      seq->insert(m.at, Tween::rotate(*shown, {0.0f, turnY, m.to}, m.seconds));
  }
  if (index == 3) {
    const platform::ObjectRef root = gameObject().ref();
    const platform::ObjectRef cry = express3;
    const Vec3 offset{canvasUnits(s, side_.cryShiftX), canvasUnits(s, kCryRaiseY), 0.0f};
    // The pivot moves to the centre so that the shake turns the image about its middle. The
    // position is set after it, from the bubble's place at that moment. Both objects are looked up
    // again because they may be gone by then.
    seq->insertCallback(motions.front().at, [root, cry, offset] {
      GameObject* b = root.lock().get();
      GameObject* c = cry.lock().get();
      if (!b || !c) return;
      platform::rectOf(*c).setPivot({0.5f, 0.5f});
      c->setPosition(b->position() + offset);
    });
  }

  // The hold counts from the start of the last motion, not its end. For the player's kind 1 the
  // shrink is at 0.78 + 0.8 = 1.58 s and the end at 1.83 s; the waits in the rows outlast the 0.1
  // s shrink.
  const float shrinkAt = motions.back().at + side_.holdSeconds;
  if (bubble) seq->insert(shrinkAt, Tween::scale(*bubble, 0.0f, kBubbleShrinkSeconds));
  seq->insert(shrinkAt, Tween::scale(*shown, 0.0f, kImageShrinkSeconds));
  seq->insertCallback(shrinkAt + side_.endWaitSeconds, [this] { end(); });
}

void EmoteBubble::end() {
  // The owner is checked before the menu is touched, since the menu goes when its controller does.
  if (side_.restoresMenu && menu_ && menuOwner_.lock()) menu_->showExpressTotalBtn();
  scene().destroy(gameObject());
}

void registerEmoteBubbles() {
  platform::registerSimpleComponentType<jingyaExpressScript>("jingyaExpressScript");
  platform::registerSimpleComponentType<jingyaOppentScript>("jingyaOppentScript");
  platform::registerSimpleComponentType<jingyaLeftScript>("jingyaLeftScript");
  platform::registerSimpleComponentType<jingyaRightScript>("jingyaRightScript");
}

}  // namespace teeter
