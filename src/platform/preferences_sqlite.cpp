// The player's profile on disk: one SQLite file, one row per key, every write durable at once.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <map>
#include <optional>
#include <system_error>

#include "platform/log.h"
#include "platform/preference_scopes.h"
#include "platform/preferences.h"
#include "platform/profile_fault.h"
#include "platform/profile_files.h"
#include "platform/profile_sync.h"

namespace platform {
namespace {

namespace fs = std::filesystem;

constexpr const char* kProfileFileName = "profile.sqlite";

// How long a statement waits for another process (a second copy of the game) to release its
// lock before giving up, in milliseconds.
constexpr int kBusyTimeoutMs = 1000;

// Stored in the `kind` column; the numbers are part of the file format.
enum class Kind : int { Int = 0, Float = 1, Text = 2 };

// `value` is declared without a type so SQLite keeps each value exactly as bound.
constexpr const char* kCreateTable =
    "CREATE TABLE prefs (key TEXT NOT NULL PRIMARY KEY, kind INTEGER NOT NULL, value)"
    " WITHOUT ROWID";

struct ExpectedColumn {
  const char* name = "";
  const char* declaredType = "";
  bool notNull = false;
  bool primaryKey = false;
};

constexpr ExpectedColumn kColumns[] = {
    {"key", "TEXT", true, true},
    {"kind", "INTEGER", true, false},
    {"value", "", false, false},
};

struct DbCloser {
  void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
struct StatementFinalizer {
  void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Db = std::unique_ptr<sqlite3, DbCloser>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// Leaves a cached statement ready for its next use, whatever path the caller leaves by.
class StatementUse {
 public:
  explicit StatementUse(sqlite3_stmt* statement) : statement_(statement) {}
  ~StatementUse() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
  }
  StatementUse(const StatementUse&) = delete;
  StatementUse& operator=(const StatementUse&) = delete;

