// The scene contract: every scene and template of the game loads without a load problem, and
// each kind of broken file is refused with a message naming the file, the object and what is
// missing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/harness.h"
#include "fixtures/fixture_roots.h"
#include "support/scene_contract.h"

namespace {

using testsupport::describe;
using testsupport::sceneContractProblems;

TEST(SceneContractTest, EverySceneAndTemplateOfTheGameKeepsItsContract) {
  testsupport::FixtureRoots roots;
  teeter::Harness h;
  const std::vector<std::string> files = testsupport::scenesAndTemplatesIn(TEETER_RESOURCE_DIR);
  for (const char* expected :
       {"Scenes/GameScene", "Scenes/ChallengeScene", "Prefabs/car21", "Prefabs/table/gear1"})
    ASSERT_NE(std::ranges::find(files, expected), files.end()) << expected;

  std::vector<platform::LoadProblem> problems;
  for (const std::string& file : files)
    std::ranges::move(sceneContractProblems(h, file), std::back_inserter(problems));
  EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << describe(problems);
}

TEST(SceneContractTest, EachBrokenFixtureIsRefusedWithItsMessage) {
  testsupport::FixtureRoots roots({testsupport::fixturesFolder() / "contract"});
  teeter::Harness h;
  struct Case {
    const char* file;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"Scenes/ContractMissingObject",
       {"Scenes/ContractMissingObject: object \"phyLayer\": required by showroomScript but not in the scene "
        "(or "
        "not active)"}},
      {"Scenes/ContractUnknownHandler",
       {"Scenes/ContractUnknownHandler: object \"Canvas/noThanksBtn\": Button.onClick: no handler "
        "\"noThankClick\" "
        "on the controller"}},
      {"Scenes/ContractMissingTemplate",
       {"Scenes/ContractMissingTemplate: object \"coinRow\": no template \"Prefabs/ContractNowhere\""}},
      {"Prefabs/ContractBrokenSlot",
       {"Prefabs/ContractBrokenSlot: object \"slot\": no template \"Prefabs/ContractNowhere\""}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> messages;
    for (const platform::LoadProblem& p : sceneContractProblems(h, c.file)) messages.push_back(p.message());
    EXPECT_EQ(messages, c.messages) << c.file;
  }
}

}  // namespace
