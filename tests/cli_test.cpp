// The command line: the built game binary run headless with its options, input scripts, dumps
// and screenshots, and the input script reader on its own.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/harness.h"
#include "app/input_script.h"
#include "app/options.h"
#include "app/run.h"
#include "fixtures/fixture_roots.h"
#include "platform/keys.h"
#include "platform/random.h"
#include "support/file_text.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::quoted;
using testsupport::readAll;

// Binary mode writes the bytes as given, so scripts with "\r\n" or control bytes reach the reader
// unchanged. Opening truncates, so writing to a path again replaces its whole content.
void writeFile(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

// A status of -1 stands for a run that has no exit code. It matches neither the 0 nor the 2 the
// tests expect, so such a run fails them.
struct RunResult {
  int status = -1;
  std::string err;
};

// Runs the game headless with the fixture scenes in reach and its profile in `work`.
class CliTest : public ::testing::Test {
 protected:
  // Goes through the shell, and `args` enters the command as it is, so callers must quote paths
  // and special characters themselves. With an empty `profile` the run uses "profile" in the
  // test's work folder, so several runs within one test then share stored preferences.
  RunResult run(const std::string& args, const fs::path& profile = {}) {
    const fs::path errFile = work.path() / "stderr.txt";
    const std::string roots =
        testsupport::fixturesFolder().string() + ":" + TEETER_ASSET_DIR + ":" + TEETER_RESOURCE_DIR;
    // stdout is dropped, and stderr goes to a file that the shell truncates on each run, so `err`
    // holds the messages of this run and none from the one before.
    const std::string command = "TEETER_ASSETS='" + roots + "' " + quoted(TEETER_BINARY) +
                                " --headless --profile " +
                                quoted(profile.empty() ? work.path() / "profile" : profile) + " " + args +
                                " >/dev/null 2>" + quoted(errFile);
    const int raw = std::system(command.c_str());
    RunResult r;
    // std::system gives a wait status, not an exit code: an exit with 2 has to be unpacked by
    // WEXITSTATUS, which has a meaning only if WIFEXITED holds.
    r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    r.err = readAll(errFile);
    return r;
  }

  // Runs a fixture scene and returns its dump.
  nlohmann::json dump(const std::string& args, const fs::path& profile = {}) {
    const fs::path file = work.path() / "dump.json";
    // Runs of one test write their dumps to the same file. Without the removal, a run that writes
    // no dump would let the previous one be read as its result.
    fs::remove(file);
    const RunResult r = run(args + " --dump " + quoted(file), profile);
    // EXPECT and not ASSERT, because the ASSERT macros return without a value and so do not
    // compile in a function that returns one. After a failed run the parsing below is still
    // reached.
    EXPECT_EQ(r.status, 0) << r.err;
    return nlohmann::json::parse(readAll(file));
  }

  // Each call overwrites the same file, so a returned path must be used in a run before the next
  // call to script().
  fs::path script(const std::string& text) {
    const fs::path file = work.path() / "script.txt";
    writeFile(file, text);
    return file;
  }

  // A usage error: status 2 and one line on stderr naming the problem.
  void expectUsageError(const RunResult& r, const std::string& mentions, const std::string& what) {
    EXPECT_EQ(r.status, 2) << what << "\n" << r.err;
    // Exactly one newline means exactly one line: a second message, or a usage text printed after
    // the error, would fail here.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << what << "\n" << r.err;
    // rfind with position 0 can match at the very start alone, so this is a "starts with" check.
    EXPECT_EQ(r.err.rfind("teeter: ", 0), 0u) << what << "\n" << r.err;
    EXPECT_NE(r.err.find(mentions), std::string::npos) << what << "\n" << r.err;
  }

  // GoogleTest builds a new fixture object for each test, so each test gets its own TempFolder
  // object, and profiles, scripts and dumps are shared just between runs of the same test.
  testsupport::TempFolder work{"teeter-cli"};
};

TEST_F(CliTest, HelpExitsWithZeroAndListsTheOptions) {
  const fs::path out = work.path() / "help.txt";
  // This run bypasses run(), which drops stdout, because the help text is what is checked. With
  // 2>&1 the option list is found on whichever stream it is printed.
  const int raw = std::system((quoted(TEETER_BINARY) + " --help >" + quoted(out) + " 2>&1").c_str());
  ASSERT_TRUE(WIFEXITED(raw));
  EXPECT_EQ(WEXITSTATUS(raw), 0);
  const std::string text = readAll(out);
  for (const char* option : {"--headless", "--scene", "--seed", "--profile", "--bare-profile", "--frames",
                             "--screenshot", "--input", "--dump", "--window", "--pref"})
    EXPECT_NE(text.find(option), std::string::npos) << option;
}

TEST_F(CliTest, BadOptionsAreRefusedWithStatusTwo) {
  struct Case {
    std::string args;
    std::string mentions;
  };
  // Several cases sit just past a limit or on a summed one. 5184001 is one more than 24 * 60 * 60
  // * 60 = 5184000. The insets 300 and 150 are each within 0 to 2048, but together they take 450
  // of the 844 pixels of height, more than the half, 422. The last name has 9 characters in 27
  // bytes, and the message must say 9.
  const Case cases[] = {
      {"--bogus", "unknown option \"--bogus\""},
      {"--frames", "--frames needs a value"},
      {"--frames ten", "\"ten\""},
      {"--frames 5184001", "--frames may be at most 5184000 (24 hours at 60 ticks a second)"},
      {"--frames 18446744073709551615", "--frames may be at most 5184000"},
      {"--seed -3", "\"-3\""},
      {"--window 540", "WIDTHxHEIGHT"},
      {"--window 10x10", "between 64 and 8192"},
      {"--phone-screen --safe-area 47,0,34", "TOP,RIGHT,BOTTOM,LEFT"},
      {"--phone-screen --safe-area 47,0,34,0,0", "TOP,RIGHT,BOTTOM,LEFT"},
      {"--phone-screen --safe-area 47,,34,0", "needs a non-negative whole number"},
      {"--phone-screen --safe-area 47,0,-1,0", "\"-1\""},
      {"--phone-screen --safe-area 3000,0,0,0", "between 0 and 2048"},
      {"--phone-screen --window 390x844 --safe-area 300,0,150,0", "less than half of the 390x844 screen"},
      {"--safe-area 47,0,34,0", "--safe-area needs --phone-screen"},
      {"--scene CoreNoSuchScene", "unknown scene \"CoreNoSuchScene\""},
      {"--scene '\x1b[2JCore'", "unknown scene \"\\x1b[2JCore\""},
      {"--scene CoreDump --input " + quoted(work.path() / "missing.txt"), "cannot read input script"},
      {"--scene CoreDump --input " + quoted(work.path()), "cannot read input script"},
      {"--scene CoreDump --pref noSuchKey=1", "unknown preference key \"noSuchKey\""},
      {"--scene CoreDump --pref money=lots", "\"money\" takes a whole number"},
      {"--scene CoreDump --pref money=1.5", "\"money\" takes a whole number"},
      {"--scene CoreDump --pref mass=heavy", "\"mass\" takes a number"},
      {"--scene CoreDump --pref money", "KEY=VALUE"},
      // Longer than the name field takes, counted in characters rather than bytes.
      {"--scene CoreDump --pref name=" + std::string(300, 'a'), "\"name\" takes at most 8 characters"},
      {"--scene CoreDump --pref name=小明小明小明小明小",
       "\"name\" takes at most 8 characters, as the name field does, not 9"},
  };
  for (const Case& c : cases) expectUsageError(run(c.args), c.mentions, c.args);
}

TEST_F(CliTest, AMalformedScriptLineIsRefusedWithItsLineNumber) {
  struct Case {
    const char* text;
    const char* mentions;
  };
  const Case cases[] = {
      {"x down 1 2\n", "line 1: the line must start with a tick number"},
      {"-1 down 1 2\n", "line 1: the line must start with a tick number"},
      {"0 down 1 2\n5 up 1 2\n3 down 1 2\n", "line 3: tick 3 comes after tick 5"},
      {"# start\n\n0 jump 1 2\n", "line 3: unknown event \"jump\""},
      {"0 down 1\n", "line 1: a coordinate is missing"},
      {"0 up\n", "line 1: a coordinate is missing"},
      {"0 move 1 y\n", "line 1: bad coordinate \"y\""},
      {"0 down nan 2\n", "line 1: bad coordinate \"nan\""},
      {"0 down 1 2 3\n", "line 1: too many values"},
      {"0 down 1 2\r\n1 touch pressed 1 2\r\n", "line 2: unknown touch phase \"pressed\""},
      {"0 touch began 1\n", "line 1: a coordinate is missing"},
      {"7\n", "line 1: an event is missing"},
      {"0 click   \n", "line 1: click needs a name"},
      {"0 key\n", "line 1: key needs a name"},
      {"0 down 1 2\n100000000 up 1 2\n", "line 2: tick 100000000 is past the last tick a run may have"},
      {"18446744073709551615 down 1 2\n", "line 1: tick 18446744073709551615 is past the last tick"},
      {"0 down 1 2\n10 key NoSuchKeyAtAll\n", "line 2: unknown key \"NoSuchKeyAtAll\""},
      {"0 keydown return\n", "line 1: the key \"return\" is written \"Return\""},
      {"0 \x1b]0;title\x07 1 2\n", "line 1: unknown event \"\\x1b]0;title\\x07\""},
      {"0 key \x1b[2J\n", "line 1: unknown key \"\\x1b[2J\""},
      // Start lines are checked with the command line's own: what they quote is escaped too.
      {"pref money=\x1b[31m\n", "\"money\" takes a whole number, not \"\\x1b[31m\""},
      {"date 2027-01-0\x1b\n", "not \"2027-01-0\\x1b\""},
  };
  for (const Case& c : cases) {
    const RunResult r = run("--scene CoreDump --input " + quoted(script(c.text)));
    expectUsageError(r, c.mentions, c.text);
    // The range stops one byte before the end, to leave out the newline that closes the message;
    // with empty output nothing is subtracted, as end() - 1 would then lie before the start. The
    // cast matters where char is signed: the bytes of UTF-8 text would be negative there and count
    // as below 0x20.
    EXPECT_TRUE(std::none_of(r.err.begin(), r.err.end() - (r.err.empty() ? 0 : 1),
                             [](char b) { return static_cast<unsigned char>(b) < 0x20 || b == 0x7F; }))
        << "a control byte reached the terminal: " << testing::PrintToString(r.err);
  }
}

// A script is a regular file of bounded size: a device never ends, a FIFO may never deliver.
TEST_F(CliTest, AScriptThatIsNoRegularFileOrTooLargeIsRefused) {
  // Nothing ever writes to this FIFO, so an ordinary blocking open for reading would wait for
  // ever. The file's kind has to be found out before such an open, or the test hangs instead of
  // failing.
  const fs::path fifo = work.path() / "script.fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const fs::path large = work.path() / "large.txt";
  writeFile(large, "");
  // One byte over the limit, the smallest size that must be refused; the next test covers the
  // limit itself. Resizing extends the empty file without building 16 MiB of text in memory.
  fs::resize_file(large, teeter::kScriptByteLimit + 1);
  struct Case {
    fs::path file;
    std::string mentions;
  };
  const Case cases[] = {
      {"/dev/zero", "cannot read input script \"/dev/zero\": it is not a regular file"},
      {fifo, "\": it is not a regular file"},
      {large, "\": it is larger than 16 MiB"},
  };
  for (const Case& c : cases)
    expectUsageError(run("--scene CoreDump --input " + quoted(c.file)), c.mentions, c.file.string());
}

TEST_F(CliTest, AScriptOfTheLargestSizeIsRead) {
  const std::string comment = "# " + std::string(1021, 'x') + "\n";
  std::string text;
  while (text.size() + comment.size() < teeter::kScriptByteLimit) text += comment;
  // The strict comparison in the loop leaves at least 1 and at most 1024 bytes, so the subtraction
  // cannot wrap and there is room for the final newline. With 16 MiB = 16384 * 1024 the loop stops
  // after 16383 lines, and the last line becomes 1023 spaces and a newline.
  text += std::string(teeter::kScriptByteLimit - text.size() - 1, ' ') + "\n";
  ASSERT_EQ(text.size(), teeter::kScriptByteLimit);
  const RunResult r = run("--scene CoreDump --frames 1 --input " + quoted(script(text)));
  EXPECT_EQ(r.status, 0) << r.err;
}

TEST_F(CliTest, TheDumpHoldsSceneTickPreferencesAndEveryActiveObject) {
  struct Case {
    const char* window;
    float scale;  // screen pixels per reference pixel
  };
  // Scale is the window's width over the reference width of 1080: 540 / 1080 = 0.5. Both windows
  // have the reference shape, so one factor serves for both axes.
  const Case cases[] = {{"540x960", 0.5f}, {"1080x1920", 1.0f}};
  for (const Case& c : cases) {
    const nlohmann::json d = dump(std::string("--scene CoreDump --frames 3 --window ") + c.window +
                                  " --pref money=77 --pref name=Ann");
    EXPECT_EQ(d["scene"], "CoreDump");
    EXPECT_EQ(d["tick"], 3);
    EXPECT_EQ(d["prefs"]["money"], 77);
    EXPECT_EQ(d["prefs"]["name"], "Ann");
    // Keyed by path, since objects under different parents may have the same name. The keys join
    // the names from the root down with "/", as in "Canvas/badge".
    std::map<std::string, nlohmann::json> byPath;
    for (const auto& o : d["objects"]) {
      for (const char* field : {"name", "path", "position", "scale", "rotation"})
        EXPECT_TRUE(o.contains(field)) << field << " in " << o.dump();
      byPath[o["path"].get<std::string>()] = o;
    }
    for (const char* path : {"Main Camera", "crate", "Canvas", "Canvas/badge", "Canvas/agreeToggle"})
      EXPECT_TRUE(byPath.contains(path)) << path;
    // An object under an inactive parent is left out together with it, as ghost and ghostChild
    // show. Checkmark is missing because the toggle starts off;
    // AScriptClickPressesAnInterfaceObject switches it on and finds it.
    for (const char* path :
         {"ghost", "ghost/ghostChild", "Canvas/hiddenBadge", "Canvas/agreeToggle/Checkmark"})
      EXPECT_FALSE(byPath.contains(path)) << path << " is inactive";
    const auto& crate = byPath["crate"];
    EXPECT_EQ(crate["name"], "crate");
    EXPECT_EQ(crate["position"], nlohmann::json::array({1.0, 2.0, 0.0}));
    EXPECT_EQ(crate["scale"], nlohmann::json::array({2.0, 2.0, 1.0}));
    EXPECT_EQ(crate["rotation"], nlohmann::json::array({0.0, 0.0, 30.0}));
    // Interface objects are dumped in screen pixels.
    const auto& badge = byPath["Canvas/badge"]["position"];
    // The badge is in the middle of the screen: at 540x960 that is 1080 * 0.5 / 2 = 270 across and
    // 1920 * 0.5 / 2 = 480 up or down, and at full size 540 and 960. The crate above keeps its
    // world coordinates in both windows.
    EXPECT_FLOAT_EQ(badge[0].get<float>(), 1080.0f * c.scale / 2) << c.window;
    EXPECT_FLOAT_EQ(badge[1].get<float>(), 1920.0f * c.scale / 2) << c.window;
  }
}

TEST_F(CliTest, TheDumpTellsWhatEachObjectShows) {
  // A name typed into the field, and the fixture's sprites, label, image and button as they stand.
  const fs::path s = script("0 click nameField\n1 text Bob\n2 key Return\n");
  // Three frames run the ticks 0, 1 and 2, so the event of each script line takes place before the
  // dump. An event on tick 3 would come too late for it.
  const nlohmann::json d = dump("--scene CoreDump --frames 3 --input " + quoted(s));
  std::map<std::string, nlohmann::json> byName;
  // Keyed by name here, so the objects looked up below need names that are unique in the scene; of
  // two with the same name the later one would stay.
  for (const auto& o : d["objects"]) byName[o["name"].get<std::string>()] = o;
  struct Case {
    const char* object;
    nlohmann::json shown;  // exactly the shown fields the object has
  };
  // The fractions 0.75, 0.5 and 0.25 are exact in binary, so comparing them as JSON for equality
  // needs no tolerance.
  const Case cases[] = {
      {"crate", {{"sprite", "Sprites/car21"}, {"alpha", 0.75}}},
      {"meter", {{"sprite", "Sprites/rank/rankIcon/3"}, {"alpha", 0.5}, {"fill", 0.25}}},
      {"title", {{"text", "你好 Teeter"}, {"alpha", 1.0}}},
      {"nameField", {{"text", "Bob"}}},
      {"playBtn", {{"sprite", "Sprites/result/backBtn"}, {"alpha", 1.0}, {"fill", 1.0}, {"enabled", false}}},
      {"badge", nlohmann::json::object()},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(byName.contains(c.object)) << c.object;
    // Copies just the fields the object has, so the comparison fails on a field too many as well
    // as on a missing one. For badge this means none of the five may be there.
    nlohmann::json shown = nlohmann::json::object();
    for (const char* field : {"sprite", "text", "alpha", "fill", "enabled"})
      if (byName[c.object].contains(field)) shown[field] = byName[c.object][field];
    EXPECT_EQ(shown, c.shown) << c.object;
  }
}

TEST_F(CliTest, AScreenshotIsAPngOfTheWindowSize) {
  const fs::path shot = work.path() / "shot.png";
  const RunResult r = run("--scene CoreDump --frames 2 --window 300x500 --screenshot " + quoted(shot));
  ASSERT_EQ(r.status, 0) << r.err;
  const std::string png = readAll(shot);
  // 24 bytes reach to the end of the height: 8 of signature, 4 of chunk length, 4 of chunk type,
  // then 4 each for width and height. The assertion must come first, because the reads below index
  // up to byte 23.
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  // The header chunk gives width and height as big-endian 32-bit numbers.
  auto be32 = [&](size_t at) {
    uint32_t v = 0;
    // Each step moves the earlier bytes up by eight bits. The width 300 is stored as 00 00 01 2C,
    // giving 1 * 256 + 44. Without the cast a byte from 0x80 up, such as the F4 in 500, could be
    // sign-extended and set all the higher bits.
    for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(png[at + i]);
    return v;
  };
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(be32(16), 300u);
  EXPECT_EQ(be32(20), 500u);
}

TEST_F(CliTest, AScriptClickPressesAnInterfaceObject) {
  // The dump lists active objects alone, so the presence of Checkmark tells that the toggle is on.
  auto hasCheckmark = [](const nlohmann::json& d) {
    for (const auto& o : d["objects"])
      if (o["path"] == "Canvas/agreeToggle/Checkmark") return true;
    return false;
  };
  // The run without input shows that the toggle starts off; otherwise the two checks below would
  // pass without a click having any effect.
  EXPECT_FALSE(hasCheckmark(dump("--scene CoreDump --frames 3")));
  const fs::path s = script("# switch the toggle on\n0 click agreeToggle\n");
  EXPECT_TRUE(hasCheckmark(dump("--scene CoreDump --frames 3 --input " + quoted(s))));
  // Pointer events at the toggle's reference point do the same.
  const fs::path p = script("1 down 200 200\n2 up 200 200\n");
  EXPECT_TRUE(hasCheckmark(dump("--scene CoreDump --frames 4 --input " + quoted(p))));
}

// The ad network keeps the game's clock: a headless run, whose ticks go far faster than real
// time, has its video ready after the build's fill delay, watches its 15 s and the end card, and
// is paid; two runs of one seed end in the same state. The profile's settings fill every request
// and play every video through, so that no seed's draw decides.
TEST_F(CliTest, AHeadlessRunWatchesTheShopsVideoAndIsPaidAlikeForItsSeed) {
  // Tick 120 is 2 s into the run at 60 ticks a second. Of the 1400 frames 1280 are left from
  // there, about 21 s: 900 ticks for the 15 s video and 380 for the end card and the return to the
  // shop.
  const fs::path s = script("120 click advButton\n");
  std::vector<nlohmann::json> dumps;
  for (const char* name : {"first", "second"}) {
    // Each run has a folder of its own, so the second starts from the same state as the first and
    // not from what the first has stored. The settings file must be in place before the game
    // starts.
    const fs::path profile = work.path() / name;
    fs::create_directories(profile);
    writeFile(profile / "settings.json", R"({"ads": {"fillRate": 1, "playbackErrorRate": 0}})");
    dumps.push_back(
        dump("--scene ShopScene --seed 11 --date 2026-12-24T10:00:00 --frames 1400 --pref money=100 "
             "--input " +
                 quoted(s),
             profile));
  }
  // The run starts with 100, so the video has paid 80, once.
  EXPECT_EQ(dumps[0]["prefs"]["money"], 180);
  for (const auto& o : dumps[0]["objects"]) EXPECT_NE(o["name"], "adOverlay") << "the video closed";
  // Compares everything in the dumps, objects and preferences alike. The same --seed and --date go
  // to both runs, so that neither the draws nor the clock of the machine should make them differ.
  EXPECT_EQ(dumps[0], dumps[1]);
}

TEST_F(CliTest, AProfileFolderKeepsPreferencesAcrossRuns) {
  const fs::path profile = work.path() / "kept";
  EXPECT_EQ(dump("--scene CoreDump --frames 1 --pref money=321 --pref mass=2.5", profile)["prefs"]["money"],
            321);
  // No --pref this time, so both values can come only from what the first run stored in the
  // folder.
  const nlohmann::json second = dump("--scene CoreDump --frames 1", profile);
  EXPECT_EQ(second["prefs"]["money"], 321);
  EXPECT_FLOAT_EQ(second["prefs"]["mass"].get<float>(), 2.5f);
  // Another folder is another player.
  EXPECT_FALSE(dump("--scene CoreDump --frames 1", work.path() / "other")["prefs"].contains("money"));
}

TEST_F(CliTest, ANameAsLongAsTheNameFieldTakesIsStored) {
  // Eight characters, the most allowed, though they take 24 bytes in UTF-8: a limit counted in
  // bytes would refuse the name. One character more is refused in
  // BadOptionsAreRefusedWithStatusTwo.
  EXPECT_EQ(dump("--scene CoreDump --frames 1 --pref name=小明小明小明小明")["prefs"]["name"],
            "小明小明小明小明");
}

TEST_F(CliTest, TheDumpIsWrittenAlsoWhenAProfileTextIsNotUtf8) {
  // A stray byte in a stored text shows as the replacement character instead of losing the dump.
  const nlohmann::json d = dump(
      "--scene CoreDump --frames 1 --pref 'name=\xff"
      "Ann'");
  // EF BF BD is U+FFFD in UTF-8, put in place of the byte FF. The literals are split because "A"
  // is a hex digit and would otherwise be read as part of the escape before it.
  EXPECT_EQ(d["prefs"]["name"],
            "\xEF\xBF\xBD"
            "Ann");
}

// --- The profile a run starts with ---

// The pieces of the stacking field that have popped in (a new piece starts at scale 0).
size_t visiblePieces(const nlohmann::json& dump) {
  // Counts by path prefix and by the x scale. A piece that is in the pool but still at scale 0
  // does not count, so callers must run enough frames for it to pop in.
  return std::count_if(dump["objects"].begin(), dump["objects"].end(), [](const nlohmann::json& o) {
    return o["path"].get<std::string>().rfind("phyLayer/pool/", 0) == 0 && o["scale"][0].get<float>() > 0;
  });
}

TEST_F(CliTest, ANamedSceneOnAFreshProfileIsPreparedAndPlayable) {
  for (const char* scene : {"GameScene", "ChallengeScene"}) {
    SCOPED_TRACE(scene);
    // Each scene gets its own profile folder; with a shared one ChallengeScene would find the
    // profile that GameScene's run had prepared.
    const nlohmann::json d = dump(std::string("--scene ") + scene + " --frames 120",
                                  work.path() / (std::string(scene) + "-profile"));
    const nlohmann::json& prefs = d["prefs"];
    // The list has seven entries, the same number that carnum holds.
    EXPECT_EQ(prefs["carRoomStr"], "21|22|23|24|25|26|27");
    EXPECT_EQ(prefs["carnum"], 7);
    EXPECT_EQ(prefs["score"], 50);
    EXPECT_EQ(prefs["rankReward"], "00|00|00|00|00|00|00|00|00");
    EXPECT_EQ(prefs["signDay"], 1);
    EXPECT_EQ(prefs["effectState"], 1);
    EXPECT_EQ(prefs["soundState"], 1);
    EXPECT_EQ(prefs["useAutoMass"], 1);
    // No --date is given, so the stored text depends on the clock and can only be checked for
    // being there. value() turns a missing key into an empty string, which fails the check instead
    // of throwing.
    EXPECT_FALSE(prefs.value("signDate", "").empty());
    EXPECT_EQ(visiblePieces(d), 1u) << "the first piece pops in";
  }
}

TEST_F(CliTest, ABareProfileStaysUnpreparedAndNoPieceComes) {
  const fs::path profile = work.path() / "bare";
  // The second run uses the folder the first one left. It shows that a bare run does not store
  // prepared values that a later run would pick up.
  for (int run = 0; run < 2; ++run) {
    const nlohmann::json d = dump("--scene GameScene --frames 120 --bare-profile", profile);
    for (const char* key : {"carRoomStr", "carnum", "score", "rankReward", "signDate", "mass", "effectState"})
      EXPECT_FALSE(d["prefs"].contains(key)) << key << " in run " << run;
    EXPECT_EQ(visiblePieces(d), 0u) << "an empty car list gives no piece";
  }
}

TEST_F(CliTest, APreparedProfileKeepsItsValuesAndPrefsWinOverThePreparation) {
  const fs::path profile = work.path() / "kept";
  // The first run prepares, then writes the --pref values over the first ones.
  const nlohmann::json first =
      dump("--scene CoreDump --frames 1 --pref money=500 --pref mass=3 --pref 'carRoomStr=21|30'", profile);
  EXPECT_EQ(first["prefs"]["money"], 500);
  EXPECT_FLOAT_EQ(first["prefs"]["mass"].get<float>(), 3.0f);
  EXPECT_EQ(first["prefs"]["carRoomStr"], "21|30");
  // --pref changes the keys it names and no others: carnum stays at the prepared 7 although the
  // list now has two entries.
  EXPECT_EQ(first["prefs"]["carnum"], 7);
  // A later named scene finds a prepared profile and changes none of it.
  const nlohmann::json second = dump("--scene CoreDump --frames 1", profile);
  // Compares all preferences, so a second preparation would show, for instance by putting the
  // seven cars back in place of "21|30".
  EXPECT_EQ(second["prefs"], first["prefs"]);
  // A plain start goes through the boot scene to the main menu, whose visit rewrites the tuning
  // values and keeps progress.
  const nlohmann::json plain = dump("--frames 20", profile);
  // The mass of 3 set in the first run is back at 1, while money and the car list stay. Twenty
  // frames are enough for the start to reach the menu and make this change.
  EXPECT_FLOAT_EQ(plain["prefs"]["mass"].get<float>(), 1.0f);
  EXPECT_EQ(plain["prefs"]["money"], 500);
  EXPECT_EQ(plain["prefs"]["carRoomStr"], "21|30");
}

// The preparation draws the displayed car from a source of its own: a scene that follows sees
// the same draws for a seed whether or not its profile was prepared.
TEST(PrepareProfileTest, PreparingLeavesTheGameDrawsAlone) {
  teeter::Harness h;
  EXPECT_FALSE(teeter::profilePrepared(h.prefs()));
  // The time's fields are stored in order, joined by "|" and without leading zeros, as the
  // signDate check below shows.
  teeter::prepareProfile(h.prefs(), platform::LocalTime{2027, 3, 3, 9, 5, 41}, 1);
  EXPECT_TRUE(teeter::profilePrepared(h.prefs()));
  EXPECT_EQ(h.prefs().getString("signDate"), "2027|3|3|9|5|41");
  // Must be the first draw of seed 1, which the lines below produce afresh for comparison. Had the
  // preparation taken a draw from the shared source, this would be a later number of the sequence.
  // The check relies on the harness leaving that source at seed 1 with nothing drawn. The wide
  // range makes an equal value by chance very unlikely.
  const int afterPreparing = platform::random().range(0, 1 << 30);
  platform::random().setSeed(1);
  EXPECT_EQ(platform::random().range(0, 1 << 30), afterPreparing);
}

// --- The input script reader ---

TEST(InputScriptTest, GoodLinesBecomeEvents) {
  using Kind = teeter::ScriptEvent::Kind;
  using platform::TouchPhase;
  // Besides each kind of event, the lines mix the layouts the reader must accept: leading spaces,
  // a tab between words, trailing blanks, "\r\n" endings and a last line without a newline. Spaces
  // inside a text or a key name belong to it, as in "Keypad Enter".
  const std::string source =
      "# a comment\n"
      "\n"
      "   \t\n"
      "0 down 540 960\r\n"
      "  0\tmove 1.5 -2\n"
      "3 up 0 1920   \n"
      "4 touch began 10 20\n"
      "4 touch moved 11 21\n"
      "5 touch stationary 11 21\n"
      "6 touch ended 12 22\n"
      "7 click startBtn  \n"
      "8 text hello world\n"
      "9 text 名字 ok\r\n"
      "10 key Keypad Enter\n"
      "11 key Backspace\n"
      "12 compose wan jia\n"
      "12 compose";
  const std::vector<teeter::ScriptEvent> events = teeter::parseInputScript(source);
  struct Expected {
    uint64_t tick;
    Kind kind;
    float x, y;
    TouchPhase phase;
    std::string text;
    int line;
  };
  const Expected expected[] = {
      {0, Kind::Down, 540, 960, TouchPhase::Began, "", 4},
      {0, Kind::Move, 1.5f, -2, TouchPhase::Began, "", 5},
      {3, Kind::Up, 0, 1920, TouchPhase::Began, "", 6},
      {4, Kind::Touch, 10, 20, TouchPhase::Began, "", 7},
      {4, Kind::Touch, 11, 21, TouchPhase::Moved, "", 8},
      {5, Kind::Touch, 11, 21, TouchPhase::Stationary, "", 9},
      {6, Kind::Touch, 12, 22, TouchPhase::Ended, "", 10},
      {7, Kind::Click, 0, 0, TouchPhase::Began, "startBtn", 11},
      {8, Kind::Text, 0, 0, TouchPhase::Began, "hello world", 12},
      {9, Kind::Text, 0, 0, TouchPhase::Began, "名字 ok", 13},
      {10, Kind::Key, 0, 0, TouchPhase::Began, "Keypad Enter", 14},
      {11, Kind::Key, 0, 0, TouchPhase::Began, "Backspace", 15},
      {12, Kind::Compose, 0, 0, TouchPhase::Began, "wan jia", 16},
      {12, Kind::Compose, 0, 0, TouchPhase::Began, "", 17},
  };
  // Stops the test on a different count, because the loop indexes `expected` by the position in
  // `events`.
  ASSERT_EQ(events.size(), std::size(expected));
  for (size_t i = 0; i < events.size(); ++i) {
    const auto& e = events[i];
    const auto& x = expected[i];
    EXPECT_EQ(e.tick, x.tick) << "event " << i;
    EXPECT_EQ(e.kind, x.kind) << "event " << i;
    EXPECT_FLOAT_EQ(e.x, x.x) << "event " << i;
    EXPECT_FLOAT_EQ(e.y, x.y) << "event " << i;
    // The phase is compared for touches alone; for the other kinds the table's value carries no
    // expectation.
    if (e.kind == Kind::Touch) {
      EXPECT_EQ(e.phase, x.phase) << "event " << i;
    }
    EXPECT_EQ(e.text, x.text) << "event " << i;
    EXPECT_EQ(e.line, x.line) << "event " << i;
  }
}

TEST(InputScriptTest, TheLastTickOfADayIsTheLastTickAScriptMayUse) {
  const std::vector<teeter::ScriptEvent> events = teeter::parseInputScript("5183999 down 1 2");
  ASSERT_EQ(events.size(), 1u);
  // Ticks count from 0, so a day of 24 * 60 * 60 * 60 = 5184000 ticks ends with tick 5183999. Tick
  // 5184000 is refused in BadLinesAreRefusedWithTheirLineNumber.
  EXPECT_EQ(events[0].tick, teeter::kRunTickLimit - 1);
  EXPECT_EQ(teeter::kRunTickLimit, 24u * 60 * 60 * 60);
}

TEST(InputScriptTest, EveryKeyTheGameActsOnAndOthersAreTakenByTheirNames) {
  // Written exactly as the reader wants them, with capitals and with Ctrl before Alt; "a" or
  // "alt+ctrl+q" would be refused with a hint to the right form.
  std::vector<std::string> names = {"A",  "Z",   "1",      "#",        "+",
                                    "F1", "Tab", "Delete", "Keypad 5", "Ctrl+Alt+Left"};
  // Taking the keys from keysOf() ties this test to the game's own bindings: a key bound to one of
  // these actions under a name the reader does not know fails here. A new action has to be added
  // to the list by hand.
  for (const platform::KeyAction action :
       {platform::KeyAction::Back, platform::KeyAction::Quit, platform::KeyAction::Fullscreen,
        platform::KeyAction::Left, platform::KeyAction::Right, platform::KeyAction::Turn,
        platform::KeyAction::Drop})
    for (const char* key : platform::keysOf(action)) names.emplace_back(key);
  for (const std::string& name : names) {
    for (const char* verb : {"key", "keydown", "keyup"}) {
      const std::string line = "0 " + std::string(verb) + " " + name;
      // Declared outside the macro so that the result can be checked after it. If parsing throws,
      // the list stays empty and the size assertion stops the test before events[0] is read.
      std::vector<teeter::ScriptEvent> events;
      EXPECT_NO_THROW(events = teeter::parseInputScript(line)) << line;
      ASSERT_EQ(events.size(), 1u) << line;
      EXPECT_EQ(events[0].text, name);
    }
  }
}

TEST(InputScriptTest, EmptyAndCommentOnlyScriptsHaveNoEvents) {
  for (const char* source : {"", "\n", "# nothing\n# at all", "\r\n\r\n"})
    EXPECT_TRUE(teeter::parseInputScript(source).empty()) << source;
}

TEST(InputScriptTest, BadLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* source;
    const char* message;
  };
  // Whole messages are compared here, not parts as in the command line tests. A tick too large
  // even for 64 bits is still reported as past the last tick, and 1e99 is refused because it
  // exceeds the range of a float. The bytes C2 9B are valid UTF-8 for a control character and are
  // escaped, as is the cut-off sequence E4 B8, while the readable 点击 is shown as it is.
  const Case cases[] = {
      {"down 1 2", "line 1: the line must start with a tick number, not \"down\""},
      {"phone-screen yes", "line 1: phone-screen takes no value, not \"yes\""},
      {"safe-area 47,0,34", "line 1: safe-area needs TOP,RIGHT,BOTTOM,LEFT, not \"47,0,34\""},
      {"safe-area 47,0,x,0", "line 1: safe-area needs a non-negative whole number, not \"x\""},
      {"1.5 down 1 2", "line 1: the line must start with a tick number, not \"1.5\""},
      {"# c\n2 down 1 2\n1 up 1 2", "line 3: tick 1 comes after tick 2"},
      {"0 tap 1 2", "line 1: unknown event \"tap\""},
      {"0 down 1", "line 1: a coordinate is missing"},
      {"0 down 1e99 2", "line 1: bad coordinate \"1e99\""},
      {"0 down 1 inf", "line 1: bad coordinate \"inf\""},
      {"0 up 1 2 3", "line 1: too many values after \"up\""},
      {"\n\n0 touch begin 1 2", "line 3: unknown touch phase \"begin\" (began, moved, stationary, ended)"},
      {"0 touch", "line 1: unknown touch phase \"\" (began, moved, stationary, ended)"},
      {"5", "line 1: an event is missing after the tick"},
      {"0 click", "line 1: click needs a name"},
      {"0 key \t ", "line 1: key needs a name"},
      {"5184000 down 1 2",
       "line 1: tick 5184000 is past the last tick a run may have, 5183999 (24 hours at 60 ticks a second)"},
      {"0 up 1 2\n18446744073709551615 down 1 2",
       "line 2: tick 18446744073709551615 is past the last tick a run may have, 5183999 (24 hours at 60 "
       "ticks a second)"},
      {"99999999999999999999999 down 1 2",
       "line 1: tick 99999999999999999999999 is past the last tick a run may have, 5183999 (24 hours at 60 "
       "ticks a second)"},
      // Keys by the names SDL gives them, modifiers in front as the game writes them.
      {"10 key NoSuchKeyAtAll",
       "line 1: unknown key \"NoSuchKeyAtAll\" (SDL key names: Return, Backspace, Left, ...)"},
      {"0 keyup Shift+Q", "line 1: unknown key \"Shift+Q\" (SDL key names: Return, Backspace, Left, ...)"},
      {"0 key Ctrl+", "line 1: unknown key \"Ctrl+\" (SDL key names: Return, Backspace, Left, ...)"},
      {"0 key Ctrl", "line 1: unknown key \"Ctrl\" (SDL key names: Return, Backspace, Left, ...)"},
      {"0 key \x01", "line 1: unknown key \"\\x01\" (SDL key names: Return, Backspace, Left, ...)"},
      {"0 key return", "line 1: the key \"return\" is written \"Return\""},
      {"0 keydown a", "line 1: the key \"a\" is written \"A\""},
      {"0 key alt+ctrl+q", "line 1: the key \"alt+ctrl+q\" is written \"Ctrl+Alt+Q\""},
      {"0 key \x7f", "line 1: unknown key \"\\x7f\" (SDL key names: Return, Backspace, Left, ...)"},
      // What a line quotes is shown with its control bytes and stray bytes escaped.
      {"\x1b[2J down 1 2", "line 1: the line must start with a tick number, not \"\\x1b[2J\""},
      {"0 \x1b]0;title\x07 1 2", "line 1: unknown event \"\\x1b]0;title\\x07\""},
      {"0 down 1\x08\x08 2", "line 1: bad coordinate \"1\\x08\\x08\""},
      {"0 touch \xff\xfe 1 2",
       "line 1: unknown touch phase \"\\xff\\xfe\" (began, moved, stationary, ended)"},
      {"0 tap\xc2\x9b"
       "31m",
       "line 1: unknown event \"tap\\xc2\\x9b31m\""},
      {"0 ta\"p\\", "line 1: unknown event \"ta\\\"p\\\\\""},
      {"0 \xe4\xb8 1", "line 1: unknown event \"\\xe4\\xb8\""},
      {"0 点击 a", "line 1: unknown event \"点击\""},
  };
  for (const Case& c : cases) {
    try {
      teeter::parseInputScript(c.source);
      // Reached only if the line was accepted. The failure is recorded without leaving the loop,
      // so the remaining cases still run. An exception that is not a UsageError passes the handler
      // below and fails the test.
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const teeter::UsageError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.source;
    }
  }
}

}  // namespace
