// The command line of the desktop game: "--opt=value", refusals made before the run, the
// version, a window that cannot open, and --record replayed by --input.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/input_script.h"
#include "app/options.h"
#include "fixtures/fixture_roots.h"
#include "support/file_text.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;

using testsupport::quoted;
using testsupport::readAll;

struct RunResult {
  // The default matches none of the exit codes the tests expect, so a run that did not exit
  // normally cannot look like a success or a refusal.
  int status = -1;
  std::string out;
  std::string err;
};

// Runs the real binary through the shell and hands back its exit status and both output streams.
// GoogleTest builds a new fixture for each test, so files and profiles are shared between the runs
// of one test but not between tests.
class DesktopCliTest : public ::testing::Test {
 protected:
  // Runs the game with `environment` before it and the fixture scenes in reach.
  RunResult run(const std::string& args, const std::string& environment = "") {
    // Each run overwrites these two files, so their text is read into the result before returning.
    const fs::path outFile = work.path() / "stdout.txt", errFile = work.path() / "stderr.txt";
    const std::string roots =
        testsupport::fixturesFolder().string() + ":" + TEETER_ASSET_DIR + ":" + TEETER_RESOURCE_DIR;
    // The environment text comes first on the line, so it may be plain assignments or an "env -u
    // NAME" prefix. In the second form TEETER_ASSETS becomes an argument of env, which sets it for
    // the game just the same.
    const std::string command = environment + " TEETER_ASSETS='" + roots + "' " + quoted(TEETER_BINARY) +
                                " " + args + " >" + quoted(outFile) + " 2>" + quoted(errFile);
    const int raw = std::system(command.c_str());
    // std::system returns a wait status, not an exit code: an exit with 2 has to be unpacked with
    // WEXITSTATUS before it compares equal to 2.
    return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(outFile), readAll(errFile)};
  }

  // Runs given the same name share one stored profile. A test that compares runs must give each
  // its own name, or the later run starts from what the earlier one saved.
  std::string profile(const std::string& name = "profile") {
    return "--profile " + quoted(work.path() / name);
  }

  testsupport::TempFolder work{"teeter-desktop-cli"};
};

TEST_F(DesktopCliTest, ProblemsAreRefusedBeforeTheRunInOneLine) {
  // The folder's name ends in .png so that it gets past the check on the name and reaches the
  // check for a folder.
  const fs::path folder = work.path() / "shots.png";
  fs::create_directories(folder);
  // A regular file used as a parent folder: "plain/d.json" can never be created. The expected text
  // for that case stops at the colon, leaving the reason that follows it open.
  const fs::path plain = work.path() / "plain";
  std::ofstream(plain) << "a file, not a folder";
  struct Case {
    std::string args;
    std::string mentions;
  };
  // The shell removes the quotes, so "--dump=''" reaches the game as "--dump=", while "--scene ''"
  // arrives as a separate empty argument. The "--scene= --headless" row checks that an empty value
  // does not take the next option as its value.
  const Case cases[] = {
      {"--scene=", "--scene needs a value, not an empty one"},
      {"--scene= --headless", "--scene needs a value, not an empty one"},
      {"--scene ''", "--scene needs a value, not an empty one"},
      {"--dump=''", "--dump needs a value, not an empty one"},
      {"--nope=1", "unknown option \"--nope\""},
      {"--headless stray", "unexpected argument \"stray\""},
      {"--scene NoSuchScene", "unknown scene \"NoSuchScene\" (the scenes are "},
      {"--screenshot " + quoted(work.path() / "shot.jpg"), "its name must end in .png, not \""},
      {"--screenshot " + quoted(folder),
       "cannot write --screenshot \"" + folder.string() + "\": it is a folder"},
      {"--screenshot " + quoted(work.path() / "missing/shot.png"), "cannot write --screenshot \""},
      {"--dump " + quoted(plain / "d.json"), "cannot write --dump \"" + (plain / "d.json").string() + "\": "},
      {"--record " + quoted(work.path() / "missing/session.txt"), "cannot write --record \""},
  };
  for (const Case& c : cases) {
    // The faulty arguments come last, after a valid base command, so each refusal is due to them
    // alone. A single headless frame keeps the run short if a case is accepted by mistake.
    const RunResult r = run("--headless --scene CoreDump --frames 1 " + profile() + " " + c.args);
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.err;
    // Counting newlines also requires the message to end with one: an unterminated line would
    // count as 0.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.args << "\n" << r.err;
    EXPECT_NE(r.err.find(c.mentions), std::string::npos) << c.args << "\n" << r.err;
  }
  // The list names the game's scenes, and no file was left behind by the checks.
  const RunResult unknown = run("--headless --scene NoSuchScene");
  for (const char* scene : {"GameScene", "ChallengeScene", "CoreDump"})
    EXPECT_NE(unknown.err.find(scene), std::string::npos) << scene;
  EXPECT_FALSE(fs::exists(work.path() / "shot.jpg"));
}

