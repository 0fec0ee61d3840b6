// The scene and template formatter, and the repository's data kept in its form.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "scenefmt/scene_format.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using scenefmt::formatSceneFile;

// Must stay above the folder list: globals of one file are initialised from top to bottom, and the
// list is built from this path.
const fs::path kSource = TEETER_SOURCE_DIR;

// The folders `make format-scenes` keeps in form.
const std::vector<fs::path> kDataFolders{kSource / "resources/Scenes", kSource / "resources/Prefabs",
                                         kSource / "tests/fixtures"};

// Reads in binary so that the comparison with the formatter's output is byte for byte. A missing
// file gives an empty string.
std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Splits at line feeds and drops them. A final line feed adds no empty line at the end.
std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

TEST(SceneFormatTest, EveryScenePrefabAndFixtureIsInForm) {
  std::vector<std::string> unformatted;
  size_t checked = 0;
  for (const fs::path& folder : kDataFolders) {
    // Stops the test at a missing folder with its name, where the directory iterator would throw
    // instead.
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    for (const auto& item : fs::recursive_directory_iterator(folder)) {
      if (!item.is_regular_file() || item.path().extension() != ".json") continue;
      ++checked;
      const std::string text = readFile(item.path());
      const std::string relative = fs::relative(item.path(), kSource).string();
      json parsed;
      try {
        parsed = json::parse(text);
      } catch (const json::exception& e) {
        // A file that does not parse is reported and passed over, so that one broken file does not
        // hide the state of the others.
        ADD_FAILURE() << relative << " is not valid JSON: " << e.what();
        continue;
      }
      // Checks that formatting loses nothing before the layout is compared. Otherwise running the
      // formatter as the message below advises could damage the data.
      EXPECT_EQ(json::parse(formatSceneFile(parsed)), parsed) << relative << " changes when formatted";
      if (formatSceneFile(parsed) != text) unformatted.push_back(relative);
    }
  }
  // With no files found, the check below would pass without having tested anything.
  EXPECT_GT(checked, 0u);
  std::string list;
  for (const std::string& file : unformatted) list += "\n  " + file;
  EXPECT_TRUE(unformatted.empty()) << "not in the scene file form (run `make format-scenes`):" << list;
}

// Files that stress the writer: every kind of value, deep and wide nesting, wide characters.
const std::vector<std::string> kSamples{
    R"({"objects": []})",
    R"({"name": "x"})",
    R"({"objects": [{"scale": [1.5, 2.0, 1], "name": "a", "children": [{"name": "b", "active": false,
        "components": [{"z": null, "type": "Text", "text": "一辆一辆往上叠，看谁叠得高！一辆一辆往上叠，看谁叠得高！",
        "color": [0.1, 0.2, 0.30000000000000004, 1e-7]}]}], "extra": {"b": [], "a": {}}}]})",
    R"({"name": "n", "components": [{"type": "T", "big": 18446744073709551615, "neg": -9223372036854775808,
        "tiny": 5e-324, "huge": 1.7976931348623157e308, "zero": -0.0, "esc": "quote \" slash \\ tab \t \u0001",
        "nested": [[[1, 2], [3]], {"k": [true, false, null]}], "ints": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11,
        12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36]}]})",
};

// Checks three things for each sample: the formatted text parses back to an equal value,
// formatting that value again gives the same text, and the text ends with a line feed.
TEST(SceneFormatTest, KeepsTheValueAndIsStable) {
  for (const std::string& sample : kSamples) {
    SCOPED_TRACE(sample);
    const json value = json::parse(sample);
    const std::string once = formatSceneFile(value);
    const json back = json::parse(once);
    EXPECT_EQ(back, value);  // numbers compare by value: 2.0 may come back as the integer 2
    // Formats the value that was read back and not the original, so a 2.0 that has become the
    // integer 2 must still be written the same way.
    EXPECT_EQ(formatSceneFile(back), once);
    EXPECT_EQ(once.back(), '\n');
  }
}

