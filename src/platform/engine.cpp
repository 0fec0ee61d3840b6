#include "platform/engine.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

#include "platform/audio.h"
#include "platform/dispatch.h"
#include "platform/input.h"
#include "platform/keys.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/particles.h"
#include "platform/physics.h"
#include "platform/random.h"
#include "platform/renderer.h"
#include "platform/scene_file.h"
#include "platform/services.h"
#include "platform/tween.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#ifdef __EMSCRIPTEN__
#include "platform/browser_loop_web.h"
#endif

namespace platform {
namespace {
Engine* g_engine = nullptr;
}

void registerPlatformComponents() {
  static bool done = false;
  if (done) return;
  done = true;
  registerRenderComponents();
  registerCanvasComponents();
  registerGraphicsComponents();
  registerControlComponents();
  registerAudioComponents();
  registerPhysicsComponents();
  registerParticleComponents();
}

Engine::Engine(EngineOptions options) : options_(std::move(options)) {
  if (g_engine) throw std::logic_error("only one engine at a time");
  g_engine = this;
  // A new game's keys start with the focus shown and nothing pressed.
  eventSystem() = EventSystem{};
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  try {
    startDisplay();
  } catch (...) {
    g_engine = nullptr;
    throw;
  }
  IMG_Init(IMG_INIT_PNG);
  if (TTF_WasInit() == 0 && TTF_Init() != 0) logWarning(std::string("no text rendering: ") + TTF_GetError());
  random().setSeed(options_.seed);
  registerPlatformComponents();
  eventSystem().reset();
  input() = Input{};
}

void Engine::startDisplay() {
  if (options_.headless) {
    if (SDL_Init(0) != 0) throw std::runtime_error(std::string("cannot start SDL: ") + SDL_GetError());
    const PixelRect picture = options_.phoneScreen
                                  ? PixelRect{0, 0, options_.screen.width, options_.screen.height}
                                  : fitPicture({0, 0, options_.screen.width, options_.screen.height});
    setScreenSize({picture.width, picture.height});
    setSafeInsets(options_.phoneScreen ? options_.safeInsets : SafeInsets{});
  } else {
    openDisplay();
  }
}

void Engine::openDisplay() {
#ifdef __EMSCRIPTEN__
  // The page is the display: the canvas is the phone's screen, of a portrait phone's shape
  // (the page shows it between bars in a viewport of any other).
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
    throw NoDisplayError(std::string("cannot open the canvas: ") + SDL_GetError());
  fetchWholeFontWhenNeeded();
  const PixelRect canvas = fitPhoneScreen({0, 0, options_.screen.width, options_.screen.height});
  setScreenSize({canvas.width, canvas.height});
  setSafeInsets(options_.safeInsets);
#else
  const char* display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  // Which display the window was meant for, as the player set it.
  const std::string where = wayland && *wayland
                                ? std::string("the display ") + wayland + " (WAYLAND_DISPLAY" +
                                      (display && *display ? std::string(", DISPLAY=") + display : "") + ")"
                            : display && *display ? std::string("the display ") + display + " (DISPLAY)"
                                                  : std::string("a display");
  const std::string whatToDo = wayland && *wayland
                                   ? "start the desktop session or set WAYLAND_DISPLAY to one that runs, "
                                     "or play with --headless"
                                   : "start its X server or set DISPLAY to one that runs (such as :0), "
                                     "or play with --headless";
  if (!asked || !*asked) {
    // Only the desktops that are there are tried: probing for others prints their libraries'
    // complaints, and the last resort shows nothing.
    if (wayland && *wayland)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "wayland,x11");
    else if (display && *display)
      SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    else
      throw NoDisplayError(
          "cannot open a window: no display is set (neither DISPLAY nor WAYLAND_DISPLAY); set DISPLAY to "
          "a running X server (such as :0) or play with --headless");
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    const std::string why = SDL_GetError();
    SDL_Quit();
    throw NoDisplayError("cannot open a window: " + where + " does not answer (" + why + "); " + whatToDo);
  }
  // Without a display SDL falls back to drivers that show nothing; asked for by name
  // (SDL_VIDEODRIVER), they are a developer's choice.
  const char* driver = SDL_GetCurrentVideoDriver();
  const bool showsNothing =
      driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
  if (showsNothing && !(asked && std::strcmp(asked, driver) == 0)) {
    SDL_Quit();
    throw NoDisplayError("cannot open a window: " + where + " does not answer (SDL fell back to its \"" +
                         driver + "\" driver, which shows nothing); " + whatToDo);
  }
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) logInfo(std::string("no gamepads: ") + SDL_GetError());
  SDL_Rect usable{0, 0, 0, 0};
  const bool known = SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0;
  if (options_.windowPosition && !options_.fitDisplay) {
    // A remembered window comes back where it was while its display is still there.
    std::vector<PixelRect> displays;
    for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
      SDL_Rect r{0, 0, 0, 0};
      if (SDL_GetDisplayUsableBounds(i, &r) == 0) displays.push_back({r.x, r.y, r.w, r.h});
    }
    const PixelRect remembered{options_.windowPosition->first, options_.windowPosition->second,
                               options_.screen.width, options_.screen.height};
    if (auto placed = restoreWindow(remembered, displays.data(), static_cast<int>(displays.size()))) {
      options_.screen = {placed->width, placed->height};
      options_.windowPosition = std::make_pair(placed->x, placed->y);
    }
  }
  if (options_.fitDisplay && known) {
    const PixelRect w = defaultWindow({usable.x, usable.y, usable.w, usable.h});
    options_.screen = {w.width, w.height};
    options_.windowPosition = std::make_pair(w.x, w.y);
  }
  // The picture is drawn at the window's size, and follows it when the window is resized,
  // maximised or made fullscreen (followWindowSize): a small window draws no more pixels than it
  // shows.
  const PixelRect picture = fitPicture({0, 0, options_.screen.width, options_.screen.height});
  setScreenSize({picture.width, picture.height});
