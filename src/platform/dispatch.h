// Every call from the engine into a handler goes through here: an exception that escapes the
// handler is logged with the handler's name and the game goes on.
#pragma once

#include <exception>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/log.h"

namespace platform {

// The handler's name: a text, or a function that makes it (so that hot paths build the text
// only when something failed).
template <class Name>
std::string handlerName(const Name& name) {
  if constexpr (std::is_invocable_v<const Name&>)
    return std::string(name());
  else
    return std::string(std::string_view(name));
}

template <class Name, class F>
bool guardedCall(const Name& handler, F&& call) {
  try {
    call();
    return true;
  } catch (const std::exception& e) {
    logError(handlerName(handler) + " failed: " + e.what());
  } catch (...) {
    logError(handlerName(handler) + " failed with an unknown exception");
  }
  return false;
}

}  // namespace platform
