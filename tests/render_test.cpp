// Drawing, checked on the pixels of rendered frames: mirrored sprites and images, and cameras
// drawn in depth order with their clear flags and the canvases they draw.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/harness.h"
#include "fixtures/fixture_roots.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "support/temp_folder.h"

namespace {

using platform::GameObject;
using platform::Vec3;

struct Rgb {
  int r = 0, g = 0, b = 0;
  friend bool operator==(Rgb, Rgb) = default;
};

constexpr Rgb kRed{255, 0, 0}, kBlue{0, 0, 255}, kGreen{0, 255, 0}, kYellow{255, 255, 0};
constexpr Rgb kBlack{0, 0, 0}, kGrey{128, 128, 128};

std::string describe(Rgb c) {
  return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) + ")";
}

// A 64 x 64 sprite whose quadrants tell every mirroring apart: red top left, blue top right,
// green bottom left, yellow bottom right.
void writeQuadrantSprite(const std::filesystem::path& file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  auto fill = [&](int x, int y, Rgb c) {
    SDL_Rect r{x, y, 32, 32};
    SDL_FillRect(s, &r, SDL_MapRGBA(s->format, c.r, c.g, c.b, 255));
  };
  fill(0, 0, kRed);  // image rows grow downwards: y 0 is the top
  fill(32, 0, kBlue);
  fill(0, 32, kGreen);
  fill(32, 32, kYellow);
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
}

// The last rendered frame's pixels.
class Frame {
 public:
  Frame(teeter::Harness& h, const std::filesystem::path& file) {
    h.engine().render();
    if (!h.engine().saveScreenshot(file.string())) return;
    if (SDL_Surface* loaded = IMG_Load(file.c_str())) {
      surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(loaded);
    }
  }
  ~Frame() { SDL_FreeSurface(surface_); }
  Frame(const Frame&) = delete;
  Frame& operator=(const Frame&) = delete;

  bool ok() const { return surface_ != nullptr; }
  // The colour at a screen point (pixels, origin bottom-left).
  Rgb at(int x, int y) const {
    const auto* row = static_cast<const Uint8*>(surface_->pixels) + (surface_->h - 1 - y) * surface_->pitch;
    const Uint8* p = row + x * 4;
    return {p[0], p[1], p[2]};
  }

 private:
  SDL_Surface* surface_ = nullptr;
};

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    std::filesystem::create_directories(art.path() / "Sprites");
    writeQuadrantSprite(art.path() / "Sprites/renderQuadrants.png");
    h.load("CoreRender");
  }

  // A world sprite of the quadrant picture, 2.56 units wide.
  GameObject& worldSprite(const std::string& name, Vec3 position) {
    GameObject& o = h.scene().createObject(name);
    o.setLocalPosition(position);
    o.setLocalScale({4, 4, 1});
    o.addComponent<platform::SpriteRenderer>().setSprite(platform::loadSprite("Sprites/renderQuadrants"));
    return o;
  }

  // An interface image of the quadrant picture, `size` reference pixels square.
  GameObject& image(const std::string& name, const std::string& canvas, Vec3 position, float size) {
    GameObject& o = h.scene().createObject(name, h.scene().find(canvas));
    o.setLocalPosition(position);
    platform::rectOf(o).setSize({size, size});
    o.addComponent<platform::Image>().setSprite(platform::loadSprite("Sprites/renderQuadrants"));
    return o;
  }

  testsupport::TempFolder art;
  testsupport::FixtureRoots roots{{art.path()}};
  teeter::Harness h;
};

// --- Mirroring ---

TEST_F(RenderTest, HalfTurnsAboutYAndXMirrorSpritesAndImagesAcrossTheMatchingAxis) {
  // The world sprite spans about 213 screen pixels around (270, 480); the image 200 pixels
  // around (270, 480) as well, drawn alone. Samples sit 50 pixels into each quadrant.
  struct Case {
    const char* what;
    Vec3 euler;
    Rgb topLeft, topRight, bottomLeft, bottomRight;
  };
  const Case cases[] = {
      {"plain", {0, 0, 0}, kRed, kBlue, kGreen, kYellow},
      {"about y", {0, 180, 0}, kBlue, kRed, kYellow, kGreen},
      {"about x", {180, 0, 0}, kGreen, kYellow, kRed, kBlue},
      {"about both", {180, 180, 0}, kYellow, kGreen, kBlue, kRed},
      {"about y, then a half turn about z", {0, 180, 180}, kGreen, kYellow, kRed, kBlue},
  };
  GameObject& sprite = worldSprite("sprite", {0, 0, 0});
  GameObject& picture = image("picture", "Canvas", {540, 960, 0}, 400);
  int shot = 0;
  for (bool onCanvas : {false, true}) {
    sprite.setActive(!onCanvas);
    picture.setActive(onCanvas);
    for (const Case& c : cases) {
      (onCanvas ? picture : sprite).setLocalEulerAngles(c.euler);
      h.step();
      Frame frame(h, art.path() / ("mirror" + std::to_string(shot++) + ".png"));
      ASSERT_TRUE(frame.ok());
      const std::string what = std::string(onCanvas ? "image " : "sprite ") + c.what;
      EXPECT_EQ(frame.at(220, 530), c.topLeft) << what << ": top left " << describe(frame.at(220, 530));
      EXPECT_EQ(frame.at(320, 530), c.topRight) << what << ": top right " << describe(frame.at(320, 530));
      EXPECT_EQ(frame.at(220, 430), c.bottomLeft) << what << ": bottom left " << describe(frame.at(220, 430));
      EXPECT_EQ(frame.at(320, 430), c.bottomRight)
          << what << ": bottom right " << describe(frame.at(320, 430));
    }
  }
}

}  // namespace
