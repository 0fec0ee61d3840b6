#include "platform/browser_loop_web.h"

#include <SDL.h>
#include <emscripten.h>

#include <utility>

#include "platform/dispatch.h"
#include "platform/frame_step_worker.h"

namespace platform {
namespace {

struct BrowserLoop {
  Engine* engine = nullptr;
  WindowLoop loop;
};

std::function<std::string()>& pageState() {
  static std::function<std::string()> source;
  return source;
}

void browserFrame(void* arg) {
  auto& state = *static_cast<BrowserLoop*>(arg);
  guardedCall("frame steps", [] { runFrameSteps(); });
  if (!state.engine->windowFrame(state.loop)) {
    SDL_StopTextInput();
    emscripten_cancel_main_loop();
  }
}

}  // namespace

void runBrowserLoop(Engine& engine, WindowLoop loop) {
  // Lives as long as the page: the browser calls back into it after this function is gone.
  static BrowserLoop state;
  state = {&engine, std::move(loop)};
  // The first frame is on the canvas now (runWindowed drew it): the page's clock says when.
  EM_ASM({ Module.teeterFirstFrame = performance.now(); });
  // 0: at the display's own rate (requestAnimationFrame); the loop keeps 60 ticks a second.
  emscripten_set_main_loop_arg(browserFrame, &state, 0, 1);
  __builtin_unreachable();
}

void setPageState(std::function<std::string()> source) { pageState() = std::move(source); }

}  // namespace platform

extern "C" EMSCRIPTEN_KEEPALIVE const char* teeter_page_state() {
  static std::string text;
  text = platform::pageState() ? platform::pageState()() : "{}";
  return text.c_str();
}
