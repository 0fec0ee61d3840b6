#include <emscripten.h>

#include "platform/haptics.h"
#include "platform/log.h"

namespace {

// Buzzes for `ms` milliseconds; 0 where the browser has no navigator.vibrate. The browser may
// still refuse (no tap on the page yet, the phone set to silence vibration): that is its choice
// and not worth a word.
EM_JS(int, teeter_vibrate, (int ms), {
  if (!navigator.vibrate) return 0;
  navigator.vibrate(ms);
  return 1;
});

}  // namespace

namespace platform {

void BrowserHaptics::vibrate(HapticPattern pattern) {
  if (teeter_vibrate(vibrationMs(pattern)) || saidMissing_) return;
  saidMissing_ = true;
  logInfo("vibrate: the browser has no navigator.vibrate; the game does not vibrate here");
}

}  // namespace platform
