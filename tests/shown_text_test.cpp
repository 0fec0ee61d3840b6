// The browser page carries the game's font cut down to the characters tools/web/shown_text.py
// gathers from the sources. Nothing the game shows may fall outside them: a character missing
// there draws as a box on a phone until the page has fetched the whole font.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "app/harness.h"
#include "challenge/challenge_rules.h"
#include "menu/matchmaking_rules.h"
#include "menu/name_entry.h"
#include "platform/graphics.h"
#include "platform/texts.h"
#include "shop/shop_rules.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

// The code points of UTF-8 text (a broken sequence reads as U+FFFD, which no font subset has).
std::vector<char32_t> codePoints(const std::string& text) {
  std::vector<char32_t> found;
  for (size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at++]);
    const int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    char32_t code = extra < 0 ? U'\uFFFD' : extra == 0 ? lead : lead & (0x3F >> extra);
    for (int i = 0; i < extra; ++i) {
      if (at >= text.size() || (static_cast<unsigned char>(text[at]) & 0xC0) != 0x80) {
        code = U'\uFFFD';
        break;
      }
      code = (code << 6) | (static_cast<unsigned char>(text[at++]) & 0x3F);
    }
    found.push_back(code);
  }
  return found;
}

// What the build gathers, by running its own gatherer over this source tree.
std::set<char32_t> gathered() {
  testsupport::TempFolder folder("teeter-shown-text");
  const fs::path output = folder.path() / "shown.txt";
  const std::string command = "/usr/bin/python3 '" +
                              (fs::path(TEETER_SOURCE_DIR) / "tools" / "web" / "shown_text.py").string() +
                              "' '" + output.string() + "'";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(output, std::ios::binary);
  const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  std::set<char32_t> set;
  for (char32_t c : codePoints(text))
    if (c != U'\n') set.insert(c);
  return set;
}

const std::set<char32_t>& shown() {
  static const std::set<char32_t> set = gathered();
  return set;
}

// The characters of `text` outside the gathered set, as UTF-8 (empty when there are none).
std::string outside(const std::string& text) {
  std::string missing;
  for (char32_t c : codePoints(text)) {
    if (c < U' ' || shown().contains(c)) continue;
    // Back to UTF-8 for the message.
    if (c < 0x80) {
      missing += static_cast<char>(c);
    } else if (c < 0x800) {
      missing += {static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))};
    } else if (c < 0x10000) {
      missing += {static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                  static_cast<char>(0x80 | (c & 0x3F))};
    } else {
      missing += {static_cast<char>(0xF0 | (c >> 18)), static_cast<char>(0x80 | ((c >> 12) & 0x3F)),
                  static_cast<char>(0x80 | ((c >> 6) & 0x3F)), static_cast<char>(0x80 | (c & 0x3F))};
    }
  }
  return missing;
}

TEST(ShownTextTest, TheGathererFindsTheGamesTextsAndNotOthers) {
  ASSERT_GT(shown().size(), 95u) << "the gatherer wrote nothing (is Debian's python3 there?)";
  // From a scene (the buttons' words are pictures), the code's opponent names and the ASCII a
  // player types.
  EXPECT_EQ(outside("不用了"), "");
  EXPECT_EQ(outside(teeter::candidateName(0, 0)), "");
  EXPECT_EQ(outside("Web 123 ~"), "");
  // A character nothing of the game holds: the check this test makes has teeth.
  EXPECT_EQ(outside("玩家\u9f98"), "\u9f98");
}

TEST(ShownTextTest, EverySceneShowsOnlyGatheredCharacters) {
  std::vector<std::string> scenes;
  for (const auto& entry : fs::directory_iterator(fs::path(TEETER_RESOURCE_DIR) / "Scenes"))
    if (entry.path().extension() == ".json") scenes.push_back(entry.path().stem().string());
  ASSERT_GE(scenes.size(), 7u);
  teeter::Harness h;
  std::set<std::string> texts;
  for (const std::string& scene : scenes) {
    h.load(scene);
    // Long enough for the screens to put their texts together (the matchmaking cycle of names,
    // the main menu's entrance and sign-in board, a match's first turns).
    for (int second = 0; second < 6; ++second) {
      h.stepSeconds(1);
      h.scene().forEachObject([&](platform::GameObject& o) {
        if (auto* text = o.getComponent<platform::Text>()) {
          texts.insert(text->text());
          EXPECT_EQ(outside(text->text()), "") << scene << ", " << o.name() << ": \"" << text->text() << "\"";
        }
      });
    }
  }
  // The walk reached the labels: the opponents' names of the matchmaking cycle among them.
  EXPECT_GT(texts.size(), 30u);
}

TEST(ShownTextTest, TextsTheCodePutsTogetherUseOnlyGatheredCharacters) {
  teeter::Harness h;
  std::vector<std::string> texts = {teeter::defaultPlayerName(), teeter::nameTest::kTipEmpty,
                                    teeter::nameTest::kTipSpecialCharacter,
                                    teeter::nameTest::kTipSensitiveWord, teeter::progressText(36)};
  std::vector<platform::LocalText> local = {teeter::bestRoundText(9999)};
  for (int car = 1; car <= 36; ++car) local.push_back(teeter::unlockText(car, 3, 500));
  for (const char* language : platform::languages()) {
    for (int adjective = 0; adjective < teeter::kCandidateCount; ++adjective)
      for (int noun = 0; noun < teeter::kCandidateCount; ++noun)
        texts.push_back(teeter::candidateName(adjective, noun, language));
    for (const platform::LocalText& text : local)
      texts.push_back(platform::textIn(language, text.key, text.args));
  }
  for (const std::string& text : texts) EXPECT_EQ(outside(text), "") << "\"" << text << "\"";
}

}  // namespace