 private:
  sqlite3_stmt* statement_;
};

// A null pointer would bind SQL NULL, so an empty view binds the empty text instead.
int bindText(sqlite3_stmt* statement, int index, std::string_view text) {
  const char* data = text.empty() ? "" : text.data();
  return sqlite3_bind_text64(statement, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string columnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  const int size = sqlite3_column_bytes(statement, column);
  return text ? std::string(text, static_cast<size_t>(size)) : std::string();
}

// A row whose kind and stored value disagree (a hand-edited file) reads as missing.
std::optional<PrefValue> decodeValue(sqlite3_stmt* statement, int kindColumn, int valueColumn) {
  const int storage = sqlite3_column_type(statement, valueColumn);
  switch (static_cast<Kind>(sqlite3_column_int64(statement, kindColumn))) {
    case Kind::Int: {
      if (storage != SQLITE_INTEGER) return std::nullopt;
      const sqlite3_int64 value = sqlite3_column_int64(statement, valueColumn);
      if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max()) {
        return std::nullopt;
      }
      return PrefValue(static_cast<int32_t>(value));
    }
    case Kind::Float:
      // SQLite stores a NaN as NULL; reading it back as NaN keeps the float store lossless.
      if (storage == SQLITE_NULL) return PrefValue(std::numeric_limits<float>::quiet_NaN());
      if (storage != SQLITE_FLOAT) return std::nullopt;
      return PrefValue(static_cast<float>(sqlite3_column_double(statement, valueColumn)));
    case Kind::Text:
      if (storage != SQLITE_TEXT) return std::nullopt;
      return PrefValue(columnText(statement, valueColumn));
  }
  return std::nullopt;
}

std::string errorText(sqlite3* db, int code) {
  std::string text = sqlite3_errstr(code);
  const std::string detail = db ? sqlite3_errmsg(db) : "";
  if (!detail.empty() && detail != text) text += " (" + detail + ")";
  return text;
}

Kind kindOf(const PrefValue& value) {
  if (std::holds_alternative<int32_t>(value)) return Kind::Int;
  if (std::holds_alternative<float>(value)) return Kind::Float;
  return Kind::Text;
}

int bindValue(sqlite3_stmt* statement, int index, const PrefValue& value) {
  if (const auto* number = std::get_if<int32_t>(&value)) return sqlite3_bind_int(statement, index, *number);
  if (const auto* real = std::get_if<float>(&value)) return sqlite3_bind_double(statement, index, *real);
  return bindText(statement, index, std::get<std::string>(value));
}

// One open profile file with the statements the store runs on it.
struct Connection {
  Db db;  // declared first so the statements are finalized before the connection closes
  Statement select;
  Statement upsert;
  Statement all;
};

// How a profile file is opened: for reading and writing (made if it is missing), or only for
// reading, without making any file, when SQLite cannot make the log files it needs to read the
// usual way (a read-only file or folder, a disk without room).
enum class Access { ReadWrite, ReadOnly };

// An open profile, or why the file could not be used and whether moving it aside can help: a
// damaged or foreign file can be replaced, a locked or unwritable disk cannot, and neither can
// a symbolic link where one of the profile's files should be.
struct OpenResult {
  std::optional<Connection> connection;
  bool writable = false;  // false: the connection only reads
  int code = SQLITE_OK;
  bool damaged = false;
  bool replaceable = false;
  bool linked = false;  // a profile file is a symbolic link, which is never followed
  std::string reason;
  std::string error;  // SQLite's own words for the failure
};

OpenResult failure(sqlite3* db, int code, const std::string& what) {
  const int primary = code & 0xff;
  const bool damaged = primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
  // SQLite opens the log files without following a link (ELOOP) and refuses one at the main
  // file's name as asked: a link that appeared after the files were looked at.
  const bool linked = code == SQLITE_CANTOPEN_SYMLINK ||
                      (primary == SQLITE_CANTOPEN && db && sqlite3_system_errno(db) == ELOOP);
  return {.code = code,
          .damaged = damaged,
          .replaceable = !linked && (damaged || primary == SQLITE_CANTOPEN),
          .linked = linked,
          .reason = what + ": " + errorText(db, code),
          .error = errorText(db, code)};
}

OpenResult unusable(const std::string& reason) {
  return {.code = SQLITE_CORRUPT, .damaged = true, .replaceable = true, .reason = reason};
}

OpenResult openStore(const fs::path& file, Access access);

using Entries = PrefEntries;

// Every entry the file holds, by key.
Entries readEntries(const Connection& connection) {
  Entries entries;
  sqlite3_stmt* statement = connection.all.get();
  StatementUse use(statement);
  int rc;
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    if (auto value = decodeValue(statement, 1, 2))
      entries.emplace(columnText(statement, 0), std::move(*value));
  }
  if (rc != SQLITE_DONE) logError("profile: listing the keys failed: " + errorText(connection.db.get(), rc));
  return entries;
}

// Every change goes to the file at once, or with the rest of its scope when the scope commits.
// One that the file refuses (another program holds the
// lock, the disk is full) is kept, read back from memory and written again with the next change
// and when the store closes, so that nothing the player earned is dropped while the file is busy.
class SqlitePreferences final : public Preferences {
 public:
  SqlitePreferences(fs::path file, Connection connection)
      : file_(std::move(file)), connection_(std::move(connection)) {}
  // A store on a file it could only read holds a copy of what the file held and lets go of the
  // file, so that each change can try to open it for writing again. The player has been told.
  SqlitePreferences(fs::path file, Entries readOnlyCopy)
      : file_(std::move(file)), readOnlyCopy_(std::move(readOnlyCopy)), toldUnsaved_(true) {}
  ~SqlitePreferences() override {
    if (!unsaved_.empty()) save();
  }
  SqlitePreferences(const SqlitePreferences&) = delete;
  SqlitePreferences& operator=(const SqlitePreferences&) = delete;

