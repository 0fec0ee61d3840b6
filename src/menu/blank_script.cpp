/*
 * Registers enterMain by name when created, so that start can invoke it after the delay and load
 * the menu.
 */
#include "menu/blank_script.h"

#include "effects/reward_effects.h"
#include "platform/engine.h"

namespace teeter {

void blankScript::awake() {
  registerMethod("enterMain", [this] { enterMain(); });
}

void blankScript::start() { invoke("enterMain", kBootSeconds); }

void blankScript::enterMain() { platform::Engine::current().loadScene(kMainMenuScene); }

}  // namespace teeter
