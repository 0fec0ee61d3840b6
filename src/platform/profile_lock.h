// One game per profile: an advisory lock on the profile folder, held for as long as the game
// runs, so that a second game on the same folder neither reads a purse the first is about to
// change nor writes over it.
#pragma once

#include <filesystem>
#include <stdexcept>

namespace platform {

// Another live game holds the lock on the folder; what() says so in one line, naming it.
class ProfileInUseError : public std::runtime_error {
 public:
  explicit ProfileInUseError(const std::filesystem::path& folder);
  const std::filesystem::path& folder() const { return folder_; }

 private:
  std::filesystem::path folder_;
};

// The lock is flock(2) on the folder itself: it belongs to the folder's inode, whatever path
// names it (the default folder, a relative path, a link to it), writes nothing into the folder,
// and the system drops it with the process, however that ends, so a game that was killed never
// leaves its profile locked.
class ProfileLock {
 public:
  ProfileLock() = default;
  ProfileLock(ProfileLock&& other) noexcept;
  ProfileLock& operator=(ProfileLock&& other) noexcept;
  ProfileLock(const ProfileLock&) = delete;
  ProfileLock& operator=(const ProfileLock&) = delete;
  ~ProfileLock();

  // Whether the lock is held (false for a folder that could not be made or locked).
  bool held() const { return fd_ >= 0; }

 private:
  friend ProfileLock lockProfileFolder(const std::filesystem::path& folder);
  explicit ProfileLock(int fd) : fd_(fd) {}
  int fd_ = -1;
};

// Makes the folder (for its owner only) if it is missing and takes its lock without waiting.
// Throws ProfileInUseError while another process holds it. A folder that cannot be made, or a
// file system without locks, is logged and gives a lock that is not held: the game then runs as
// it would without one, and the profile store reports what it cannot use.
ProfileLock lockProfileFolder(const std::filesystem::path& folder);

}  // namespace platform
