// The profile store: typed reads and writes on both stores, and the file store's durability and
// its handling of damaged files and unusable folders.
#include "platform/preferences.h"

#include <dlfcn.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <functional>
#include <limits>
#include <optional>
#include <random>
#include <sstream>
#include <stdexcept>

#include "platform/analytics.h"
#include "platform/log.h"
#include "support/temp_folder.h"

// Every rename and unlink of this test program passes through here, so that a test can stop a
// child process between two steps of moving a profile aside exactly as a kill would.
namespace {
int g_stepsBeforeKill = -1;  // -1: never stop

void countStep() {
  if (g_stepsBeforeKill == 0) std::raise(SIGKILL);
  if (g_stepsBeforeKill > 0) --g_stepsBeforeKill;
}

template <typename Function>
Function next(const char* name) {
  return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}
}  // namespace

extern "C" int renameat2(int fromFolder, const char* from, int toFolder, const char* to,
                         unsigned int flags) noexcept {
  static const auto real = next<int (*)(int, const char*, int, const char*, unsigned int)>("renameat2");
  countStep();
  return real(fromFolder, from, toFolder, to, flags);
}

extern "C" int rename(const char* from, const char* to) noexcept {
  static const auto real = next<int (*)(const char*, const char*)>("rename");
  countStep();
  return real(from, to);
}

extern "C" int unlink(const char* path) noexcept {
  static const auto real = next<int (*)(const char*)>("unlink");
  countStep();
  return real(path);
}

namespace platform {
namespace {

namespace fs = std::filesystem;

using testsupport::TempFolder;

// Records what the store logs while it is alive.
class LogCapture {
 public:
  LogCapture() {
    setLogSink([this](LogLevel level, std::string_view message) {
      lines_.push_back({level, std::string(message)});
    });
  }
  ~LogCapture() { setLogSink(nullptr); }
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  bool logged(LogLevel level, std::string_view part = "") const { return count(level, part) > 0; }

  size_t count(LogLevel level, std::string_view part) const {
    return std::count_if(lines_.begin(), lines_.end(), [&](const auto& line) {
      return line.first == level && line.second.find(part) != std::string::npos;
    });
  }

 private:
  std::vector<std::pair<LogLevel, std::string>> lines_;
};

std::string readBytes(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeBytes(const fs::path& file, const std::string& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string randomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& byte : bytes) byte = static_cast<char>(random() & 0xff);
  return bytes;
}

std::string longText() {
  std::string text;
  for (int i = 0; i < 20000; ++i) text += "汽车" + std::to_string(i) + "|";
  return text;
}

// Texts that break naive quoting, encodings or length limits.
const std::vector<std::string> kTrickyTexts = {
    "",
    "it's \"quoted\"",
    "C:\\cars\\n\\",
    "line one\nline two\r\n\ttabbed",
    "'; DROP TABLE prefs; --",
    "\"); DELETE FROM prefs WHERE (\"1\"=\"1",
    "玩家1",
    "管理员",
    "00|00|00|00|00|00|00|00|00",
    "🚗 emoji beyond the basic plane",
    longText(),
};

// ---------------------------------------------------------------------------------------------
// Behaviour both stores share.

struct Store {
  const char* name = "";
  bool persistent = false;
  std::unique_ptr<Preferences> (*open)(const fs::path& folder) = nullptr;
};

void PrintTo(const Store& store, std::ostream* out) { *out << store.name; }

const Store kStores[] = {
    {"Memory", false, [](const fs::path&) { return makeMemoryPreferences(); }},
    {"Sqlite", true, [](const fs::path& folder) { return openProfilePreferences(folder); }},
};

class PreferencesTest : public ::testing::TestWithParam<Store> {
 protected:
  // The file store must give back after a restart what it gave back before.
  void reopenIfPersistent() {
    if (!GetParam().persistent) return;
    prefs.reset();
    prefs = GetParam().open(folder.path());
  }

  TempFolder folder;
  std::unique_ptr<Preferences> prefs = GetParam().open(folder.path());
};

TEST_P(PreferencesTest, MissingKeysReadAsTheNamedMissingValue) {
  EXPECT_EQ(prefs->getInt("score"), 0);
  EXPECT_EQ(prefs->getInt("score", -1), -1);
  EXPECT_EQ(prefs->getFloat("heighestRecord"), 0.0f);
  EXPECT_EQ(prefs->getFloat("heighestRecord", 2.5f), 2.5f);
  EXPECT_EQ(prefs->getString("name"), "");
  EXPECT_EQ(prefs->getString("name", "玩家1"), "玩家1");
  EXPECT_TRUE(prefs->all().empty());
}

// Each row writes one type; reads of the two other types must fall back to their missing value.
struct TypedWrite {
  const char* name = "";
  void (*write)(Preferences& prefs) = nullptr;
  PrefValue stored;
};

const TypedWrite kTypedWrites[] = {
    {"int", [](Preferences& p) { p.setInt("key", 7); }, PrefValue(int32_t{7})},
    {"float", [](Preferences& p) { p.setFloat("key", 7.5f); }, PrefValue(7.5f)},
    {"text", [](Preferences& p) { p.setString("key", "7"); }, PrefValue(std::string("7"))},
};

PrefValue readAs(Preferences& prefs, size_t typeIndex) {
  switch (typeIndex) {
    case 0:
      return prefs.getInt("key", -99);
    case 1:
      return prefs.getFloat("key", -99.0f);
    default:
      return prefs.getString("key", "missing");
  }
}

const PrefValue kMissing[] = {int32_t{-99}, -99.0f, std::string("missing")};

TEST_P(PreferencesTest, AKeyOfAnotherTypeReadsAsMissing) {
  for (const TypedWrite& row : kTypedWrites) {
    SCOPED_TRACE(row.name);
    row.write(*prefs);
    reopenIfPersistent();
    for (size_t type = 0; type < std::size(kMissing); ++type) {
      const PrefValue expected = type == row.stored.index() ? row.stored : kMissing[type];
      EXPECT_EQ(readAs(*prefs, type), expected) << "read as type " << type;
    }
  }
}

TEST_P(PreferencesTest, WritingAnotherTypeReplacesTheKey) {
  prefs->setInt("score", 50);
  prefs->setString("score", "fifty");
  reopenIfPersistent();
  EXPECT_EQ(prefs->getInt("score", -1), -1);
  EXPECT_EQ(prefs->getString("score"), "fifty");
  const std::vector<PrefEntry> entries = prefs->all();
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].value, PrefValue(std::string("fifty")));
}

