// The browser build's frame loop and what the page asks of the game.
#pragma once

#include <functional>
#include <string>

#include "platform/engine.h"

namespace platform {

// Hands the loop to the browser (emscripten_set_main_loop): each display frame runs the frame
// steps of the one-thread workers and then one frame of `loop`. Does not return; the page
// stays with the last frame once the loop ends.
[[noreturn]] void runBrowserLoop(Engine& engine, WindowLoop loop);

// What the page reads as the game's state (a JSON text), through the exported function
// teeter_page_state(). Until one is set the page reads "{}".
void setPageState(std::function<std::string()> source);

// From now on a text drawn with a character the page's cut-down font lacks has the page fetch
// the whole face (Module.teeterFont in pre.js), which it hands back through
// teeter_page_font_ready().
void fetchWholeFontWhenNeeded();

}  // namespace platform
