// Every screen laid out on the whole screen of a phone, from 3:4 to 9:21, with and without a
// notch and a home bar: the top bars against the top of the safe area, the bottom controls
// against its bottom (as far from them as on a 9:16 screen, or nearer where a short screen
// shrinks the layout), the backgrounds and the masks of the panels over the whole screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/harness.h"
#include "app/run.h"
#include "platform/canvas.h"
#include "platform/clock.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/window_fit.h"
#include "support/scene_objects.h"

namespace {

using platform::GameObject;
using platform::Rect;

// The browser's canvas: the viewport itself for a portrait phone's shape, the nearest such shape
// between bars for any other.
TEST(PhoneScreenTest, AViewportOfAPhonesShapeIsTheScreenAnyOtherGetsBars) {
  struct Case {
    platform::PixelRect area, screen;
  };
  const Case cases[] = {
      {{0, 0, 390, 844}, {0, 0, 390, 844}},      // 9:19.5
      {{0, 0, 1080, 1440}, {0, 0, 1080, 1440}},  // 3:4, the widest
      {{0, 0, 900, 2100}, {0, 0, 900, 2100}},    // 9:21, the tallest
      {{0, 0, 1280, 800}, {340, 0, 600, 800}},   // a desktop browser's window: 3:4 between bars
      {{0, 0, 800, 800}, {100, 0, 600, 800}},    // square
      {{0, 0, 360, 1000}, {0, 80, 360, 840}},    // taller than 9:21: bars above and below
      {{0, 0, 0, 0}, {0, 0, 1, 1}},              // never empty
  };
  for (const Case& c : cases)
    EXPECT_EQ(platform::fitPhoneScreen(c.area), c.screen) << c.area.width << "x" << c.area.height;
}

// An anchored object follows the points of its parent's rectangle it is tied to.
TEST(PhoneScreenTest, AnAnchoredObjectFollowsItsParentsEdges) {
  struct Case {
    const char* what;
    platform::Anchors anchors;
    platform::Vec2 pivot;
    platform::Vec2 move, grow;
  };
  // A parent centred on its origin grows from 1080 x 1920 to 1080 x 2340, and its top comes
  // 100 lower (a notch): its top edge goes up 110, its bottom down 210.
  const Rect before{-540, -960, 1080, 1920}, now{-540, -1170, 1080, 2240};
  const Case cases[] = {
      {"top", {{0.5f, 1}, {0.5f, 1}}, {0.5f, 0.5f}, {0, 110}, {0, 0}},
      {"bottom", {{0.5f, 0}, {0.5f, 0}}, {0.5f, 0.5f}, {0, -210}, {0, 0}},
      {"middle", {}, {0.5f, 0.5f}, {0, -50}, {0, 0}},
      {"stretched", {{0, 0}, {1, 1}}, {0.5f, 0.5f}, {0, -50}, {0, 320}},
      {"stretched, pivot at its bottom", {{0, 0}, {1, 1}}, {0.5f, 0}, {0, -210}, {0, 320}},
      {"the lower half", {{0, 0}, {1, 0.5f}}, {0.5f, 0.5f}, {0, -130}, {0, 160}},
  };
  for (const Case& c : cases) {
    const platform::AnchoredChange change = platform::anchoredChange(c.anchors, c.pivot, before, now);
    EXPECT_EQ(change.move, c.move) << c.what;
    EXPECT_EQ(change.grow, c.grow) << c.what;
  }
}

// The camera sees as wide as on a 9:16 screen from a taller one, with the view's bottom where
// it was and more above; a wider screen sees as high, with more at the sides.
TEST(PhoneScreenTest, ATallScreenSeesTheSameWorldWidthAndMoreSkyAbove) {
  teeter::Harness h({.width = 540, .height = 960});
  h.load("GameScene");
  const platform::Camera& camera = *h.scene().mainCamera();
  const platform::Vec3 tableCorner{-2.5f, -5.0f, 0.0f};
  const platform::Vec3 nineSixteen = camera.worldToScreenPoint(tableCorner);
  platform::setScreenSize({540, 1170});
  const platform::Vec3 tall = camera.worldToScreenPoint(tableCorner);
  EXPECT_NEAR(tall.x, nineSixteen.x, 1e-3f);
  EXPECT_NEAR(tall.y, nineSixteen.y, 1e-3f) << "the table stays as far from the bottom";
  const platform::Vec3 top = camera.screenToWorldPoint({270.0f, 1170.0f, 10.0f});
  EXPECT_GT(top.y, 10.0f * std::tan(platform::degToRad(30.0f)) + 1.5f) << "more sky above";
  platform::setScreenSize({1080, 1440});
  const platform::Vec3 wide =
      camera.worldToScreenPoint({0.0f, 10.0f * std::tan(platform::degToRad(30.0f)), 0.0f});
  EXPECT_NEAR(wide.y, 1440.0f, 1e-2f) << "the top of a 9:16 view is the top of a wide one";
  platform::setScreenSize({540, 960});
}

// The layout follows the screen when it changes shape or gains insets while a scene runs, and
// comes back to the same places when the screen does.
TEST(PhoneScreenTest, TheLayoutFollowsAScreenThatChangesAndComesBack) {
  teeter::Harness h({.width = 540, .height = 960});
  h.load("GameScene");
  h.step(60);
  GameObject& bar = testsupport::sceneObject(h.scene(), "gameUpPanel");
  GameObject& rotate = testsupport::sceneObject(h.scene(), "rotateBtn");
  const platform::Vec3 barAt = bar.position(), rotateAt = rotate.position();
  platform::setScreenSize({540, 1170});
  platform::setSafeInsets({.top = 40});
  h.step(1);
  const Rect r = platform::rectOf(bar).screenRect();
  EXPECT_NEAR(r.y + r.height, 1130.0f, 0.5f);
  EXPECT_NEAR(rotate.position().y, rotateAt.y, 0.5f) << "the bottom controls stay where they were";
  platform::setScreenSize({540, 960});
  platform::setSafeInsets({});
  h.step(1);
  EXPECT_NEAR(bar.position().y, barAt.y, 1e-3f);
  EXPECT_NEAR(rotate.position().y, rotateAt.y, 1e-3f);
}

struct Shape {
  int width, height;
  platform::SafeInsets insets;
};

// 3:4, 9:16, 9:19.5, 9:20.3, 9:21 and the phones of a test bench, bare and with the insets
// their browsers report (a notch or a punch hole on top, a home bar below).
const Shape kShapes[] = {
    {1080, 1440, {}},
    {360, 640, {}},
    {390, 844, {}},
    {412, 915, {}},
    {540, 1170, {}},
    {360, 840, {}},
    {390, 844, {.top = 47, .bottom = 34}},
    {412, 915, {.top = 24}},
    {1170, 2532, {.top = 141, .bottom = 102}},
};

struct SceneCase {
  const char* scene;
  std::vector<const char*> top;     // against the top of the safe area
  std::vector<const char*> bottom;  // against its bottom
  // Interface pictures that together cover the screen.
  std::vector<const char*> backgrounds;
  // Masks over the whole screen behind a panel, shown or not.
  std::vector<const char*> masks;
  // Panels that stay inside the safe area, shown or not.
  std::vector<const char*> panels;
  bool worldBackground = false;  // the play field's sky and hills cover the screen
  float settleSeconds = 2.5f;    // the entrance is over
};

const SceneCase kScenes[] = {
    {.scene = "BootScene", .backgrounds = {"bootCover"}, .settleSeconds = 0.0f},
    {.scene = "MainScene",
     .top = {"settingBtn", "mainColdPanel"},
     .backgrounds = {"menuBg", "menuSky"},
     .masks = {"blankImage", "qiandaoBlankBG"},
     .panels = {"qiandaoPanel", "challengeBtn"}},
    {.scene = "MatchScene",
     .top = {"titleImg"},
     .bottom = {"searchPlate"},
     .backgrounds = {"matchBg", "matchSky"},
     .panels = {"myScore", "oppentScore"}},
    {.scene = "GameScene",
     .top = {"gameUpPanel", "roundPanel"},
     .bottom = {"rotateBtn", "expressionPanel"},
     .masks = {"resultPanel", "maskPanel"},
     .panels = {"winPanel/body", "losePanel/body"},
     .worldBackground = true},
    {.scene = "ChallengeScene",
     .top = {"gameUpPanel", "roundPanel"},
     .bottom = {"rotateBtn", "advItemBtn"},
     .masks = {"resultPanel", "recordPanel", "maskPanel"},
     .panels = {"resultUpPanel"},
     .worldBackground = true},
    {.scene = "ShopScene",
     .top = {"shopTitle", "backBtn"},
     .bottom = {"cjBtn", "advButton"},
     .backgrounds = {"shopBg", "shopSky"},
     .masks = {"maskPanel"}},
    {.scene = "RankScene", .top = {"topBar", "backBtn"}, .backgrounds = {"rankBg", "rankSky"}},
};

// Reference pixels the object stands below the top of the safe area and above its bottom, and
// its height.
struct Gaps {
  float top = 0.0f;
  float bottom = 0.0f;
  float height = 0.0f;
};

class PhoneLayoutTest : public ::testing::TestWithParam<SceneCase> {
 protected:
  struct Shown {
    teeter::Harness* h = nullptr;
    GameObject& object(const std::string& nameOrPath) {
      if (nameOrPath.find('/') == std::string::npos)
        return testsupport::sceneObject(h->scene(), nameOrPath.c_str());
      GameObject* found = nullptr;
      h->scene().forEachObject([&](GameObject& o) {
        const std::string path = o.path();
        if (!found && path.size() >= nameOrPath.size() &&
            path.compare(path.size() - nameOrPath.size(), nameOrPath.size(), nameOrPath) == 0)
          found = &o;
      });
      if (!found) throw std::runtime_error("no object " + nameOrPath);
      return *found;
    }
    Rect rect(const std::string& name) { return platform::rectOf(object(name)).screenRect(); }
  };

