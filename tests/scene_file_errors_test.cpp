// Scene and template files on disk that cannot be built: each is refused with one line that
// names the file and the place in it, in-process and through the command line.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/harness.h"
#include "fixtures/fixture_roots.h"
#include "platform/scene.h"
#include "platform/scene_file.h"
#include "support/file_text.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using testsupport::readAll;

// One row is one file written to disk. The scene test compares the message with the whole text of
// the exception, so a change of wording in the loader has to be repeated here.
struct BadFile {
  const char* path;  // resource path, without ".json"
  const char* text;
  // Left empty for the templates: their rows are skipped by the scene loop, and their refusals are
  // expected either from a scene that uses them or from the table of the instantiate test.
  const char* message;
};

// Every scene "Scenes/Bad..." of this table is refused with its message; the templates are
// used by the scenes that follow them.
const BadFile kBadFiles[] = {
    {"Scenes/BadArray", "[]",
     "Scenes/BadArray: a scene file must be an object {\"objects\": [...]}, not array"},
    {"Scenes/BadText", "\"x\"",
     "Scenes/BadText: a scene file must be an object {\"objects\": [...]}, not string"},
    {"Scenes/BadNoObjects", "{}", "Scenes/BadNoObjects: a scene file must list its objects in \"objects\""},
    {"Scenes/BadObjectsNumber", R"({"objects": 3})", "Scenes/BadObjectsNumber: \"objects\" must be a list"},
    {"Scenes/BadNameNumber", R"({"objects": [{"name": "a"}, {"name": 3}]})",
     "Scenes/BadNameNumber: object \"objects[1]\": \"name\" must be a text, not 3"},
    {"Scenes/BadEntryNumber", R"({"objects": [7]})",
     "Scenes/BadEntryNumber: object \"objects[0]\": an object entry must be a JSON object, not number"},
    {"Scenes/BadNoName", R"({"objects": [{"position": [1, 2]}]})",
     "Scenes/BadNoName: object \"objects[0]\": an object entry needs a \"name\""},
    {"Scenes/BadChildPosition",
     R"({"objects": [{"name": "a", "children": [{"name": "b", "position": [1, "x"]}]}]})",
     "Scenes/BadChildPosition: object \"a/b\": \"position\" must be [x, y] or [x, y, z]"},
    {"Scenes/BadChildName", R"({"objects": [{"name": "a", "children": [{"name": "b"}, {"name": false}]}]})",
     "Scenes/BadChildName: object \"a/children[1]\": \"name\" must be a text, not false"},
    {"Scenes/BadActive", R"({"objects": [{"name": "a", "active": "yes"}]})",
     "Scenes/BadActive: object \"a\": \"active\" must be true or false"},
    {"Scenes/BadComponentType", R"({"objects": [{"name": "a", "components": [{"type": 7}]}]})",
     "Scenes/BadComponentType: object \"a\": \"components\"[0] must be an object with a \"type\" text"},
    {"Scenes/BadUnknownComponent", R"({"objects": [{"name": "a", "children": [{"name": "b",
       "components": [{"type": "NoSuchComponent"}]}]}]})",
     "Scenes/BadUnknownComponent: object \"a/b\": unknown component type \"NoSuchComponent\""},
    {"Scenes/BadField",
     R"({"objects": [{"name": "a", "components": [{"type": "Text", "fontSize": "big"}]}]})",
     "Scenes/BadField: object \"a\": Text.fontSize: must be a whole number"},
    {"Prefabs/BadTemplateArray", "[]", ""},
    {"Scenes/BadUsesArray", R"({"objects": [{"name": "a", "template": "Prefabs/BadTemplateArray"}]})",
     "Prefabs/BadTemplateArray: a template must be one object entry, not array"},
    {"Prefabs/BadTemplateName", R"({"name": 5})", ""},
    {"Prefabs/BadTemplateChild", R"({"children": [{"name": "b", "active": 1}]})", ""},
    {"Scenes/BadUsesName", R"({"objects": [{"name": "a", "template": "Prefabs/BadTemplateName"}]})",
     "Prefabs/BadTemplateName: \"name\" must be a text, not 5"},
};

