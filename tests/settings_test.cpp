/*
 * Checks settings held as a tree of JSON values and read through dotted keys, from single overlays
 * up to the ad options made from them. An overlay is laid over the values already there, and its
 * result tells whether the text was accepted; loadSettings does this for config/settings.json
 * under the resource roots and then for settings.json in the profile folder. Refused input must
 * leave the earlier values alone, so an expected fillRate of 0.9 or videoSeconds of 15 usually
 * means that kBase survived. A WarningCapture has to exist before the call whose log lines it
 * counts.
 */
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/ad_network.h"
#include "platform/resources.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using platform::Settings;
using testsupport::TempFolder;
using testsupport::WarningCapture;

// Parent folders are made first because ofstream does not create them. The stream is a temporary
// that closes at the end of the statement, so the file is complete before anyone reads it; an
// earlier file of that name is replaced.
void writeFile(const fs::path& file, const std::string& text) {
  fs::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << text;
}

// The value types matter to the getter tests: placementCodeId is digits inside a string, fillRate
// a fraction and videoSeconds a whole number.
constexpr const char* kBase = R"({
  "analytics": {"appKey": "00112233445566778899AABBCCDDEEFF", "channelId": "desktop"},
  "ads": {"placementCodeId": "123456789", "fillRate": 0.9, "videoSeconds": 15, "supportDeepLink": true}
})";

// Uses EXPECT because gtest's ASSERT macros return without a value and so cannot stand in a
// function that returns one.
Settings baseSettings() {
  Settings settings;
  EXPECT_TRUE(settings.overlay(kBase, "base"));
  return settings;
}

TEST(SettingsTest, TypedGettersReadDottedKeysAndFallBackToTheMissingValue) {
  const Settings settings = baseSettings();
  EXPECT_EQ(settings.getText("analytics.channelId"), "desktop");
  EXPECT_EQ(settings.getText("ads.placementCodeId"), "123456789");
  EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 0.9);
  EXPECT_EQ(settings.getInt("ads.videoSeconds"), 15);
  // A whole number also reads as a double, but not the other way round: fillRate 0.9 read as an
  // int below gives the fallback -1, not a rounded 0 or 1.
  EXPECT_DOUBLE_EQ(settings.getDouble("ads.videoSeconds"), 15.0);
  EXPECT_TRUE(settings.getBool("ads.supportDeepLink"));

  // Absent keys, keys through a non-object, whole objects and values of the wrong type.
  EXPECT_EQ(settings.getText("ads.nothing", "none"), "none");
  // channelId is a string, so there is nothing to descend into and the fallback is returned.
  EXPECT_EQ(settings.getText("analytics.channelId.deeper", "none"), "none");
  EXPECT_EQ(settings.getText("ads", "none"), "none");
  EXPECT_EQ(settings.getInt("ads.fillRate", -1), -1);
  // Digits inside a string are not converted to a number.
  EXPECT_EQ(settings.getInt("ads.placementCodeId", -1), -1);
  EXPECT_FALSE(settings.getBool("ads.videoSeconds", false));
  EXPECT_DOUBLE_EQ(settings.getDouble("analytics.appKey", 2.5), 2.5);
  // has() accepts a whole object, although getText on the same key falls back.
  EXPECT_TRUE(settings.has("ads"));
  EXPECT_FALSE(settings.has("ads.nothing"));
}

// 4294967296 is 2^32, which would become 0 if cut to 32 bits; getting 7 shows that the value is
// rejected and not wrapped. Both ends of the int range are still accepted.
TEST(SettingsTest, IntegersOutsideTheRangeOfIntReadAsMissing) {
  Settings settings;
  ASSERT_TRUE(settings.overlay(
      R"({"big": 4294967296, "low": -4294967296, "max": 2147483647, "min": -2147483648})", "test"));
  EXPECT_EQ(settings.getInt("big", 7), 7);
  EXPECT_EQ(settings.getInt("low", 7), 7);
  EXPECT_EQ(settings.getInt("max"), 2147483647);
  // Written as a subtraction because 2147483648 does not fit an int and the minus sign is applied
  // only afterwards.
  EXPECT_EQ(settings.getInt("min"), -2147483647 - 1);
}

