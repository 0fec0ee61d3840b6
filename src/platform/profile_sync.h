// Keeping the profile folder's files once they are written. On the desktop they are on disk
// when the write returns. In the browser the folder lives in memory, mirrored to the page's
// IndexedDB store: each write asks for the mirror to be brought up to date.
#pragma once

namespace platform {

#ifdef __EMSCRIPTEN__
// Starts copying the profile folder to IndexedDB; a write during a copy starts another once it
// ends, so the last write is always mirrored.
void persistProfileFolder();
#else
inline void persistProfileFolder() {}
#endif

}  // namespace platform
