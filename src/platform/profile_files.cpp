/*
 * Reads and replaces small files whole through POSIX calls, refusing a symbolic link at the file's
 * own name. Reading judges the open descriptor rather than the path, so the file that was checked
 * is the file that is read. Replacing fills a second file first and lets a rename put it in place,
 * each step running only if the one before it succeeded. Both report through the error code, which
 * is cleared on success.
 */
#include "platform/profile_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <mutex>
#include <set>

#include "platform/log.h"

namespace platform {
namespace {

// Reads errno, so it has to come right after the failed call, before a close or unlink can
// overwrite the value.
std::error_code lastError() { return {errno, std::generic_category()}; }

// A write may take fewer bytes than it was offered: if 4 of 10 go out, the view shrinks to the
// other 6 and the loop goes round again. Empty input succeeds without a write.
bool writeAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return true;
}

}  // namespace

bool isSymbolicLink(const std::filesystem::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

bool warnOfLink(std::string_view who, const std::filesystem::path& link, std::string_view instead) {
  static std::mutex mutex;
  static std::set<std::string, std::less<>> warned;
  {
    std::lock_guard lock(mutex);
    // A path already in the set makes the insert fail, which is what limits the message to once.
    // Paths compare as spelled, so two spellings of one file are warned of separately.
    if (!warned.insert(link.string()).second) return false;
  }
  logWarning(std::string(who) + ": " + link.string() +
             " is a symbolic link, which the game does not follow; " + std::string(instead));
  return true;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::error_code& ec) {
  // Without blocking, so that a pipe left at the name is refused below instead of waited on.
  const int fd = ::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    ec = lastError();
    return std::nullopt;
  }
  std::optional<std::string> text;
  struct stat info {};
  if (::fstat(fd, &info) != 0) {
    ec = lastError();
  } else if (!S_ISREG(info.st_mode)) {
    ec =
        std::make_error_code(S_ISDIR(info.st_mode) ? std::errc::is_a_directory : std::errc::invalid_argument);
  } else {
    // Made before the first read, so that an empty file yields an empty string and not the
    // "nothing" of a failure.
    text.emplace();
    char buffer[4096];
    ssize_t got;
    while ((got = ::read(fd, buffer, sizeof buffer)) != 0) {
      if (got < 0 && errno == EINTR) continue;
      if (got < 0) {
        ec = lastError();
        // Drops what was read so far: a caller gets the whole file or none of it.
        text.reset();
        break;
      }
      text->append(buffer, static_cast<size_t>(got));
    }
  }
  ::close(fd);
  if (text) ec.clear();
  return text;
}

bool replaceFileContents(const std::filesystem::path& file, const std::filesystem::path& temporary,
                         std::string_view bytes, std::error_code& ec) {
  // Whatever a killed run left at the temporary name goes first; unlinking a link removes the link.
  if (::unlink(temporary.c_str()) != 0 && errno != ENOENT) {
    ec = lastError();
    return false;
  }
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) {
    ec = lastError();
    return false;
  }
  // The sync comes before the rename, so that the new name does not reach the disk ahead of its
  // contents.
  bool written = writeAll(fd, bytes) && ::fsync(fd) == 0;
  if (!written) ec = lastError();
  // The close runs either way, but its error is kept only when no earlier one would be lost.
  if (::close(fd) != 0 && written) {
    ec = lastError();
    written = false;
  }
  // The rename would replace a link instead of failing on it, hence the look beforehand.
  if (written && isSymbolicLink(file)) {
    ec = std::make_error_code(std::errc::too_many_symbolic_link_levels);
    written = false;
  }
  if (written && std::rename(temporary.c_str(), file.c_str()) != 0) {
    ec = lastError();
    written = false;
  }
  if (!written) {
    ::unlink(temporary.c_str());
    return false;
  }
  syncFolder(file.parent_path());
  ec.clear();
  return true;
}

void syncFolder(const std::filesystem::path& folder) {
  // A bare file name has an empty parent path, which stands for the current folder.
  const int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace platform
