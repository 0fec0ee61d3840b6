#include <emscripten.h>

#include "platform/profile_sync.h"

namespace platform {

// The page's script (tools/web/pre.js) owns the mirror: the folder's mount, the copies, and the
// copy when the page is hidden or closed.
void persistProfileFolder() {
  EM_ASM({
    if (Module.teeterProfile) Module.teeterProfile.persist();
  });
}

}  // namespace platform