  // The scene on `shape`, its entrance over.
  static std::unique_ptr<teeter::Harness> open(const SceneCase& c, const Shape& shape) {
    auto h = std::make_unique<teeter::Harness>(
        teeter::HarnessOptions{.width = shape.width, .height = shape.height, .safeInsets = shape.insets});
    teeter::prepareProfile(h->prefs(), {2027, 3, 3, 9, 0, 0}, 5);
    h->load(c.scene);
    h->stepSeconds(c.settleSeconds);
    return h;
  }

  static Gaps gapsOf(const Rect& r, const Shape& shape) {
    const float perPixel = platform::kReferenceWidth / static_cast<float>(shape.width);
    const float safeTop = static_cast<float>(shape.height - shape.insets.top);
    return {(safeTop - (r.y + r.height)) * perPixel,
            (r.y - static_cast<float>(shape.insets.bottom)) * perPixel, r.height * perPixel};
  }
};

TEST_P(PhoneLayoutTest, BarsKeepToTheEdgesAndBackgroundsCoverTheScreen) {
  const SceneCase& c = GetParam();
  // The gaps of the layout as it is written, on a 9:16 screen.
  std::map<std::string, Gaps> written;
  {
    const Shape nineSixteen{540, 960, {}};
    auto h = open(c, nineSixteen);
    Shown shown{h.get()};
    for (const auto* list : {&c.top, &c.bottom})
      for (const char* name : *list) written[name] = gapsOf(shown.rect(name), nineSixteen);
  }
  for (const Shape& shape : kShapes) {
    const std::string where = std::string(c.scene) + " at " + std::to_string(shape.width) + "x" +
                              std::to_string(shape.height) + " (insets " + std::to_string(shape.insets.top) +
                              " above, " + std::to_string(shape.insets.bottom) + " below)";
    auto h = open(c, shape);
    Shown shown{h.get()};
    const float w = static_cast<float>(shape.width), hgt = static_cast<float>(shape.height);
    // A reference pixel of slack, for the rounding of positions, and what a control that a short
    // screen shrinks about its middle leaves between its edge and the screen's.
    const auto slack = [&](const char* name, const Gaps& gaps) {
      return 1.0f + std::max(0.0f, written[name].height - gaps.height) / 2.0f;
    };
    for (const char* name : c.top) {
      const Gaps gaps = gapsOf(shown.rect(name), shape);
      EXPECT_GE(gaps.top, -1.0f) << name << " reaches into the notch, " << where;
      EXPECT_LE(gaps.top, written[name].top + slack(name, gaps)) << name << " stands off the top, " << where;
    }
    for (const char* name : c.bottom) {
      const Gaps gaps = gapsOf(shown.rect(name), shape);
      EXPECT_GE(gaps.bottom, -1.0f) << name << " reaches into the home bar, " << where;
      EXPECT_LE(gaps.bottom, written[name].bottom + slack(name, gaps))
          << name << " stands off the bottom, " << where;
    }
    const Rect safe{static_cast<float>(shape.insets.left), static_cast<float>(shape.insets.bottom),
                    w - static_cast<float>(shape.insets.left + shape.insets.right),
                    hgt - static_cast<float>(shape.insets.top + shape.insets.bottom)};
    for (const char* name : c.panels) {
      const Rect r = shown.rect(name);
      EXPECT_TRUE(r.x >= safe.x - 1.0f && r.y >= safe.y - 1.0f &&
                  r.x + r.width <= safe.x + safe.width + 1.0f &&
                  r.y + r.height <= safe.y + safe.height + 1.0f)
          << name << " leaves the safe area, " << where;
    }
    // Points over the whole screen, its edges included.
    std::vector<platform::Vec2> points;
    for (int i = 0; i <= 8; ++i)
      for (int j = 0; j <= 16; ++j)
        points.push_back({0.5f + (w - 1.0f) * i / 8.0f, 0.5f + (hgt - 1.0f) * j / 16.0f});
    for (const char* name : c.masks) {
      const Rect r = shown.rect(name);
      for (const platform::Vec2 p : points)
        EXPECT_TRUE(r.contains(p)) << name << " leaves " << p.x << "," << p.y << " bare, " << where;
    }
    if (!c.backgrounds.empty()) {
      std::vector<Rect> pictures;
      for (const char* name : c.backgrounds) pictures.push_back(shown.rect(name));
      for (const platform::Vec2 p : points)
        EXPECT_TRUE(
            std::any_of(pictures.begin(), pictures.end(), [&](const Rect& r) { return r.contains(p); }))
            << "no background at " << p.x << "," << p.y << ", " << where;
    }
    if (c.worldBackground) {
      // The backdrop's pictures as the camera shows them, up to the top of their sky (the camera
      // clears the screen above it in the sky's colour).
      const platform::Camera* camera = h->scene().mainCamera();
      ASSERT_NE(camera, nullptr);
      std::vector<Rect> pictures;
      float skyTop = 0.0f;
      std::function<void(GameObject&)> collect = [&](GameObject& o) {
        if (const auto* r = o.getComponent<platform::SpriteRenderer>()) {
          const platform::Bounds b = r->bounds();
          const platform::Vec3 lo = camera->worldToScreenPoint(b.min), hi = camera->worldToScreenPoint(b.max);
          pictures.push_back({lo.x, lo.y, hi.x - lo.x, hi.y - lo.y});
          skyTop = std::max(skyTop, hi.y);
        }
        for (const auto& child : o.children()) collect(*child);
      };
      collect(shown.object("bg"));
      for (const platform::Vec2 p : points) {
        if (p.y >= skyTop) continue;
        EXPECT_TRUE(
            std::any_of(pictures.begin(), pictures.end(), [&](const Rect& r) { return r.contains(p); }))
            << "no backdrop at " << p.x << "," << p.y << ", " << where;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, PhoneLayoutTest, ::testing::ValuesIn(kScenes),
                         [](const ::testing::TestParamInfo<SceneCase>& shown) {
                           return std::string(shown.param.scene);
                         });

}  // namespace
