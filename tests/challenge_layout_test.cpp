// The challenge's play screen on windows and phones of every shape: the hovering car stays clear
// of the round counter and the top bar wherever the spawn rule puts it before the first shift,
// and the "next" frame stands whole inside the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/harness.h"
#include "challenge/challenge_script.h"
#include "foundation/resource_paths.h"
#include "platform/canvas.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "support/scene_objects.h"
#include "support/versus_match.h"

namespace {

using platform::Rect;

struct Shape {
  int width, height;
  platform::SafeInsets insets;
};

// The 389-pixel window of a 768-pixel display, 9:16, 3:4 and the tall phones, with a notch.
const Shape kShapes[] = {
    {389, 692, {}}, {540, 960, {}}, {1080, 1440, {}}, {390, 844, {}},
    {360, 840, {}}, {412, 915, {}}, {600, 800, {}},   {390, 844, {.top = 47, .bottom = 34}},
};

bool meet(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

std::string named(const Shape& s) { return std::to_string(s.width) + "x" + std::to_string(s.height); }

class ChallengeLayoutTest : public ::testing::TestWithParam<Shape> {
 protected:
  void SetUp() override {
    platform::setSafeInsets(GetParam().insets);
    testsupport::prepareOneCarProfile(h.prefs());
    h.load("ChallengeScene");
    h.stepSeconds(1.0f);
  }
  void TearDown() override { platform::setSafeInsets({}); }

  Rect screenRect(const char* name) {
    return platform::rectOf(testsupport::sceneObject(h.scene(), name)).screenRect();
  }
  teeter::StackingField& field() {
    return h.scene().mainCameraObject()->getComponent<teeter::challengeScript>()->field;
  }

  teeter::Harness h{{.width = GetParam().width, .height = GetParam().height}};
};

// Every car hovers at the spawn baseline, which rises with the tower to the stack height that
// starts the first shift plus the clearance above it. Dragged anywhere across the screen at
// that height, no car meets the round counter, the wind sign or the top bar.
TEST_P(ChallengeLayoutTest, TheHoveringCarStaysClearOfTheCountersUpToTheFirstShift) {
  const Shape& s = GetParam();
  teeter::StackingField& f = field();
  const float highest = f.tableY + f.limitY3V + f.upHeight;
  const platform::Camera& camera = *h.scene().mainCamera();
  platform::GameObject* pool = f.poolObject();
  ASSERT_NE(pool, nullptr);
  const Rect counters[] = {screenRect("roundPanel"), screenRect("gameUpPanel"), screenRect("windIcon")};
  const char* counterNames[] = {"the round counter", "the top bar", "the wind sign"};
  for (int car = 1; car <= teeter::kCarCount; ++car) {
    platform::GameObject* piece = h.scene().instantiate(teeter::carTemplate(car), pool);
    ASSERT_NE(piece, nullptr) << car;
    const float half = 0.5f * (piece->getComponent<platform::SpriteRenderer>()->bounds().max.y -
                               piece->getComponent<platform::SpriteRenderer>()->bounds().min.y);
    for (float baseline : {0.0f, highest - 1.0f, highest - 0.01f}) {
      for (float x = 0.0f; x <= static_cast<float>(s.width); x += static_cast<float>(s.width) / 8.0f) {
        const float worldX = camera.screenToWorldPoint({x, 0.0f, -camera.gameObject().position().z}).x;
        piece->setPosition({worldX, baseline, 0.0f});
        const platform::Bounds b = piece->getComponent<platform::SpriteRenderer>()->bounds();
        const platform::Vec3 low = camera.worldToScreenPoint(b.min), high = camera.worldToScreenPoint(b.max);
        const Rect shown{low.x, low.y, high.x - low.x, high.y - low.y};
        for (size_t i = 0; i < std::size(counters); ++i)
          EXPECT_FALSE(meet(shown, counters[i]))
              << named(s) << ": car " << car << " (half height " << half << ") at baseline " << baseline
              << ", screen x " << x << ", top " << high.y << " meets " << counterNames[i] << " from "
              << counters[i].y;
      }
    }
    h.scene().destroy(*piece);
    h.step();
  }
}

// The frame and the car in it stand inside the screen and its safe area, 12 reference pixels
// from each edge at least, and inside the top bar beside its other parts.
TEST_P(ChallengeLayoutTest, TheNextCarFrameStandsWholeInsideTheScreen) {
  const Shape& s = GetParam();
  const float margin = 12.0f * platform::Canvas::scaleFactor();
  const Rect bar = screenRect("gameUpPanel");
  for (const char* name : {"nextCarFrame", "nextCarImg"}) {
    const Rect r = screenRect(name);
    EXPECT_GE(r.x, margin - 0.5f) << named(s) << " " << name;
    EXPECT_LE(r.x + r.width, static_cast<float>(s.width) - margin + 0.5f) << named(s) << " " << name;
    EXPECT_LE(r.y + r.height, static_cast<float>(s.height - s.insets.top) - margin + 0.5f)
        << named(s) << " " << name;
    EXPECT_GE(r.y, bar.y - 0.5f) << named(s) << " " << name << " hangs below the top bar";
  }
  const Rect frame = screenRect("nextCarFrame");
  for (const char* other : {"bestPlate", "settingBtn"})
    EXPECT_FALSE(meet(frame, screenRect(other))) << named(s) << ": the frame meets " << other;
}

INSTANTIATE_TEST_SUITE_P(Shapes, ChallengeLayoutTest, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& shown) {
                           return named(shown.param) + (shown.param.insets.top ? "_notch" : "");
                         });

}  // namespace