// The keys are shuffled in the input to show that the order comes from the formatter. Keys with a
// fixed place come first, such as "type" in a component, and the others follow alphabetically, so
// "alpha" precedes "zeta".
TEST(SceneFormatTest, OrdersKeysAndPutsWhatFitsOnOneLine) {
  const json scene = json::parse(R"({"objects": [{
      "children": [{"name": "label", "components": [{"text": "OK", "type": "Text", "fontSize": 52}]}],
      "components": [{"size": [560, 150], "type": "RectTransform"},
                     {"type": "Image", "sprite": "Sprites/btn_yellow", "imageType": "sliced", "color": [1, 1, 1, 1]}],
      "scale": [1, 1, 1], "rotation": [0, 0, 30], "position": [540, 960, 0], "active": false,
      "template": "Prefabs/ui/button", "rename": "okBtn2", "name": "okBtn", "zeta": 1, "alpha": 2}]})");
  // The limit is 100 columns with the indent included. The Image component would need 8 + 95 = 103
  // on one line, so it opens up, while the label child needs 8 + 81 = 89 and stays whole.
  EXPECT_EQ(formatSceneFile(scene), R"({
  "objects": [
    {
      "name": "okBtn",
      "rename": "okBtn2",
      "template": "Prefabs/ui/button",
      "active": false,
      "position": [540, 960, 0],
      "rotation": [0, 0, 30],
      "scale": [1, 1, 1],
      "components": [
        {"type": "RectTransform", "size": [560, 150]},
        {
          "type": "Image",
          "color": [1, 1, 1, 1],
          "imageType": "sliced",
          "sprite": "Sprites/btn_yellow"
        }
      ],
      "children": [
        {"name": "label", "components": [{"type": "Text", "fontSize": 52, "text": "OK"}]}
      ],
      "alpha": 2,
      "zeta": 1
    }
  ]
}
)");
}

TEST(SceneFormatTest, NumbersTakeTheirShortestExactForm) {
  // Each pair is the number as written and the form expected back. -0.0 keeps its decimal part
  // because -0 would be read back as an integer zero without its sign.
  const std::vector<std::pair<std::string, std::string>> cases{{"0.1", "0.1"},
                                                               {"2.0", "2"},
                                                               {"-2.50", "-2.5"},
                                                               {"1e-05", "1e-5"},
                                                               {"1E+20", "1e20"},
                                                               {"-0.0", "-0.0"},
                                                               {"0.000123", "0.000123"},
                                                               {"123456789", "123456789"},
                                                               {"0.30000000000000004", "0.30000000000000004"},
                                                               {"-7", "-7"}};
  for (const auto& [written, shortest] : cases) {
    // The number is pasted in as text, so the parser meets the exact spelling, such as 1E+20.
    const json file = json::parse(R"({"name": "n", "position": [)" + written + "]}");
    // The outermost object is opened even when it is short enough for one line, while the list
    // inside it stays closed.
    EXPECT_EQ(formatSceneFile(file), "{\n  \"name\": \"n\",\n  \"position\": [" + shortest + "]\n}\n")
        << written;
  }
}

TEST(SceneFormatTest, LongValuesOpenUpButVectorsAndOutlinesStayCompact) {
  json points = json::array();
  // Builds an outline of 40 pairs. Point 3, for example, is [0.375, -1.5].
  for (int i = 0; i < 40; ++i) points.push_back({i * 0.125, -i * 0.5});
  json numbers = json::array();
  for (int i = 0; i < 60; ++i) numbers.push_back(1000 + i);
  // The JSON library turns a braced list into an object when every element is a pair that starts
  // with a string. The value of "components" holds three such objects, so it becomes a list.
  const json entry = {
      {"name", "n"},
      {"components",
       {{{"type", "PolygonCollider2D"}, {"points", points}, {"weights", numbers}},
        {{"type", "Text"}, {"text", std::string(45, 'a')}},
        {{"type", "Text"},
         {"text", "叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠叠"}}}}};
  const std::vector<std::string> out = lines(formatSceneFile(entry));
  size_t pointLines = 0;
  for (const std::string& line : out) {
    // Lists of plain numbers are exempt from the column limit. These 60 four-digit numbers take
    // 360 characters with separators and brackets, and finding the last one, 1059, on the same
    // line proves that the list was not split.
    if (line.find("\"weights\"") != std::string::npos) {
      EXPECT_NE(line.find("1059]"), std::string::npos) << "a list of numbers stays on one line";
      continue;
    }
    // Eight spaces and a bracket mark a row of points: the outline's key is indented by six, and
    // its rows go one step deeper.
    if (line.starts_with("        [")) ++pointLines;
    // A CJK character takes two columns; the limit counts columns, not bytes or characters.
    size_t columns = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      // A byte from 0xE0 up starts a three-byte UTF-8 character in this sample. It adds two
      // columns, and the index skips the two bytes that follow, so they are not counted again.
      if (c >= 0xE0)
        columns += 2, i += 2;
      else if (c < 0x80)
        ++columns;
    }
    EXPECT_LE(columns, 100u) << line;
  }
  // With 40 points, four to eight rows mean an average of five to ten points on each row.
  EXPECT_GE(pointLines, 4u) << "the outline fills several lines";
  EXPECT_LE(pointLines, 8u) << "the outline puts several points on a line";
  EXPECT_NE(std::find(out.begin(), out.end(),
                      "    {\"type\": \"Text\", \"text\": \"" + std::string(45, 'a') + "\"},"),
            out.end())
      << "a short component stays on one line";
  // Finding the type on a line of its own shows that the component was opened. Counted in
  // characters the text would have fitted, so this fails if the formatter stops counting columns.
  EXPECT_NE(std::find(out.begin(), out.end(), "      \"type\": \"Text\","), out.end())
      << "the wide text does not fit on one line";
}