TEST_P(PreferencesTest, LaterWritesReplaceEarlierOnes) {
  prefs->setInt("money", 200);
  prefs->setInt("money", prefs->getInt("money") + 50);
  prefs->setFloat("mass", 1.0f);
  prefs->setFloat("mass", 0.25f);
  prefs->setString("carRoomStr", "21|22");
  prefs->setString("carRoomStr", prefs->getString("carRoomStr") + "|36");
  reopenIfPersistent();
  EXPECT_EQ(prefs->getInt("money"), 250);
  EXPECT_EQ(prefs->getFloat("mass"), 0.25f);
  EXPECT_EQ(prefs->getString("carRoomStr"), "21|22|36");
}

TEST_P(PreferencesTest, NumbersRoundTripExactly) {
  const int32_t ints[] = {
      0, 1, -1, 2000, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  const float floats[] = {0.0f,
                          -0.0f,
                          0.1f,
                          -9.81f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  for (size_t i = 0; i < std::size(ints); ++i) prefs->setInt("int" + std::to_string(i), ints[i]);
  for (size_t i = 0; i < std::size(floats); ++i) {
    prefs->setFloat("float" + std::to_string(i), floats[i]);
  }
  prefs->setFloat("nan", std::numeric_limits<float>::quiet_NaN());
  reopenIfPersistent();
  for (size_t i = 0; i < std::size(ints); ++i) {
    EXPECT_EQ(prefs->getInt("int" + std::to_string(i), 12345), ints[i]);
  }
  for (size_t i = 0; i < std::size(floats); ++i) {
    const float read = prefs->getFloat("float" + std::to_string(i), 12345.0f);
    EXPECT_EQ(read, floats[i]) << "float " << i;
    EXPECT_EQ(std::signbit(read), std::signbit(floats[i])) << "float " << i;
  }
  EXPECT_TRUE(std::isnan(prefs->getFloat("nan", 1.0f)));
}

TEST_P(PreferencesTest, TrickyTextsRoundTripAsValuesAndKeys) {
  for (size_t i = 0; i < kTrickyTexts.size(); ++i) {
    prefs->setString("text" + std::to_string(i), kTrickyTexts[i]);
    prefs->setInt(kTrickyTexts[i], static_cast<int32_t>(i));
  }
  reopenIfPersistent();
  for (size_t i = 0; i < kTrickyTexts.size(); ++i) {
    SCOPED_TRACE(kTrickyTexts[i].substr(0, 40));
    EXPECT_EQ(prefs->getString("text" + std::to_string(i), "missing"), kTrickyTexts[i]);
    EXPECT_EQ(prefs->getInt(kTrickyTexts[i], -1), static_cast<int32_t>(i));
  }
  EXPECT_EQ(prefs->all().size(), 2 * kTrickyTexts.size());
}

TEST_P(PreferencesTest, AnEmptyTextIsStoredNotMissing) {
  // A default-constructed view has no data pointer at all.
  prefs->setString("name", std::string_view());
  prefs->setString(std::string_view(), "empty key");
  reopenIfPersistent();
  EXPECT_EQ(prefs->getString("name", "玩家1"), "");
  EXPECT_EQ(prefs->getString("", "missing"), "empty key");
  EXPECT_EQ(prefs->all().size(), 2u);
}

TEST_P(PreferencesTest, AllListsEveryEntryOrderedByKeyBytes) {
  prefs->setString("玩家", "cjk keys sort after ascii");
  prefs->setInt("score", 50);
  prefs->setFloat("AngularDrag", 2.0f);
  prefs->setString("carRoomStr", "21|22|23");
  prefs->setInt("money", 10);
  prefs->setInt("money", 20);
  reopenIfPersistent();
  const std::vector<PrefEntry> entries = prefs->all();
  const std::vector<std::pair<std::string, PrefValue>> expected = {
      {"AngularDrag", 2.0f},
      {"carRoomStr", std::string("21|22|23")},
      {"money", int32_t{20}},
      {"score", int32_t{50}},
      {"玩家", std::string("cjk keys sort after ascii")},
  };
  ASSERT_EQ(entries.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(entries[i].key, expected[i].first);
    EXPECT_EQ(entries[i].value, expected[i].second) << entries[i].key;
  }
}

// One action's writes: read back inside the scope, in every read and in all(), and kept once the
// outermost scope commits, however deep the scopes it opened inside.
TEST_P(PreferencesTest, AScopeReadsItsPendingWritesBackAndKeepsThemWhenTheOutermostCommits) {
  prefs->setInt("money", 100);
  {
    PreferenceScope claim(*prefs);
    prefs->setInt("money", prefs->getInt("money") + 50);
    EXPECT_EQ(prefs->getInt("money"), 150);
    {
      PreferenceScope car(*prefs);
      prefs->setString("carRoomStr", "21|22|19");
      prefs->setInt("carnum", 8);
    }
    prefs->setString("carRoomStr", prefs->getString("carRoomStr") + "|20");
    const std::vector<PrefEntry> entries = prefs->all();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].value, PrefValue(std::string("21|22|19|20")));
  }
  reopenIfPersistent();
  EXPECT_EQ(prefs->getInt("money"), 150);
  EXPECT_EQ(prefs->getInt("carnum"), 8);
  EXPECT_EQ(prefs->getString("carRoomStr"), "21|22|19|20");
}

