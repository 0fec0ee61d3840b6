// The scene contract: every scene and template of the game loads without a load problem, and
// each kind of broken file is refused with a message naming the file, the object and what is
// missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/harness.h"
#include "fixtures/fixture_roots.h"
#include "support/scene_contract.h"

namespace {

using testsupport::describe;

TEST(SceneContractTest, EverySceneAndTemplateOfTheGameKeepsItsContract) {
  testsupport::FixtureRoots roots;
  teeter::Harness h;
  const std::vector<std::string> files = testsupport::scenesAndTemplatesIn(TEETER_RESOURCE_DIR);
  for (const char* expected : {"Scenes/GameScene", "Scenes/ChallengeScene", "Scenes/DuoScene",
                               "Prefabs/car21", "Prefabs/table/gear1"})
    ASSERT_NE(std::ranges::find(files, expected), files.end()) << expected;

  const std::vector<platform::LoadProblem> problems = testsupport::sceneContractProblems(h, files);
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << describe(problems);
}

TEST(SceneContractTest, EachBrokenFixtureIsRefusedWithItsMessage) {
  const std::filesystem::path folder = testsupport::fixturesFolder() / "contract";
  testsupport::FixtureRoots roots({folder});
  teeter::Harness h;
  // Each fixture's one problem, after "<file>: ". In the order the folder is listed.
  struct Case {
    const char* file;
    const char* problem;
  };
  const Case cases[] = {
      {"Scenes/ContractMissingObject",
       "object \"phyLayer\": required by showroomScript but not in the scene (or not active)"},
      {"Scenes/ContractMissingSound",
       "object \"dropSound\": AudioSource.clip: no sound \"Sounds/ContractNowhere\""},
      {"Scenes/ContractMissingSprite",
       "object \"bg\": SpriteRenderer.sprite: no sprite \"Sprites/ContractNowhere\""},
      {"Scenes/ContractMissingTemplate", "object \"coinRow/coin\": no template \"Prefabs/ContractNowhere\""},
      {"Scenes/ContractUnknownEnum",
       "object \"panel\": Image.imageType: unknown value \"slicd\" (known: simple, sliced, tiled, filled)"},
      {"Scenes/ContractUnknownHandler",
       "object \"Canvas/noThanksBtn\": Button.onClick: no handler \"noThankClick\" on the controller"},
      {"Prefabs/ContractBrokenSlot", "object \"slot/icon\": no template \"Prefabs/ContractNowhere\""},
  };
  std::string everyMessage;
  for (const Case& c : cases) {
    const std::string message = std::string(c.file) + ": " + c.problem;
    everyMessage += message + "\n";
    EXPECT_EQ(describe(testsupport::sceneContractProblems(h, c.file)), message + "\n");
  }
  // The check of a whole folder keeps going after a broken file: every problem in one list.
  EXPECT_EQ(describe(testsupport::sceneContractProblems(h, testsupport::scenesAndTemplatesIn(folder))),
            everyMessage);
}

}  // namespace
