/*
 * Feeds the table readers hand-built bytes, the game's built tables and kept fuzzing inputs, and
 * runs the table compiler as a child process. Most reader tests put bytes into the fixture's map,
 * from which an installed loader serves them by table name while noting each request. The readers
 * hold their tables in static state, so they are reset around each test and between the cases of a
 * loop. Request counts then show whether an answer came from a fresh load or from memory. The
 * compiler tests compare its output with the source text and with bytes built by hand.
 */
#include "foundation/tables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_folder.h"

namespace teeter {
namespace {

namespace fs = std::filesystem;

using Bytes = std::vector<uint8_t>;

// Builds table files by hand, field by field, so each test shows the exact bytes it feeds.
class TableBytes {
 public:
  // Writes the low byte first: 300 becomes 2C 01 00 00. Going through the unsigned type lets
  // negative values keep their bit pattern, so -1 becomes four FF bytes.
  TableBytes& i32(int32_t value) {
    const auto bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) {
      bytes_.push_back(static_cast<uint8_t>(bits >> shift));
    }
    return *this;
  }
  // A text with its count in the shortest 7-bit groups.
  TableBytes& text(const std::string& utf8) {
    // The count is in bytes, not characters. Each group holds seven bits, lowest first, and its
    // top bit says that another follows: 300 gives AC (low bits 2C plus the flag), then 02.
    auto length = static_cast<uint32_t>(utf8.size());
    for (; length >= 0x80; length >>= 7) {
      bytes_.push_back(static_cast<uint8_t>(length | 0x80));
    }
    bytes_.push_back(static_cast<uint8_t>(length));
    return raw(utf8);
  }
  // Adds bytes with no count in front, which lets a test write trailing data or a text whose count
  // is wrong.
  TableBytes& raw(const std::string& bytes) {
    bytes_.insert(bytes_.end(), bytes.begin(), bytes.end());
    return *this;
  }
  TableBytes& raw(std::initializer_list<uint8_t> bytes) {
    bytes_.insert(bytes_.end(), bytes);
    return *this;
  }
  // The two reward fields are derived from the ID, so a test only chooses the point: tier 3 gets
  // 300 and 30.
  TableBytes& rank(int32_t id, int32_t point) { return i32(id).i32(point).i32(100 * id).i32(id + 27); }
  TableBytes& banid(int32_t id, const std::string& word) { return i32(id).text("test").text(word); }
  Bytes bytes() const { return bytes_; }

 private:
  Bytes bytes_;
};

// A table loaded by one test would otherwise still answer lookups in the next, and its bytes would
// never be requested.
void resetReaders() {
  banidReader::Reset();
  rankReader::Reset();
  shopReader::Reset();
}

// Serves each table from `files` (a missing entry means the asset is absent) and records every
// request in `requests`.
class TablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetReaders();
    // The loader captures the fixture, so TearDown has to take it out again before the fixture is
    // destroyed.
    TableBytesLoader::Load([this](const std::string& name) -> std::optional<Bytes> {
      requests.push_back(name);
      const auto found = files.find(name);
      if (found == files.end()) {
        return std::nullopt;
      }
      return found->second;
    });
  }
  void TearDown() override {
    TableBytesLoader::Load(nullptr);
    resetReaders();
  }

  // One request stands for one attempt to load, so this number tells a reload from an answer out
  // of memory.
  size_t requestsFor(const std::string& name) const {
    return static_cast<size_t>(std::count(requests.begin(), requests.end(), name));
  }

  std::map<std::string, Bytes> files;
  std::vector<std::string> requests;
};

TEST_F(TablesTest, CountOfZeroOrBelowIsAnEmptyLoadedTable) {
  for (const int32_t count : {0, -1, INT_MIN}) {
    SCOPED_TRACE(count);
    resetReaders();
    requests.clear();
    // Bytes after the count must not be read as records.
    files["rank"] = TableBytes().i32(count).rank(1, 0).bytes();
    EXPECT_TRUE(rankReader::Load());
    EXPECT_TRUE(rankReader::IsLoaded());
    EXPECT_EQ(rankReader::Lookup(1), nullptr);
    EXPECT_EQ(rankReader::Lookup(0), nullptr);
    // Load made the single request. The two lookups that found nothing did not ask again, because
    // an empty table still counts as loaded.
    EXPECT_EQ(requestsFor("rank"), 1u);
  }
}