// A scope that does not finish (a handler that throws half-way, or one abandoned) leaves what
// was there before it: its writes are gone, the enclosing scope's stay.
struct UnfinishedScope {
  const char* name = "";
  void (*act)(Preferences& prefs) = nullptr;
  int32_t money = 0;  // "money" afterwards (10 before)
  std::string cars;   // "carRoomStr" afterwards ("21" before)
};

void throwHalfWay(Preferences& prefs) {
  PreferenceScope scope(prefs);
  prefs.setInt("money", 210);
  throw std::runtime_error("the handler failed");
}

const UnfinishedScope kUnfinishedScopes[] = {
    {"thrown out of the only scope",
     [](Preferences& p) { EXPECT_THROW(throwHalfWay(p), std::runtime_error); }, 10, "21"},
    {"thrown through both scopes",
     [](Preferences& p) {
       EXPECT_THROW(
           {
             PreferenceScope outer(p);
             p.setString("carRoomStr", "21|5");
             throwHalfWay(p);
           },
           std::runtime_error);
     },
     10, "21"},
    {"thrown out of the inner scope and caught in the outer",
     [](Preferences& p) {
       PreferenceScope outer(p);
       p.setString("carRoomStr", "21|5");
       EXPECT_THROW(throwHalfWay(p), std::runtime_error);
       EXPECT_EQ(p.getInt("money"), 10);
     },
     10, "21|5"},
    {"the inner scope abandoned",
     [](Preferences& p) {
       PreferenceScope outer(p);
       p.setInt("money", 20);
       p.beginScope();
       p.setInt("money", 30);
       p.setString("carRoomStr", "21|5");
       p.abandonScope();
       EXPECT_EQ(p.getInt("money"), 20);
       EXPECT_EQ(p.getString("carRoomStr"), "21");
     },
     20, "21"},
};

TEST_P(PreferencesTest, AnUnfinishedScopeLeavesWhatWasThereBeforeIt) {
  for (const UnfinishedScope& row : kUnfinishedScopes) {
    SCOPED_TRACE(row.name);
    prefs->setInt("money", 10);
    prefs->setString("carRoomStr", "21");
    row.act(*prefs);
    reopenIfPersistent();
    EXPECT_EQ(prefs->getInt("money"), row.money);
    EXPECT_EQ(prefs->getString("carRoomStr"), row.cars);
  }
}

TEST_P(PreferencesTest, EndingAScopeThatIsNotOpenChangesNothing) {
  LogCapture log;
  prefs->setInt("money", 10);
  prefs->commitScope();
  prefs->abandonScope();
  prefs->setInt("money", 20);
  reopenIfPersistent();
  EXPECT_EQ(prefs->getInt("money"), 20);
  EXPECT_EQ(log.count(LogLevel::Error, "while none was open"), 2u);
}

INSTANTIATE_TEST_SUITE_P(Stores, PreferencesTest, ::testing::ValuesIn(kStores),
                         [](const auto& param) { return std::string(param.param.name); });

// ---------------------------------------------------------------------------------------------
// The profile file.

class ProfileFileTest : public ::testing::Test {
 protected:
  fs::path file() const { return folder.path() / "profile.sqlite"; }

  // The moved-aside profiles in the folder (without their -wal/-shm companions), by name.
  std::vector<fs::path> movedAside() const { return movedAside(folder.path()); }
  static std::vector<fs::path> movedAside(const fs::path& in) {
    std::vector<fs::path> moved;
    for (const auto& entry : fs::directory_iterator(in)) {
      const std::string name = entry.path().filename().string();
      const bool companion = name.ends_with("-wal") || name.ends_with("-shm");
      if (name.starts_with("profile.sqlite.corrupt-") && !companion) moved.push_back(entry.path());
    }
    std::sort(moved.begin(), moved.end());
    return moved;
  }

  TempFolder folder;
};

std::string journalMode(const fs::path& file) {
  sqlite3* db = nullptr;
  std::string mode;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return mode;
}

TEST_F(ProfileFileTest, CreatesTheFolderAndAWriteAheadLoggedFile) {
  const fs::path nested = folder.path() / "data" / "teeter";
  openProfilePreferences(nested)->setInt("money", 1);
  EXPECT_TRUE(fs::is_regular_file(nested / "profile.sqlite"));
  EXPECT_EQ(journalMode(nested / "profile.sqlite"), "wal");
  EXPECT_EQ(openProfilePreferences(nested)->getInt("money"), 1);
}

