#include "platform/browser_loop_web.h"

#include <SDL.h>
#include <emscripten.h>

#include <chrono>
#include <string>
#include <utility>

#include "platform/dispatch.h"
#include "platform/frame_step_worker.h"
#include "platform/sprite.h"
#include "platform/text_layout.h"
#include "platform/texts.h"

namespace platform {
namespace {

// A gap between two display frames longer than this is the page away (a hidden tab runs no
// frames), not a slow frame: the game goes on where it stopped instead of catching up on it.
constexpr std::chrono::milliseconds kLongestFrameGap{250};

struct BrowserLoop {
  Engine* engine = nullptr;
  WindowLoop loop;
  WindowLoop::Clock::time_point lastFrame;
};

// After the page was away, the tick clock starts again now: a turn's countdown and every other
// timer go on from where they stood, without a burst of ticks for the time the page was hidden.
void skipTimeAway(BrowserLoop& state) {
  const auto now = WindowLoop::Clock::now();
  if (now - state.lastFrame > kLongestFrameGap && state.loop.nextTick < now) state.loop.nextTick = now;
  state.lastFrame = now;
}

// The page holds the game (a phone held sideways): no tick runs and no frame is drawn until it
// lets go, and the clock starts again from then, so that nothing catches up on the time held.
bool& pageHolds() {
  static bool holds = false;
  return holds;
}

std::function<std::string()>& pageState() {
  static std::function<std::string()> source;
  return source;
}

// The phone's keyboard follows the game's text input: a field that edits turns it on (the
// engine starts SDL's text input), and the page shows the keyboard for it.
void followPhoneKeyboard() {
  static bool shown = false;
  const bool wanted = SDL_IsTextInputActive() == SDL_TRUE;
  if (wanted == shown) return;
  shown = wanted;
  if (wanted)
    EM_ASM({ Module.teeterKeyboard.follow(1); });
  else
    EM_ASM({ Module.teeterKeyboard.follow(0); });
}

// The page's cards and title speak the game's language, and the page fetches the pictures of
// that language (teeter-LANGUAGE.data), remembering it for the next start: it is told the
// language at the first frame and at every switch.
void followLanguage() {
  static std::string told;
  const std::string now = language();
  if (now == told) return;
  told = now;
  EM_ASM(
      {
        if (Module.teeterLanguage) Module.teeterLanguage(UTF8ToString($0));
        Module.teeterPictures.language(UTF8ToString($0));
      },
      now.c_str());
}

void browserFrame(void* arg) {
  auto& state = *static_cast<BrowserLoop*>(arg);
  guardedCall("frame steps", [] { runFrameSteps(); });
  skipTimeAway(state);
  if (pageHolds()) {
    state.loop.nextTick = WindowLoop::Clock::now();
    return;
  }
  const bool goesOn = state.engine->windowFrame(state.loop);
  followPhoneKeyboard();
  followLanguage();
  if (!goesOn) {
    SDL_StopTextInput();
    followPhoneKeyboard();
    emscripten_cancel_main_loop();
  }
}

}  // namespace

void runBrowserLoop(Engine& engine, WindowLoop loop) {
  // Lives as long as the page: the browser calls back into it after this function is gone.
  static BrowserLoop state;
  state = {&engine, std::move(loop), WindowLoop::Clock::now()};
  // The first frame is on the canvas now (runWindowed drew it): the page's clock says when.
  EM_ASM({ Module.teeterFirstFrame = performance.now(); });
  // 0: at the display's own rate (requestAnimationFrame); the loop keeps 60 ticks a second.
  emscripten_set_main_loop_arg(browserFrame, &state, 0, 1);
  __builtin_unreachable();
}

void fetchWholeFontWhenNeeded() {
  setMissingGlyphHandler([] { EM_ASM({ Module.teeterFont.wanted(); }); });
}

void setPageState(std::function<std::string()> source) { pageState() = std::move(source); }

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE const char* teeter_page_state() {
  static std::string text;
  text = platform::pageState() ? platform::pageState()() : "{}";
  return text.c_str();
}

// The page holds the game (1) while it asks for the phone to be turned upright, and lets it go
// on (0); the page pauses the sound itself.
extern "C" EMSCRIPTEN_KEEPALIVE void teeter_page_pause(int holds) { platform::pageHolds() = holds != 0; }

// Whether a field takes text now: the page asks while a finger lifts, so that it can show the
// keyboard within the touch, as phones require.
extern "C" EMSCRIPTEN_KEEPALIVE int teeter_page_takes_text() { return SDL_IsTextInputActive() == SDL_TRUE; }

// What the phone's keyboard typed (kind 0: committed text, 1: what an input method is composing,
// empty when it ends, 2: a key by its SDL name), for the next tick like any other input.
extern "C" EMSCRIPTEN_KEEPALIVE void teeter_page_typed(int kind, const char* text) {
  if (!platform::Engine::exists() || !text) return;
  using Kind = platform::InputEvent::Kind;
  const Kind event = kind == 0 ? Kind::Text : kind == 1 ? Kind::Compose : Kind::Key;
  platform::Engine::current().queueInput({event, {}, 0, text});
}

// The page wrote the whole font where the game looks for it first: texts are drawn with it from
// the next frame on.
extern "C" EMSCRIPTEN_KEEPALIVE void teeter_page_font_ready() { platform::reopenFonts(); }

// The page wrote the pictures and the font of a language into its file system: the next frames
// look for them again.
extern "C" EMSCRIPTEN_KEEPALIVE void teeter_page_language_ready() {
  platform::forgetLanguageVariants();
  platform::reopenFonts();
}