// Only the keys named in the overlay change: fillRate is replaced, newKnob is added and their
// neighbours stay. The whole number 1 may replace the fraction 0.9, since both are numbers.
TEST(SettingsTest, OverlayMergesNestedObjectsKeyByKey) {
  Settings settings = baseSettings();
  ASSERT_TRUE(settings.overlay(R"({"ads": {"fillRate": 1, "newKnob": "x"}})", "profile"));
  EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 1.0);
  EXPECT_EQ(settings.getText("ads.newKnob"), "x");
  EXPECT_EQ(settings.getText("ads.placementCodeId"), "123456789");
  EXPECT_EQ(settings.getText("analytics.channelId"), "desktop");
}

// A mismatch skips just that key, not the overlay: videoSeconds still becomes 20 and the call
// returns true. The two warnings are for the string over a number and the number over an object.
TEST(SettingsTest, OverlayValueOfAnotherTypeIsLoggedAndKeepsTheDefault) {
  Settings settings = baseSettings();
  WarningCapture warnings;
  ASSERT_TRUE(
      settings.overlay(R"({"ads": {"fillRate": "0.5", "videoSeconds": 20}, "analytics": 3})", "profile"));
  EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 0.9);
  EXPECT_EQ(settings.getInt("ads.videoSeconds"), 20);
  EXPECT_EQ(settings.getText("analytics.channelId"), "desktop");
  EXPECT_EQ(warnings.lines().size(), 2u);
}

TEST(SettingsTest, MalformedTextIsLoggedAndChangesNothing) {
  const std::vector<std::string> malformed = {
      "",
      "{\"ads\": {\"fillRate\": 0.1}",    // cut short
      "{\"ads\": {\"fillRate\": 0.1},}",  // trailing comma
      "[1, 2, 3]",                        // not an object
      "\"text\"",
      "{\"ads\": {\"orientation\": \"\xff\"}}",  // broken UTF-8
  };
  for (const std::string& text : malformed) {
    SCOPED_TRACE(text);
    // Fresh settings for each text, so that one row cannot hide what another changed. Several
    // texts carry fillRate 0.1 ahead of their error, which would show here if a text were applied
    // in part.
    Settings settings = baseSettings();
    WarningCapture warnings;
    EXPECT_FALSE(settings.overlay(text, "profile"));
    EXPECT_EQ(warnings.lines().size(), 1u);
    EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 0.9);
    EXPECT_FALSE(settings.has("ads.orientation"));
  }
}

TEST(SettingsTest, MissingOverlayFileIsQuietAndUnreadableOneIsLogged) {
  TempFolder folder;
  Settings settings = baseSettings();
  {
    // The inner block ends this capture before the second one starts. Both calls return false, so
    // the log is all that tells an absent file from an unreadable one.
    WarningCapture warnings;
    EXPECT_FALSE(settings.overlayFile(folder.path() / "settings.json"));
    EXPECT_TRUE(warnings.lines().empty());
  }
  fs::create_directories(folder.path() / "settings.json");  // a folder where the file should be
  WarningCapture warnings;
  EXPECT_FALSE(settings.overlayFile(folder.path() / "settings.json"));
  EXPECT_EQ(warnings.lines().size(), 1u);
  EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 0.9);
}

// Points the global resource roots at an empty temporary folder and puts the old roots back
// afterwards. The destructor body runs before the members are destroyed, so the roots no longer
// name resources_ when that folder object goes.
class LoadSettingsTest : public ::testing::Test {
 protected:
  LoadSettingsTest() : savedRoots_(platform::resourceRoots()) {
    platform::setResourceRoots({resources_.path()});
  }
  ~LoadSettingsTest() override { platform::setResourceRoots(savedRoots_); }

  TempFolder resources_;
  TempFolder profile_;
  std::vector<fs::path> savedRoots_;
};

