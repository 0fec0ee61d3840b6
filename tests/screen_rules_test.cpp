// The rules several screens share: the settings panel's toggle and the wide-screen test.
#include <gtest/gtest.h>

#include <optional>

#include "effects/screen_rules.h"

namespace {

using namespace teeter;

// The panel rests at exactly 0 or 1 and the target is the other end. Values as close as 0.001 and
// 0.999 still count as moving and give no target.
TEST(ScreenRules, SettingPanelTogglesOnlyWhenItRests) {
  EXPECT_EQ(settingPanelTarget(0.0f), 1.0f);
  EXPECT_EQ(settingPanelTarget(1.0f), 0.0f);
  for (float moving : {0.001f, 0.5f, 0.999f}) EXPECT_EQ(settingPanelTarget(moving), std::nullopt) << moving;
}

// The ratio is height over width: 1620/1080 is exactly 1.5 and still wide, 1621 is not. A width of
// zero is not wide.
TEST(ScreenRules, WideScreenIsARatioOfOneAndAHalfOrLess) {
  const struct {
    int width, height;
    bool wide;
  } cases[] = {
      {720, 1080, true}, {1080, 1620, true}, {1080, 1621, false}, {1080, 1920, false},
      {540, 960, false}, {1920, 1080, true}, {0, 1080, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(isWideScreen(c.width, c.height), c.wide) << c.width << "x" << c.height;
}

}  // namespace