#endif
}

Engine::~Engine() {
  scene_.reset();
  mainThreadQueue().clear();
  renderer_.reset();
  releaseSpriteTextures();
  g_engine = nullptr;
}

Engine& Engine::current() {
  if (!g_engine) throw std::logic_error("no engine");
  return *g_engine;
}

bool Engine::exists() { return g_engine != nullptr; }

bool Engine::sceneExists(const std::string& name) { return loadSceneFile(name) != nullptr; }

void Engine::loadScene(std::string name) {
  sceneRequests_.push_back(name);
  if (!sceneExists(name)) {
    if (missingScenesLogged_.insert(name).second)
      logWarning("no scene \"" + name + "\": staying in " +
                 (scene_ ? "\"" + scene_->name() + "\"" : "no scene"));
    return;
  }
  if (inTick_) {
    pendingScene_ = std::move(name);
    return;
  }
  guardedCall("load scene " + name, [&] { loadSceneNow(name); });
}

void Engine::loadSceneNow(const std::string& name) {
  const nlohmann::json* file = loadSceneFile(name);
  if (!file) throw std::runtime_error("no scene \"" + name + "\"");
  // The old scene ends completely (objects, tweens, timed calls, queued callbacks) before
  // anything of the new one is created.
  scene_.reset();
  mainThreadQueue().clear();
  eventSystem().reset();
  scene_ = std::make_unique<Scene>(name);
  if (auto it = file->find("objects"); it != file->end()) buildSceneObjects(*scene_, *it);
  logInfo("scene " + name + " loaded");
}

void Engine::queueInput(InputEvent event) { queued_.push_back(std::move(event)); }