TEST_F(LoadSettingsTest, ProfileFileOverlaysTheBuildFile) {
  writeFile(resources_.path() / "config/settings.json", kBase);
  writeFile(profile_.path() / "settings.json", R"({"ads": {"fillRate": 0.25}})");
  const Settings settings = platform::loadSettings(profile_.path());
  EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 0.25);
  EXPECT_EQ(settings.getInt("ads.videoSeconds"), 15);
}

TEST_F(LoadSettingsTest, MalformedProfileFileLeavesTheBuildValues) {
  writeFile(resources_.path() / "config/settings.json", kBase);
  // Both closing braces are missing, so the 0.25 is there to read but must not be applied.
  writeFile(profile_.path() / "settings.json", R"({"ads": {"fillRate": 0.25)");
  WarningCapture warnings;
  const Settings settings = platform::loadSettings(profile_.path());
  EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 0.9);
  EXPECT_EQ(warnings.lines().size(), 1u);
}

// An absent build file costs one warning and nothing more: the profile is laid over empty
// settings.
TEST_F(LoadSettingsTest, MissingBuildFileIsLoggedAndTheProfileStillApplies) {
  writeFile(profile_.path() / "settings.json", R"({"ads": {"fillRate": 0.25}})");
  WarningCapture warnings;
  const Settings settings = platform::loadSettings(profile_.path());
  EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 0.25);
  EXPECT_EQ(warnings.lines().size(), 1u);
}

// A number that overflows a double does not parse: the file is named with the key the parser
// had reached, and the build's values stay.
TEST_F(LoadSettingsTest, AProfileFileThatDoesNotParseIsNamedWithTheKeyAndTheBuildValuesApply) {
  writeFile(resources_.path() / "config/settings.json", kBase);
  // 1e400 is beyond the largest double, about 1.8e308. In the second row videoSeconds 20 is valid
  // and comes before the fault, yet 15 is expected, so nothing of a malformed file is applied; the
  // fault sits in an array element and is reported under the key of the array.
  const struct {
    const char* text;
    const char* key;
  } cases[] = {
      {R"({"ads":{"fillRate":1e400}})", "\"ads.fillRate\""},
      {R"({"ads":{"videoSeconds":20, "fillDelayMax":[1, -1e999]}})", "\"ads.fillDelayMax\""},
      // Cut short after a value: the place is just behind the key of that value.
      {R"({"analytics":{"channelId":"x"}, "ads":{"fillRate":0.5,})", "\"ads.fillRate\""},
  };
  const fs::path file = profile_.path() / "settings.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    writeFile(file, c.text);
    WarningCapture warnings;
    const Settings settings = platform::loadSettings(profile_.path());
    EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 0.9);
    EXPECT_EQ(settings.getInt("ads.videoSeconds"), 15);
    EXPECT_EQ(settings.getText("analytics.channelId"), "desktop");
    ASSERT_EQ(warnings.lines().size(), 1u);
    // rfind with position 0 returns 0 only if the line starts with the given text, so whatever
    // follows "ignored" is left open. c.key already includes its quotation marks.
    EXPECT_EQ(warnings.lines()[0].rfind(file.string() + ": malformed settings at " + c.key + ", ignored", 0),
              0u)
        << warnings.lines()[0];
  }
}

// JSON nested `depth` levels deep: objects {"a": ...} around a number.
std::string nested(int depth) {
  // nested(2) gives {"a":{"a":1}}: one opening per level, then the number, then as many closing
  // braces.
  std::string text;
  for (int i = 0; i < depth; ++i) text += "{\"a\":";
  text += "1";
  text += std::string(static_cast<size_t>(depth), '}');
  return text;
}

// A file nested far too deep is refused while it is read, before the recursive merge meets it.
TEST_F(LoadSettingsTest, AProfileFileNestedTooDeepIsRefusedNamingTheFile) {
  writeFile(resources_.path() / "config/settings.json", kBase);
  const fs::path file = profile_.path() / "settings.json";
  writeFile(file, nested(100000));
  WarningCapture warnings;
  const Settings settings = platform::loadSettings(profile_.path());
  EXPECT_DOUBLE_EQ(settings.getDouble("ads.fillRate"), 0.9);
  // Not even the outermost level may have been merged.
  EXPECT_FALSE(settings.has("a"));
  ASSERT_EQ(warnings.lines().size(), 1u);
  EXPECT_EQ(warnings.lines()[0].rfind(file.string() + ": malformed settings at ", 0), 0u)
      << warnings.lines()[0];
  // Looked for separately because the place reported between the file name and this reason is not
  // pinned down.
  EXPECT_NE(warnings.lines()[0].find("nested deeper than 128 levels"), std::string::npos)
      << warnings.lines()[0];
}