// Takes a full path with its extension and replaces a file that is already there. Binary mode puts
// the text on disk byte for byte.
void writeFile(const fs::path& path, const std::string& text) {
  // An ofstream creates no folders: without this the open would fail without an exception and the
  // file would be missing.
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out << text;
}

class SceneFileErrorsTest : public ::testing::Test {
 protected:
  // Runs anew for each test, as gtest builds a fresh fixture object every time. The root member is
  // declared further down but is already constructed when this body runs.
  SceneFileErrorsTest() {
    for (const BadFile& f : kBadFiles) writeFile(root.path() / (std::string(f.path) + ".json"), f.text);
  }
  // Laid out like a resource root, with Scenes/ and Prefabs/ directly below it, so the rows' paths
  // resolve once the folder is given to FixtureRoots.
  testsupport::TempFolder root{"teeter-badscenes"};
};

TEST_F(SceneFileErrorsTest, EveryBadSceneIsRefusedNamingTheFileAndThePlace) {
  // Stands before the harness in each of these tests, so the roots are in place when the harness
  // is built and are destroyed after it.
  testsupport::FixtureRoots roots({root.path()});
  teeter::Harness h;
  // One harness goes through the whole table, so a refused scene must also leave it fit to load
  // the next one.
  for (const BadFile& f : kBadFiles) {
    const std::string path = f.path;
    if (!path.starts_with("Scenes/")) continue;
    try {
      // load takes the bare scene name: substr(7) drops "Scenes/", which turns "Scenes/BadArray"
      // into "BadArray".
      h.load(path.substr(7));
      ADD_FAILURE() << path << " was loaded";
    } catch (const platform::SceneFileError& e) {
      // Equality rather than a search, so extra text around the message fails too. For
      // BadUsesArray and BadUsesName the file named is the template, not the scene that asked for
      // it.
      EXPECT_EQ(std::string(e.what()), f.message) << path;
    } catch (const std::exception& e) {
      // Handlers are tried in order, so this general one has to stay last. It turns a stray
      // exception into a failure of one row and lets the loop go on.
      ADD_FAILURE() << path << ": not a refusal of the file: " << e.what();
    }
  }
}