  int32_t getInt(std::string_view key, int32_t missing) override { return read(key, missing); }
  float getFloat(std::string_view key, float missing) override { return read(key, missing); }
  std::string getString(std::string_view key, std::string_view missing) override {
    return read(key, std::string(missing));
  }

  void setInt(std::string_view key, int32_t value) override { change(key, value); }
  void setFloat(std::string_view key, float value) override { change(key, value); }
  void setString(std::string_view key, std::string_view value) override { change(key, std::string(value)); }

  std::vector<PrefEntry> all() override {
    Entries entries = connection_ ? readEntries(*connection_) : readOnlyCopy_;
    for (const auto& [key, value] : unsaved_) entries.insert_or_assign(key, value);
    for (const auto& [key, value] : scopes_.pending()) entries.insert_or_assign(key, value);
    std::vector<PrefEntry> listed;
    listed.reserve(entries.size());
    for (auto& [key, value] : entries) listed.push_back({key, std::move(value)});
    return listed;
  }

  void beginScope() override { scopes_.begin(); }
  // The outermost scope's writes join the kept changes and go to the file in one transaction.
  void commitScope() override {
    std::optional<Entries> writes = scopes_.commit();
    if (!writes || writes->empty()) return;
    for (auto& [key, value] : *writes) unsaved_.insert_or_assign(key, std::move(value));
    save();
  }
  void abandonScope() override { scopes_.abandon(); }

 private:
  sqlite3* db() const { return connection_->db.get(); }

  template <typename T>
  static T valueOr(const PrefValue& value, T missing) {
    const T* typed = std::get_if<T>(&value);
    return typed ? *typed : missing;
  }

  template <typename T>
  T read(std::string_view key, T missing) {
    if (const PrefValue* pending = scopes_.find(key)) return valueOr(*pending, missing);
    if (const auto kept = unsaved_.find(key); kept != unsaved_.end()) return valueOr(kept->second, missing);
    if (!connection_) {
      const auto copied = readOnlyCopy_.find(key);
      return copied == readOnlyCopy_.end() ? missing : valueOr(copied->second, missing);
    }
    sqlite3_stmt* statement = connection_->select.get();
    StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
      auto value = decodeValue(statement, 0, 1);
      if (value && std::holds_alternative<T>(*value)) return std::get<T>(std::move(*value));
    } else if (rc != SQLITE_DONE) {
      logError("profile: reading \"" + std::string(key) + "\" failed: " + errorText(db(), rc));
    }
    return missing;
  }

  void change(std::string_view key, PrefValue value) {
    if (scopes_.open()) {
      scopes_.write(key, std::move(value));
      return;
    }
    unsaved_.insert_or_assign(std::string(key), std::move(value));
    save();
  }

  // Writes every kept change in one transaction, synced to disk before the commit returns; if
  // any of them fails, none is written and all of them stay kept.
  void save() {
    if (!connection_ && !reopenForWriting()) return;
    int rc = sqlite3_exec(db(), "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    for (auto it = unsaved_.begin(); rc == SQLITE_OK && it != unsaved_.end(); ++it)
      rc = upsert(it->first, it->second);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db(), "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
      persistProfileFolder(db());
      if (toldUnsaved_) logInfo("profile: the changes kept in memory are saved in " + file_.string());
      toldUnsaved_ = false;
      unsaved_.clear();
      return;
    }
    const std::string why = errorText(db(), rc);
    if (!sqlite3_get_autocommit(db())) sqlite3_exec(db(), "ROLLBACK", nullptr, nullptr, nullptr);
    if (toldUnsaved_) return;
    toldUnsaved_ = true;
    logWarning(
        "profile: " + file_.string() + " refuses changes (" + why +
        "); progress cannot be saved for now, so changes are kept in memory and saved with the next one");
  }

