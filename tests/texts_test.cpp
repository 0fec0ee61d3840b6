// The tables of texts: every key in every language, every key a scene names in the tables, and
// every label that shows a text of the tables fits its plate in each language.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <type_traits>
#include <variant>

#include <nlohmann/json.hpp>

#include "app/harness.h"
#include "foundation/profile_keys.h"
#include "menu/matchmaking_rules.h"
#include "menu/name_entry.h"
#include "platform/ad_video_overlay.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/text_layout.h"
#include "platform/texts.h"
#include "support/versus_match.h"

namespace {

using teeter::Harness;

// Reduces one language's table to its keys, so that tables can be compared or searched without
// regard to their texts.
std::set<std::string> keysOf(std::string_view language) {
  std::set<std::string> keys;
  for (const auto& [key, text] : platform::textTable(language)) keys.insert(key);
  return keys;
}

// The reference is the union of the keys of all languages, so no language is the model for the
// others: a key that only one table holds is reported for each table that lacks it.
TEST(Texts, EveryKeyHasATextInEveryLanguage) {
  const std::set<std::string> all = [] {
    std::set<std::string> keys;
    for (const char* language : platform::languages()) keys.merge(keysOf(language));
    return keys;
  }();
  // With no keys at all the loops below would check nothing and the test would pass.
  ASSERT_FALSE(all.empty());
  for (const char* language : platform::languages()) {
    std::map<std::string, std::string> table(platform::textTable(language).begin(),
                                             platform::textTable(language).end());
    for (const std::string& key : all) {
      const auto it = table.find(key);
      if (it == table.end()) {
        ADD_FAILURE() << language << " lacks \"" << key << "\"";
        // ADD_FAILURE does not leave the loop, so one run reports every gap. The skip is needed
        // because `it` is the end iterator here and must not be read.
        continue;
      }
      EXPECT_FALSE(it->second.empty()) << language << ": \"" << key << "\" is empty";
    }
  }
}

// Every "textKey" in the scene and template files.
void collectKeys(const nlohmann::json& node, const std::string& file,
                 std::set<std::pair<std::string, std::string>>& out) {
  if (node.is_object()) {
    // Only a string counts as a key. The pair keeps the file for the failure message: a key used
    // twice in one file is held once, a key used in two files twice.
    if (auto it = node.find("textKey"); it != node.end() && it->is_string())
      out.insert({it->get<std::string>(), file});
    // Goes into every member, whatever its name, so nested objects are reached at any depth. A
    // plain value, the "textKey" string included, is neither object nor array and ends the
    // descent.
    for (const auto& [key, value] : node.items()) collectKeys(value, file, out);
  } else if (node.is_array()) {
    for (const auto& value : node) collectKeys(value, file, out);
  }
}

TEST(Texts, EveryKeyAScenePutsOnALabelIsInTheTables) {
  std::set<std::pair<std::string, std::string>> named;
  for (const char* folder : {"Scenes", "Prefabs"})
    for (const auto& entry : std::filesystem::recursive_directory_iterator(
             std::filesystem::path(TEETER_SOURCE_DIR) / "resources" / folder))
      if (entry.path().extension() == ".json") {
        std::ifstream in(entry.path());
        // Malformed JSON makes parse throw, which fails the test instead of passing the file over.
        collectKeys(nlohmann::json::parse(in), entry.path().filename().string(), named);
      }
  ASSERT_FALSE(named.empty());
  // One language is enough here, because EveryKeyHasATextInEveryLanguage demands the same keys of
  // all the others.
  const std::set<std::string> known = keysOf(platform::kDefaultLanguage);
  for (const auto& [key, file] : named) EXPECT_TRUE(known.count(key)) << file << " names \"" << key << "\"";
}

// The place {0} takes the first argument: with "2", "Sign in {0}/3 days" becomes "Sign in 2/3
// days". A key found in no table comes back unchanged.
TEST(Texts, PlacesAreFilledAndAMissingKeyShowsItself) {
  const std::vector<std::string> args{"2"};
  EXPECT_EQ(platform::textIn("zh", "shop.unlockDay3", args), "签到 2/3 天");
  EXPECT_EQ(platform::textIn("en", "shop.unlockDay3", args), "Sign in 2/3 days");
  EXPECT_EQ(platform::textIn("en", "shop.unlockDay3"), "Sign in {0}/3 days")
      << "a place without a value stays";
  EXPECT_EQ(platform::textIn("en", "no.such.key"), "no.such.key");
}

TEST(Texts, TheLanguageIsChineseUnlessThePreferenceNamesEnglish) {
  Harness h;
  const struct {
    const char* stored;  // nullptr: missing
    const char* language;
  } cases[] = {{nullptr, "zh"}, {"zh", "zh"}, {"en", "en"}, {"fr", "zh"}, {"", "zh"}};
  // All rows share one harness and nothing removes a stored value, so the row for the missing
  // preference has to stay first.
  for (const auto& c : cases) {
    if (c.stored) h.prefs().setString(teeter::keys::kLanguage, c.stored);
    EXPECT_EQ(platform::language(), c.language) << (c.stored ? c.stored : "missing");
  }
}

// The scenes, with the labels they show, what some of them put up later, and the press that
// brings their play in (the card before the first turn of two people, whose first car needs a
// car list).
const struct {
  const char* scene;
  const char* laterTemplate;  // nullptr for none
  // The default lets a row leave the press out.
  const char* press = nullptr;
} kScreens[] = {
    {"MainScene", platform::kAdOverlayTemplate},
    {"MatchScene", nullptr},
    {"GameScene", nullptr},
    {"ChallengeScene", nullptr},
    {"ShopScene", nullptr},
    {"RankScene", nullptr},
    {"DuoScene", nullptr, "startDuoBtn"},
    // The development scenes speak the language too.
    {"AdLab", nullptr},
    {"EffectsLab", nullptr},
    {"NameTest", nullptr},
    {"Showroom", nullptr},
};

// Each scene is loaded and brought to rest once, then its labels are switched from language to
// language in place and measured again.
TEST(Texts, EveryLabelOfTheTablesFitsItsPlateInEveryLanguage) {
  int measured = 0;
  for (const auto& [sceneName, laterTemplate, press] : kScreens) {
    Harness h({.seed = 3});
    // Must come before the load, so that the scene finds the car list in the profile when it
    // starts.
    if (press) testsupport::prepareOneCarProfile(h.prefs());
    h.load(sceneName);
    if (press) {
      h.step(2);
      ASSERT_TRUE(h.click(press)) << sceneName;
    }
    if (laterTemplate) {
      // Added before the wait below, so that its labels get the same time to settle as those of
      // the scene.
      ASSERT_TRUE(h.scene().instantiate(laterTemplate)) << laterTemplate;
    }
    h.stepSeconds(3.0f);  // the entrances have popped every panel in
    for (const char* language : platform::languages()) {
      h.prefs().setString(teeter::keys::kLanguage, language);
      // No frame runs between storing the language and measuring, so the labels are rewritten here
      // directly.
      platform::relabel(h.scene());
      h.scene().forEachObject([&](platform::GameObject& o) {
        auto* text = o.getComponent<platform::Text>();
        auto* rect = o.getComponent<platform::RectTransform>();
        // A label without a key shows no text of the tables and is left out of the count as well.
        if (!text || !rect || text->textKey().empty()) return;
        const std::optional<platform::Rect> picture = platform::labelPicture(*text, language);
        // ASSERT_TRUE returns from the lambda only: the failure is recorded, the empty optional is
        // not read, and the walk goes on with the next object.
        ASSERT_TRUE(picture) << "no font to measure \"" << text->text() << "\"";
        ++measured;
        const float plate = rect->screenRect().width;
        // Only the width is compared, with one pixel of slack: on a plate of 200 a text of 201
        // passes and one of 201.5 fails.
        EXPECT_LE(picture->width, plate + 1.0f)
            << sceneName << ": " << o.name() << " in " << language << " \"" << text->text() << "\" is "
            << picture->width << " px on a plate of " << plate;
      });
    }
  }
  EXPECT_GT(measured, 0);
}

}  // namespace