TEST_F(SceneFileErrorsTest, ATemplateThatIsNoObjectEntryIsRefusedWhenInstantiated) {
  testsupport::FixtureRoots roots({root.path()});
  teeter::Harness h;
  // Gives the harness a current scene, which h.scene() needs before anything can be instantiated
  // into it.
  h.load("Empty");
  // BadTemplateChild is checked here and not through a scene, as no scene of the table uses it.
  const struct {
    const char* path;
    const char* message;
  } cases[] = {
      {"Prefabs/BadTemplateArray",
       "Prefabs/BadTemplateArray: a template must be one object entry, not array"},
      {"Prefabs/BadTemplateName", "Prefabs/BadTemplateName: \"name\" must be a text, not 5"},
      {"Prefabs/BadTemplateChild",
       "Prefabs/BadTemplateChild: object \"b\": \"active\" must be true or false"},
  };
  for (const auto& c : cases) {
    try {
      h.scene().instantiate(c.path);
      ADD_FAILURE() << c.path << " was instantiated";
    } catch (const platform::SceneFileError& e) {
      // The problem carries the resource path as it was asked for, without ".json".
      EXPECT_EQ(e.problem().file, c.path);
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST_F(SceneFileErrorsTest, TheCommandLineRefusesABadSceneInOneLineNamingTheFile) {
  // The shell's "2>" empties this file at the start of each run, so it holds the error text of the
  // latest scene alone.
  const fs::path errFile = root.path() / "stderr.txt";
  // Four folders joined by colons, passed to the program in TEETER_ASSETS. The folder with the bad
  // scenes comes first.
  const std::string roots = root.path().string() + ":" + testsupport::fixturesFolder().string() + ":" +
                            TEETER_ASSET_DIR + ":" + TEETER_RESOURCE_DIR;
  for (const char* scene : {"BadNameNumber", "BadArray", "BadNoObjects", "BadUsesArray"}) {
    // The single quotes keep a path with spaces one word for the shell. Standard output is thrown
    // away and standard error is kept for the comparison below.
    const std::string command = "TEETER_ASSETS='" + roots + "' '" + TEETER_BINARY +
                                "' --headless --frames 1 --profile '" + (root.path() / "profile").string() +
                                "' --scene " + scene + " >/dev/null 2>'" + errFile.string() + "'";
    const int raw = std::system(command.c_str());
    // system returns a wait status, not an exit code. WEXITSTATUS has a meaning only after a
    // normal exit, so a death by signal has to end the test here.
    ASSERT_TRUE(WIFEXITED(raw)) << scene;
    EXPECT_NE(WEXITSTATUS(raw), 0) << scene;
    // Looked up in the same table, so the command line and the in-process load are held to one
    // wording.
    std::string expected;
    for (const BadFile& f : kBadFiles)
      if (std::string(f.path) == std::string("Scenes/") + scene) expected = f.message;
    const std::string err = readAll(errFile);
    // The whole of standard error must be the program's prefix, the message and one newline: a
    // second line or a stray warning fails.
    EXPECT_EQ(err, "teeter: " + expected + "\n") << scene;
  }
}

// A scene or template nested a hundred thousand levels deep is refused while it is read, before
// template expansion or the builder recurse into it.
TEST_F(SceneFileErrorsTest, AFileNestedTooDeepIsRefusedNamingTheFile) {
  // Each round opens one list and one object, so 50000 rounds nest 100000 levels below "top". With
  // a single round the text would be {"name": "top", "children": [{"name": "c"}]}.
  std::string deep = "{\"name\": \"top\"";
  for (int i = 0; i < 50000; ++i) deep += ", \"children\": [{\"name\": \"c\"";
  for (int i = 0; i < 50000; ++i) deep += "}]";
  deep += "}";
  // The same nested entry is wrapped as a scene's object and written bare as a template, so both
  // ways of reading a file meet it.
  writeFile(root.path() / "Scenes/BadDeep.json", "{\"objects\": [" + deep + "]}");
  writeFile(root.path() / "Prefabs/BadDeep.json", deep);
  // Bare brackets without a single object entry: the depth limit must hold for plain JSON nesting,
  // not just for children.
  writeFile(root.path() / "Scenes/BadDeepArrays.json",
            "{\"objects\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
  testsupport::FixtureRoots roots({root.path()});
  teeter::Harness h;
  // Looks for parts of the message instead of the whole, and catches the broader runtime_error.
  // The file is expected with its ".json" here, unlike in the table's messages.
  const auto expectRefused = [](const std::string& file, const auto& load) {
    try {
      load();
      ADD_FAILURE() << file << " was loaded";
    } catch (const std::runtime_error& e) {
      const std::string message = e.what();
      EXPECT_NE(message.find(file + ".json: at \""), std::string::npos) << message;
      EXPECT_NE(message.find("nested deeper than 128 levels"), std::string::npos) << message;
      EXPECT_EQ(message.find('\n'), std::string::npos) << message;
      // Bounds how much of the deeply nested place the message may quote.
      EXPECT_LT(message.size(), 400u) << message;
    }
  };
  expectRefused("Scenes/BadDeep", [&] { h.load("BadDeep"); });
  expectRefused("Scenes/BadDeepArrays", [&] { h.load("BadDeepArrays"); });
  // The two loads above threw, so a good scene is loaded before a template is instantiated.
  h.load("Empty");
  expectRefused("Prefabs/BadDeep", [&] { h.scene().instantiate("Prefabs/BadDeep"); });
}

}  // namespace