bool Engine::keyPressed(const std::string& key) {
  // A field being typed into takes its keys (Escape ends the typing); Ctrl+Q quits anyway.
  auto* field =
      eventSystem().currentSelected() ? eventSystem().currentSelected()->getComponent<InputField>() : nullptr;
  const bool typing = field && field->isEditing();
  eventSystem().keyPressed(key);
  const KeyAction action = keyAction(key);
  if (action == KeyAction::Quit) {
    requestQuit();
    return false;
  }
  if (typing) return false;
  if (action == KeyAction::Fullscreen) {
    toggleFullscreen();
  } else if (action == KeyAction::Back && scene_) {
    // What shows over the screen (a video) takes it first: the last object in the tree that
    // declares a back, before the screen's own controller.
    GameObject* camera = scene_->mainCameraObject();
    GameObject* over = nullptr;
    scene_->forEachObject([&](GameObject& o) {
      if (&o != camera && o.activeInHierarchy() && !o.isDestroyed() && o.answers(kBackHandler)) over = &o;
    });
    if (GameObject* target = over ? over : camera) target->sendMessage(kBackHandler);
  } else if (GameObject* camera = scene_ ? scene_->mainCameraObject() : nullptr;
             camera && (action == KeyAction::Left || action == KeyAction::Right) &&
             camera->answers(action == KeyAction::Left ? kPageLeftHandler : kPageRightHandler)) {
    camera->sendMessage(action == KeyAction::Left ? kPageLeftHandler : kPageRightHandler);
    return true;
  } else if (scene_) {
    return eventSystem().focusKeyPressed(*scene_, key);
  }
  return false;
}

void Engine::toggleFullscreen() {
  if (renderer_) renderer_->toggleFullscreen();
  windowDirty_ = true;
}

std::optional<WindowGeometry> Engine::windowGeometry() const {
  if (!renderer_ || !renderer_->normalWindow()) return std::nullopt;
  return WindowGeometry{*renderer_->normalWindow(), renderer_->maximized()};
}

void Engine::applyInput(const InputEvent& event) {
  if (inputObserver_) inputObserver_(ticks_, event);
  Input& in = input();
  Scene* s = scene_.get();
  switch (event.kind) {
    case InputEvent::Kind::Down:
      if (!event.derived) eventSystem().pointerUsed();
      in.pointerDown(event.position);
      if (s) eventSystem().pointerDown(*s, event.position);
      break;
    case InputEvent::Kind::Move:
      in.pointerMove(event.position);
      if (s) eventSystem().pointerMove(*s, event.position);
      break;
    case InputEvent::Kind::Up:
      in.pointerUp(event.position);
      if (s) eventSystem().pointerUp(*s, event.position);
      break;
    case InputEvent::Kind::Touch: {
      const auto phase = static_cast<TouchPhase>(event.touchPhase);
      in.touchEvent(phase, event.position);
      if (phase == TouchPhase::Began && !event.derived) eventSystem().pointerUsed();
      if (!s) break;
      // A finger also drives the interface, like the pointer does.
      if (phase == TouchPhase::Began)
        eventSystem().pointerDown(*s, event.position);
      else if (phase == TouchPhase::Moved)
        eventSystem().pointerMove(*s, event.position);
      else if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
        eventSystem().pointerUp(*s, event.position);
      break;
    }
    case InputEvent::Kind::Text:
      eventSystem().textInput(event.text);
      break;
    case InputEvent::Kind::Compose:
      eventSystem().textEditing(event.text);
      break;
    case InputEvent::Kind::Key:
      // A key the focus took is not one the play sees.
      if (!keyPressed(event.text)) in.keyDown(event.text);
      break;
    case InputEvent::Kind::KeyUp:
      in.keyUp(event.text);
      eventSystem().focusKeyReleased(event.text);
      break;
  }
}

void Engine::tick() {
  inTick_ = true;
  input().beginTick();
  std::vector<InputEvent> events;
  events.swap(queued_);
  for (const auto& e : events) applyInput(e);

  if (Scene* s = scene_.get()) {
    // The ad network answers what fell due in this tick; the callbacks queued for the frame
    // thread (the network's and its videos') run here, between frames' work.
    services().advanceFrame();
    mainThreadQueue().runPending();
    s->physics().step(kTickSeconds);
    s->startPendingComponents();
    s->updateComponents();
    s->tweens().update(kTickSeconds);
    s->advanceTimers(kTickSeconds);
    s->finishFrame();
    eventSystem().refreshFocus(*s);
  }
  ++ticks_;
  inTick_ = false;
  if (pendingScene_) {
    std::string next = std::move(*pendingScene_);
    pendingScene_.reset();
    guardedCall("load scene " + next, [&] { loadSceneNow(next); });
  }
}