namespace {

// Takes a snapshot that two moments can be compared by. The language is left out because it is the
// one value the button is meant to change; numbers are turned into text so that all values fit one
// map.
std::map<std::string, std::string> everyPreference(Harness& h) {
  std::map<std::string, std::string> values;
  for (const platform::PrefEntry& e : h.prefs().all())
    if (e.key != teeter::keys::kLanguage)
      values[e.key] = std::visit(
          [](const auto& v) {
            // The choice has to be made at compile time, since std::to_string takes no string and
            // the other branch would not compile for one.
            if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
              return v;
            else
              return std::to_string(v);
          },
          e.value);
  return values;
}

// The language button of a scene's settings drop-down, pressed `times` times.
void pressLanguage(Harness& h, int times) {
  // The drop-down is left open afterwards. A failed assertion returns from this helper only, not
  // from the test that called it.
  ASSERT_TRUE(h.click("settingBtn"));
  h.stepSeconds(0.3f);
  for (int i = 0; i < times; ++i) {
    ASSERT_TRUE(h.click("languageBtn"));
    h.step();
  }
}

}  // namespace

TEST(LanguageButton, SwitchesEveryLabelAtOnceAndKeepsTheWholeProfile) {
  const struct {
    const char* scene;
    const char* label;  // a label of the tables on that screen
    const char* chinese;
    const char* english;
  } cases[] = {
      {"MainScene", "caption", "测试", "Test"},
      {"ChallengeScene", "roundRecordText", "最高回合 12", "Best 12"},
  };
  for (const auto& c : cases) {
    Harness h({.seed = 5});
    // Supplies the number in "Best 12", so the second case also shows that a switch fills the
    // place in the text again.
    h.prefs().setInt(teeter::keys::kBestScore, 12);
    h.prefs().setString(teeter::keys::kCarRoomStr, "21|22|23|24|25|26|27");
    h.load(c.scene);
    h.stepSeconds(3.0f);
    // The reference stays good through both presses because no scene is loaded in between; it also
    // shows that the same label object changes its text.
    const platform::Text& label = *h.scene().findIncludingInactive(c.label)->getComponent<platform::Text>();
    EXPECT_EQ(label.text(), c.chinese) << c.scene;
    // Taken after the scene has settled, so that what it writes on entry is already in the
    // snapshot and only the presses can make a difference.
    const auto before = everyPreference(h);

    pressLanguage(h, 1);
    EXPECT_EQ(h.prefs().getString(teeter::keys::kLanguage), "en") << c.scene;
    EXPECT_EQ(label.text(), c.english) << c.scene;
    EXPECT_EQ(everyPreference(h), before) << c.scene << ": the switch changed more than the language";

    // The drop-down is still open from pressLanguage, so the button is pressed directly; this
    // second press leads back to Chinese.
    ASSERT_TRUE(h.click("languageBtn"));
    h.step();
    EXPECT_EQ(h.prefs().getString(teeter::keys::kLanguage), "zh") << c.scene;
    EXPECT_EQ(label.text(), c.chinese) << c.scene;
    EXPECT_EQ(everyPreference(h), before) << c.scene;
  }
}

