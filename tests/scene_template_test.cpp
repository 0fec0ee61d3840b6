// Templates used by scenes and by other templates: what an instance changes, what it adds, and
// how a file that cannot be built is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/harness.h"
#include "fixtures/fixture_roots.h"
#include "platform/graphics.h"
#include "platform/load_check.h"
#include "platform/scene.h"
#include "platform/scene_file.h"

namespace {

using nlohmann::json;
using platform::GameObject;

// Collects the names of the direct children in their order, duplicates included, so one vector
// comparison checks names, count and order together.
std::vector<std::string> childNames(const GameObject& object) {
  std::vector<std::string> names;
  for (const auto& child : object.children()) names.push_back(child->name());
  return names;
}

// Works on the JSON alone: expandTemplates turns an entry into plain objects and no scene is
// built. The same fixture is built into live objects in the next test, so the expectations of both
// must change together.
TEST(SceneTemplateTest, AnInstanceChangesWhatMatchesAndAddsTheRest) {
  testsupport::FixtureRoots roots;
  const json scene = *platform::loadSceneFile("TemplateOverrides");
  // Expanding the outer object also expands the objects nested in it, so its children can be
  // picked out of the result by index: 0 is okBtn, 1 is plainBtn.
  const json okBtn = platform::expandTemplates(scene["objects"][1])["children"][0];
  // The label child as it looks with nothing changed. In nlohmann's brace syntax a list made only
  // of pairs that start with a string becomes an object and any other list an array, so {100, 40}
  // stays an array because it starts with a number.
  const json label = {{"name", "label"},
                      {"position", {0, 6, 0}},
                      {"components",
                       {{{"type", "RectTransform"}, {"size", {100, 40}}},
                        {{"type", "Text"}, {"fontSize", 40}, {"outline", 5}, {"text", "label"}}}}};
  // Both start as copies of label, so only the assignments below differ from it; label itself is
  // left untouched because it is also the last expected child.
  json okText = label, second = label;
  okText["name"] = "okText";
  // Index 1 is the Text component; its fontSize and outline stay, which shows that a change
  // replaces single keys and not the whole component.
  okText["components"][1]["text"] = "OK";
  second["active"] = false;
  second["position"] = {0, -30, 0};
  second["components"][1]["text"] = "second";
  const json expected = {
      {"name", "okBtn"},
      {"position", {540, 300, 0}},
      {"components",
       {{{"type", "RectTransform"}, {"size", {200, 80}}},
        // One Image change per template Image, in order; the third has none left and is added.
        {{"type", "Image"}, {"imageType", "sliced"}, {"sprite", "Sprites/btn_blue"}},
        {{"type", "Image"}, {"color", {0, 0, 0, 0.5}}, {"sprite", "Sprites/white"}},
        {{"type", "Image"}, {"sprite", "Sprites/panel"}},
        {{"type", "Button"}}}},
      // Two children named "label" change the template's two in order; a child naming a template
      // of its own is added even when its name matches.
      {"children",
       {okText,
        second,
        {{"name", "badge"}, {"components", {{{"type", "RectTransform"}, {"size", {10, 10}}}}}},
        label}}};
  // Arrays compare by position, so the order of components and children counts, while the order of
  // keys within an object does not.
  EXPECT_EQ(okBtn, expected) << okBtn.dump(2);
  // The two children named "label" differ only in position, y 6 and y -30, and both must survive:
  // equal names are not merged.
  EXPECT_EQ(platform::expandTemplates(scene["objects"][1])["children"][1],
            json::parse(R"({"name": "plainBtn", "position": [540, 600, 0],
              "components": [{"type": "RectTransform", "size": [200, 80]},
                             {"type": "Image", "imageType": "sliced", "sprite": "Sprites/btn_yellow"},
                             {"type": "Image", "sprite": "Sprites/white"}],
              "children": [{"name": "label", "position": [0, 6, 0], "components": [
                              {"type": "RectTransform", "size": [100, 40]},
                              {"type": "Text", "fontSize": 40, "outline": 5, "text": "label"}]},
                           {"name": "label", "position": [0, -30, 0], "components": [
                              {"type": "RectTransform", "size": [100, 40]},
                              {"type": "Text", "fontSize": 40, "outline": 5, "text": "label"}]}]})"))
      << "an instance that changes nothing is the template under its own name and place";
}

// Follows the same fixture through a full load, so that names, texts, sprites and the active flag
// are checked on live objects instead of on JSON.
TEST(SceneTemplateTest, TheSceneIsBuiltFromTheChangedTemplates) {
  testsupport::FixtureRoots roots;
  teeter::Harness h;
  // Created before the load so that it is there to receive whatever the load reports.
  platform::LoadProblemLog problems;
  h.load("TemplateOverrides");
  EXPECT_TRUE(problems.problems().empty());
  GameObject* okBtn = h.find("okBtn");
  ASSERT_NE(okBtn, nullptr);
  EXPECT_EQ(childNames(*okBtn), (std::vector<std::string>{"okText", "label", "badge", "label"}));
  ASSERT_NE(h.find("okText"), nullptr);
  const auto* text = h.find("okText")->getComponent<platform::Text>();
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->text(), "OK");
  EXPECT_EQ(text->fontSize(), 40);
  // Taken by index because two children are called "label"; a search by name could not say which
  // one is meant. This is the one given "active": false.
  EXPECT_FALSE(okBtn->children()[1]->activeSelf());
  // The expected JSON above gives okBtn three Images. Finding btn_blue here means that
  // getComponent returns the first of them.
  const auto* image = okBtn->getComponent<platform::Image>();
  ASSERT_NE(image, nullptr);
  ASSERT_NE(image->sprite(), nullptr);
  EXPECT_EQ(image->sprite()->name, "btn_blue");
  EXPECT_EQ(image->type(), platform::ImageType::Sliced);
  ASSERT_NE(h.find("plainBtn"), nullptr);
  EXPECT_EQ(childNames(*h.find("plainBtn")), (std::vector<std::string>{"label", "label"}));
}