TEST_F(DesktopCliTest, ValuesMayFollowAnEqualsSignAndTheVersionIsPrinted) {
  const fs::path dump = work.path() / "d.json";
  const RunResult r =
      run("--headless --scene=CoreDump --frames=2 --pref=money=9 --dump=" + quoted(dump) + " " + profile());
  ASSERT_EQ(r.status, 0) << r.err;
  const nlohmann::json d = nlohmann::json::parse(readAll(dump));
  EXPECT_EQ(d["tick"], 2);
  EXPECT_EQ(d["prefs"]["money"], 9);
  const RunResult v = run("--version");
  EXPECT_EQ(v.status, 0);
  // Searching backwards from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(v.out.rfind("teeter ", 0), 0u) << v.out;
  const RunResult help = run("--help");
  for (const char* option : {"--record", "--version", "Ctrl+Q", "Escape"})
    EXPECT_NE(help.out.find(option), std::string::npos) << option;
}

// A headless frame shows the game at 9:16 between bars; --phone-screen hands the scene the whole
// frame, so a wide phone's layout (the menu's smaller buttons) can be seen from the command line.
TEST_F(DesktopCliTest, APhoneScreenHandsTheSceneTheWholeFrame) {
  // The lambda returns a value, and ASSERT macros work only in functions returning void, so a
  // failed run is reported with EXPECT and the code goes on to parse the dump.
  auto shown = [&](const std::string& name, const std::string& extra) {
    const fs::path dump = work.path() / (name + ".json");
    const RunResult r = run("--headless --scene MainScene --window 1080x1620 --frames 30 --seed 3 " + extra +
                            " --dump " + quoted(dump) + " " + profile(name));
    EXPECT_EQ(r.status, 0) << r.err;
    const nlohmann::json d = nlohmann::json::parse(readAll(dump));
    // If no object is called btnPanel the scale stays 0, which matches neither expected layout.
    float scale = 0.0f;
    for (const nlohmann::json& o : d["objects"])
      if (o["name"] == "btnPanel") scale = o["scale"][0].get<float>();
    return std::make_tuple(d["screen"]["width"].get<int>(), d["screen"]["height"].get<int>(), scale);
  };
  // At 9:16 a height of 1620 gives a width of 1620 * 9 / 16 = 911.25, cut to 911. The 1080 pixels
  // of the frame are therefore wider than the game, and the remainder is bars.
  EXPECT_EQ(shown("bars", ""), std::make_tuple(911, 1620, 1.0f));
  EXPECT_EQ(shown("phone", "--phone-screen"), std::make_tuple(1080, 1620, 0.8f));
  const RunResult windowed = run("--phone-screen --frames 1 " + profile("windowed"));
  EXPECT_EQ(windowed.status, 2);
  // A window that cannot open also exits with 2, so the whole message is compared to tell the two
  // refusals apart.
  EXPECT_EQ(windowed.err,
            "teeter: --phone-screen shapes a --headless frame; a window always shows the game at 9:16\n");
}

