// The player-name rule: the expression, the sensitive words of the "banid" table, the verdicts
// of the test component, and the name field of the main menu.
#include "menu/name_entry.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "app/harness.h"
#include "effects/reward_effects.h"
#include "foundation/profile_keys.h"
#include "foundation/table_bytes.h"
#include "foundation/tables.h"
#include "menu/main_script.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/engine.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "support/analytics_calls.h"

namespace teeter {
namespace {

using Bytes = std::vector<uint8_t>;

void appendInt(Bytes& bytes, int32_t value) {
  for (int shift = 0; shift < 32; shift += 8)
    bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(value) >> shift));
}

void appendText(Bytes& bytes, const std::string& text) {
  bytes.push_back(static_cast<uint8_t>(text.size()));  // the words here are short
  bytes.insert(bytes.end(), text.begin(), text.end());
}

// A "banid" table of the given words by ID.
Bytes banidTable(const std::map<int32_t, std::string>& words) {
  Bytes bytes;
  appendInt(bytes, static_cast<int32_t>(words.size()));
  for (const auto& [id, word] : words) {
    appendInt(bytes, id);
    appendText(bytes, "test");
    appendText(bytes, word);
  }
  return bytes;
}

// Serves a "banid" table of its own to the readers.
class OwnWordsTest : public ::testing::Test {
 protected:
  void use(const std::map<int32_t, std::string>& words) {
    banidReader::Reset();
    TableBytesLoader::Load([bytes = banidTable(words)](const std::string& name) -> std::optional<Bytes> {
      if (name == "banid") return bytes;
      return std::nullopt;
    });
  }
  void TearDown() override {
    TableBytesLoader::Load(nullptr);
    banidReader::Reset();
  }
};

TEST(NameExpressionTest, IdeographsLettersAndDigitsOnly) {
  struct Case {
    const char* name;
    bool fits;
  };
  const Case cases[] = {
      {"玩家1", true},
      {"Abc123", true},
      {"一龥", true},                 // the first and last ideograph of the range
      {"", false},                    // one character at least
      {"a b", false},                 // space
      {"a-b", false},                 // hyphen
      {"a_b", false},                 // underscore
      {"ab\xF0\x9F\x98\x80", false},  // emoji U+1F600
      {"\xEF\xBC\xA1"
       "bc",
       false},                  // full-width A, U+FF21
      {"\xE9\xBE\xA6", false},  // U+9FA6, just past the range
      {"\xE3\x80\x87", false},  // the ideographic zero U+3007
      {"caf\xC3\xA9", false},   // é
      {"ab\xFF", false},        // not UTF-8
      {"ab\n", false},          // a line end after the name
      {"\xEF\xBC\x91", false},  // full-width digit 1
  };
  for (const Case& c : cases) EXPECT_EQ(fitsNameExpression(c.name), c.fits) << c.name;
}

// The rule as the regular expression it is written as, matched by the standard library. Kept
// here only to hold the scan to it: its matcher recurses once per character, so only short
// names go through it.
bool matchesNameRegex(std::string_view name) {
  static_assert(sizeof(wchar_t) >= 4, "one code point per wide character");
  const std::string utf8 = decodeUtf8Lossy(name);
  std::wstring wide;
  for (size_t i = 0; i < utf8.size();) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t c = length == 1 ? lead : lead & (0x7F >> length);
    for (size_t k = 1; k < length && i + k < utf8.size(); ++k)
      c = (c << 6) | (static_cast<unsigned char>(utf8[i + k]) & 0x3F);
    wide.push_back(static_cast<wchar_t>(c));
    i += length;
  }
  static const std::wregex expression(L"^[\u4E00-\u9FA5A-Za-z0-9]+$");
  return std::regex_match(wide, expression);
}