  // A file that could only be read may take changes again: the disk has room, or its owner
  // made it writable. Only the same file is taken up again, never a fresh one in its place.
  bool reopenForWriting() {
    std::error_code ec;
    if (!fs::is_regular_file(file_, ec)) return false;
    OpenResult reopened = openStore(file_, Access::ReadWrite);
    if (!reopened.connection || !reopened.writable) return false;
    connection_ = std::move(reopened.connection);
    readOnlyCopy_.clear();
    return true;
  }

  int upsert(const std::string& key, const PrefValue& value) {
    sqlite3_stmt* statement = connection_->upsert.get();
    StatementUse use(statement);
    int rc = bindText(statement, 1, key);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int(statement, 2, static_cast<int>(kindOf(value)));
    if (rc == SQLITE_OK) rc = bindValue(statement, 3, value);
    if (rc == SQLITE_OK) rc = sqlite3_step(statement);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  fs::path file_;
  std::optional<Connection> connection_;  // none while the file can only be read
  Entries readOnlyCopy_;
  // Changes the file has not taken yet, by key; they win over what the file holds.
  Entries unsaved_;
  // The writes of the open scopes; an action still open when the store closes never finished,
  // so they are dropped with it.
  PreferenceScopes scopes_;
  bool toldUnsaved_ = false;  // the log has said that progress cannot be saved
};

// Runs a statement that returns at most text rows, collecting the first column of each.
int collectRows(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* raw = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &raw, nullptr);
  Statement statement(raw);
  if (rc != SQLITE_OK) return rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) rows.push_back(columnText(raw, 0));
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

struct SchemaCheck {
  int rc = SQLITE_OK;   // a read error while checking
  bool empty = false;   // a new file: no tables yet
  std::string problem;  // why the tables are not ours; empty when they are
};

// The prefs table must have exactly the columns this code writes; anything else is some other
// program's file or a format this build does not know.
SchemaCheck checkSchema(sqlite3* db) {
  SchemaCheck result;
  std::vector<std::string> objects;
  result.rc = collectRows(db, "SELECT name FROM sqlite_schema", objects);
  result.empty = objects.empty();
  if (result.rc != SQLITE_OK || result.empty) return result;

  sqlite3_stmt* raw = nullptr;
  result.rc = sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &raw, nullptr);
  Statement info(raw);
  if (result.rc != SQLITE_OK) return result;
  size_t index = 0;
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    const ExpectedColumn* expected = index < std::size(kColumns) ? &kColumns[index] : nullptr;
    const std::string name = columnText(raw, 1);
    const bool matches = expected && name == expected->name && columnText(raw, 2) == expected->declaredType &&
                         (sqlite3_column_int(raw, 3) != 0) == expected->notNull &&
                         (sqlite3_column_int(raw, 5) != 0) == expected->primaryKey;
    if (!matches && result.problem.empty()) {
      result.problem = "has an unexpected column \"" + name + "\" in its prefs table";
    }
    ++index;
  }
  if (rc != SQLITE_DONE) {
    result.rc = rc;
  } else if (index == 0) {
    result.problem = "has no prefs table";
  } else if (result.problem.empty() && index != std::size(kColumns)) {
    result.problem = "lacks columns in its prefs table";
  }
  return result;
}

fs::path withSuffix(const fs::path& file, const std::string& suffix) {
  return fs::path(file.string() + suffix);
}

// The first of the profile's files that is a symbolic link: the main file, and with `withLogs`
// its write-ahead log, shared-memory index and rollback journal as well.
std::optional<fs::path> linkedFile(const fs::path& file, bool withLogs) {
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
    const fs::path path = withSuffix(file, suffix);
    if (isSymbolicLink(path)) return path;
    if (!withLogs) break;
  }
  return std::nullopt;
}