// Without a seed a run draws one from the clock and writes it to the log: two runs differ, and
// the logged seed plays the first again.
TEST_F(DesktopCliTest, APlainRunLogsItsSeedAndThatSeedRepeatsIt) {
  // Returns the logged seed together with the opponent's name and all objects as text, so that two
  // runs can be compared as plain strings.
  auto carsOf = [&](const std::string& seedArg, const std::string& name) {
    const fs::path dump = work.path() / (name + ".json");
    const RunResult r = run("--headless --scene GameScene --frames 400 " + seedArg + " --dump " +
                            quoted(dump) + " " + profile(name));
    EXPECT_EQ(r.status, 0) << r.err;
    const size_t at = r.err.find("--seed ");
    // "--seed " is 7 characters long, so the seed starts at at + 7 and runs up to the next space:
    // "--seed 42 x" gives "42". Without a later space the length is huge and substr stops at the
    // end of the text. A log with no seed gives an empty string.
    return std::make_pair(
        at == std::string::npos ? std::string() : r.err.substr(at + 7, r.err.find(' ', at + 7) - at - 7),
        nlohmann::json::parse(readAll(dump))["prefs"]["oppentName"].dump() +
            nlohmann::json::parse(readAll(dump))["objects"].dump());
  };
  const auto [seedA, stateA] = carsOf("", "a");
  const auto [seedB, stateB] = carsOf("", "b");
  // Stops here on an empty seed, because the third run would otherwise be given "--seed" with the
  // next option in place of a number.
  ASSERT_FALSE(seedA.empty());
  EXPECT_NE(seedA, seedB);
  // A third, fresh profile leaves the seed as the only thing carried over from the first run.
  const auto [seedAgain, stateAgain] = carsOf("--seed " + seedA, "again");
  EXPECT_EQ(seedAgain, seedA);
  EXPECT_EQ(stateAgain, stateA);
}

// --frames 0 runs no tick and ends with the first frame, in a window as headless; a window
// without --frames runs until it is closed, which a test cannot wait for.
TEST_F(DesktopCliTest, ZeroFramesEndAtTheFirstFrameInAWindowAsHeadless) {
  struct Case {
    const char* what;
    std::string args, environment;
  };
  const Case cases[] = {
      {"headless", "--headless", ""},
      // The dummy driver stands in for a display; timeout ends a window that would run on.
      {"a window", "", "timeout 60 env SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy"},
  };
  for (const Case& c : cases) {
    const fs::path shot = work.path() / (std::string(c.what) + ".png");
    const fs::path dump = work.path() / (std::string(c.what) + ".json");
    const RunResult r = run(c.args + " --scene MainScene --frames 0 --screenshot " + quoted(shot) +
                                " --dump " + quoted(dump) + " " + profile(c.what),
                            c.environment);
    EXPECT_EQ(r.status, 0) << c.what << "\n" << r.err;
    EXPECT_TRUE(fs::exists(shot)) << c.what;
    ASSERT_TRUE(fs::exists(dump)) << c.what;
    EXPECT_EQ(nlohmann::json::parse(readAll(dump))["tick"], 0) << c.what;
  }
}

TEST_F(DesktopCliTest, AWindowThatCannotOpenSaysSoInOneLine) {
  // The line names the display it tried and what to do about it.
  struct Case {
    const char* environment;
    std::vector<const char*> said;
  };
  const Case cases[] = {
      {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u DISPLAY",
       {"no display is set", "set DISPLAY", "--headless"}},
      // A display nobody answers on, as after an ssh session ended.
      {"env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER DISPLAY=:4711 ASAN_OPTIONS=detect_leaks=0",
       {"the display :4711 (DISPLAY) does not answer", "start its X server or set DISPLAY", "--headless"}},
  };
  for (const Case& c : cases) {
    const RunResult r = run("--frames 5 " + profile(), c.environment);
    EXPECT_EQ(r.status, 2) << c.environment << "\n" << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << c.environment << "\n" << r.err;
    EXPECT_EQ(r.err.rfind("teeter: cannot open a window", 0), 0u) << c.environment << "\n" << r.err;
    for (const char* words : c.said)
      EXPECT_NE(r.err.find(words), std::string::npos) << words << " in " << r.err;
  }
}

