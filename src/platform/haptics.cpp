/*
 * Rumbles a game controller, or logs when none is open; the first vibration searches for one and
 * the destructor closes it.
 */
#include "platform/haptics.h"

#include <SDL.h>

#include "platform/log.h"

namespace platform {

DesktopHaptics::~DesktopHaptics() {
  if (controller_) SDL_GameControllerClose(static_cast<SDL_GameController*>(controller_));
}

void DesktopHaptics::vibrate(HapticPattern pattern) {
  if (!triedOpen_) {
    // Set before the search, so one that finds nothing is not repeated.
    triedOpen_ = true;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) || SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
      // A controller that fails to open leaves the pointer null, so the loop tries the next.
      for (int i = 0; i < SDL_NumJoysticks() && !controller_; ++i)
        if (SDL_IsGameController(i)) controller_ = SDL_GameControllerOpen(i);
    }
  }
  const bool failure = pattern == HapticPattern::Failure;
  if (controller_) {
    // Default: one short buzz; failure: a longer, heavier one.
    SDL_GameControllerRumble(static_cast<SDL_GameController*>(controller_), failure ? 0xFFFF : 0x6000,
                             failure ? 0xC000 : 0x3000, vibrationMs(pattern));
    return;
  }
  logInfo(failure ? "vibrate: failure pattern" : "vibrate: short");
}

}  // namespace platform