// Opens the store in a child process, writes, and kills the child the moment the writes
// return: no destructor, no checkpoint. Returns false if the child did not die that way.
bool writeThenGetKilled(const fs::path& folder) {
  const pid_t child = fork();
  if (child == -1) return false;
  if (child == 0) {
    // No test machinery in the child: only the store, then the signal.
    auto prefs = openProfilePreferences(folder);
    prefs->setInt("money", 2000);
    prefs->setFloat("mass", 1.5f);
    prefs->setString("name", "管理员");
    std::raise(SIGKILL);
    _exit(1);
  }
  int status = 0;
  return waitpid(child, &status, 0) == child && WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

TEST_F(ProfileFileTest, AWriteSurvivesTheProcessBeingKilledRightAfterIt) {
  ASSERT_TRUE(writeThenGetKilled(folder.path()));
  // The connection never closed, so the writes can only be in the write-ahead log.
  EXPECT_TRUE(fs::exists(folder.path() / "profile.sqlite-wal"));

  auto prefs = openProfilePreferences(folder.path());
  EXPECT_EQ(prefs->getInt("money"), 2000);
  EXPECT_EQ(prefs->getFloat("mass"), 1.5f);
  EXPECT_EQ(prefs->getString("name"), "管理员");
  EXPECT_TRUE(movedAside().empty());
}

// "money" as the file holds it, read by a connection of its own (-1 when it holds none).
int storedMoney(const fs::path& file) {
  sqlite3* db = nullptr;
  int money = -1;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT value FROM prefs WHERE key = 'money'", -1, &statement, nullptr);
    if (sqlite3_step(statement) == SQLITE_ROW) money = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return money;
}

TEST_F(ProfileFileTest, AScopeReachesTheFileOnlyWhenTheOutermostCommits) {
  auto prefs = openProfilePreferences(folder.path());
  prefs->setInt("money", 10);
  {
    PreferenceScope outer(*prefs);
    prefs->setInt("money", 20);
    { PreferenceScope inner(*prefs); }
    prefs->setInt("carnum", 8);
    EXPECT_EQ(storedMoney(file()), 10);
  }
  EXPECT_EQ(storedMoney(file()), 20);
}

TEST_F(ProfileFileTest, AScopeStillOpenWhenTheStoreClosesIsNotWritten) {
  {
    auto prefs = openProfilePreferences(folder.path());
    prefs->setInt("money", 10);
    prefs->beginScope();
    prefs->setInt("money", 20);
  }
  EXPECT_EQ(openProfilePreferences(folder.path())->getInt("money"), 10);
}

// Damaged or foreign profile files, each written over `file` by `make`.
struct Damage {
  const char* name = "";
  void (*make)(const fs::path& file, unsigned seed) = nullptr;
};

void runSql(const fs::path& file, const char* sql) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
  sqlite3_close(db);
}

void PrintTo(const Damage& damage, std::ostream* out) { *out << damage.name; }

const Damage kDamages[] = {
    {"RandomBytes", [](const fs::path& file, unsigned seed) { writeBytes(file, randomBytes(8192, seed)); }},
    {"TruncatedDatabase",
     [](const fs::path& file, unsigned seed) {
       fs::remove(file);
       {
         auto prefs = openProfilePreferences(file.parent_path());
         for (int i = 0; i < 200; ++i) {
           prefs->setString("key" + std::to_string(i), randomBytes(1000, seed + i) + "x");
         }
       }
       fs::resize_file(file, fs::file_size(file) / 2);
     }},
    {"ForeignSchema",
     [](const fs::path& file, unsigned seed) {
       fs::remove(file);
       runSql(file, "CREATE TABLE scores (player TEXT, points INTEGER)");
       runSql(file, ("INSERT INTO scores VALUES ('管理员', " + std::to_string(seed) + ")").c_str());
     }},
    {"PrefsTableWithOtherColumns",
     [](const fs::path& file, unsigned seed) {
       fs::remove(file);
       runSql(file, "CREATE TABLE prefs (key TEXT PRIMARY KEY, value TEXT)");
       runSql(file, ("INSERT INTO prefs VALUES ('money', '" + std::to_string(seed) + "')").c_str());
     }},
};

class DamagedProfileTest : public ProfileFileTest, public ::testing::WithParamInterface<Damage> {
 protected:
  // Damages the file, opens the store and returns the bytes the damaged file held.
  std::string damageAndOpen(unsigned seed) {
    GetParam().make(file(), seed);
    const std::string bytes = readBytes(file());
    LogCapture log;
    auto prefs = openProfilePreferences(folder.path());
    EXPECT_TRUE(log.logged(LogLevel::Warning, "profile.sqlite.corrupt-"));
    prefs->setInt("money", static_cast<int32_t>(seed));
    EXPECT_EQ(prefs->getInt("money"), static_cast<int32_t>(seed));
    return bytes;
  }
};