// Without a display `make play` plays a headless demo and tells how it went as a player would
// say it: no object or button names.
TEST_F(DesktopCliTest, TheDemoWithoutADisplayTellsItsMatchInAPlayersWords) {
  const std::string command =
      "env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u DISPLAY SEED=4 TEETER_DEMO_DIR=" + quoted(work.path()) +
      " " + quoted(fs::path(TEETER_SOURCE_DIR) / "tools/play.sh") + " " + quoted(TEETER_BINARY) + " >" +
      quoted(work.path() / "said.txt") + " 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0);
  const std::string said = readAll(work.path() / "said.txt");
  EXPECT_NE(said.find("No display found"), std::string::npos) << said;
  EXPECT_NE(said.find("The demo player "), std::string::npos) << said;
  EXPECT_NE(said.find(" to the main menu ("), std::string::npos) << said;
  EXPECT_NE(said.find("SEED=4 make play plays it again"), std::string::npos) << said;
  for (const char* internal : {"Btn", "autoplay:", "pieces played"})
    EXPECT_EQ(said.find(internal), std::string::npos) << internal << " in\n" << said;
  EXPECT_TRUE(fs::exists(work.path() / "demo.png"));
}

// A live session in a window (SDL's dummy driver stands in for the display) recorded with
// --record, then replayed headless into a fresh profile: the same state at the end. The window
// runs its ticks in real time and the replay as fast as it can, so a session that watches a video
// shows that the ad network answers and plays on the game's ticks alone.
TEST_F(DesktopCliTest, ARecordedSessionReplaysToTheSameDump) {
  struct Case {
    const char* name;
    std::string args;  // of the live run
    int frames;
    std::string input;
    // The settings.json of the live profile and of the replay's, if any: configuration, which a
    // session does not record.
    std::string settings;
    std::vector<std::string> recordedLines;
    // What the live run did, so that the replay is of something.
    std::function<void(const nlohmann::json&)> didSomething;
  };
  const Case cases[] = {
      {"a car slid, turned and dropped",
       "--scene ChallengeScene",
       170,
       "100 keydown Left   # hold the car and slide it\n"
       "115 keyup Left\n"
       "118 key Space\n"
       "130 key Right\n"
       "140 key Return   # and let it go\n"
       "150 down 300 700\n151 up 300 700\n",
       "",
       {"\nscene ChallengeScene\n", "\n100 keydown Left\n", "\n115 keyup Left\n", "\n150 down 300 700\n"},
       [](const nlohmann::json& live) {
         const auto pieces =
             std::count_if(live["objects"].begin(), live["objects"].end(), [](const nlohmann::json& o) {
               return o["path"].get<std::string>().rfind("phyLayer/pool/", 0) == 0;
             });
         EXPECT_GE(pieces, 1);
       }},
      // Every request filled within a fifth of a second, whatever the clock's seed draws, and
      // every video played through, 2 s long.
      {"the shop's video watched to its end card and closed",
       "--scene ShopScene --pref money=100",
       280,
       "60 click advButton\n250 click adCloseBtn\n",
       R"({"ads": {"fillRate": 1, "playbackErrorRate": 0, "fillDelayMin": 0, "fillDelayMax": 0.2,)"
       R"( "videoSeconds": 2}})",
       {"\nscene ShopScene\n", "\npref money=100\n"},
       [](const nlohmann::json& live) {
         EXPECT_EQ(live["prefs"]["money"], 180) << "the video paid 80 gold";
       }},
      // A phone's whole screen with a notch and a home bar: the replay lays the scene out alike.
      {"a match on a notched phone's screen",
       "--headless --phone-screen --window 390x844 --safe-area 47,0,34,0 --scene GameScene",
       120,
       "90 down 540 1300\n100 move 300 1300\n110 up 300 1300\n",
       "",
       {"\nphone-screen\n", "\nsafe-area 47,0,34,0\n", "\nwindow 390x844\n"},
       [](const nlohmann::json& live) {
         EXPECT_EQ(live["safeArea"]["top"], 47);
         EXPECT_EQ(live["safeArea"]["bottom"], 34);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path keys = work.path() / "keys.txt", session = work.path() / "session.txt";
    const fs::path live = work.path() / "live.json", replay = work.path() / "replay.json";
    const fs::path liveProfile = work.path() / "live", replayProfile = work.path() / "replay";
    fs::remove_all(liveProfile);
    fs::remove_all(replayProfile);
    if (!c.settings.empty())
      for (const fs::path& folder : {liveProfile, replayProfile}) {
        fs::create_directories(folder);
        std::ofstream(folder / "settings.json") << c.settings;
      }
    std::ofstream(keys) << c.input;
    const RunResult recorded =
        run(c.args + " --frames " + std::to_string(c.frames) + " --input " + quoted(keys) + " --record " +
                quoted(session) + " --dump " + quoted(live) + " " + profile("live"),
            "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(recorded.status, 0) << recorded.err;
    const std::string script = readAll(session);
    std::vector<std::string> lines = c.recordedLines;
    lines.insert(lines.end(), {"\nseed ", "\nwindow ",
                               "\npref carRoomStr=", "\nframes " + std::to_string(c.frames) + "\n"});
    for (const std::string& line : lines)
      EXPECT_NE(script.find(line), std::string::npos) << line << " in\n" << script;
    const RunResult replayed =
        run("--headless --input " + quoted(session) + " --dump " + quoted(replay) + " " + profile("replay"));
    ASSERT_EQ(replayed.status, 0) << replayed.err;
    nlohmann::json a = nlohmann::json::parse(readAll(live)), b = nlohmann::json::parse(readAll(replay));
    EXPECT_EQ(a["tick"], c.frames);
    EXPECT_EQ(a, b);
    c.didSomething(a);
  }
}

// The installed game finds what it loads beside its binary, not in the build tree: a scene
// taken out of the installed copy is unknown to it, though the build tree still has it.
TEST_F(DesktopCliTest, AnInstalledGameReadsTheFilesInstalledBesideIt) {
  const fs::path prefix = work.path() / "prefix";
  // The folder holding the binary is taken as the build tree to install from, so this depends on
  // the game being built at its top level.
  const std::string install = "cmake --install " + quoted(fs::path(TEETER_BINARY).parent_path()) +
                              " --prefix " + quoted(prefix) + " >" + quoted(work.path() / "install.txt") +
                              " 2>&1";
  ASSERT_EQ(std::system(install.c_str()), 0) << readAll(work.path() / "install.txt");
  for (const char* file :
       {"bin/teeter", "share/teeter/Scenes/GameScene.json", "share/teeter/config/settings.json",
        "share/teeter/Sprites/car21.png", "share/teeter/icons/64x64/teeter.png",
        "share/applications/teeter.desktop", "share/icons/hicolor/48x48/apps/teeter.png",
        "share/icons/hicolor/scalable/apps/teeter.svg"})
    EXPECT_TRUE(fs::is_regular_file(prefix / file)) << file;
  EXPECT_FALSE(fs::exists(prefix / "share/teeter/art")) << "art sources stay in the source tree";
  fs::remove(prefix / "share/teeter/Scenes/Showroom.json");
  // Does not use run(), which sets TEETER_ASSETS and would point the game back at the source
  // files. Clearing the variable also guards against one inherited from the caller's shell.
  auto runInstalled = [&](const std::string& args) {
    const fs::path err = work.path() / "installed-err.txt";
    const std::string command = "env -u TEETER_ASSETS " + quoted(prefix / "bin/teeter") + " --headless " +
                                profile("installed") + " " + args + " >/dev/null 2>" + quoted(err);
    const int raw = std::system(command.c_str());
    return std::make_pair(WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, readAll(err));
  };
  // A scene that is still installed has to play first; otherwise the refusal below could come from
  // an installation that finds no scenes at all.
  const auto [played, playLog] = runInstalled("--scene GameScene --frames 30");
  EXPECT_EQ(played, 0) << playLog;
  const auto [refused, refusal] = runInstalled("--scene Showroom");
  EXPECT_EQ(refused, 2);
  EXPECT_NE(refusal.find("unknown scene \"Showroom\""), std::string::npos) << refusal;
}

// --- The script reader's additions ---

TEST(InputScriptStartTest, CommentsMayEndALineAndAScriptMaySayHowItsRunStarts) {
  // A hash sign normally starts a comment, and the spaces before it are dropped, so "Keypad Enter
  // # ..." yields "Keypad Enter". It is kept where it is the key's own name, as in "3 key #", and
  // inside the text of pref and text lines.
  const teeter::InputScript s = teeter::parseScript(
      "seed 42   # the recorded seed\n"
      "scene ChallengeScene\n"
      "window 432x768\n"
      "pref name=Ann # not a comment: a stored text is taken whole\n"
      "pref carRoomStr=21|22\n"
      "0 down 1 2 # press\n"
      "1 keydown Left #\n"
      "2 keyup Keypad Enter  # a name with a space\n"
      "3 key #\n"
      "4 text hi # all of it typed\n"
      "frames 90\n");
  EXPECT_EQ(s.start.seed, 42u);
  EXPECT_EQ(s.start.scene, "ChallengeScene");
  EXPECT_EQ(s.start.window, std::make_pair(432, 768));
  EXPECT_EQ(s.start.frames, 90u);
  // Comparing vectors also checks the order, so the preferences must be kept in the order of their
  // lines.
  const std::vector<std::pair<std::string, std::string>> prefs = {
      {"name", "Ann # not a comment: a stored text is taken whole"}, {"carRoomStr", "21|22"}};
  EXPECT_EQ(s.start.prefs, prefs);
  using Kind = teeter::ScriptEvent::Kind;
  // Of the eleven lines only the five that begin with a tick become events; the others describe
  // the start. The count is asserted because the lines below index into the list.
  ASSERT_EQ(s.events.size(), 5u);
  EXPECT_EQ(s.events[0].kind, Kind::Down);
  EXPECT_EQ(s.events[1].kind, Kind::KeyDown);
  EXPECT_EQ(s.events[1].text, "Left");
  EXPECT_EQ(s.events[2].kind, Kind::KeyUp);
  EXPECT_EQ(s.events[2].text, "Keypad Enter");
  EXPECT_EQ(s.events[3].text, "#") << "the hash key itself";
  EXPECT_EQ(s.events[4].text, "hi # all of it typed");
}

TEST(InputScriptStartTest, BadStartLinesAreRefusedWithTheirLineNumber) {
  struct Case {
    const char* source;
    const char* message;
  };
  const Case cases[] = {
      {"seed", "line 1: seed needs a value"},
      {"seed -4", "line 1: seed needs a whole number, not \"-4\""},
      {"\nframes 5184001", "line 2: frames may be at most 5184000 (24 hours at 60 ticks a second)"},
      {"window 10x10", "line 1: window needs WIDTHxHEIGHT, 64 to 8192 pixels a side, not \"10x10\""},
      {"window big", "line 1: window needs WIDTHxHEIGHT, 64 to 8192 pixels a side, not \"big\""},
      {"pref money", "line 1: pref needs KEY=VALUE, not \"money\""},
      {"scene   # nothing", "line 1: scene needs a value"},
      {"0 down 1 2 3 # extra", "line 1: too many values after \"down\""},
      {"0 # no event", "line 1: an event is missing after the tick"},
      {"seed \x1b[5m", "line 1: seed needs a whole number, not \"\\x1b[5m\""},
      {"window 99\rx99", "line 1: window needs WIDTHxHEIGHT, 64 to 8192 pixels a side, not \"99\\x0dx99\""},
      {"pref \x1b]2;x\x07", "line 1: pref needs KEY=VALUE, not \"\\x1b]2;x\\x07\""},
  };
  for (const Case& c : cases) {
    try {
      teeter::parseScript(c.source);
      ADD_FAILURE() << "accepted: " << c.source;
    } catch (const teeter::UsageError& e) {
      EXPECT_STREQ(e.what(), c.message) << c.source;
    }
  }
}

}  // namespace
