// Every call from the engine into a handler goes through here: an exception that escapes the
// handler is logged with the handler's name and the game goes on.
#pragma once

#include <exception>
#include <string>
#include <string_view>

#include "platform/log.h"

namespace platform {

template <class F>
bool guardedCall(std::string_view handler, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    logError(std::string(handler) + " failed: " + e.what());
  } catch (...) {
    logError(std::string(handler) + " failed with an unknown exception");
  }
  return false;
}

}  // namespace platform
