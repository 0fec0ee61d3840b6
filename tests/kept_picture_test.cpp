// A window keeps its picture between frames and draws again only where the frame's calls
// changed: after any run of frames the kept picture is the one a whole frame draws.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "app/harness.h"
#include "platform/frame_ops.h"
#include "platform/render.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "support/temp_folder.h"
#include "support/versus_match.h"

namespace {

// The pixels of a PNG, or an empty string.
std::string pixelsOf(const std::filesystem::path& file) {
  // A file that cannot be loaded gives an empty string, so two failed loads would compare equal;
  // the test checks that one result is not empty before it compares.
  SDL_Surface* loaded = IMG_Load(file.c_str());
  if (!loaded) return {};
  // The conversion fixes four bytes a pixel, whatever format the PNG was loaded in, which the row
  // length below counts on.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  std::string pixels;
  // Rows are copied one at a time because pitch may be larger than the width times four, and the
  // padding bytes are not part of the picture.
  for (int y = 0; y < rgba->h; ++y)
    pixels.append(static_cast<const char*>(rgba->pixels) + y * rgba->pitch, static_cast<size_t>(rgba->w) * 4);
  SDL_FreeSurface(rgba);
  return pixels;
}

struct Case {
  const char* what;
  const char* scene;
  int width, height;
  // May be null for a scene that changes by itself; the loop tests it before calling.
  std::function<void(teeter::Harness&, int)> beforeTick;  // what the player does at tick N
};

TEST(KeptPictureTest, AfterFramesOfChangesTheKeptPictureIsTheWholeFrame) {
  const Case cases[] = {
      {"the idle main menu: clouds and the rank button's halo", "MainScene", 389, 691, nullptr},
      {"a car dragged across the challenge and dropped", "ChallengeScene", 540, 960,
       [](teeter::Harness& h, int tick) {
         // The drag runs 8 units a tick: x is 548 at tick 71 and 1012 at tick 129, then the
         // release lands at 1020, one more step along.
         if (tick == 70) h.down(540, 1100);
         if (tick > 70 && tick < 130) h.move(540.0f + 8.0f * static_cast<float>(tick - 70), 1100);
         if (tick == 130) h.up(1020, 1100);
       }},
      {"a wide window: the picture between bars", "MainScene", 960, 540, nullptr},
  };
  testsupport::TempFolder folder{"teeter-kept-picture"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    teeter::Harness h({.width = c.width, .height = c.height, .phoneScreen = false});
    testsupport::prepareOneCarProfile(h.prefs());
    h.load(c.scene);
    // The output is the window and the picture is the game's screen. Where their shapes differ, as
    // in the wide case, bars fill the rest.
    platform::FrameRenderer kept({.headless = true,
                                  .output = {c.width, c.height},
                                  .picture = platform::screenSize(),
                                  .keepsPicture = true});
    // Every tick is drawn, since each draw builds on the picture the one before left; drawing only
    // the last tick would try a single change instead of 240 in a row.
    for (int tick = 0; tick < 240; ++tick) {
      if (c.beforeTick) c.beforeTick(h, tick);
      h.step();
      kept.draw(h.scene());
    }
    const std::filesystem::path partly = folder.path() / "partly.png", whole = folder.path() / "whole.png";
    ASSERT_TRUE(kept.saveScreenshot(partly.string()));
    // Forgets what was kept, so the next draw is a whole one. The scene is not stepped in between,
    // so both screenshots show the same moment.
    kept.invalidate();
    kept.draw(h.scene());
    ASSERT_TRUE(kept.saveScreenshot(whole.string()));
    const std::string partlyPixels = pixelsOf(partly);
    ASSERT_FALSE(partlyPixels.empty());
    // Compared inside EXPECT_TRUE so that a failure prints the message and not megabytes of raw
    // pixels.
    EXPECT_TRUE(partlyPixels == pixelsOf(whole)) << "the kept picture differs from a whole frame";
    // And a whole frame kept is the frame drawn straight to the screen.
    const std::filesystem::path straight = folder.path() / "straight.png";
    platform::FrameRenderer direct(
        {.headless = true, .output = {c.width, c.height}, .picture = platform::screenSize()});
    direct.draw(h.scene());
    ASSERT_TRUE(direct.saveScreenshot(straight.string()));
    EXPECT_TRUE(pixelsOf(straight) == pixelsOf(whole)) << "the kept picture differs from the screen's";
  }
}

// Only the calls that differ are drawn again: a cloud that moved, where it was and where it is.
TEST(KeptPictureTest, OnlyTheCallsThatDifferAreDrawnAgain) {
  const SDL_Rect whole{0, 0, 400, 700};
  // A 20 by 10 rectangle as two triangles, with its top left corner at (x, y).
  auto quad = [](float x, float y) {
    std::vector<SDL_Vertex> v;
    for (auto [dx, dy] :
         {std::pair{0.0f, 0.0f}, {20.0f, 0.0f}, {20.0f, 10.0f}, {0.0f, 0.0f}, {20.0f, 10.0f}, {0.0f, 10.0f}})
      v.push_back({{x + dx, y + dy}, {255, 255, 255, 255}, {0, 0}});
    return platform::geometryOp(nullptr, v);
  };
  struct Step {
    const char* what;
    std::vector<platform::DrawOp> before, now;
    std::vector<SDL_Rect> areas;
  };
  // An expected area is the shape's bounds grown by one pixel on each side and cut to the picture:
  // a quad at (200, 300) gives {199, 299, 22, 12}, one at (0, 0) gives {0, 0, 21, 11}. New places
  // come before old ones. Places that overlap become one area: x 100 to 120 and 103 to 123 give 99
  // to 124, 25 wide. The last case covers about 86 percent of the picture and is answered with all
  // of it.
  const Step steps[] = {
      {"nothing moved", {quad(0, 0), quad(100, 100)}, {quad(0, 0), quad(100, 100)}, {}},
      {"one moved apart",
       {quad(0, 0), quad(100, 100)},
       {quad(0, 0), quad(200, 300)},
       {{199, 299, 22, 12}, {99, 99, 22, 12}}},
      {"one moved a little: the two places in one", {quad(100, 100)}, {quad(103, 100)}, {{99, 99, 25, 12}}},
      {"one came, one went", {quad(0, 0)}, {quad(50, 50)}, {{49, 49, 22, 12}, {0, 0, 21, 11}}},
      {"most of the picture",
       {},
       {platform::geometryOp(nullptr, {{{0, 0}, {}, {}}, {{400, 0}, {}, {}}, {{400, 600}, {}, {}}})},
       {whole}},
  };
  for (const Step& s : steps) {
    const std::vector<SDL_Rect> areas = platform::changedAreas(s.before, s.now, whole);
    // The sizes must agree before the loop indexes both lists; the order of the areas counts too.
    ASSERT_EQ(areas.size(), s.areas.size()) << s.what;
    for (size_t i = 0; i < areas.size(); ++i) {
      EXPECT_EQ(areas[i].x, s.areas[i].x) << s.what;
      EXPECT_EQ(areas[i].y, s.areas[i].y) << s.what;
      EXPECT_EQ(areas[i].w, s.areas[i].w) << s.what;
      EXPECT_EQ(areas[i].h, s.areas[i].h) << s.what;
    }
  }
}

}  // namespace