TEST_F(TablesTest, ReadsEveryFieldInFileOrderAndIgnoresTrailingBytes) {
  // The first record has a different value in each field, so two swapped fields would show, and
  // its negative rank checks the sign. The three bytes after the second record must cause no
  // error.
  files["shop"] = TableBytes()
                      .i32(2)
                      .i32(7)
                      .i32(701)
                      .i32(12)
                      .i32(-300)
                      .i32(4)
                      .i32(8)
                      .i32(0)
                      .i32(0)
                      .i32(0)
                      .i32(0)
                      .raw({0xFF, 0x01, 0x02})
                      .bytes();
  const shop* slot = shopReader::Lookup(7);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(slot->ID, 7);
  EXPECT_EQ(slot->shopid, 701);
  EXPECT_EQ(slot->carid, 12);
  EXPECT_EQ(slot->rank, -300);
  EXPECT_EQ(slot->sign, 4);
  ASSERT_NE(shopReader::Lookup(8), nullptr);
  EXPECT_EQ(shopReader::Lookup(9), nullptr);

  // The word is three characters but nine bytes in UTF-8, so a reader that took the count as
  // characters would fail here.
  files["banid"] = TableBytes().i32(1).banid(3, "管理员").raw("trailing").bytes();
  const banid* word = banidReader::Lookup(3);
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(word->sensitivetype, "test");
  EXPECT_EQ(word->sensitivewords, "管理员");
}

TEST_F(TablesTest, TextCountsTakeAsManySevenBitGroupsAsTheyNeed) {
  struct Case {
    size_t length;
    std::initializer_list<uint8_t> countBytes;
  };
  // The lengths sit on the edges of the groups: 127 is the largest count in one byte and 16383 the
  // largest in two. AC 02 reads as 44 + 2 * 128 = 300.
  const Case cases[] = {
      {0, {0x00}},
      {127, {0x7F}},
      {128, {0x80, 0x01}},
      {300, {0xAC, 0x02}},
      {16383, {0xFF, 0x7F}},
      {16384, {0x80, 0x80, 0x01}},
      // Padded groups are still one count, up to the fifth byte.
      {3, {0x83, 0x80, 0x80, 0x80, 0x00}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    resetReaders();
    const std::string word(c.length, 'w');
    // A second record after the long text proves the count consumed exactly its own bytes.
    files["banid"] =
        TableBytes().i32(2).i32(1).text("t").raw(c.countBytes).raw(word).banid(2, "after").bytes();
    const banid* first = banidReader::Lookup(1);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->sensitivewords, word);
    const banid* second = banidReader::Lookup(2);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->sensitivewords, "after");
  }
}