// Opens without making or changing any file. When no log holds changes the main file is the
// whole profile, and "immutable" lets SQLite read it without its shared-memory index as well;
// otherwise "readonly_shm" lets it build the index of the log in memory, where the file for it
// cannot be grown (after a crash SQLite cuts that file to a few bytes and must grow it again).
// A log or index that is a symbolic link is not opened: the main file is then read alone.
std::string readOnlyUri(const fs::path& file) {
  std::error_code ec;
  fs::path absolute = fs::absolute(file, ec);
  if (ec) absolute = file;
  std::string uri = "file://";
  for (const char c : absolute.string()) {
    if (c == '%' || c == '?' || c == '#') {
      char escaped[4] = {};
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      uri += escaped;
    } else {
      uri += c;
    }
  }
  uri += "?mode=ro";
  struct stat log {};
  const bool logHoldsChanges =
      ::lstat(withSuffix(file, "-wal").c_str(), &log) == 0 && S_ISREG(log.st_mode) && log.st_size > 0;
  uri += logHoldsChanges && !isSymbolicLink(withSuffix(file, "-shm")) ? "&readonly_shm=1" : "&immutable=1";
  return uri;
}

Statement prepare(sqlite3* db, const char* sql, int& rc) {
  sqlite3_stmt* raw = nullptr;
  rc = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
  return Statement(raw);
}

// Write-ahead logging, every commit synced, and the table of a new file.
int setUpForWriting(const fs::path& file, sqlite3* db, bool empty) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
  std::vector<std::string> mode;
  int rc = collectRows(db, "PRAGMA journal_mode = WAL", mode);
  if (rc != SQLITE_OK) return rc;
  if (mode.empty() || mode.front() != "wal") {
    logWarning("profile: " + file.string() + " stays in journal mode \"" +
               (mode.empty() ? "" : mode.front()) + "\"; writes are still synced");
  }
  rc = sqlite3_exec(db, "PRAGMA synchronous = FULL", nullptr, nullptr, nullptr);
  if (rc == SQLITE_OK && empty) rc = sqlite3_exec(db, kCreateTable, nullptr, nullptr, nullptr);
  return rc;
}

// `file` lies in a folder whose path holds no symbolic link: SQLite is asked to refuse any.
OpenResult openStore(const fs::path& file, Access access) {
  // Reading only looks at the main file; writing uses the log files as well.
  if (linkedFile(file, access == Access::ReadWrite)) {
    return {.code = SQLITE_CANTOPEN, .linked = true, .reason = "is beside a symbolic link"};
  }
  sqlite3* raw = nullptr;
  int rc;
  constexpr int kNoLinks = SQLITE_OPEN_NOFOLLOW | SQLITE_OPEN_EXRESCODE;
  if (access == Access::ReadWrite) {
    // SQLite gives its log files the main file's permissions, so a new profile is made here,
    // readable by its owner only; an empty file is a valid new database.
    if (const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        fd >= 0)
      ::close(fd);
    rc = sqlite3_open_v2(file.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | kNoLinks,
                         profileFileLayer());
  } else {
    rc = sqlite3_open_v2(readOnlyUri(file).c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | kNoLinks,
                         profileFileLayer());
  }
  Db db(raw);
  if (rc != SQLITE_OK) return failure(db.get(), rc, "cannot be opened");
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // A file SQLite could open for reading only (read-only, or another user's) is still read.
  const bool writable = sqlite3_db_readonly(db.get(), "main") == 0;

  // Everything up to the journal mode only reads, so a file we reject keeps its exact bytes.
  // Closing would otherwise checkpoint a write-ahead log into a rejected file and delete the
  // log; only the shared-memory index, which SQLite rebuilds from the log, may be rewritten.
  sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  std::vector<std::string> check;
  rc = collectRows(db.get(), "PRAGMA quick_check", check);
  if (rc != SQLITE_OK) return failure(db.get(), rc, "cannot be read");
  if (check.size() != 1 || check.front() != "ok") {
    return unusable("fails its integrity check (" + (check.empty() ? "" : check.front()) + ")");
  }
  const SchemaCheck schema = checkSchema(db.get());
  if (schema.rc != SQLITE_OK) return failure(db.get(), schema.rc, "cannot be read");
  if (!schema.problem.empty()) return unusable(schema.problem);

  if (writable) {
    rc = setUpForWriting(file, db.get(), schema.empty);
    if (rc != SQLITE_OK) return failure(db.get(), rc, "cannot be set up");
  } else if (schema.empty) {
    return {.reason = "holds no profile yet and can only be read"};
  }

  Statement select = prepare(db.get(), "SELECT kind, value FROM prefs WHERE key = ?1", rc);
  if (rc != SQLITE_OK) return failure(db.get(), rc, "cannot be queried");
  Statement upsert = prepare(db.get(),
                             "INSERT INTO prefs (key, kind, value) VALUES (?1, ?2, ?3)"
                             " ON CONFLICT (key) DO UPDATE SET kind = excluded.kind,"
                             " value = excluded.value",
                             rc);
  if (rc != SQLITE_OK) return failure(db.get(), rc, "cannot be queried");
  Statement all = prepare(db.get(), "SELECT key, kind, value FROM prefs ORDER BY key", rc);
  if (rc != SQLITE_OK) return failure(db.get(), rc, "cannot be queried");

  return {.connection = Connection{std::move(db), std::move(select), std::move(upsert), std::move(all)},
          .writable = writable};
}