TEST(NameExpressionTest, TheScanGivesTheExpressionsAnswerForEveryInput) {
  using namespace std::string_literals;
  const std::vector<std::string> tricky = {
      "",
      "a",
      "Z",
      "0",
      "9",
      "@",
      "[",
      "`",
      "{",
      "/",
      ":",  // ASCII beside the letters and digits
      "\xE4\xB7\xBF",
      "\xE4\xB8\x80",
      "\xE9\xBE\xA5",
      "\xE9\xBE\xA6",  // U+4DFF, U+4E00, U+9FA5, U+9FA6
      "a\0b"s,
      "\0"s,
      "ab\n",
      "\nab",
      "a\rb",
      "a\x7F",
      "\x1B[31m",      // control bytes
      "\xEF\xBF\xBD",  // U+FFFD itself
      "\xFF",
      "\xC0\x80",
      "\xC1\xBF",  // never UTF-8; overlong NUL and DEL
      "\xE4\xB8",
      "a\xE4",
      "\xE4\xB8\x80\x80",  // cut short; a stray continuation
      "\xE0\x81\x81",
      "\xF0\x84\xB8\x80",  // overlong A and overlong U+4E00
      "\xED\xA0\x80",
      "\xED\xBF\xBF",  // surrogates
      "\xF4\x90\x80\x80",
      "\xF8\x88\x80\x80\x80",  // past U+10FFFF; a five-byte form
      "\xF0\x9F\x98\x80",
      "\xEF\xBC\xA1",
      "\xE3\x80\x87",  // emoji, full-width A, U+3007
      "\xCC\x81",
      "a\xCC\x81",
      "\xC3\xA9",  // a combining accent, é
      "玩家1",
      "Abc123",
      "一龥",
      "小明007",
  };
  for (const std::string& name : tricky)
    EXPECT_EQ(fitsNameExpression(name), matchesNameRegex(name)) << testing::PrintToString(name);

  // Names built from the same kind of pieces, and from raw bytes.
  const std::vector<std::string> pieces = {"a",
                                           "Z",
                                           "5",
                                           " ",
                                           "_",
                                           "玩",
                                           "一",
                                           "龥",
                                           "\xE9\xBE\xA6",
                                           "\xE4\xB7\xBF",
                                           "\xFF",
                                           "\xE4\xB8",
                                           "\x80",
                                           "\xC0\x80",
                                           "\xF0\x9F\x98\x80",
                                           "\0"s,
                                           "\n",
                                           "\xED\xA0\x80"};
  std::mt19937 random(19);
  int fitting = 0;
  for (int round = 0; round < 20000; ++round) {
    std::string name;
    const int length = static_cast<int>(random() % 12);
    for (int i = 0; i < length; ++i) {
      if (round % 4 == 3)
        name.push_back(static_cast<char>(random() % 256));
      else
        name += pieces[random() % pieces.size()];
    }
    const bool fits = fitsNameExpression(name);
    fitting += fits;
    ASSERT_EQ(fits, matchesNameRegex(name)) << testing::PrintToString(name);
  }
  EXPECT_GT(fitting, 100) << "the generated names include names that fit";
}

TEST_F(OwnWordsTest, AWordAnywhereRefusesInItsOwnLetterCaseOnly) {
  use({{1, "admin"}, {2, ""}, {4, "坏蛋"}, {7, "Admin"}, {4040, "zzz"}});
  struct Case {
    const char* name;
    int refusedBy;  // ID of the word found, 0 for none
  };
  const Case cases[] = {
      {"admin", 1},    {"xadminx", 1}, {"myadmin", 1},    {"ADMIN", 0}, {"aDmin", 0},
      {"好坏蛋人", 4}, {"坏人蛋", 0},  {"AdminAdmin", 7}, {"zzz", 0},  // past the last ID looked at
      {"abc", 0},  // the empty word at ID 2 refuses nothing
  };
  for (const Case& c : cases) {
    const banid* word = sensitiveWordIn(c.name);
    EXPECT_EQ(word ? word->ID : 0, c.refusedBy) << c.name;
  }
}

TEST_F(OwnWordsTest, VerdictsComeInTheOrderOfTheRule) {
  use({{1, "admin"}});
  struct Case {
    const char* name;
    NameVerdict verdict;
  };
  const Case cases[] = {
      {"", NameVerdict::Empty},
      {"admin!", NameVerdict::SpecialCharacter},  // the expression is checked first
      {"a b", NameVerdict::SpecialCharacter},
      {"myadmin", NameVerdict::SensitiveWord},
      {"玩家1", NameVerdict::Valid},
      {"Admin", NameVerdict::Valid},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(judgeName(c.name), c.verdict) << c.name;
    EXPECT_EQ(judgeInputSuccess(c.name), c.verdict == NameVerdict::Valid) << c.name;
  }
  EXPECT_EQ(nameToStore(""), defaultPlayerName());
  EXPECT_EQ(nameToStore("admin!"), "admin!");
}