TEST_F(TablesTest, IllFormedUtf8BecomesOneReplacementPerMaximalSubpart) {
  const std::string r = "\xEF\xBF\xBD";  // U+FFFD
  struct Case {
    const char* what;
    std::string stored;
    std::string read;
  };
  // A lead byte and the valid continuations after it are replaced together, while a byte that
  // cannot begin or continue a sequence is replaced alone. In the mixed run, F1 80 80, E1 80 and
  // C2 each give one mark before the "b". C0 and AF give two, because C0 can begin nothing. The
  // literal with "A" is split because a hex escape would take the A as one more digit.
  const Case cases[] = {
      {"well-formed text is kept", "玩家1 Ok ✓ \xF0\x9F\x9A\x97", "玩家1 Ok ✓ \xF0\x9F\x9A\x97"},
      {"bad continuation", "\xC3\x28", r + "("},
      {"lone continuation bytes", "\x80\xBF", r + r},
      {"sequence cut by the end of the text", "ab\xE2\x82", "ab" + r},
      {"sequence cut by another character",
       "\xF0\x9F\x98"
       "A",
       r + "A"},
      {"overlong two-byte form", "\xC0\xAF", r + r},
      {"overlong three-byte form", "\xE0\x80\xAF", r + r + r},
      {"surrogate", "\xED\xA0\x80", r + r + r},
      {"above U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
      {"bytes never used", "\xFE\xFF", r + r},
      {"mixed run", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
       "a" + r + r + r + "b" + r + "c" + r + r + "d"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetReaders();
    // Both text fields get the same bytes, so each is checked for the repair. The count covers the
    // stored bytes, not the repaired text, which can be longer.
    files["banid"] = TableBytes().i32(1).i32(1).text(c.stored).text(c.stored).bytes();
    const banid* word = banidReader::Lookup(1);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(word->sensitivetype, c.read);
    EXPECT_EQ(word->sensitivewords, c.read);
  }
}

TEST_F(TablesTest, JudgeRankKeepsTheLastTierWhosePointTheScoreReaches) {
  struct Case {
    const char* what;
    std::vector<int32_t> points;  // for tiers 1, 2, ...
    std::vector<std::pair<int, int>> scoreToTier;
  };
  // With points 0, 500, 100, 50, a score of 150 misses tier 2 but reaches tiers 3 and 4, so the
  // answer is 4; stopping at the first miss would give 1. A score below every point gives 0, and
  // tiers absent from the table are passed over.
  const Case cases[] = {
      {"rising points",
       {0, 100, 200, 300, 400, 500, 600, 700, 800},
       {{99, 1}, {100, 2}, {0, 1}, {-1, 0}, {INT_MIN, 0}, {799, 8}, {800, 9}, {100000, 9}}},
      {"points that do not rise",
       {0, 500, 100, 50, 900, 900, 900, 900, 900},
       {{150, 4}, {60, 4}, {40, 1}, {600, 4}}},
      {"first tier above zero", {10, 20, 30, 40, 50, 60, 70, 80, 90}, {{0, 0}, {9, 0}, {10, 1}}},
      {"only three tiers in the table", {0, 100, 200}, {{5000, 3}, {150, 2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    resetReaders();
    TableBytes table;
    table.i32(static_cast<int32_t>(c.points.size()));
    for (size_t i = 0; i < c.points.size(); ++i) {
      table.rank(static_cast<int32_t>(i + 1), c.points[i]);
    }
    files["rank"] = table.bytes();
    for (const auto& [score, tier] : c.scoreToTier) {
      EXPECT_EQ(judgeRank(score), tier) << "score " << score;
    }
  }
}

// The map is empty, so the loader returns nothing for "rank" and no tier can be reached.
TEST_F(TablesTest, JudgeRankWithoutARankTableIsTierZero) { EXPECT_EQ(judgeRank(500), 0); }

// Each case: the bytes of one table and the IDs that must survive the fault.
struct BadTableCase {
  const char* what;
  const char* table;
  Bytes bytes;
  std::vector<int32_t> kept;
};

// GoogleTest calls this to show the parameter, so a failure prints the case's description instead
// of its bytes.
void PrintTo(const BadTableCase& c, std::ostream* out) { *out << c.what; }

class BadTableTest : public TablesTest, public ::testing::WithParamInterface<BadTableCase> {
 protected:
  // Each reader is a separate class with static methods, so the table name has to be turned into a
  // call here. Any name other than "rank" and "banid" goes to the shop reader.
  bool load() const {
    const std::string table = GetParam().table;
    if (table == "rank") return rankReader::Load();
    if (table == "banid") return banidReader::Load();
    return shopReader::Load();
  }
  // The three record types differ, and the tests only ask whether a record exists, so an untyped
  // pointer is enough.
  const void* lookup(int32_t id) const {
    const std::string table = GetParam().table;
    if (table == "rank") return rankReader::Lookup(id);
    if (table == "banid") return banidReader::Lookup(id);
    return shopReader::Lookup(id);
  }
};

TEST_P(BadTableTest, ReportsTheErrorKeepsEarlierRecordsAndDoesNotReload) {
  const BadTableCase& c = GetParam();
  files[c.table] = c.bytes;
  // No case holds ID 1000. The first lookup starts the load and passes on its error; the same
  // lookup further down returns null, since the failed load is not tried again.
  EXPECT_THROW(lookup(1000), TableReadError);
  for (const int32_t id : c.kept) {
    EXPECT_NE(lookup(id), nullptr) << "ID " << id;
  }
  EXPECT_EQ(lookup(1000), nullptr);
  EXPECT_EQ(requestsFor(c.table), 1u);
}

TEST_P(BadTableTest, LoadThrowsTheSameErrorEachTimeItRereads) {
  const BadTableCase& c = GetParam();
  files[c.table] = c.bytes;
  EXPECT_THROW(load(), TableReadError);
  EXPECT_THROW(load(), TableReadError);
  // Unlike a lookup, an explicit Load asks for the bytes each time, even after a failure.
  EXPECT_EQ(requestsFor(c.table), 2u);
}

// Each case breaks one thing, and the kept list names the records completed before the break. In
// "record cut short", ID 2 has two of its four fields and is not listed. The huge count promises
// INT_MAX records but supplies one, so the reader has to stop at the end of the data. A text count
// may use five bytes: the sixth-byte case still has the flag set on its fifth, and the last case
// puts seven bits into a fifth byte where only four fit in 32.
INSTANTIATE_TEST_SUITE_P(
    Tables, BadTableTest,
    ::testing::Values(
        BadTableCase{"empty file", "rank", {}, {}}, BadTableCase{"count cut short", "rank", {0x02, 0x00}, {}},
        BadTableCase{"record cut short", "rank", TableBytes().i32(3).rank(1, 0).i32(2).i32(100).bytes(), {1}},
        BadTableCase{
            "count beyond the records", "rank", TableBytes().i32(9).rank(1, 0).rank(2, 100).bytes(), {1, 2}},
        BadTableCase{
            "huge count", "shop", TableBytes().i32(INT_MAX).i32(1).i32(0).i32(1).i32(0).i32(0).bytes(), {1}},
        BadTableCase{"repeated ID",
                     "rank",
                     TableBytes().i32(3).rank(1, 0).rank(2, 100).rank(1, 999).rank(3, 5).bytes(),
                     {1, 2}},
        BadTableCase{"text running past the end",
                     "banid",
                     TableBytes().i32(2).banid(1, "ok").i32(2).text("t").raw({100}).raw("abc").bytes(),
                     {1}},
        BadTableCase{"text count cut short",
                     "banid",
                     TableBytes().i32(2).banid(1, "ok").i32(2).raw({0x80}).bytes(),
                     {1}},
        BadTableCase{"text count with a sixth byte",
                     "banid",
                     TableBytes()
                         .i32(2)
                         .banid(1, "ok")
                         .i32(2)
                         .raw({0x81, 0x80, 0x80, 0x80, 0x80, 0x00})
                         .raw("x")
                         .text("w")
                         .bytes(),
                     {1}},
        BadTableCase{"text count beyond 32 bits",
                     "banid",
                     TableBytes().i32(1).i32(1).raw({0xFF, 0xFF, 0xFF, 0xFF, 0x7F}).bytes(),
                     {}}),
    [](const ::testing::TestParamInfo<BadTableCase>& caseInfo) {
      // GoogleTest accepts only letters, digits and underscores in these names, so "empty file"
      // becomes "empty_file". Descriptions must stay unique and free of other punctuation.
      std::string name = caseInfo.param.what;
      std::replace(name.begin(), name.end(), ' ', '_');
      return name;
    });

TEST_F(TablesTest, ARepeatedIDKeepsTheFirstRecord) {
  files["rank"] = TableBytes().i32(2).rank(1, 0).rank(1, 999).bytes();
  // The load fails as a whole, yet the record read before the repeat stays: the point is 0, not
  // 999.
  EXPECT_THROW(rankReader::Load(), TableReadError);
  ASSERT_NE(rankReader::Lookup(1), nullptr);
  EXPECT_EQ(rankReader::Lookup(1)->point, 0);
}

TEST_F(TablesTest, LoadingAgainReplacesTheMap) {
  files["rank"] = TableBytes().i32(2).rank(1, 0).rank(2, 100).bytes();
  ASSERT_NE(rankReader::Lookup(2), nullptr);
  files["rank"] = TableBytes().i32(1).rank(3, 40).bytes();
  // Changing the map alone has no effect on a loaded reader; the explicit Load fetches the new
  // bytes. IDs 1 and 2 must then be gone, so the new table is not merged into the old one.
  EXPECT_TRUE(rankReader::Load());
  EXPECT_EQ(rankReader::Lookup(1), nullptr);
  EXPECT_EQ(rankReader::Lookup(2), nullptr);
  ASSERT_NE(rankReader::Lookup(3), nullptr);
  EXPECT_EQ(rankReader::Lookup(3)->point, 40);
}

TEST_F(TablesTest, AMissingTableIsRetriedByEachLookupUntilItAppears) {
  EXPECT_FALSE(shopReader::Load());
  EXPECT_FALSE(shopReader::IsLoaded());
  EXPECT_EQ(shopReader::Lookup(1), nullptr);
  EXPECT_EQ(shopReader::Lookup(1), nullptr);
  // Load and the two lookups each asked once; IsLoaded asks for nothing.
  EXPECT_EQ(requestsFor("shop"), 3u);

  files["shop"] = TableBytes().i32(1).i32(1).i32(101).i32(1).i32(0).i32(0).bytes();
  ASSERT_NE(shopReader::Lookup(1), nullptr);
  EXPECT_EQ(shopReader::Lookup(1)->carid, 1);
  // Only the first lookup after the table appeared made a request. The second was answered from
  // memory.
  EXPECT_EQ(requestsFor("shop"), 4u);
}

TEST_F(TablesTest, AReloadThatFindsNothingKeepsTheLoadedTable) {
  files["rank"] = TableBytes().i32(1).rank(1, 0).bytes();
  ASSERT_TRUE(rankReader::Load());
  files.erase("rank");
  // An absent asset is not an empty table: Load returns false and leaves the earlier records in
  // place, whereas a table with count 0 would replace them.
  EXPECT_FALSE(rankReader::Load());
  EXPECT_NE(rankReader::Lookup(1), nullptr);
}

TEST_F(TablesTest, LookupHandsOutTheStoredRecord) {
  files["rank"] = TableBytes().i32(1).rank(1, 0).bytes();
  // Lookup returns a pointer into the reader's own storage, so a write through it is seen by later
  // lookups until the table is loaded again or reset.
  rankReader::Lookup(1)->point = 77;
  EXPECT_EQ(rankReader::Lookup(1)->point, 77);
  EXPECT_EQ(rankReader::Lookup(1), rankReader::Lookup(1));
}

TEST_F(TablesTest, TableManagerLoadsBanidThenRankThenShop) {
  TableManager::LoadTables();
  // No table is present here, so the exact list also shows that a missing one does not stop the
  // others and that none is asked for twice.
  EXPECT_EQ(requests, (std::vector<std::string>{"banid", "rank", "shop"}));
}

TEST_F(TablesTest, TheInstalledLoaderServesEveryLaterLoadAndNoneBringsBackTheDefault) {
  // The point 555 differs from the 0 in the game's own table, so the value read tells which loader
  // served it.
  files["rank"] = TableBytes().i32(1).rank(1, 555).bytes();
  ASSERT_NE(rankReader::Lookup(1), nullptr);
  EXPECT_EQ(rankReader::Lookup(1)->point, 555);
  EXPECT_TRUE(rankReader::Load());
  EXPECT_EQ(requestsFor("rank"), 2u);

  TableBytesLoader::Load(nullptr);
  EXPECT_TRUE(rankReader::Load());
  // The count stays at 2 because the load went through the default loader, which does not note
  // requests in the fixture.
  EXPECT_EQ(requestsFor("rank"), 2u);
  ASSERT_NE(rankReader::Lookup(1), nullptr);
  EXPECT_EQ(rankReader::Lookup(1)->point, 0) << "the game's own rank table starts tier 1 at 0";

  // The getter hands out the default, which reads "Tables/<name>".
  std::optional<Bytes> viaHook = TableBytesLoader::Load()("rank");
  EXPECT_EQ(viaHook, TableBytesLoader::DefaultLoader("rank"));
  EXPECT_EQ(TableBytesLoader::DefaultLoader("no_such_table"), std::nullopt);
}

// Binary mode keeps line ends and zero bytes as they are. A file that cannot be opened gives an
// empty string, not an error.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

Bytes readBytes(const fs::path& path) {
  const std::string content = readFile(path);
  return Bytes(content.begin(), content.end());
}

const fs::path kBuiltTables = fs::path(TEETER_ASSET_DIR) / "Tables";
const fs::path kTableSources = fs::path(TEETER_SOURCE_DIR) / "resources" / "Tables";

// The game's own tables, read through the default loader as the screens read them.
class BuiltTablesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TableBytesLoader::Load(nullptr);
    resetReaders();
  }
  void TearDown() override { resetReaders(); }
};

TEST_F(BuiltTablesTest, DefaultLoaderReadsTheBuiltFiles) {
  for (const char* table : {"banid", "rank", "shop"}) {
    SCOPED_TRACE(table);
    // The loader's result is optional, so a table it cannot find compares unequal even to the
    // empty bytes that reading a missing file gives.
    EXPECT_EQ(TableBytesLoader::DefaultLoader(table),
              readBytes(kBuiltTables / (std::string(table) + ".bytes")));
  }
}

TEST_F(BuiltTablesTest, LadderTiersRiseAndNewPlayersStartInTierOne) {
  EXPECT_EQ(judgeRank(50), 1);  // the first ladder score of a new player
  EXPECT_EQ(judgeRank(-5), 0);
  EXPECT_EQ(judgeRank(900), 9);
  const rank* previous = nullptr;
  for (int32_t tier = 1; tier <= 9; ++tier) {
    SCOPED_TRACE(tier);
    const rank* record = rankReader::Lookup(tier);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->brewards, tier + 27) << "the car box must show the car the claim adds";
    EXPECT_EQ(judgeRank(record->point), tier);
    // One point less must fall into the tier below, which for tier 1 means tier 0. This holds only
    // while the points rise strictly, as checked further down.
    EXPECT_EQ(judgeRank(record->point - 1), tier - 1);
    EXPECT_LE(record->point, 900) << "the rank screen draws the ladder from 0 to 900";
    if (previous != nullptr) {
      EXPECT_GT(record->point, previous->point);
      EXPECT_GT(record->arewards, previous->arewards);
    }
    previous = record;
  }
  // The ladder ends at nine tiers.
  EXPECT_EQ(rankReader::Lookup(10), nullptr);
}

TEST_F(BuiltTablesTest, ShopSlotsHoldTheirCarsAndRankCarsShowTheirTiersPoint) {
  for (int32_t slot = 1; slot <= 36; ++slot) {
    SCOPED_TRACE(slot);
    const shop* record = shopReader::Lookup(slot);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->carid, slot);
    // Slots 28 to 36 belong to tiers 1 to 9, the same offset of 27 that links a tier to its car:
    // slot 30 goes with tier 3.
    if (slot >= 28) {
      const rank* tier = rankReader::Lookup(slot - 27);
      ASSERT_NE(tier, nullptr);
      EXPECT_EQ(record->rank, tier->point);
    }
  }
  ASSERT_NE(shopReader::Lookup(30), nullptr);
  EXPECT_EQ(shopReader::Lookup(30)->rank, rankReader::Lookup(3)->point);
}

// The name rule admits only ASCII letters and digits and the ideographs U+4E00 to U+9FA5, so a
// word with any other character could never match, and an empty word would match every name.
bool fitsNameAlphabet(const std::string& word) {
  size_t i = 0;
  while (i < word.size()) {
    const auto byte = static_cast<unsigned char>(word[i]);
    // The test for ASCII comes first, so the locale has no say over higher bytes. Other ASCII
    // characters, such as a hyphen, go on to the range check and fail it, being smaller than E4.
    if (byte < 0x80 && std::isalnum(byte)) {
      ++i;
      continue;
    }
    // UTF-8 keeps code point order byte by byte, so the ideograph range is a range of strings.
    const std::string character = word.substr(i, 3);
    if (character < "\xE4\xB8\x80" || character > "\xE9\xBE\xA5") {
      return false;
    }
    // Characters in the accepted range take three bytes each in UTF-8.
    i += 3;
  }
  return !word.empty();
}

TEST_F(BuiltTablesTest, EveryBannedWordCanOccurInAValidName) {
  int32_t count = 0;
  for (int32_t id = 1; id <= 4039; ++id) {
    const banid* record = banidReader::Lookup(id);
    // The count stops at the first missing ID, so it is also the last ID of the unbroken run.
    if (record == nullptr) {
      break;
    }
    ++count;
    EXPECT_TRUE(fitsNameAlphabet(record->sensitivewords))
        << "ID " << id << ": \"" << record->sensitivewords << "\"";
  }
  // With an empty table the loop above would check nothing and pass.
  EXPECT_GT(count, 0);
  // IDs run without gaps: no entry after the first missing ID.
  for (int32_t id = count + 1; id <= 4039; ++id) {
    EXPECT_EQ(banidReader::Lookup(id), nullptr) << "ID " << id << " sits after a gap";
  }
  for (const std::string staff : {"管理员", "客服", "官方", "GM", "admin"}) {
    bool found = false;
    for (int32_t id = 1; id <= count; ++id) {
      // IDs up to the count were all found above, so the pointer can be used without a null check.
      found = found || banidReader::Lookup(id)->sensitivewords == staff;
    }
    EXPECT_TRUE(found) << staff;
  }
}

// Brings a source into the form the tool prints: no comment lines, no blank lines, plain line
// feeds, and a line feed after the last line. The carriage return goes first, so a line holding
// nothing else counts as blank.
std::string withoutComments(const std::string& text) {
  std::istringstream in(text);
  std::string kept;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.front() != '#') kept += line + '\n';
  }
  return kept;
}