// True when something (even a dangling link) sits at `path`, or when we cannot tell.
bool occupied(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 || errno != ENOENT;
}

// Renames without ever replacing an existing file, even if one appears between check and move.
bool renameNoReplace(const fs::path& from, const fs::path& to, std::error_code& ec) {
#ifdef RENAME_NOREPLACE
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
  if (errno != EINVAL && errno != ENOSYS) {
    ec = std::error_code(errno, std::system_category());
    return false;
  }
#endif
  // The file system cannot rename atomically without replacing: check, then rename.
  if (occupied(to)) {
    ec = std::make_error_code(std::errc::file_exists);
    return false;
  }
  fs::rename(from, to, ec);
  return !ec;
}

std::string localTimestamp() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[32] = {};
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &local);
  return text;
}

bool anyOccupied(const fs::path& target) {
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (occupied(withSuffix(target, suffix))) return true;
  }
  return false;
}

// Where a move aside is noted while it runs: the name it moves the profile to.
fs::path moveRecordOf(const fs::path& file) { return withSuffix(file, ".moving-aside"); }

// Notes, durably and whole, that `file` is about to move to `target`, before its first file moves.
bool recordMove(const fs::path& file, const fs::path& target) {
  const fs::path record = moveRecordOf(file);
  std::error_code ec;
  if (replaceFileContents(record, withSuffix(record, ".new"), target.filename().string() + "\n", ec))
    return true;
  logError("profile: cannot note in " + record.string() + " that " + file.string() +
           " moves aside: " + ec.message());
  return false;
}

// Drops the note once every file is in its new place on disk.
bool endMove(const fs::path& file) {
  const fs::path record = moveRecordOf(file);
  syncFolder(file.parent_path());
  if (::unlink(record.c_str()) != 0 && errno != ENOENT) {
    logError("profile: cannot remove " + record.string() + ": " + std::strerror(errno));
    return false;
  }
  syncFolder(file.parent_path());
  return true;
}

enum class SetMove { Moved, NameTaken, Failed };

// Renames those of the profile's files that are still in place to `target`'s names, never
// replacing a file. A name taken before anything moved is reported when `mayTakeAnother`.
SetMove moveSet(const fs::path& file, const fs::path& target, bool mayTakeAnother) {
  bool movedAny = false;
  for (const char* suffix : {"-wal", "-shm", ""}) {
    const fs::path from = withSuffix(file, suffix);
    if (!occupied(from)) continue;
    std::error_code ec;
    if (renameNoReplace(from, withSuffix(target, suffix), ec)) {
      movedAny = true;
      continue;
    }
    // Someone took the name between the check and the move: the caller tries the next one.
    if (ec == std::errc::file_exists && !movedAny && mayTakeAnother) return SetMove::NameTaken;
    logError("profile: cannot move " + from.string() + " to " + withSuffix(target, suffix).string() + ": " +
             ec.message());
    return SetMove::Failed;
  }
  return SetMove::Moved;
}

