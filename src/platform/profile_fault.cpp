// The profile store's fault point: an SQLite file layer over the usual one that counts the
// writes and syncs of the database and its write-ahead log, and calls the test's fault at one.
#include "platform/profile_fault.h"

#include <sqlite3.h>

#include <cstddef>
#include <utility>

namespace platform {
namespace {

constexpr const char* kLayerName = "teeter-profile-fault";

struct FaultPoint {
  bool armed = false;
  long at = 0;
  std::function<void(ProfileIo)> fault;
  ProfileIoCounts counts;
};

FaultPoint& point() {
  static FaultPoint faultPoint;
  return faultPoint;
}

void passThrough(ProfileIo io) {
  FaultPoint& p = point();
  long& count = io == ProfileIo::Write ? p.counts.writes : p.counts.syncs;
  ++count;
  if (p.fault && p.counts.writes + p.counts.syncs == p.at) p.fault(io);
}

// A file of the layer: the usual layer's file follows it in the same block.
struct FaultFile {
  sqlite3_file base;
  bool counted;  // the database or its log; the shared-memory index and temporary files are not
  alignas(8) unsigned char rest[1];
};

sqlite3_file* real(sqlite3_file* file) {
  return reinterpret_cast<sqlite3_file*>(reinterpret_cast<FaultFile*>(file)->rest);
}
const sqlite3_io_methods& io(sqlite3_file* file) { return *real(file)->pMethods; }

int faultClose(sqlite3_file* f) { return io(f).xClose(real(f)); }
int faultRead(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
  return io(f).xRead(real(f), data, amount, offset);
}
int faultWrite(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  if (reinterpret_cast<FaultFile*>(f)->counted) passThrough(ProfileIo::Write);
  return io(f).xWrite(real(f), data, amount, offset);
}
int faultTruncate(sqlite3_file* f, sqlite3_int64 size) { return io(f).xTruncate(real(f), size); }
int faultSync(sqlite3_file* f, int flags) {
  if (reinterpret_cast<FaultFile*>(f)->counted) passThrough(ProfileIo::Sync);
  return io(f).xSync(real(f), flags);
}
int faultFileSize(sqlite3_file* f, sqlite3_int64* size) { return io(f).xFileSize(real(f), size); }
int faultLock(sqlite3_file* f, int level) { return io(f).xLock(real(f), level); }
int faultUnlock(sqlite3_file* f, int level) { return io(f).xUnlock(real(f), level); }
int faultCheckReservedLock(sqlite3_file* f, int* out) { return io(f).xCheckReservedLock(real(f), out); }
int faultFileControl(sqlite3_file* f, int op, void* arg) { return io(f).xFileControl(real(f), op, arg); }
int faultSectorSize(sqlite3_file* f) { return io(f).xSectorSize(real(f)); }
int faultDeviceCharacteristics(sqlite3_file* f) { return io(f).xDeviceCharacteristics(real(f)); }
int faultShmMap(sqlite3_file* f, int page, int size, int extend, void volatile** out) {
  return io(f).xShmMap(real(f), page, size, extend, out);
}
int faultShmLock(sqlite3_file* f, int offset, int n, int flags) {
  return io(f).xShmLock(real(f), offset, n, flags);
}
void faultShmBarrier(sqlite3_file* f) { io(f).xShmBarrier(real(f)); }
int faultShmUnmap(sqlite3_file* f, int deleteFlag) { return io(f).xShmUnmap(real(f), deleteFlag); }

// Version 2: the shared-memory calls the log needs, without memory-mapped reads, which would
// write past the layer (the store does not turn them on).
const sqlite3_io_methods kFaultIo = {
    2,
    faultClose,
    faultRead,
    faultWrite,
    faultTruncate,
    faultSync,
    faultFileSize,
    faultLock,
    faultUnlock,
    faultCheckReservedLock,
    faultFileControl,
    faultSectorSize,
    faultDeviceCharacteristics,
    faultShmMap,
    faultShmLock,
    faultShmBarrier,
    faultShmUnmap,
    nullptr,
    nullptr,
};

sqlite3_vfs* below(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

int faultOpen(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  sqlite3_vfs* usual = below(vfs);
  auto* wrapped = reinterpret_cast<FaultFile*>(file);
  wrapped->base.pMethods = nullptr;
  wrapped->counted = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
  const int rc = usual->xOpen(usual, name, real(file), flags, outFlags);
  // A file the layer below did not open is not closed through this one either.
  if (real(file)->pMethods) wrapped->base.pMethods = &kFaultIo;
  return rc;
}

int faultDelete(sqlite3_vfs* vfs, const char* name, int syncFolder) {
  return below(vfs)->xDelete(below(vfs), name, syncFolder);
}
int faultAccess(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return below(vfs)->xAccess(below(vfs), name, flags, out);
}
int faultFullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return below(vfs)->xFullPathname(below(vfs), name, size, out);
}

// The layer takes the usual one's other calls (randomness, time, sleep) as they are.
sqlite3_vfs& layer() {
  static sqlite3_vfs vfs = [] {
    sqlite3_vfs* usual = sqlite3_vfs_find(nullptr);
    sqlite3_vfs made = *usual;
    made.szOsFile = static_cast<int>(offsetof(FaultFile, rest)) + usual->szOsFile;
    made.pNext = nullptr;
    made.zName = kLayerName;
    made.pAppData = usual;
    made.xOpen = faultOpen;
    made.xDelete = faultDelete;
    made.xAccess = faultAccess;
    made.xFullPathname = faultFullPathname;
    return made;
  }();
  return vfs;
}

}  // namespace

void armProfileFault(long at, std::function<void(ProfileIo)> fault) {
  FaultPoint& p = point();
  if (!p.armed) sqlite3_vfs_register(&layer(), 0);
  p = {.armed = true, .at = at, .fault = std::move(fault)};
}

void disarmProfileFault() {
  FaultPoint& p = point();
  if (p.armed) sqlite3_vfs_unregister(&layer());
  p = {};
}

ProfileIoCounts profileIoCounts() { return point().counts; }

const char* profileFileLayer() { return point().armed ? kLayerName : nullptr; }

}  // namespace platform