// Both output streams go into the given file, so a test can show the tool's message on failure.
// The arguments become part of a shell command, so callers put quotes around their paths. The
// result is the raw status from the system call, which the tests only compare with 0.
int runTablec(const std::string& arguments, const fs::path& output) {
  const std::string command = "\"" TEETER_TABLEC "\" " + arguments + " > \"" + output.string() + "\" 2>&1";
  return std::system(command.c_str());
}

TEST(TablecTest, PrintingABuiltTableGivesBackItsSource) {
  const testsupport::TempFolder folder("teeter-tablec");
  const fs::path printed = folder.path() / "print.txt";
  for (const std::string table : {"banid", "rank", "shop"}) {
    SCOPED_TRACE(table);
    ASSERT_EQ(
        runTablec("print " + table + " \"" + (kBuiltTables / (table + ".bytes")).string() + "\"", printed), 0)
        << readFile(printed);
    EXPECT_EQ(readFile(printed), withoutComments(readFile(kTableSources / (table + ".tsv"))));
  }
}

TEST(TablecTest, EscapedTextsSurviveBuildAndPrint) {
  const testsupport::TempFolder folder("teeter-tablec");
  const fs::path& dir = folder.path();
  // The doubled backslashes are C++ escapes: the file holds a backslash followed by t, another
  // backslash or n. The second record has an empty first text, so its two tabs stand side by side.
  const std::string source =
      "ID\tsensitivetype\tsensitivewords\n1\ttab\\there\tback\\\\slash\\nline\n2\t\tword\n";
  // The unnamed stream is destroyed at the end of this statement, so the file is written and
  // closed before the tool reads it.
  std::ofstream(dir / "escaped.tsv", std::ios::binary) << source;
  ASSERT_EQ(runTablec("build banid \"" + (dir / "escaped.tsv").string() + "\" \"" +
                          (dir / "escaped.bytes").string() + "\"",
                      dir / "build.log"),
            0)
      << readFile(dir / "build.log");
  ASSERT_EQ(runTablec("print banid \"" + (dir / "escaped.bytes").string() + "\"", dir / "print.txt"), 0);
  EXPECT_EQ(readFile(dir / "print.txt"), source);

  const Bytes expected = TableBytes()
                             .i32(2)
                             .i32(1)
                             .text("tab\there")
                             .text("back\\slash\nline")
                             .i32(2)
                             .text("")
                             .text("word")
                             .bytes();
  // The round trip alone would also pass if the tool stored the escapes unchanged. The bytes show
  // that a real tab, backslash and line feed were stored.
  EXPECT_EQ(readBytes(dir / "escaped.bytes"), expected);
}

