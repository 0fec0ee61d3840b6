// Keeping the profile folder's files once they are written. On the desktop they are on disk
// when the write returns. In the browser the folder lives in memory, mirrored to the page's
// IndexedDB store: each write asks for the mirror to be brought up to date.
#pragma once

struct sqlite3;

namespace platform {

#ifdef __EMSCRIPTEN__
// Starts copying the profile folder to IndexedDB, after `store` (the preferences' database, or
// null) has folded its write-ahead log into its file; a write during a copy starts another once
// it ends, so the last write is always mirrored.
void persistProfileFolder(sqlite3* store);
#else
inline void persistProfileFolder(sqlite3*) {}
#endif

}  // namespace platform
