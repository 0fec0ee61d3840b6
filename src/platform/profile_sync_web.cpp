#include <emscripten.h>
#include <sqlite3.h>

#include <string>

#include "platform/log.h"
#include "platform/profile_sync.h"

namespace platform {

// The page's script (tools/web/pre.js) owns the mirror: the folder's mount, the copies, the
// copy when the page is hidden or closed, and the journal in localStorage that each copy starts
// with, which a start takes up again when the page went before the copy ended.
//
// The journal holds the folder's small files only. The store's log grows by a page at every
// commit, to megabytes before SQLite folds it in on its own, so it is folded into the store's
// file here and cut back to nothing: the folder then holds a few pages of preferences.
void persistProfileFolder(sqlite3* store) {
  if (store) {
    static bool warned = false;
    const int rc = sqlite3_wal_checkpoint_v2(store, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    if (rc != SQLITE_OK && !warned) {
      warned = true;
      logWarning(std::string("profile: cannot fold the store's log into its file (") + sqlite3_errstr(rc) +
                 "); the log is copied as it is");
    }
  }
  EM_ASM({
    if (Module.teeterProfile) Module.teeterProfile.persist();
  });
}

}  // namespace platform