TEST(TablecTest, RefusesBrokenSourcesWithoutWritingATable) {
  struct Case {
    const char* what;
    const char* table;
    std::string source;
  };
  const std::string rankHeader = "ID\tpoint\tarewards\tbrewards\n";
  const std::string banidHeader = "ID\tsensitivetype\tsensitivewords\n";
  // Apart from the missing and misnamed headers and the unknown table name, each case spoils one
  // data row under a good header. 4294967296 is two to the 32nd, which would turn into 0 if cut to
  // 32 bits, and "0x" begins with a valid number, so the whole cell has to be checked.
  const Case cases[] = {
      {"no header", "rank", "# only a comment\n"},
      {"wrong header", "rank", "ID\tpoints\tarewards\tbrewards\n1\t0\t100\t28\n"},
      {"missing cell", "rank", rankHeader + "1\t0\t100\n"},
      {"extra cell", "rank", rankHeader + "1\t0\t100\t28\t5\n"},
      {"not a number", "rank", rankHeader + "1\tzero\t100\t28\n"},
      {"number with trailing text", "rank", rankHeader + "1\t0x\t100\t28\n"},
      {"beyond 32 bits", "rank", rankHeader + "1\t4294967296\t100\t28\n"},
      {"repeated ID", "rank", rankHeader + "1\t0\t100\t28\n1\t5\t100\t28\n"},
      {"unknown escape", "banid", banidHeader + "1\tx\tbad\\q\n"},
      {"escape cut off", "banid", banidHeader + "1\tx\tbad\\\n"},
      {"text that is not UTF-8", "banid", banidHeader + "1\tx\t\xFF\n"},
      {"unknown table", "ranks", rankHeader + "1\t0\t100\t28\n"},
  };
  const testsupport::TempFolder folder("teeter-tablec");
  const fs::path& dir = folder.path();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path out = dir / "broken.bytes";
    // The cases share one output path, so a file left by an earlier case must not be taken for
    // this one's.
    fs::remove(out);
    std::ofstream(dir / "broken.tsv", std::ios::binary) << c.source;
    EXPECT_NE(runTablec("build " + std::string(c.table) + " \"" + (dir / "broken.tsv").string() + "\" \"" +
                            out.string() + "\"",
                        dir / "build.log"),
              0);
    EXPECT_FALSE(fs::exists(out));
    EXPECT_NE(readFile(dir / "build.log").find("tablec"), std::string::npos) << "the error must be reported";
  }
}