// Moves a rejected profile file, with its write-ahead log and shared-memory index, to a name
// that is not taken yet. The player's old data stays on disk for recovery by hand. The files
// move one by one, so the move is noted first: a kill between two renames leaves the note, and
// the next start finishes the move before it opens anything. Without it a log left beside a
// fresh file would be replayed into it, and a main file left without its log would be taken up
// as it stood before the log. A failed move leaves the note for the next start as well.
std::optional<fs::path> moveAside(const fs::path& file) {
  const std::string base = file.string() + ".corrupt-" + localTimestamp();
  constexpr int kMaxAttempts = 1000;
  for (int counter = 1; counter <= kMaxAttempts; ++counter) {
    const fs::path target(counter == 1 ? base : base + "-" + std::to_string(counter));
    if (anyOccupied(target)) continue;
    if (!recordMove(file, target)) return std::nullopt;
    switch (moveSet(file, target, true)) {
      case SetMove::Moved:
        if (!endMove(file)) return std::nullopt;
        return target;
      case SetMove::NameTaken:
        if (!endMove(file)) return std::nullopt;
        continue;
      case SetMove::Failed:
        return std::nullopt;
    }
  }
  logError("profile: no free name to move " + file.string() + " aside");
  return std::nullopt;
}

enum class PendingMove { None, Finished, Failed, Linked };

// Finishes a move aside that a killed run began, as its note says, so that no start takes up
// half of a profile's files.
PendingMove finishInterruptedMove(const fs::path& file) {
  const fs::path record = moveRecordOf(file);
  std::error_code ec;
  const std::optional<std::string> text = readWholeFile(record, ec);
  if (!text && ec == std::errc::no_such_file_or_directory) {
    // A run killed while it wrote the note leaves only the note's first copy.
    ::unlink(withSuffix(record, ".new").c_str());
    return PendingMove::None;
  }
  if (!text && isSymbolicLink(record)) return PendingMove::Linked;
  if (!text) {
    logError("profile: cannot read " + record.string() + ": " + ec.message());
    return PendingMove::Failed;
  }
  const std::string name = text->substr(0, text->find('\n'));
  const bool valid = name.starts_with(file.filename().string() + ".corrupt-") &&
                     name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
  if (!valid) {
    // The note was written whole, so this is a hand-edited one: what is left of the profile
    // moves aside again, under a name of its own.
    const std::optional<fs::path> target = moveAside(file);
    if (!target) return PendingMove::Failed;
    logWarning("profile: " + record.string() + " does not name where an earlier run moved " + file.string() +
               "; moved what was left of it to " + target->string());
    return PendingMove::Finished;
  }
  const fs::path target = file.parent_path() / name;
  if (moveSet(file, target, false) != SetMove::Moved || !endMove(file)) return PendingMove::Failed;
  logWarning("profile: finished moving a damaged " + file.string() + " to " + target.string() +
             ", which an earlier run began");
  return PendingMove::Finished;
}

std::unique_ptr<Preferences> makeStore(const fs::path& file, OpenResult opened) {
  if (opened.writable) return std::make_unique<SqlitePreferences>(file, std::move(*opened.connection));
  logWarning("profile: " + file.string() + " can only be read, not written" +
             (opened.error.empty() ? "" : " (" + opened.error + ")") +
             "; progress cannot be saved, so this run keeps changes in memory and tries again with each one");
  return std::make_unique<SqlitePreferences>(file, readEntries(*opened.connection));
}

std::unique_ptr<Preferences> memoryFallback(const std::string& why) {
  logError("profile: " + why + "; this run keeps the profile in memory only");
  return makeMemoryPreferences();
}

