/*
 * Takes an exclusive flock on the profile folder and ties it to an object that owns the
 * descriptor. The folder is made if needed, opened and locked without waiting. Only a lock held
 * elsewhere throws; the other failures are logged and give an empty lock. Closing the descriptor
 * is what releases the folder, so the returned object has to live as long as the claim.
 */
#include "platform/profile_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "platform/log.h"
#include "platform/preferences.h"

namespace platform {
namespace fs = std::filesystem;

namespace {

// The folder as the message names it: absolute, links and dots resolved, so that two games
// started from different places name the same folder the same way.
fs::path shownFolder(const fs::path& folder) {
  std::error_code ec;
  fs::path canonical = fs::canonical(folder, ec);
  // Resolving needs the folder to exist and be reachable; failing that, the absolute path is
  // tried, then the path as given.
  if (!ec) return canonical;
  canonical = fs::absolute(folder, ec);
  return ec ? folder : canonical;
}

}  // namespace

ProfileInUseError::ProfileInUseError(const fs::path& folder)
    : std::runtime_error("Teeter is already running with the profile in \"" + folder.string() +
                         "\": close that game first, or give this one another --profile"),
      folder_(folder) {}

// Leaves -1 behind, so that exactly one object closes the descriptor.
ProfileLock::ProfileLock(ProfileLock&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}

ProfileLock& ProfileLock::operator=(ProfileLock&& other) noexcept {
  if (this != &other) {
    // Gives up the lock this object already held; the self-assignment test above keeps it from
    // closing the one it is to keep.
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
  }
  return *this;
}

ProfileLock::~ProfileLock() {
  if (fd_ >= 0) ::close(fd_);
}

ProfileLock lockProfileFolder(const fs::path& folder) {
  std::error_code ec;
  createOwnFolders(folder, ec);
  if (ec) {
    logWarning("profile: cannot create the folder " + folder.string() + " to lock it: " + ec.message());
    return {};
  }
  // Close-on-exec matters here: a program started by the game would otherwise inherit the
  // descriptor and keep the folder locked after the game ends.
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) {
    logWarning("profile: cannot open the folder " + folder.string() + " to lock it: " + std::strerror(errno));
    return {};
  }
  int result;
  do {
    result = ::flock(fd, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) return ProfileLock(fd);
  // Saved first, since the close may change errno.
  const int error = errno;
  ::close(fd);
  if (error == EWOULDBLOCK) throw ProfileInUseError(shownFolder(folder));
  logWarning("profile: cannot lock the folder " + folder.string() + " (" + std::strerror(error) +
             "); another game on the same profile would not be noticed");
  return {};
}

}  // namespace platform
