// A fault point in the profile store, for tests: the store's files are written and synced
// through it, and a test can have the k-th of those calls fail the way a killed game does (its
// child process kills itself there). Nothing in the game arms it: unarmed, the store opens its
// files the usual way and nothing is counted.
#pragma once

#include <functional>

namespace platform {

enum class ProfileIo { Write, Sync };

// The writes and syncs of the profile's database and its log since the point was armed.
struct ProfileIoCounts {
  long writes = 0;
  long syncs = 0;
};

// From the next profile store opened on, counts each write and sync of its files, and calls
// `fault` in place of call number `at` (from 1; 0 only counts). The call goes on if `fault`
// returns.
void armProfileFault(long at, std::function<void(ProfileIo)> fault);
void disarmProfileFault();
ProfileIoCounts profileIoCounts();

// The name of the SQLite file layer the store opens its files with: null (SQLite's own) unless
// the point is armed.
const char* profileFileLayer();

}  // namespace platform