TEST_F(OwnWordsTest, WithoutATableEveryNameThatFitsPasses) {
  banidReader::Reset();
  TableBytesLoader::Load([](const std::string&) -> std::optional<Bytes> { return std::nullopt; });
  EXPECT_EQ(judgeName("admin"), NameVerdict::Valid);
}

class BuiltWordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TableBytesLoader::Load(nullptr);
    banidReader::Reset();
  }
  void TearDown() override { banidReader::Reset(); }
};

TEST_F(BuiltWordsTest, TheGamesTableRefusesStaffAndAbuseButNotOrdinaryNames) {
  for (const char* refused :
       {"管理员小王", "GM007", "官方客服", "傻逼", "xxFuckxx", "bigSHIT", "Bordel9", "做爱"})
    EXPECT_EQ(judgeName(refused), NameVerdict::SensitiveWord) << refused;
  for (const char* passes : {"玩家1", "Abc123", "Michael", "Peacock", "Hello", "Jason", "Panorama", "小明"})
    EXPECT_EQ(judgeName(passes), NameVerdict::Valid) << passes;
}

// --- The name field of the main menu ---

// The entrance has popped the name plate and the buttons in by 2.5 s.
constexpr float kEntranceSeconds = 2.5f;

class MenuNameTest : public ::testing::Test {
 protected:
  MenuNameTest() : h({.seed = 9}) { platform::services().installAnalytics(analytics); }

  void enter() {
    h.load(kMainMenuScene);
    h.stepSeconds(kEntranceSeconds);
  }
  platform::InputField& field() {
    return *h.scene().mainCameraObject()->getComponent<mainScript>()->inputName();
  }
  bool refusalShown() {
    platform::GameObject* o = h.scene().findIncludingInactive("weiJinImg");
    return o && o->activeInHierarchy();
  }
  // Selects the field, types `text` and ends the edit with Return.
  void type(const std::string& text) {
    ASSERT_TRUE(h.click("inputName"));
    h.step();
    for (int i = 0; i < 12; ++i) h.key("Backspace");
    h.text(text);
    h.key("Return");
    h.step();
  }
  void pressStart() {
    ASSERT_TRUE(h.click("startBtn"));
    h.step();
  }

  Harness h;
  std::shared_ptr<platform::RecordingAnalytics> analytics = std::make_shared<platform::RecordingAnalytics>();
};

TEST_F(MenuNameTest, AnEmptyFieldStartsTheMatchAsTheDefaultName) {
  enter();
  EXPECT_EQ(field().text(), defaultPlayerName());  // nothing stored yet
  type("");
  EXPECT_EQ(h.prefs().getString(keys::kName), "");  // the edit stores the field as it is
  pressStart();
  EXPECT_EQ(h.prefs().getString(keys::kName), defaultPlayerName());
  EXPECT_EQ(h.engine().lastSceneRequest(), "MatchScene");
  EXPECT_EQ(testsupport::eventIds(*analytics), std::vector<std::string>{"battleMode"});
  EXPECT_FALSE(refusalShown());
}

TEST_F(MenuNameTest, ARefusedNameStaysStoredAndBlocksOnlyTheVersusStart) {
  enter();
  type("傻逼王");
  EXPECT_EQ(h.prefs().getString(keys::kName), "傻逼王");
  analytics->clear();
  pressStart();
  EXPECT_TRUE(refusalShown());
  EXPECT_EQ(h.engine().lastSceneRequest(), "");
  EXPECT_TRUE(testsupport::eventIds(*analytics).empty());
  // A second refusal 1.5 s later starts its own timer; the first one to run out hides the notice.
  h.stepSeconds(1.5f);
  pressStart();
  h.stepSeconds(0.4f);
  EXPECT_TRUE(refusalShown());
  h.stepSeconds(0.2f);
  EXPECT_FALSE(refusalShown());
  EXPECT_EQ(h.engine().lastSceneRequest(), "");

  // The next visit shows the stored name again; the other screens are open to it.
  enter();
  EXPECT_EQ(field().text(), "傻逼王");
  ASSERT_TRUE(h.click("challengeBtn"));
  h.step();
  EXPECT_EQ(h.engine().lastSceneRequest(), "ChallengeScene");
}