// The levels counted are the objects; the number inside adds none. So 128 nested objects are
// accepted without a warning, and 129 are refused with one.
TEST(SettingsTest, NestingIsReadUpTo128Levels) {
  for (const int depth : {127, 128, 129}) {
    Settings settings;
    WarningCapture warnings;
    EXPECT_EQ(settings.overlay(nested(depth), "profile"), depth <= 128) << depth;
    EXPECT_EQ(warnings.lines().size(), depth <= 128 ? 0u : 1u) << depth;
  }
}

// A value out of its range is named with its file and key, and reads as the default; the
// bounds on the durations keep the ad worker's wake-up time within its clock.
TEST_F(LoadSettingsTest, AnAdOptionOutOfItsRangeIsNamedWithItsFileAndTheDefaultIsUsed) {
  writeFile(resources_.path() / "config/settings.json", kBase);
  // The fallback is the value of a default-constructed AdNetworkOptions, not that of the build
  // file, which the profile's overlay has already replaced by then.
  const platform::AdNetworkOptions defaults;
  const struct {
    const char* key;
    const char* value;
    // A pointer to member lets each row name the field that its key fills, since the two differ:
    // key fillDelayMin fills fillDelayMinSeconds. It is read below as options.*c.option.
    double platform::AdNetworkOptions::*option;
  } cases[] = {
      {"fillRate", "5", &platform::AdNetworkOptions::fillRate},
      {"fillRate", "-0.1", &platform::AdNetworkOptions::fillRate},
      {"playbackErrorRate", "1.5", &platform::AdNetworkOptions::playbackErrorRate},
      {"fillDelayMin", "1e10", &platform::AdNetworkOptions::fillDelayMinSeconds},
      {"fillDelayMax", "1e10", &platform::AdNetworkOptions::fillDelayMaxSeconds},
      {"fillDelayMax", "61", &platform::AdNetworkOptions::fillDelayMaxSeconds},
      {"fillDelayMin", "-3", &platform::AdNetworkOptions::fillDelayMinSeconds},
  };
  const fs::path file = profile_.path() / "settings.json";
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + c.value);
    // For the first row this writes {"ads":{"fillRate":5}}. The value is pasted in as bare text,
    // so it must be a JSON literal.
    writeFile(file, std::string(R"({"ads":{")") + c.key + "\":" + c.value + "}}");
    WarningCapture warnings;
    const platform::AdNetworkOptions options =
        platform::adNetworkOptionsFrom(platform::loadSettings(profile_.path()));
    EXPECT_DOUBLE_EQ(options.*c.option, defaults.*c.option);
    ASSERT_EQ(warnings.lines().size(), 1u);
    EXPECT_EQ(warnings.lines()[0].rfind(file.string() + ": setting \"ads." + c.key + "\" is ", 0), 0u)
        << warnings.lines()[0];
  }
  // videoSeconds is compared as a float and has a wider range, so it gets its own loop; 3601 is
  // one past its upper bound.
  for (const char* value : {"1e10", "3601", "-2"}) {
    writeFile(file, std::string(R"({"ads":{"videoSeconds":)") + value + "}}");
    WarningCapture warnings;
    EXPECT_FLOAT_EQ(platform::adNetworkOptionsFrom(platform::loadSettings(profile_.path())).videoSeconds,
                    defaults.videoSeconds)
        << value;
    EXPECT_EQ(warnings.countContaining(file.string() + ": setting \"ads.videoSeconds\""), 1u) << value;
  }
  // The bounds themselves are in range.
  writeFile(file, R"({"ads":{"fillDelayMin":60, "fillDelayMax":60, "videoSeconds":3600, "fillRate":1}})");
  WarningCapture warnings;
  const platform::AdNetworkOptions atBounds =
      platform::adNetworkOptionsFrom(platform::loadSettings(profile_.path()));
  // The ranges include their ends, and a smallest delay equal to the largest is accepted as well.
  EXPECT_TRUE(warnings.lines().empty());
  EXPECT_DOUBLE_EQ(atBounds.fillDelayMaxSeconds, 60.0);
  EXPECT_FLOAT_EQ(atBounds.videoSeconds, 3600.0f);
}

