/*
 * Sets up the process-wide services and the engine for one run, then feeds that engine input and
 * ticks. Pointer calls take reference coordinates, scale them to the actual screen and queue an
 * event; step() later runs the ticks that consume the queue. Script events take the same route,
 * since deliver() only forwards to the public input methods. The services are shared by the whole
 * process, so the constructor and the destructor both reset them, and two harnesses alive at once
 * would replace each other's.
 */
#include "app/harness.h"

#include <cmath>
#include <stdexcept>

#include "app/options.h"
#include "foundation/resource_paths.h"
#include "platform/ad_video_overlay.h"
#include "platform/analytics.h"
#include "platform/log.h"
#include "platform/settings.h"
#include "platform/canvas.h"
#include "platform/graphics.h"

namespace teeter {

using platform::InputEvent;

Harness::Harness(HarnessOptions options) : options_(std::move(options)) {
  platform::Services& s = platform::services();
  // Drops whatever an earlier run installed. It has to come before the installs below, which it
  // would otherwise undo.
  s.reset();
  // Settings, preferences and analytics follow the profile folder; runs without one keep the
  // locator's in-memory defaults.
  platform::setSettings(
      std::make_shared<const platform::Settings>(platform::loadSettings(options_.profileDir)));
  if (!options_.profileDir.empty()) {
    s.installPrefs(platform::openProfilePreferences(options_.profileDir));
    s.installAnalytics(std::make_shared<platform::LocalAnalytics>(options_.profileDir));
  }
  // Videos play on the in-game overlay; which requests fill, and when, follows the run's seed.
  platform::AdNetworkOptions ads = platform::adNetworkOptionsFrom(*platform::settings());
  ads.seed = platform::adNetworkSeed(options_.seed);
  auto network = std::make_shared<platform::AdNetwork>(ads);
  // The overlay is connected while `network` still holds the object; the next line moves the
  // pointer into the services and leaves it empty.
  platform::connectAdVideoOverlay(*network);
  s.installAdNetwork(std::move(network));
  registerGameComponents();
  platform::EngineOptions e;
  e.headless = options_.headless;
  e.screen = {options_.width, options_.height};
  e.fitDisplay = options_.fitDisplay;
  e.windowPosition = options_.windowPosition;
  e.maximized = options_.maximized;
  e.phoneScreen = options_.phoneScreen;
  e.safeInsets = options_.safeInsets;
#ifndef __EMSCRIPTEN__
  // A page has no window icon (its tab shows the page's own), so the browser build leaves the
  // icons out of its data and sets none.
  e.windowIcon = std::string(kWindowIcon);
#endif
  e.seed = options_.seed;
  engine_ = std::make_unique<platform::Engine>(e);
  // Recording wins over the headless setting: with recordServices on, a windowed run records too
  // and plays nothing. With it off, a headless run still gets the platform's haptics, and only its
  // audio stays at the default.
  if (options_.recordServices) {
    s.installAudio(std::make_shared<platform::RecordingAudio>());
    s.installHaptics(std::make_shared<platform::RecordingHaptics>());
  } else {
    // A headless run keeps the silent default: there is nobody to hear it.
    if (!options_.headless) s.installAudio(std::make_shared<platform::MixerAudio>());
#ifdef __EMSCRIPTEN__
    s.installHaptics(std::make_shared<platform::BrowserHaptics>());
#else
    s.installHaptics(std::make_shared<platform::DesktopHaptics>());
#endif
  }
}

Harness::~Harness() {
  // The engine goes first, so that its teardown still finds this run's services installed. The
  // reset then leaves nothing of this run to the next one.
  engine_.reset();
  platform::services().reset();
}

platform::Scene& Harness::scene() {
  if (!engine_->scene()) throw std::logic_error("no scene loaded");
  return *engine_->scene();
}

void Harness::load(const std::string& sceneName) { engine_->loadSceneNow(sceneName); }

// Events queued before the call reach the first of these ticks. The key play runs again before
// each tick, so a held key can go on producing pointer events throughout a long step.
void Harness::step(int ticks) {
  for (int i = 0; i < ticks; ++i) {
    prepareTick();
    engine_->tick();
  }
}

void Harness::prepareTick() { keyPlay_.beforeTick(*this); }

void Harness::stepSeconds(float seconds) {
  // Rounds to the nearest tick instead of cutting off, so a quotient that floating point leaves
  // just under a whole number does not lose a tick. At 60 ticks a second 0.25 gives 15 ticks, and
  // less than half a tick gives none.
  step(static_cast<int>(std::lround(seconds / platform::kTickSeconds)));
}

namespace {

// On a screen 540 pixels wide, reference x 270 of 1080 becomes 270 * 540 / 1080 = 135.
float toScreenAxis(float reference, int pixels, float referencePixels) {
  return reference * static_cast<float>(pixels) / referencePixels;
}

// The reference coordinate whose screen coordinate is exactly `screen`, or the nearest one.
float toReferenceAxis(float screen, int pixels, float referencePixels) {
  // The plain inverse can be off by a rounding error, so that scaling it forward again lands
  // beside `screen`. The loop then moves r by one representable float at a time, up when the
  // forward result is too small and down when it is too large. It stops at an exact match or after
  // eight steps.
  float r = screen * referencePixels / static_cast<float>(pixels);
  for (int i = 0; i < 8 && toScreenAxis(r, pixels, referencePixels) != screen; ++i)
    r = std::nextafter(r, toScreenAxis(r, pixels, referencePixels) < screen ? HUGE_VALF : -HUGE_VALF);
  return r;
}

}  // namespace

platform::Vec2 Harness::toScreen(float x, float y) const {
  // The screen size is read at each call, so an event is scaled by the size in force when it is
  // queued, not when its tick runs.
  const platform::ScreenSize s = platform::screenSize();
  return {toScreenAxis(x, s.width, platform::kReferenceWidth),
          toScreenAxis(y, s.height, platform::kReferenceHeight)};
}

platform::Vec2 Harness::toReference(platform::Vec2 screen) const {
  const platform::ScreenSize s = platform::screenSize();
  return {toReferenceAxis(screen.x, s.width, platform::kReferenceWidth),
          toReferenceAxis(screen.y, s.height, platform::kReferenceHeight)};
}

void Harness::down(float x, float y) { engine_->queueInput({InputEvent::Kind::Down, toScreen(x, y)}); }
void Harness::move(float x, float y) { engine_->queueInput({InputEvent::Kind::Move, toScreen(x, y)}); }
void Harness::up(float x, float y) { engine_->queueInput({InputEvent::Kind::Up, toScreen(x, y)}); }

void Harness::touch(platform::TouchPhase phase, float x, float y) {
  // The phase travels as the event's integer code, so whoever reads a Touch event has to cast it
  // back to TouchPhase.
  engine_->queueInput({InputEvent::Kind::Touch, toScreen(x, y), static_cast<int>(phase)});
}

platform::GameObject* findActiveObject(platform::Scene& scene, std::string_view nameOrPath) {
  if (nameOrPath.find('/') == std::string_view::npos) return scene.find(nameOrPath);
  platform::GameObject* found = nullptr;
  scene.forEachObject([&](platform::GameObject& o) {
    // The callback cannot end the walk, so `found` makes it pass over the objects that follow the
    // first match. Inactive objects are skipped even when their path fits.
    if (found || !o.activeInHierarchy()) return;
    const std::string path = o.path();
    const bool whole = path == nameOrPath;
    // The character before the tail must be a slash, so that only whole names match: "b/c" fits
    // "a/b/c" (5 - 3 - 1 = index 1, a slash) but not "ab/c" (index 0, an "a"). The size test comes
    // first and keeps that index from wrapping below zero.
    const bool tail = path.size() > nameOrPath.size() && path.ends_with(nameOrPath) &&
                      path[path.size() - nameOrPath.size() - 1] == '/';
    if (whole || tail) found = &o;
  });
  return found;
}

bool Harness::click(const std::string& name) {
  platform::GameObject* target = engine_->scene() ? findActiveObject(*engine_->scene(), name) : nullptr;
  // An object without a RectTransform is refused like a missing one, as it has no rectangle to aim
  // at.
  auto* rect = target ? target->getComponent<platform::RectTransform>() : nullptr;
  if (!rect) {
    platform::logWarning("click: no active interface object " + inQuotes(name));
    return false;
  }
  // The centre goes into the queue without toScreen(), which would scale it a second time. It is
  // taken now, so the target is where the object stands at the time of the call.
  const platform::Vec2 centre = rect->screenRect().center();
  engine_->queueInput({InputEvent::Kind::Down, centre});
  engine_->queueInput({InputEvent::Kind::Up, centre});
  return true;
}

// Text, composition and key events share the event's text field; the empty position and the zero
// code only fill the places before it.
void Harness::text(const std::string& utf8) { engine_->queueInput({InputEvent::Kind::Text, {}, 0, utf8}); }
void Harness::compose(const std::string& utf8) {
  engine_->queueInput({InputEvent::Kind::Compose, {}, 0, utf8});
}
void Harness::key(const std::string& name) {
  keyDown(name);
  keyUp(name);
}
void Harness::keyDown(const std::string& name) { engine_->queueInput({InputEvent::Kind::Key, {}, 0, name}); }
void Harness::keyUp(const std::string& name) { engine_->queueInput({InputEvent::Kind::KeyUp, {}, 0, name}); }

// Call this when the event's own tick is next, not ahead of time: e.tick is not looked at, and a
// click looks up its object at once. A click that finds nothing logs a warning, and its false
// result is dropped here, so the run goes on.
void Harness::deliver(const ScriptEvent& e) {
  switch (e.kind) {
    case ScriptEvent::Kind::Down:
      down(e.x, e.y);
      break;
    case ScriptEvent::Kind::Move:
      move(e.x, e.y);
      break;
    case ScriptEvent::Kind::Up:
      up(e.x, e.y);
      break;
    case ScriptEvent::Kind::Touch:
      touch(e.phase, e.x, e.y);
      break;
    case ScriptEvent::Kind::Click:
      click(e.text);
      break;
    case ScriptEvent::Kind::Text:
      text(e.text);
      break;
    case ScriptEvent::Kind::Compose:
      compose(e.text);
      break;
    case ScriptEvent::Kind::Key:
      key(e.text);
      break;
    case ScriptEvent::Kind::KeyDown:
      keyDown(e.text);
      break;
    case ScriptEvent::Kind::KeyUp:
      keyUp(e.text);
      break;
  }
}

platform::GameObject* Harness::find(const std::string& name) {
  // Returns nullptr while no scene is loaded, where scene() would throw.
  return engine_->scene() ? engine_->scene()->find(name) : nullptr;
}

platform::RecordingAudio* Harness::audio() const {
  // The cast yields nullptr when the installed audio is not a recorder, as in a harness made with
  // recordServices off; haptics() works the same way.
  return dynamic_cast<platform::RecordingAudio*>(&platform::services().audio());
}

platform::RecordingHaptics* Harness::haptics() const {
  return dynamic_cast<platform::RecordingHaptics*>(&platform::services().haptics());
}

}  // namespace teeter