// A symbolic link where a profile file should be is neither followed nor moved aside: the game
// cannot tell what it is there for. The main file, unless it is the link, is read alone as it
// stands; either way this run keeps its changes in memory (a store that could read the file
// tries it again with each change, and takes it up again once the link is gone).
std::unique_ptr<Preferences> storeBesideLink(const fs::path& file) {
  const fs::path link = linkedFile(file, true).value_or(file);
  warnOfLink("profile", link, "progress cannot be saved, so this run keeps changes in memory");
  OpenResult readOnly = openStore(file, Access::ReadOnly);
  if (readOnly.connection)
    return std::make_unique<SqlitePreferences>(file, readEntries(*readOnly.connection));
  return makeMemoryPreferences();
}

}  // namespace

void createOwnFolders(const fs::path& folder, std::error_code& ec) {
  fs::path partial;
  for (const fs::path& part : folder) {
    partial /= part;
    if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
    const int error = errno;
    // A parent we may not write in can still be there (mkdir reports that first, mostly).
    if (fs::is_directory(partial, ec)) continue;
    ec = std::error_code(error, std::generic_category());
    return;
  }
  ec.clear();
}

std::unique_ptr<Preferences> openProfilePreferences(const fs::path& folder) {
  std::error_code ec;
  createOwnFolders(folder, ec);
  if (ec || !fs::is_directory(folder, ec)) {
    return memoryFallback("cannot create the folder " + folder.string() + (ec ? ": " + ec.message() : ""));
  }
  // SQLite refuses a symbolic link anywhere in the path it is given, and a linked data or home
  // folder is the player's own choice: only the files in the folder are held to that.
  const fs::path real = fs::canonical(folder, ec);
  const fs::path file = (ec ? folder : real) / kProfileFileName;
  switch (finishInterruptedMove(file)) {
    case PendingMove::None:
    case PendingMove::Finished:
      break;
    case PendingMove::Failed:
      return memoryFallback("cannot finish moving a damaged " + file.string() +
                            " aside, as an earlier run began");
    case PendingMove::Linked:
      warnOfLink(
          "profile", moveRecordOf(file),
          "whether an earlier run was moving a damaged profile aside is unknown, so this run keeps the "
          "profile in memory only");
      return makeMemoryPreferences();
  }
  OpenResult opened = openStore(file, Access::ReadWrite);
  if (opened.linked) return storeBesideLink(file);
  // An undamaged file that cannot be read the usual way is read without writing anything; a
  // locked one is not, since another program may be writing it.
  const int primary = opened.code & 0xff;
  if (!opened.connection && !opened.damaged && primary != SQLITE_BUSY && primary != SQLITE_LOCKED &&
      fs::is_regular_file(file, ec)) {
    OpenResult readOnly = openStore(file, Access::ReadOnly);
    if (readOnly.connection) {
      readOnly.error = opened.error;
      opened = std::move(readOnly);
    }
  }
  if (opened.connection) return makeStore(file, std::move(opened));
  if (!opened.replaceable || !occupied(file)) {
    return memoryFallback(file.string() + " " + opened.reason);
  }
  const std::optional<fs::path> movedTo = moveAside(file);
  if (!movedTo) return memoryFallback(file.string() + " " + opened.reason);
  logWarning("profile: " + file.string() + " " + opened.reason + "; moved it to " + movedTo->string() +
             " and started a fresh profile");

  opened = openStore(file, Access::ReadWrite);
  if (opened.connection) return makeStore(file, std::move(opened));
  return memoryFallback("a fresh " + file.string() + " " + opened.reason);
}

fs::path defaultProfileFolder() {
  // A relative XDG_DATA_HOME is invalid by the base-directory rules and is ignored.
  if (const char* dataHome = std::getenv("XDG_DATA_HOME");
      dataHome && *dataHome && fs::path(dataHome).is_absolute()) {
    return fs::path(dataHome) / "teeter";
  }
  if (const char* home = std::getenv("HOME"); home && *home) {
    return fs::path(home) / ".local" / "share" / "teeter";
  }
  return fs::path(".") / "teeter-profile";
}

}  // namespace platform