TEST_P(DamagedProfileTest, IsMovedAsideUnchangedAndAFreshProfileStarts) {
  const std::string firstBytes = damageAndOpen(1);
  std::vector<fs::path> moved = movedAside();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(readBytes(moved[0]), firstBytes);
  // The fresh file is a healthy store of its own.
  EXPECT_EQ(openProfilePreferences(folder.path())->getInt("money"), 1);

  const std::string secondBytes = damageAndOpen(2);
  moved = movedAside();
  ASSERT_EQ(moved.size(), 2u);
  // Names sort by time, and a counted name after the plain one of the same second.
  EXPECT_EQ(readBytes(moved[0]), firstBytes);
  EXPECT_EQ(readBytes(moved[1]), secondBytes);
  EXPECT_EQ(openProfilePreferences(folder.path())->getInt("money"), 2);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedProfileTest, ::testing::ValuesIn(kDamages),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(ProfileFileTest, LogFilesMoveAlongUntouchedWithTheDamagedFile) {
  // A real log of unsaved writes beside a main file whose schema page got damaged afterwards:
  // checking the file must neither replay the log into it nor delete the log.
  openProfilePreferences(folder.path())->setInt("score", 50);
  ASSERT_TRUE(writeThenGetKilled(folder.path()));
  const std::string main = randomBytes(fs::file_size(file()), 10);
  writeBytes(file(), main);
  const std::string wal = readBytes(folder.path() / "profile.sqlite-wal");
  ASSERT_FALSE(wal.empty());

  openProfilePreferences(folder.path())->setString("name", "玩家1");

  const std::vector<fs::path> moved = movedAside();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(readBytes(moved[0]), main);
  EXPECT_EQ(readBytes(moved[0].string() + "-wal"), wal);
  // The shared-memory index is rebuilt from the log on every open; only its presence counts.
  EXPECT_TRUE(fs::exists(moved[0].string() + "-shm"));
  auto fresh = openProfilePreferences(folder.path());
  EXPECT_EQ(fresh->getString("name"), "玩家1");
  EXPECT_EQ(fresh->getInt("money", -1), -1);
}

// Gives `folder` a profile whose log holds writes the main file lacks, then damages the main
// file. Returns the bytes of the main file and of its log.
std::pair<std::string, std::string> makeDamagedProfileWithLog(const fs::path& folder) {
  openProfilePreferences(folder)->setInt("score", 50);
  EXPECT_TRUE(writeThenGetKilled(folder));
  const fs::path file = folder / "profile.sqlite";
  std::string main = randomBytes(fs::file_size(file), 11);
  writeBytes(file, main);
  std::string wal = readBytes(folder / "profile.sqlite-wal");
  EXPECT_FALSE(wal.empty());
  return {std::move(main), std::move(wal)};
}

// Opens the store in a child process that is killed just before its `steps`-th rename or unlink
// (counted from 0). Returns whether the child died that way; false when it opened the store
// without reaching that step.
bool openThenGetKilledAtStep(const fs::path& folder, int steps) {
  const pid_t child = fork();
  if (child == -1) return false;
  if (child == 0) {
    g_stepsBeforeKill = steps;
    openProfilePreferences(folder);
    _exit(0);
  }
  int status = 0;
  EXPECT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status) || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;
  return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
}

// A profile rejected as a set of files, and what its main file and its log held.
struct RejectedSet {
  std::string main;
  std::string wal;
};

struct RejectedSetCase {
  const char* name = "";
  RejectedSet (*make)(const fs::path& folder) = nullptr;
};

const RejectedSetCase kRejectedSets[] = {
    {"damaged main file with a log",
     [](const fs::path& folder) {
       auto [main, wal] = makeDamagedProfileWithLog(folder);
       return RejectedSet{std::move(main), std::move(wal)};
     }},
    // The main file alone is an intact profile (with a score) from before its log, and the log
    // adds a column that makes the whole a foreign file: a start that took up the main file
    // without its log would bring that old profile back as if it were a fresh one.
    {"intact main file with a foreign log",
     [](const fs::path& folder) {
       openProfilePreferences(folder)->setInt("score", 50);
       const fs::path file = folder / "profile.sqlite";
       sqlite3* db = nullptr;
       EXPECT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
       sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
       EXPECT_EQ(sqlite3_exec(db, "ALTER TABLE prefs ADD COLUMN note TEXT", nullptr, nullptr, nullptr),
                 SQLITE_OK);
       sqlite3_close(db);
       RejectedSet set{readBytes(file), readBytes(folder / "profile.sqlite-wal")};
       EXPECT_FALSE(set.wal.empty());
       return set;
     }},
};

constexpr const char* kSetSuffixes[] = {"", "-wal", "-shm"};

