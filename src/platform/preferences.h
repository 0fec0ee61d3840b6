// Persistent key-value store for the player's profile: integers, floats and texts by key.
#pragma once

#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform {

using PrefValue = std::variant<int32_t, float, std::string>;

struct PrefEntry {
  std::string key;
  PrefValue value;
};

// Every read names the value to return when the key is missing (or holds another type).
// Every write is durable when the call returns, unless the file store cannot take it at that
// moment: then the store keeps the value, reads it back, and writes it again later.
//
// A write inside a scope waits instead: everything one player action writes (the gold of a
// reward with the flag that it was claimed, a car with the count of cars) is kept pending,
// read back by the reads inside the scope, and written together when the outermost scope
// commits, in one transaction, so that a game killed in the middle of the action comes back
// before it or after it, never between. A scope opened inside another joins it. Open scopes
// with PreferenceScope rather than with the calls themselves.
class Preferences {
 public:
  virtual ~Preferences() = default;

  virtual int32_t getInt(std::string_view key, int32_t missing = 0) = 0;
  virtual float getFloat(std::string_view key, float missing = 0.0f) = 0;
  virtual std::string getString(std::string_view key, std::string_view missing = "") = 0;

  virtual void setInt(std::string_view key, int32_t value) = 0;
  virtual void setFloat(std::string_view key, float value) = 0;
  virtual void setString(std::string_view key, std::string_view value) = 0;

  // Every stored entry, ordered by key (for the --dump file and tests); pending writes included.
  virtual std::vector<PrefEntry> all() = 0;

  // Opens a scope, or a scope inside the open one.
  virtual void beginScope() = 0;
  // Ends the innermost scope, keeping its writes; the outermost one writes them all.
  virtual void commitScope() = 0;
  // Ends the innermost scope and drops the writes made since it began, as if they had never
  // been made: reads see again what they saw when it opened.
  virtual void abandonScope() = 0;
};

// One player action's writes, committed together when the guard goes out of scope. An action
// left by an exception (a handler that failed half-way) is abandoned instead: its writes are
// dropped, so that no half of it is ever stored.
class PreferenceScope {
 public:
  explicit PreferenceScope(Preferences& prefs) : prefs_(prefs), exceptions_(std::uncaught_exceptions()) {
    prefs_.beginScope();
  }
  ~PreferenceScope() {
    if (std::uncaught_exceptions() > exceptions_)
      prefs_.abandonScope();
    else
      prefs_.commitScope();
  }
  PreferenceScope(const PreferenceScope&) = delete;
  PreferenceScope& operator=(const PreferenceScope&) = delete;

 private:
  Preferences& prefs_;
  int exceptions_;  // exceptions already in flight when the scope opened
};

// Keeps everything in memory; for tests and for runs whose profile folder is unusable.
std::unique_ptr<Preferences> makeMemoryPreferences();

// The SQLite store in `folder` (file "profile.sqlite"; the folder is made for its owner only). A
// damaged or foreign file is moved aside under a new name with its log files, logged, and a
// fresh one started; a move that a kill interrupted is finished before anything is opened, so
// that no start takes up part of the old files. A symbolic link where one of the profile's
// files should be is neither followed nor moved aside: it is logged once, the main file (unless
// it is the link) is read alone, and changes are kept in memory as for a read-only file. An
// undamaged file that can only be read (a read-only file or folder, another user's file) is read
// as it is, and so is one on a disk too full for SQLite's log files: the log says once that
// progress cannot be saved, changes are kept in memory, and each change tries to save them all
// again, so that they reach the file once it takes them. Falls back to a memory store (and logs
// it) when neither the folder nor the file can be used.
std::unique_ptr<Preferences> openProfilePreferences(const std::filesystem::path& folder);

// Creates the folder and each missing parent for the owner only, as the base-directory rules ask
// of a data folder a program makes; a folder that is already there is left as it is.
void createOwnFolders(const std::filesystem::path& folder, std::error_code& ec);

// The player's profile folder: $XDG_DATA_HOME/teeter or ~/.local/share/teeter.
std::filesystem::path defaultProfileFolder();

}  // namespace platform