// Inputs kept from fuzzing: every one of them must load or fail with TableReadError, in every
// reader, under the sanitizers of the test build.
TEST(FuzzRegressionsTest, EveryKeptInputLoadsOrReportsAReadError) {
  const fs::path dir = fs::path(TEETER_SOURCE_DIR) / "tests" / "fuzz_regressions";
  size_t inputs = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
    SCOPED_TRACE(entry.path().filename().string());
    const Bytes bytes = readBytes(entry.path());
    // Whatever table is asked for gets the same bytes, so one input runs through all three record
    // layouts. The bytes are captured by reference and last only for this turn of the loop; the
    // next turn installs a new loader, and the default returns after the last.
    TableBytesLoader::Load([&](const std::string&) { return std::optional<Bytes>(bytes); });
    resetReaders();
    // Only the readers' own error is accepted; another exception passes through and fails the
    // test.
    const auto survives = [](auto load) {
      try {
        load();
      } catch (const TableReadError&) {
      }
    };
    survives([] { banidReader::Load(); });
    survives([] { rankReader::Load(); });
    survives([] { shopReader::Load(); });
    // A failed load also leaves its reader marked as loaded, so the tier lookup below works on the
    // records that were kept instead of reading the bytes again.
    EXPECT_TRUE(banidReader::IsLoaded() && rankReader::IsLoaded() && shopReader::IsLoaded());
    EXPECT_NO_THROW(judgeRank(50));
    ++inputs;
  }
  TableBytesLoader::Load(nullptr);
  resetReaders();
  // An empty folder would otherwise pass without testing anything.
  EXPECT_GT(inputs, 0u);
}

}  // namespace
}  // namespace teeter