// Each row pairs an entry with the exact message, built as file, object path and fault. In the
// cycle row CycleA leads to CycleB, whose child "b/a" asks for CycleA again, so CycleB is the file
// named and the chain reads A, B, A. The path starts at the root of the named file: "row/slot"
// does not mention "holder", the instance that led there.
TEST(SceneTemplateTest, AFileThatCannotBeBuiltIsRefusedNamingWhereTheFaultIs) {
  testsupport::FixtureRoots roots;
  // The entries are parsed from strings, so this scope supplies the file name that a fault in the
  // entry itself is reported under. A fault inside a template is reported under the template's
  // name instead.
  platform::LoadFileScope file("Scenes/TemplateTest");
  const struct {
    const char* entry;
    const char* message;
  } cases[] = {
      {R"({"name": "coin", "template": "Prefabs/TemplateNowhere"})",
       "Scenes/TemplateTest: object \"coin\": no template \"Prefabs/TemplateNowhere\""},
      // The fault is inside the template, so its own file is named.
      {R"({"name": "holder", "template": "Prefabs/TemplateBrokenInside"})",
       "Prefabs/TemplateBrokenInside: object \"row/slot\": no template \"Prefabs/TemplateNowhere\""},
      {R"({"name": "loop", "template": "Prefabs/TemplateCycleA"})",
       "Prefabs/TemplateCycleB: object \"b/a\": template \"Prefabs/TemplateCycleA\" uses itself "
       "(Prefabs/TemplateCycleA -> Prefabs/TemplateCycleB -> Prefabs/TemplateCycleA)"},
      {R"({"name": "x", "rename": "y"})",
       "Scenes/TemplateTest: object \"x\": \"rename\" renames only a child taken from a template"},
      {R"({"name": "x", "children": [{"name": "y", "rename": "z"}]})",
       "Scenes/TemplateTest: object \"x/y\": \"rename\" renames only a child taken from a template"},
      {R"({"name": "x", "template": "Prefabs/TemplateLabel", "rename": "y"})",
       "Scenes/TemplateTest: object \"x\": \"rename\" renames only a child taken from a template"},
      {R"({"name": "x", "template": 3})",
       "Scenes/TemplateTest: object \"x\": \"template\" must be a path such as \"Prefabs/ui/button\""},
      {R"({"name": "x", "components": {"type": "Image"}})",
       "Scenes/TemplateTest: object \"x\": \"components\" must be a list"},
  };
  for (const auto& c : cases) {
    try {
      platform::expandTemplates(json::parse(c.entry));
      // Reached only when nothing was thrown. ADD_FAILURE does not end the test, so the remaining
      // rows still run.
      ADD_FAILURE() << c.entry << " was not refused";
    } catch (const platform::SceneFileError& e) {
      // The text from what() and the message of the structured problem must be the same string.
      EXPECT_EQ(std::string(e.what()), c.message) << c.entry;
      EXPECT_EQ(e.problem().message(), c.message);
    }
  }
}

TEST(SceneTemplateTest, AMissingTemplateRefusesTheWholeScene) {
  testsupport::FixtureRoots roots;
  teeter::Harness h;
  try {
    h.load("TemplateUsesBroken");
    ADD_FAILURE() << "the scene loaded";
  } catch (const platform::SceneFileError& e) {
    // The scene loaded is TemplateUsesBroken, yet the problem names the template that holds the
    // bad reference. File, object and fault are separate fields here, while the test above checks
    // them joined into one message.
    EXPECT_EQ(e.problem().file, "Prefabs/TemplateBrokenInside");
    EXPECT_EQ(e.problem().object, "row/slot");
    EXPECT_EQ(e.problem().what, "no template \"Prefabs/TemplateNowhere\"");
  }
  EXPECT_EQ(h.find("Main Camera"), nullptr) << "nothing of a refused scene is built";
}

// A missing sprite, unlike a missing template, does not stop the build: the load does not throw
// and instantiate still returns an object, with one problem logged each time.
TEST(SceneTemplateTest, ProblemsWhileBuildingNameTheSceneOrTheTemplate) {
  testsupport::FixtureRoots roots({testsupport::fixturesFolder() / "contract"});
  teeter::Harness h;
  platform::LoadProblemLog problems;
  h.load("ContractMissingSprite");
  ASSERT_EQ(problems.problems().size(), 1u);
  EXPECT_EQ(problems.problems()[0].file, "Scenes/ContractMissingSprite");
  // Emptied so that the next count covers only what instantiate reports.
  problems.clear();
  ASSERT_NE(h.scene().instantiate("Prefabs/TemplateMissingSprite"), nullptr);
  ASSERT_EQ(problems.problems().size(), 1u);
  EXPECT_EQ(problems.problems()[0].file, "Prefabs/TemplateMissingSprite");
  EXPECT_EQ(problems.problems()[0].object, "badge");
}

}  // namespace