// Returns the tool's exit code, or -1 if the shell did not end normally. Both output streams go to
// the same file, which is overwritten by each run, so a log has to be read before the next call.
int runScenefmt(const std::string& arguments, const fs::path& output) {
  const std::string command = "\"" TEETER_SCENEFMT "\" " + arguments + " > \"" + output.string() + "\" 2>&1";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The steps build on each other's files. They pin the exit codes: 0 when all is in form or was
// rewritten, 1 when --check finds a file out of form, and 2 for a file that does not parse, a
// missing path or no arguments.
TEST(SceneFormatTest, ToolChecksRewritesAndRefusesBrokenFiles) {
  testsupport::TempFolder folder("scenefmt");
  const fs::path data = folder.path() / "data";
  fs::create_directories(data / "Prefabs");
  const std::string good = formatSceneFile(json::parse(R"({"name": "good"})"));
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before the tool is started.
  std::ofstream(data / "good.json", std::ios::binary) << good;
  std::ofstream(data / "Prefabs/loose.json", std::ios::binary) << R"({"position":[1.0,2,3],"name":"loose"})";
  std::ofstream(data / "notes.txt", std::ios::binary) << "not a scene";
  const fs::path log = folder.path() / "log.txt";

  EXPECT_EQ(runScenefmt("--check \"" + data.string() + "\"", log), 1);
  // The whole log is compared, so this also proves that the well-formed file and the text file are
  // not listed, and that subfolders are searched.
  EXPECT_EQ(readFile(log), (data / "Prefabs/loose.json").string() + "\n");
  EXPECT_EQ(readFile(data / "Prefabs/loose.json"), R"({"position":[1.0,2,3],"name":"loose"})")
      << "--check writes nothing";

  EXPECT_EQ(runScenefmt("\"" + data.string() + "\"", log), 0) << readFile(log);
  // The rewrite changes the order as well as the spacing: the name moves ahead of the position,
  // and 1.0 becomes 1.
  EXPECT_EQ(readFile(data / "Prefabs/loose.json"),
            "{\n  \"name\": \"loose\",\n  \"position\": [1, 2, 3]\n}\n");
  // A file already in form must come through a rewriting run with the same bytes.
  EXPECT_EQ(readFile(data / "good.json"), good);
  EXPECT_EQ(runScenefmt("--check \"" + data.string() + "\"", log), 0) << readFile(log);

  // The JSON is cut off after the key, so it cannot be parsed. The folder's other files are in
  // form by now, which leaves this one as the cause of the exit code 2.
  std::ofstream(data / "broken.json", std::ios::binary) << R"({"name": )";
  EXPECT_EQ(runScenefmt("\"" + data.string() + "\"", log), 2);
  EXPECT_NE(readFile(log).find((data / "broken.json").string()), std::string::npos) << readFile(log);
  EXPECT_EQ(runScenefmt("--check \"" + (folder.path() / "missing").string() + "\"", log), 2);
  EXPECT_EQ(runScenefmt("", log), 2);
}

}  // namespace
