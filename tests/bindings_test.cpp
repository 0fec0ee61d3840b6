// Declared bindings: a controller's object table resolved from its scene, its handler table
// registered by name, and each missing required object reported once as a load problem.
#include <gtest/gtest.h>

#include "platform/bindings.h"
#include "platform/load_check.h"
#include "platform/scene.h"

namespace {

using platform::GameObject;

struct Probe {
  platform::ObjectRef shown, hidden, optional, missing;
  int clicks = 0;
  void press() { ++clicks; }
};

constexpr platform::ObjectBinding<Probe> kProbeObjects[] = {
    {.member = &Probe::shown, .name = "shown"},
    {.member = &Probe::hidden, .name = "hidden", .mayBeInactive = true},
    {.member = &Probe::optional, .name = "nowhere", .required = false},
    {.member = &Probe::missing, .name = "alsoNowhere"},
};
constexpr platform::HandlerBinding<Probe> kProbeHandlers[] = {
    {.name = "pressClick", .method = &Probe::press},
};

TEST(BindingsTest, ResolvesTheTableAndReportsEachMissingRequiredNameOnce) {
  platform::Scene scene("Probe");
  GameObject& holder = scene.createObject("holder");
  scene.createObject("shown");
  scene.createObject("hidden").setActive(false);

  platform::LoadProblemLog problems;
  Probe probe;
  {
    platform::LoadFileScope file("Scenes/Probe");
    platform::bindObjects(scene, probe, kProbeObjects, "probeScript");
  }
  EXPECT_NE(probe.shown.lock(), nullptr);
  EXPECT_NE(probe.hidden.lock(), nullptr);
  EXPECT_EQ(probe.optional.lock(), nullptr);
  EXPECT_EQ(probe.missing.lock(), nullptr);
  ASSERT_EQ(problems.problems().size(), 1u);
  const platform::LoadProblem& p = problems.problems()[0];
  EXPECT_EQ(p.file, "Scenes/Probe");
  EXPECT_EQ(p.object, "alsoNowhere");
  EXPECT_NE(p.message().find("probeScript"), std::string::npos) << p.message();

  // An inactive object is not found by a row that needs an active one.
  platform::LoadProblemLog second;
  constexpr platform::ObjectBinding<Probe> activeOnly[] = {{.member = &Probe::shown, .name = "hidden"}};
  platform::bindObjects(scene, probe, activeOnly, "probeScript");
  EXPECT_EQ(probe.shown.lock(), nullptr);
  EXPECT_EQ(second.problems().size(), 1u);

  struct Holder : platform::Component {};
  auto& component = holder.addComponent<Holder>();
  platform::bindHandlers(component, probe, kProbeHandlers);
  EXPECT_TRUE(component.callMethod("pressClick"));
  EXPECT_EQ(probe.clicks, 1);
}

}  // namespace