void Engine::render() {
  if (!renderer_) {
    // Opening the window and its renderer is the longest part of a start: the images of the
    // first frame are decoded meanwhile.
    const BackgroundDecode decoding(scene_ ? FrameRenderer::texturesToDraw(*scene_)
                                           : std::vector<std::shared_ptr<Texture>>{});
    renderer_ = std::make_unique<FrameRenderer>(FrameTarget{.headless = options_.headless,
                                                            .output = options_.screen,
                                                            .picture = screenSize(),
                                                            .title = options_.windowTitle,
                                                            .position = options_.windowPosition,
                                                            .maximized = options_.maximized,
                                                            .icon = options_.windowIcon,
#ifndef __EMSCRIPTEN__
                                                            .keepsPicture = !options_.headless
#endif
    });
  }
  // A window resized since the last frame: the interface is laid out for its new picture
  // before the frame is drawn.
  if (!options_.headless && renderer_->followOutput() && scene_) layOutCanvases(*scene_);
  if (scene_) renderer_->draw(*scene_);
  renderer_->present();
  rendered_ = true;
}

bool Engine::saveScreenshot(const std::string& path) {
  if (!rendered_) render();
  return renderer_->saveScreenshot(path);
}

void Engine::pollWindowEvents(bool& quit) {
  SDL_Event e;
  const ScreenSize screen = screenSize();
  auto toScreen = [&](int x, int y) {
    return Vec2{static_cast<float>(x), static_cast<float>(screen.height - y)};
  };
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        quit = true;
        break;
      case SDL_WINDOWEVENT:
        windowDirty_ = true;
        if (renderer_) renderer_->windowChanged();
        break;
      case SDL_RENDER_TARGETS_RESET:
      case SDL_RENDER_DEVICE_RESET:
        // The kept picture is lost with the renderer's textures.
        windowDirty_ = true;
        if (renderer_) renderer_->invalidate();
        break;
      case SDL_CONTROLLERDEVICEADDED:
        if (SDL_GameControllerOpen(e.cdevice.which)) logInfo("a gamepad is connected");
        break;
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
      case SDL_CONTROLLERAXISMOTION:
        for (InputEvent& key : padKeyEvents(e, stickKeys_, !eventSystem().keysForPlay()))
          queueInput(std::move(key));
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          queueInput({InputEvent::Kind::Down, toScreen(e.button.x, e.button.y)});
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID)
          queueInput({InputEvent::Kind::Move, toScreen(e.motion.x, e.motion.y)});
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT && e.button.which != SDL_TOUCH_MOUSEID)
          queueInput({InputEvent::Kind::Up, toScreen(e.button.x, e.button.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const int phase = e.type == SDL_FINGERDOWN     ? static_cast<int>(TouchPhase::Began)
                          : e.type == SDL_FINGERMOTION ? static_cast<int>(TouchPhase::Moved)
                                                       : static_cast<int>(TouchPhase::Ended);
        const Vec2 p{e.tfinger.x * screen.width, (1.0f - e.tfinger.y) * screen.height};
        queueInput({InputEvent::Kind::Touch, p, phase});
        break;
      }
      case SDL_TEXTINPUT:
        queueInput({InputEvent::Kind::Text, {}, 0, e.text.text});
        break;
      case SDL_TEXTEDITING:
        queueInput({InputEvent::Kind::Compose, {}, 0, e.edit.text});
        break;
      case SDL_TEXTEDITING_EXT:
        // A composition longer than SDL_TEXTEDITING's 32 bytes, on a heap copy SDL lends us.
        queueInput({InputEvent::Kind::Compose, {}, 0, e.editExt.text ? e.editExt.text : ""});
        SDL_free(e.editExt.text);
        break;
      case SDL_KEYDOWN:
        // A held key repeats; the game counts the first press and then sees it held.
        if (!e.key.repeat)
          queueInput({InputEvent::Kind::Key, {}, 0, keyName(e.key.keysym.sym, e.key.keysym.mod)});
        break;
      case SDL_KEYUP:
        queueInput({InputEvent::Kind::KeyUp, {}, 0, SDL_GetKeyName(e.key.keysym.sym)});
        break;
      default:
        break;
    }
  }
}