// The locator must hand back the very object installed, hence the comparison of pointers and not
// of contents.
TEST(SettingsLocatorTest, InstalledSettingsAreServedUntilReplaced) {
  auto installed = std::make_shared<Settings>(baseSettings());
  platform::setSettings(installed);
  EXPECT_EQ(platform::settings(), installed);
  EXPECT_EQ(platform::settings()->getText("analytics.channelId"), "desktop");

  auto other = std::make_shared<Settings>();
  platform::setSettings(other);
  EXPECT_EQ(platform::settings(), other);
  // Clears the global so that later tests do not read this test's settings.
  platform::setSettings(nullptr);
}

// Lower-case digits are refused. An empty text passes, so the caller has to check the length too.
// The cast is needed because isdigit is undefined for negative char values.
bool isUpperHex(const std::string& text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c)) && (c < 'A' || c > 'F')) return false;
  return true;
}

// As above, an empty text passes and the caller checks the length.
bool isDecimal(const std::string& text) {
  for (char c : text)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The shipped file must parse and carry every key the analytics and ad code read.
TEST(ShippedSettingsTest, BuildFileParsesAndHoldsTheIdentifiers) {
  Settings shipped;
  WarningCapture warnings;
  // Reads the real file from the resource folder set at build time, not a temporary copy, so an
  // edit to that file can fail this test.
  ASSERT_TRUE(shipped.overlayFile(fs::path(TEETER_RESOURCE_DIR) / "config/settings.json"));
  EXPECT_TRUE(warnings.lines().empty());

  const std::string appKey = shipped.getText("analytics.appKey");
  EXPECT_EQ(appKey.size(), 32u);
  EXPECT_TRUE(isUpperHex(appKey)) << appKey;
  EXPECT_FALSE(shipped.getText("analytics.channelId").empty());

  const std::string codeId = shipped.getText("ads.placementCodeId");
  const std::string userId = shipped.getText("ads.userId");
  EXPECT_EQ(codeId.size(), 9u);
  EXPECT_TRUE(isDecimal(codeId)) << codeId;
  EXPECT_EQ(userId.size(), 5u);
  EXPECT_TRUE(isDecimal(userId)) << userId;

  EXPECT_TRUE(shipped.getBool("ads.supportDeepLink"));
  EXPECT_EQ(shipped.getInt("ads.imageWidth"), 1080);
  EXPECT_EQ(shipped.getInt("ads.imageHeight"), 1920);
  EXPECT_EQ(shipped.getText("ads.rewardName"), "金币");
  EXPECT_EQ(shipped.getInt("ads.rewardAmount"), 3);
  EXPECT_EQ(shipped.getText("ads.mediaExtra"), "media_extra");
  EXPECT_EQ(shipped.getText("ads.orientation"), "horizontal");

  // The fallback -1 lies outside the allowed range, so a missing key fails the lower bound instead
  // of passing as a valid 0.
  const double fillRate = shipped.getDouble("ads.fillRate", -1);
  const double errorRate = shipped.getDouble("ads.playbackErrorRate", -1);
  EXPECT_GE(fillRate, 0.0);
  EXPECT_LE(fillRate, 1.0);
  EXPECT_GE(errorRate, 0.0);
  EXPECT_LE(errorRate, 1.0);
  EXPECT_GT(shipped.getDouble("ads.fillDelayMin", -1), 0.0);
  EXPECT_LE(shipped.getDouble("ads.fillDelayMin"), shipped.getDouble("ads.fillDelayMax"));
  EXPECT_GT(shipped.getDouble("ads.videoSeconds", -1), 0.0);
}

}  // namespace