TEST(LanguageButton, TheDefaultNameFollowsTheLanguageAndIsStoredAsShown) {
  Harness h({.seed = 5});
  h.load("MainScene");
  h.stepSeconds(3.0f);
  // Looks the field up on every call, because the second load below replaces the scene and a kept
  // pointer would then dangle.
  auto field = [&] { return h.scene().find("inputName")->getComponent<platform::InputField>()->text(); };
  EXPECT_EQ(field(), "玩家1");
  pressLanguage(h, 1);
  EXPECT_EQ(field(), "Player1");
  EXPECT_EQ(teeter::nameToStore(""), "Player1");
  EXPECT_TRUE(teeter::judgeInputSuccess("Player1")) << "the name rule takes the English default";

  // A name of the player's own stays whatever the language.
  h.prefs().setString(teeter::keys::kName, "小明");
  // The language is still English from the first press, so the single press after this load
  // switches to Chinese.
  h.load("MainScene");
  h.stepSeconds(3.0f);
  pressLanguage(h, 1);
  EXPECT_EQ(field(), "小明");
}

// Tries every pair of adjective and noun, kCandidateCount squared names for each language, on the
// scene's own label.
TEST(Texts, EveryOpponentNameFitsTheNamePlatesInItsLanguage) {
  for (const char* sceneName : {"MatchScene", "GameScene"}) {
    Harness h({.seed = 3});
    h.load(sceneName);
    h.stepSeconds(3.0f);
    platform::GameObject* label = h.scene().findIncludingInactive("oppentNameText");
    ASSERT_TRUE(label) << sceneName;
    auto& text = *label->getComponent<platform::Text>();
    const float plate = label->getComponent<platform::RectTransform>()->screenRect().width;
    for (const char* language : platform::languages()) {
      // Keeping only the widest name gives at most one width failure for each scene and language,
      // instead of one for every name that is too long.
      float widest = 0.0f;
      std::string widestName;
      for (int adjective = 0; adjective < teeter::kCandidateCount; ++adjective)
        for (int noun = 0; noun < teeter::kCandidateCount; ++noun) {
          // The name is made and measured for the language passed in; the stored preference plays
          // no part.
          text.setText(teeter::candidateName(adjective, noun, language));
          const std::optional<platform::Rect> picture = platform::labelPicture(text, language);
          ASSERT_TRUE(picture) << "no font to measure \"" << text.text() << "\"";
          if (picture->width > widest) {
            widest = picture->width;
            widestName = text.text();
          }
        }
      EXPECT_LE(widest, plate + 1.0f) << sceneName << " in " << language << ": \"" << widestName << "\" is "
                                      << widest << " px on a plate of " << plate;
    }
  }
}