TEST_F(ProfileFileTest, AKillAtAnyStepOfMovingAProfileAsideLeavesItInPlaceOrItsWholeSetAside) {
  for (const RejectedSetCase& row : kRejectedSets) {
    bool sawHalfAMove = false;
    bool killed = true;
    for (int steps = 0; killed; ++steps) {
      SCOPED_TRACE(std::string(row.name) + ", killed before step " + std::to_string(steps));
      const fs::path profile = folder.path() / (std::string(row.name) + " " + std::to_string(steps));
      fs::create_directories(profile);
      const RejectedSet old = row.make(profile);
      const fs::path main = profile / "profile.sqlite";
      const fs::path wal = profile / "profile.sqlite-wal";
      const fs::path note = profile / "profile.sqlite.moving-aside";
      killed = openThenGetKilledAtStep(profile, steps);

      // Without a note the profile is either in place or aside with its log; with one, the next
      // start finishes the move.
      std::vector<fs::path> aside = movedAside(profile);
      if (fs::exists(fs::symlink_status(note))) {
        sawHalfAMove |= fs::exists(main) != fs::exists(wal) || aside.size() == 1;
      } else if (aside.empty()) {
        EXPECT_EQ(readBytes(main), old.main);
        EXPECT_EQ(readBytes(wal), old.wal);
      } else {
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readBytes(aside[0]), old.main);
        EXPECT_EQ(readBytes(aside[0].string() + "-wal"), old.wal);
      }

      {
        auto prefs = openProfilePreferences(profile);
        EXPECT_EQ(prefs->getInt("score", -1), -1) << "the old profile was taken up";
        prefs->setInt("money", 7);
      }
      aside = movedAside(profile);
      ASSERT_EQ(aside.size(), 1u);
      EXPECT_EQ(readBytes(aside[0]), old.main);
      EXPECT_EQ(readBytes(aside[0].string() + "-wal"), old.wal);
      EXPECT_FALSE(fs::exists(fs::symlink_status(note)));
      // Nothing else: no lone log under a name of its own.
      for (const auto& entry : fs::directory_iterator(profile)) {
        const std::string name = entry.path().filename().string();
        const bool known =
            std::any_of(std::begin(kSetSuffixes), std::end(kSetSuffixes), [&](const char* suffix) {
              return name == "profile.sqlite" + std::string(suffix) ||
                     name == aside[0].filename().string() + suffix;
            });
        EXPECT_TRUE(known) << "a stray " << name;
      }
      auto again = openProfilePreferences(profile);
      EXPECT_EQ(again->getInt("money"), 7);
      EXPECT_EQ(again->getInt("score", -1), -1);
    }
    EXPECT_TRUE(sawHalfAMove) << row.name << ": no kill fell between two renames";
  }
}

TEST_F(ProfileFileTest, MovingAsideNeverReplacesAnExistingFile) {
  // Occupy the plain name of this second and the next few, the way an earlier move would.
  std::vector<std::pair<fs::path, std::string>> occupants;
  const std::time_t now = std::time(nullptr);
  for (int second = 0; second < 5; ++second) {
    const std::time_t at = now + second;
    std::tm local{};
    localtime_r(&at, &local);
    char stamp[32] = {};
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const fs::path name = folder.path() / ("profile.sqlite.corrupt-" + std::string(stamp));
    // Odd seconds hold only a log file: that name is taken as well.
    const fs::path occupant = second % 2 ? fs::path(name.string() + "-wal") : name;
    occupants.push_back({occupant, "earlier damaged profile " + std::to_string(second)});
    writeBytes(occupant, occupants.back().second);
  }
  const std::string damaged = randomBytes(4096, 20);
  writeBytes(file(), damaged);

  openProfilePreferences(folder.path())->setInt("money", 5);

  for (const auto& [path, bytes] : occupants) EXPECT_EQ(readBytes(path), bytes) << path;
  const auto moved =
      std::find_if(fs::directory_iterator(folder.path()), fs::directory_iterator(),
                   [&](const fs::directory_entry& entry) { return readBytes(entry.path()) == damaged; });
  ASSERT_NE(moved, fs::directory_iterator());
  EXPECT_TRUE(moved->path().filename().string().ends_with("-2")) << moved->path();
}

TEST_F(ProfileFileTest, AFolderInPlaceOfTheFileIsMovedAside) {
  fs::create_directories(file());
  writeBytes(file() / "note.txt", "kept");
  auto prefs = openProfilePreferences(folder.path());
  prefs->setInt("score", 50);
  const std::vector<fs::path> moved = movedAside();
  ASSERT_EQ(moved.size(), 1u);
  EXPECT_EQ(readBytes(moved[0] / "note.txt"), "kept");
  EXPECT_EQ(openProfilePreferences(folder.path())->getInt("score"), 50);
}

TEST_F(ProfileFileTest, AnUnusableFolderFallsBackToMemory) {
  const fs::path blocker = folder.path() / "blocker";
  writeBytes(blocker, "a regular file");
  const fs::path underFile = blocker / "teeter";

  LogCapture log;
  auto prefs = openProfilePreferences(underFile);
  EXPECT_TRUE(log.logged(LogLevel::Error, underFile.string()));
  prefs->setInt("money", 300);
  prefs->setString("name", "玩家1");
  EXPECT_EQ(prefs->getInt("money"), 300);
  EXPECT_EQ(prefs->getString("name"), "玩家1");
  EXPECT_EQ(prefs->all().size(), 2u);

  EXPECT_EQ(readBytes(blocker), "a regular file");
  // Nothing reached a disk: another store for the same folder starts empty.
  EXPECT_EQ(openProfilePreferences(underFile)->getInt("money", -1), -1);
}

// Another program (a second copy of the game) holding the profile's write lock until released.
class WriteLock {
 public:
  explicit WriteLock(const fs::path& file) {
    EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK);
    EXPECT_EQ(sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK)
        << sqlite3_errmsg(db_);
  }
  ~WriteLock() { release(); }
  WriteLock(const WriteLock&) = delete;
  WriteLock& operator=(const WriteLock&) = delete;

  void release() {
    if (db_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db_);
    db_ = nullptr;
  }

 private:
  sqlite3* db_ = nullptr;
};

// What lets a change kept while the file was locked go to disk once the lock is released.
struct RetryCase {
  const char* name = "";
  void (*afterRelease)(std::unique_ptr<Preferences>& prefs) = nullptr;
};