void Engine::followTextInput() {
  const std::optional<Rect> area = eventSystem().textInputArea();
  if (!area) {
    if (textInputRect_) SDL_StopTextInput();
    textInputRect_.reset();
    return;
  }
  const ScreenSize screen = screenSize();
  const std::array<int, 4> rect{static_cast<int>(area->x),
                                static_cast<int>(static_cast<float>(screen.height) - area->y - area->height),
                                static_cast<int>(area->width), static_cast<int>(area->height)};
  if (textInputRect_ == rect) return;
  if (!textInputRect_) SDL_StartTextInput();
  const SDL_Rect sdlRect{rect[0], rect[1], rect[2], rect[3]};
  SDL_SetTextInputRect(&sdlRect);
  textInputRect_ = rect;
}

void Engine::runWindowed(std::optional<uint64_t> maxTicks, const std::function<void(uint64_t)>& beforeTick) {
  render();
  // Compositions of any length arrive whole; text input stays off until a field is selected.
  SDL_SetHint(SDL_HINT_IME_SUPPORT_EXTENDED_TEXT, "1");
  SDL_SetHint(SDL_HINT_IME_SHOW_UI, "1");
  SDL_StopTextInput();
  textInputRect_.reset();
  WindowLoop loop{.maxTicks = maxTicks, .beforeTick = beforeTick, .nextTick = WindowLoop::Clock::now()};
#ifdef __EMSCRIPTEN__
  // The browser owns the loop: it calls back once per display frame and never returns here.
  runBrowserLoop(*this, std::move(loop));
#else
  while (windowFrame(loop)) {
    // Sleep until the next tick is due: input only counts at a tick, so it is polled then, and
    // an idle game wakes 60 times a second rather than every few milliseconds.
    if (WindowLoop::Clock::now() < loop.nextTick) std::this_thread::sleep_until(loop.nextTick);
  }
  if (textInputRect_) SDL_StopTextInput();
  textInputRect_.reset();
#endif
}

bool Engine::windowFrame(WindowLoop& loop) {
  using LoopClock = WindowLoop::Clock;
  const auto step =
      std::chrono::duration_cast<LoopClock::duration>(std::chrono::duration<double>(kTickSeconds));
  auto more = [&] { return !loop.quit && !quitRequested_ && (!loop.maxTicks || loop.ran < *loop.maxTicks); };
  if (!more()) return false;
  pollWindowEvents(loop.quit);
  if (LoopClock::now() < loop.nextTick) return more();
  // Catch up at most a few ticks after a stall, then let the clock slip.
  int caught = 0;
  while (LoopClock::now() >= loop.nextTick && caught < 5 && more()) {
    if (loop.beforeTick) loop.beforeTick(ticks_);
    tick();
    ++loop.ran;
    ++caught;
    loop.nextTick += step;
  }
  if (LoopClock::now() > loop.nextTick + step * 5) loop.nextTick = LoopClock::now();
  followTextInput();
  // An idle scene draws nothing new: skip the frame instead of redrawing the same picture.
  const uint64_t digest = scene_ ? FrameRenderer::frameDigest(*scene_) : 0;
  if (digest != shownDigest_ || windowDirty_) {
    render();
    shownDigest_ = digest;
    windowDirty_ = false;
  }
  return more();
}

}  // namespace platform