// A stored name far longer than the field lets anyone type (a profile from elsewhere, or one
// edited by hand): the start button judges it by the same rule as any other, every time.
TEST_F(MenuNameTest, AStoredNameOfAHundredThousandCharactersIsJudgedByTheRule) {
  std::string ideographs;
  for (int i = 0; i < 100000; ++i) ideographs += "玩";
  const struct {
    const char* what;
    std::string name;
    bool starts;
  } cases[] = {
      {"letters and a space at the end", std::string(99999, 'a') + " ", false},
      {"a space first", " " + std::string(99999, 'a'), false},
      {"bytes that are not UTF-8", std::string(100000, '\xFF'), false},
      {"ideographs", ideographs, true},
      {"letters", std::string(100000, 'a'), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    h.prefs().setString(keys::kName, c.name);
    const size_t requests = h.engine().sceneRequests().size();
    enter();
    EXPECT_EQ(field().text(), c.name);
    // A refused name may be pressed again and again; an accepted one leaves the menu.
    for (int press = 0; press < (c.starts ? 1 : 3); ++press) {
      pressStart();
      EXPECT_EQ(refusalShown(), !c.starts);
      h.stepSeconds(0.1f);
    }
    EXPECT_EQ(h.engine().sceneRequests().size() - requests, c.starts ? 1u : 0u);
    EXPECT_EQ(h.prefs().getString(keys::kName), c.name);
    if (c.starts) {
      h.stepSeconds(6.0f);  // the matchmaking screen shows the name and hands over to the match
      EXPECT_EQ(h.scene().name(), "GameScene");
      h.stepSeconds(1.0f);
    }
  }
}

TEST_F(MenuNameTest, TheFieldTakesAnInputMethodsCompositionAtTheFieldAndAcceptsTheName) {
  enter();
  ASSERT_TRUE(h.click("inputName"));
  h.step();
  const std::optional<platform::Rect> area = platform::eventSystem().textInputArea();
  ASSERT_TRUE(area.has_value());
  EXPECT_TRUE(area->contains(
      h.scene().find("inputName")->getComponent<platform::RectTransform>()->screenRect().center()));
  for (int i = 0; i < 3; ++i) h.key("Backspace");
  h.compose("xiao");
  h.step();
  EXPECT_EQ(field().text(), "");
  h.compose("小ming");
  h.step();
  h.text("小明");
  h.text("007");
  h.key("Return");
  h.step();
  EXPECT_EQ(h.prefs().getString(keys::kName), "小明007");
  pressStart();
  EXPECT_EQ(h.engine().lastSceneRequest(), "MatchScene");
}

TEST_F(MenuNameTest, TheFieldTakesAsManyCharactersAsTheLongestNameStored) {
  enter();
  EXPECT_EQ(field().characterLimit(), kNameCharacterLimit);
  type("一二三四五六七八九十");
  EXPECT_EQ(h.prefs().getString(keys::kName), "一二三四五六七八");
}

// The development scene "NameTest": the test component says why a name fails.
TEST(NameTestSceneTest, TheTipNamesTheFirstRuleANameFails) {
  Harness h({.seed = 1});
  TableBytesLoader::Load(nullptr);
  h.load("NameTest");
  h.step();
  auto* controller = h.scene().mainCameraObject();
  auto& tip = *h.find("tipText")->getComponent<platform::Text>();
  auto& field = *h.find("InputField")->getComponent<platform::InputField>();
  struct Case {
    const char* name;
    std::string tip;
  };
  const Case cases[] = {
      {"", "请输入"},
      {"a b", "包含特殊字符"},
      {"客服小王", "字符串不合法"},
      {"玩家1", nameTest::kTipReset},
  };
  for (const Case& c : cases) {
    tip.setText("left over");
    field.setText(c.name);
    ASSERT_TRUE(h.click("sureBtn"));
    h.step();
    EXPECT_EQ(tip.text(), c.tip) << c.name;
  }
  controller->getComponent<nameTipScript>()->changeText("换个名字吧");
  EXPECT_EQ(h.find("hintText")->getComponent<platform::Text>()->text(), "换个名字吧");
}

}  // namespace
}  // namespace teeter