TEST_F(ProfileFileTest, AChangeMadeWhileTheFileIsLockedReachesItOnceTheLockIsReleased) {
  const RetryCase cases[] = {
      {"the next write", [](std::unique_ptr<Preferences>& p) { p->setString("name", "玩家1"); }},
      {"closing the store", [](std::unique_ptr<Preferences>& p) { p.reset(); }},
  };
  for (const RetryCase& row : cases) {
    SCOPED_TRACE(row.name);
    auto prefs = openProfilePreferences(folder.path());
    prefs->setInt("money", 100);
    WriteLock lock(file());
    {
      LogCapture log;
      prefs->setInt("money", 180);
      EXPECT_TRUE(log.logged(LogLevel::Warning, "cannot be saved"));
    }
    EXPECT_EQ(prefs->getInt("money"), 180);
    EXPECT_EQ(openProfilePreferences(folder.path())->getInt("money"), 100);

    lock.release();
    row.afterRelease(prefs);
    EXPECT_EQ(openProfilePreferences(folder.path())->getInt("money"), 180);
  }
}

// Sets the process's file-creation mask for one test.
class ScopedUmask {
 public:
  explicit ScopedUmask(mode_t mask) : old_(::umask(mask)) {}
  ~ScopedUmask() { ::umask(old_); }
  ScopedUmask(const ScopedUmask&) = delete;
  ScopedUmask& operator=(const ScopedUmask&) = delete;

 private:
  mode_t old_;
};

// The permission bits, to compare and print in octal.
unsigned permissions(const fs::path& path) { return static_cast<unsigned>(fs::status(path).permissions()); }

TEST_F(ProfileFileTest, TheFolderAndItsFilesAreForTheOwnerOnly) {
  // The usual mask leaves new files readable by everybody.
  ScopedUmask mask(022);
  const fs::path nested = folder.path() / "data" / "teeter";
  auto prefs = openProfilePreferences(nested);
  prefs->setInt("money", 1);
  LocalAnalytics analytics(nested);
  analytics.onEvent("start", {});
  analytics.flush();

  EXPECT_EQ(permissions(nested.parent_path()), 0700u);
  EXPECT_EQ(permissions(nested), 0700u);
  for (const char* name : {"profile.sqlite", "profile.sqlite-wal", "profile.sqlite-shm", "analytics.log"}) {
    EXPECT_EQ(permissions(nested / name), 0600u) << std::oct << permissions(nested / name) << " " << name;
  }
}

// Runs `body` in a child process as the player who meets a read-only profile, and returns what
// it reports. Permission bits do not stop root, so a test run as root hands the files the player
// may write to another user and becomes that user in the child.
constexpr uid_t kOtherUser = 65534;

std::string reportFromChild(const std::function<std::string()>& body) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) return "no pipe";
  const pid_t child = fork();
  if (child == -1) return "no child";
  if (child == 0) {
    close(pipeEnds[0]);
    if (geteuid() == 0 && (setgid(kOtherUser) != 0 || setuid(kOtherUser) != 0)) _exit(2);
    const std::string report = body();
    const ssize_t written = write(pipeEnds[1], report.data(), report.size());
    _exit(written == static_cast<ssize_t>(report.size()) ? 0 : 3);
  }
  close(pipeEnds[1]);
  std::string report;
  char buffer[256];
  ssize_t got;
  while ((got = read(pipeEnds[0], buffer, sizeof buffer)) > 0)
    report.append(buffer, static_cast<size_t>(got));
  close(pipeEnds[0]);
  int status = 0;
  if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    report += " (child failed)";
  }
  return report;
}

// What a run reads and keeps: money read, money and score after changing both, and how often
// the log told that progress cannot be saved.
std::string readAndChange(const fs::path& folder) {
  LogCapture log;
  auto prefs = openProfilePreferences(folder);
  std::string report = std::to_string(prefs->getInt("money"));
  prefs->setInt("money", 150);
  prefs->setInt("score", 60);
  report += " " + std::to_string(prefs->getInt("money")) + " " + std::to_string(prefs->getInt("score"));
  return report + " told " + std::to_string(log.count(LogLevel::Warning, "cannot be saved"));
}

struct ReadOnlyCase {
  const char* name = "";
  bool readOnlyFile = false;
  bool readOnlyFolder = false;
};

void makeReadOnly(const fs::path& path, bool readOnly, bool isFolder) {
  const bool root = geteuid() == 0;
  const mode_t writable = isFolder ? 0700 : 0600;
  // Root keeps what is read-only and lets the other user read it; the rest becomes the other user's.
  const mode_t mode = readOnly ? (root ? (isFolder ? 0755 : 0644) : (isFolder ? 0555 : 0444)) : writable;
  if (root) {
    ASSERT_EQ(chown(path.c_str(), readOnly ? 0 : kOtherUser, readOnly ? 0 : kOtherUser), 0);
  }
  ASSERT_EQ(chmod(path.c_str(), mode), 0);
}

TEST_F(ProfileFileTest, AProfileThatCanOnlyBeReadIsReadAndKeepsItsChangesInMemory) {
  const ReadOnlyCase cases[] = {
      {.name = "read-only file", .readOnlyFile = true},
      {.name = "read-only folder", .readOnlyFolder = true},
      {.name = "both", .readOnlyFile = true, .readOnlyFolder = true},
  };
  // The other user must reach the profile folders.
  ASSERT_EQ(chmod(folder.path().c_str(), 0755), 0);
  for (const ReadOnlyCase& row : cases) {
    SCOPED_TRACE(row.name);
    const fs::path profile = folder.path() / row.name;
    openProfilePreferences(profile)->setInt("money", 100);
    const std::string bytes = readBytes(profile / "profile.sqlite");
    makeReadOnly(profile / "profile.sqlite", row.readOnlyFile, false);
    makeReadOnly(profile, row.readOnlyFolder, true);

    EXPECT_EQ(reportFromChild([&] { return readAndChange(profile); }), "100 150 60 told 1");

    ASSERT_EQ(chmod(profile.c_str(), 0700), 0);
    EXPECT_TRUE(readBytes(profile / "profile.sqlite") == bytes) << "the file changed";
    EXPECT_TRUE(movedAside(profile).empty());
    EXPECT_EQ(openProfilePreferences(profile)->getInt("money"), 100);
  }
}

// Lets no file of this process grow past `bytes`, the way a full disk refuses every new block.
class ScopedFileSizeLimit {
 public:
  explicit ScopedFileSizeLimit(rlim_t bytes) : oldHandler_(std::signal(SIGXFSZ, SIG_IGN)) {
    getrlimit(RLIMIT_FSIZE, &old_);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  }
  ~ScopedFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, oldHandler_);
  }
  ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
  ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*oldHandler_)(int);
};

// How the last run left the profile, and the money it holds.
struct LastRun {
  const char* name = "";
  void (*leave)(const fs::path& folder) = nullptr;
  int32_t money = 0;
};

TEST_F(ProfileFileTest, AFullDiskStillReadsTheProfileAndItsChangesAreSavedOnceThereIsRoom) {
  const LastRun cases[] = {
      // The log files are gone and must be made again before SQLite reads.
      {"closed cleanly", [](const fs::path& f) { openProfilePreferences(f)->setInt("money", 100); }, 100},
      // The log holds the last writes and must be read without growing.
      {"killed after its last write", [](const fs::path& f) { ASSERT_TRUE(writeThenGetKilled(f)); }, 2000},
  };
  for (const LastRun& row : cases) {
    SCOPED_TRACE(row.name);
    const fs::path profile = folder.path() / row.name;
    fs::create_directories(profile);
    row.leave(profile);
    const std::string bytes = readBytes(profile / "profile.sqlite");

    LogCapture log;
    std::unique_ptr<Preferences> prefs;
    {
      ScopedFileSizeLimit full(0);
      prefs = openProfilePreferences(profile);
      EXPECT_EQ(prefs->getInt("money"), row.money);
      prefs->setInt("money", 150);
      prefs->setInt("score", 60);
      EXPECT_EQ(prefs->getInt("money"), 150);
      EXPECT_EQ(prefs->getInt("score"), 60);
    }
    EXPECT_EQ(log.count(LogLevel::Warning, "cannot be saved"), 1u);
    EXPECT_TRUE(readBytes(profile / "profile.sqlite") == bytes) << "the file changed";

    // Room again: the next change takes the kept ones with it.
    prefs->setString("name", "玩家1");
    EXPECT_EQ(openProfilePreferences(profile)->getInt("money"), 150);
    prefs.reset();
    auto reopened = openProfilePreferences(profile);
    EXPECT_EQ(reopened->getInt("money"), 150);
    EXPECT_EQ(reopened->getInt("score"), 60);
    EXPECT_EQ(reopened->getString("name"), "玩家1");
    EXPECT_TRUE(movedAside(profile).empty());
  }
}

// ---------------------------------------------------------------------------------------------
// Where the profile lives.

// Sets or clears environment variables for one test and restores them afterwards.
class ScopedEnv {
 public:
  void set(const char* name, const char* value) {
    if (const char* old = std::getenv(name)) {
      saved_.push_back({name, std::string(old)});
    } else {
      saved_.push_back({name, std::nullopt});
    }
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }
  ~ScopedEnv() {
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
      if (it->second) {
        setenv(it->first.c_str(), it->second->c_str(), 1);
      } else {
        unsetenv(it->first.c_str());
      }
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

struct FolderCase {
  const char* xdgDataHome = nullptr;  // nullptr: unset
  const char* home = nullptr;
  const char* expected = "";
};

TEST(DefaultProfileFolderTest, FollowsTheDataHomeThenTheHomeFolder) {
  const FolderCase cases[] = {
      {"/srv/data", "/home/player", "/srv/data/teeter"},
      {nullptr, "/home/player", "/home/player/.local/share/teeter"},
      {"", "/home/player", "/home/player/.local/share/teeter"},
      {"relative/data", "/home/player", "/home/player/.local/share/teeter"},
      {nullptr, nullptr, "./teeter-profile"},
      {"", "", "./teeter-profile"},
  };
  for (const FolderCase& row : cases) {
    ScopedEnv env;
    env.set("XDG_DATA_HOME", row.xdgDataHome);
    env.set("HOME", row.home);
    EXPECT_EQ(defaultProfileFolder(), fs::path(row.expected))
        << "XDG_DATA_HOME=" << (row.xdgDataHome ? row.xdgDataHome : "(unset)")
        << " HOME=" << (row.home ? row.home : "(unset)");
  }
}

}  // namespace
}  // namespace platform
