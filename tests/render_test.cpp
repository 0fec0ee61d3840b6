// Drawing, checked on the pixels of rendered frames: mirrored sprites and images, and cameras
// drawn in depth order with their clear flags and the canvases they draw.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/harness.h"
#include "fixtures/fixture_roots.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/event_system.h"
#include "platform/graphics.h"
#include "platform/particles.h"
#include "platform/render.h"
#include "platform/renderer.h"
#include "platform/scene.h"
#include "support/log_capture.h"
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
void PrintTo(Rgb c, std::ostream* out) { *out << describe(c); }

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

void writeWhiteSprite(const std::filesystem::path& file) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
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
    writeWhiteSprite(art.path() / "Sprites/renderWhite.png");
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

// The play background is laid beside and below itself, each copy mirrored so that the edges
// match. Drawn in software, such a mirrored copy ended a pixel short wherever its edge fell
// between pixels, and a line of the background showed between it and the picture it meets.
TEST_F(RenderTest, AMirroredCopyMeetsThePictureItIsLaidAgainst) {
  struct Case {
    const char* what;
    float scaleX, scaleY;  // the copy's mirroring
    bool beside;           // to the left of the picture, or above it
  };
  const Case cases[] = {
      {"mirrored about y, beside it", -1, 1, true},
      {"mirrored about x, beside it", 1, -1, true},
      {"mirrored about x, above it", 1, -1, false},
      {"turned half round, above it", -1, -1, false},
  };
  constexpr float kScale = 3.3f, kSide = 0.64f * kScale;  // world units; a pixel is about 0.012
  GameObject& picture = h.scene().createObject("picture");
  GameObject& copy = h.scene().createObject("copy");
  for (GameObject* o : {&picture, &copy})
    o->addComponent<platform::SpriteRenderer>().setSprite(platform::loadSprite("Sprites/renderWhite"));
  picture.setLocalScale({kScale, kScale, 1});
  int shot = 0;
  for (const Case& c : cases)
    for (int eighth = 0; eighth < 8; ++eighth) {  // the edges an eighth of a pixel further each time
      const Vec3 at{0.1f + 0.0015f * eighth, 0.07f + 0.0015f * eighth, 0};
      picture.setLocalPosition(at);
      copy.setLocalPosition(at + (c.beside ? Vec3{-kSide, 0, 0} : Vec3{0, kSide, 0}));
      copy.setLocalScale({kScale * c.scaleX, kScale * c.scaleY, 1});
      h.step();
      Frame frame(h, art.path() / ("copy" + std::to_string(shot++) + ".png"));
      ASSERT_TRUE(frame.ok()) << c.what;
      // Along a line through both, the white runs unbroken from the one's far edge to the other's.
      const int length = c.beside ? 540 : 960;
      auto white = [&](int i) {
        return frame.at(c.beside ? i : 280, c.beside ? 500 : i) == Rgb{255, 255, 255};
      };
      int first = 0, last = length - 1;
      while (first < length && !white(first)) ++first;
      while (last > first && !white(last)) --last;
      ASSERT_GT(last - first, 300) << c.what << ": both pictures drawn";
      for (int i = first; i <= last; ++i)
        ASSERT_TRUE(white(i)) << c.what << ", an eighth of a pixel times " << eighth << ": pixel " << i
                              << " between the two is background";
    }
}

// A sprite's image is read for its size when loaded and decoded when first drawn: ticks that draw
// nothing decode nothing. An image whose header reads but whose pixels do not is said once, at
// its first draw, and draws nothing; a file that is no PNG at all is refused when loaded.
TEST_F(RenderTest, AnImageIsDecodedWhenFirstDrawnNotWhenLoaded) {
  // Names of this folder's own: the sprite cache keeps a path for the whole process.
  const std::string unique = art.path().filename().string();
  writeQuadrantSprite(art.path() / ("Sprites/lazy-" + unique + ".png"));
  writeQuadrantSprite(art.path() / ("Sprites/cut-" + unique + ".png"));
  std::filesystem::resize_file(art.path() / ("Sprites/cut-" + unique + ".png"), 40);
  std::ofstream(art.path() / ("Sprites/text-" + unique + ".png")) << "not an image at all";
  testsupport::WarningCapture warnings;

  const int before = platform::decodedSpriteImages();
  const platform::SpriteRef lazy = platform::loadSprite("Sprites/lazy-" + unique);
  const platform::SpriteRef cut = platform::loadSprite("Sprites/cut-" + unique);
  ASSERT_TRUE(lazy && lazy->texture && cut && cut->texture);
  EXPECT_EQ(platform::loadSprite("Sprites/text-" + unique), nullptr);
  EXPECT_EQ(warnings.countContaining("text-" + unique), 1u) << "refused when loaded";
  EXPECT_EQ(lazy->rect.width, 64.0f);
  EXPECT_EQ(lazy->rect.height, 64.0f);
  EXPECT_EQ(cut->rect.width, 64.0f) << "the size comes from the header";

  GameObject& shown = worldSprite("shown", {0, 0, 0});
  shown.getComponent<platform::SpriteRenderer>()->setSprite(lazy);
  GameObject& broken = worldSprite("broken", {-2, 3, 0});
  broken.getComponent<platform::SpriteRenderer>()->setSprite(cut);
  h.step(3);
  EXPECT_FALSE(lazy->texture->decoded()) << "ticks draw nothing";
  EXPECT_EQ(platform::decodedSpriteImages(), before);
  EXPECT_EQ(warnings.countContaining("cut-" + unique), 0u);

  for (int shot = 0; shot < 2; ++shot) {
    Frame frame(h, art.path() / ("lazy" + std::to_string(shot) + ".png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_TRUE(lazy->texture->decoded());
    EXPECT_EQ(frame.at(220, 530), kRed);
    EXPECT_EQ(frame.at(320, 430), kYellow);
  }
  EXPECT_EQ(platform::decodedSpriteImages(), before + 1);
  EXPECT_FALSE(cut->texture->decoded());
  EXPECT_EQ(warnings.countContaining("cut-" + unique), 1u) << "said once, not every frame";
}

// The first frame's images are decoded on threads of their own while the window opens: those
// it draws and no others, so that a sprite hidden, transparent or behind the camera, or an image
// switched off, still waits for a frame that draws it.
TEST_F(RenderTest, TheFirstFrameDecodesWhatItDrawsAheadAndNothingElse) {
  const std::string unique = art.path().filename().string();
  auto sprite = [&](const std::string& name) {
    writeQuadrantSprite(art.path() / ("Sprites/" + name + "-" + unique + ".png"));
    return platform::loadSprite("Sprites/" + name + "-" + unique);
  };
  struct Case {
    std::string name;
    bool drawn;
  };
  const std::vector<Case> cases = {{"shown", true},       {"hidden", false},       {"clear", false},
                                   {"behind", false},     {"image", true},         {"imageOff", false},
                                   {"imageClear", false}, {"inactiveImage", false}};
  std::map<std::string, platform::SpriteRef> sprites;
  for (const Case& c : cases) sprites[c.name] = sprite(c.name);
  for (const char* name : {"shown", "hidden", "clear", "behind"})
    worldSprite(name, {0, 0, 0}).getComponent<platform::SpriteRenderer>()->setSprite(sprites[name]);
  h.find("hidden")->setActive(false);
  h.find("clear")->getComponent<platform::SpriteRenderer>()->setColor({1, 1, 1, 0});
  h.find("behind")->setLocalPosition({0, 0, -20});
  for (const char* name : {"image", "imageOff", "imageClear", "inactiveImage"})
    image(name, "Canvas", {540, 960, 0}, 100).getComponent<platform::Image>()->setSprite(sprites[name]);
  h.find("imageOff")->getComponent<platform::Image>()->setEnabled(false);
  h.find("imageClear")->getComponent<platform::Image>()->setColor({1, 1, 1, 0});
  h.find("inactiveImage")->setActive(false);
  h.step();

  std::set<const platform::Texture*> ahead;
  for (const auto& texture : platform::FrameRenderer::texturesToDraw(h.scene())) ahead.insert(texture.get());
  for (const Case& c : cases)
    EXPECT_EQ(ahead.count(sprites[c.name]->texture.get()), c.drawn ? 1u : 0u) << c.name;

  Frame frame(h, art.path() / "first.png");
  ASSERT_TRUE(frame.ok());
  for (const Case& c : cases) EXPECT_EQ(sprites[c.name]->texture->decoded(), c.drawn) << c.name;
}

// A ring's radial fill is drawn whole at every amount: a fan whose edge points land a rounding
// error outside the image used to be refused, and the ring vanished for some amounts.
TEST_F(RenderTest, ARadialFillFromTheBottomDrawsEveryAmountClockwise) {
  GameObject& ring = image("ring", "Canvas", {540, 960, 0}, 440);
  auto& fill = *ring.getComponent<platform::Image>();
  fill.setSprite(platform::loadSprite("Sprites/renderWhite"));
  fill.setType(platform::ImageType::Filled);
  fill.setFillMethod(platform::FillMethod::Radial360);
  fill.setFillOrigin(0);
  fill.setFillClockwise(true);
  constexpr Rgb kWhite{255, 255, 255};
  // 30 pixels left and right of the bottom point, 80 below the centre (270, 480): the first and
  // the last twentieth of a clockwise turn from the bottom.
  for (int percent = 10; percent <= 90; percent += 3) {
    fill.setFillAmount(static_cast<float>(percent) / 100.0f);
    h.step();
    Frame frame(h, art.path() / ("fill" + std::to_string(percent) + ".png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.at(240, 400), kWhite)
        << percent << "%: just past the start " << describe(frame.at(240, 400));
    EXPECT_NE(frame.at(300, 400), kWhite) << percent << "%: short of a whole turn";
  }
}

// --- Cameras ---

// The far camera stands twice as far back as the main one and shows the world at half size.
// A sprite one unit right of the centre spans screen x 246..459 through the main camera and
// 258..365 through the far one, so these points tell the two pictures apart.
struct CameraSamples {
  Rgb corner, nearPicture, mainOnly;
};
CameraSamples sampleCameras(const Frame& frame) {
  return {frame.at(10, 950), frame.at(340, 530), frame.at(440, 530)};
}

TEST_F(RenderTest, CamerasDrawInDepthOrderAndOneThatClearsReplacesThePicturesBeforeIt) {
  worldSprite("sprite", {1, 0, 0});
  GameObject& far = *h.scene().findIncludingInactive("farCamera");
  auto& farCamera = *far.getComponent<platform::Camera>();
  struct Case {
    const char* what;
    bool farActive, farClears;
    float farDepth;
    Rgb corner, nearPicture, mainOnly;
  };
  const Case cases[] = {
      {"main camera alone", false, true, 1, kBlack, kRed, kBlue},
      {"a later camera that clears shows instead", true, true, 1, kGrey, kBlue, kGrey},
      {"a later camera that does not clear draws on top", true, false, 1, kBlack, kBlue, kBlue},
      {"an earlier camera is painted over by the main one", true, true, -1, kBlack, kRed, kBlue},
  };
  int shot = 0;
  for (const Case& c : cases) {
    far.setActive(c.farActive);
    farCamera.setClears(c.farClears);
    farCamera.setDepth(c.farDepth);
    h.step();
    Frame frame(h, art.path() / ("cameras" + std::to_string(shot++) + ".png"));
    ASSERT_TRUE(frame.ok());
    const CameraSamples got = sampleCameras(frame);
    EXPECT_EQ(got.corner, c.corner) << c.what << ": corner " << describe(got.corner);
    EXPECT_EQ(got.nearPicture, c.nearPicture) << c.what << ": " << describe(got.nearPicture);
    EXPECT_EQ(got.mainOnly, c.mainOnly) << c.what << ": " << describe(got.mainOnly);
  }
  EXPECT_EQ(platform::visibleCameras(h.scene()), std::vector<platform::Camera*>{h.scene().mainCamera()})
      << "the far camera, lower and painted over, is not drawn at all";
}

TEST_F(RenderTest, ACanvasIsDrawnRightAfterItsCameraAndOneWithoutOverEverything) {
  // Both canvases hold a 200-pixel picture around screen (270, 850): Canvas's plain (red top
  // left), Canvas1's mirrored (blue top left).
  image("plain", "Canvas", {540, 1700, 0}, 400);
  image("mirrored", "Canvas1", {540, 1700, 0}, 400).setLocalEulerAngles({0, 180, 0});
  GameObject& far = *h.scene().findIncludingInactive("farCamera");
  auto* farCamera = far.getComponent<platform::Camera>();
  auto* mainCamera = h.scene().mainCamera();
  auto& canvas = *h.find("Canvas")->getComponent<platform::Canvas>();
  auto& canvas1 = *h.find("Canvas1")->getComponent<platform::Canvas>();
  struct Case {
    const char* what;
    bool farActive;
    platform::Camera *canvasCamera, *canvas1Camera;
    Rgb topLeft;
  };
  const Case cases[] = {
      {"by sorting order without cameras", false, nullptr, nullptr, kBlue},
      {"one without a camera over one with a camera, whatever their order", true, nullptr, farCamera, kRed},
      {"the canvas of a camera painted over is not drawn", true, mainCamera, nullptr, kBlue},
      {"one whose camera is inactive is drawn over everything", false, nullptr, farCamera, kBlue},
      {"on the camera that shows, over that camera's world", true, farCamera, nullptr, kBlue},
      {"both on the camera that shows: by sorting order", true, farCamera, farCamera, kBlue},
  };
  int shot = 0;
  for (const Case& c : cases) {
    far.setActive(c.farActive);
    canvas.setWorldCamera(c.canvasCamera);
    canvas1.setWorldCamera(c.canvas1Camera);
    h.step();
    Frame frame(h, art.path() / ("canvases" + std::to_string(shot++) + ".png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.at(220, 900), c.topLeft) << c.what << ": " << describe(frame.at(220, 900));
  }
  // Canvas alone, under the far camera: its picture shows over the far camera's background.
  canvas1.gameObject().setActive(false);
  canvas.setWorldCamera(farCamera);
  h.step();
  {
    Frame frame(h, art.path() / "alone.png");
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.at(220, 900), kRed);
    EXPECT_EQ(frame.at(10, 950), kGrey);
  }
  // A canvas outlives the camera it was given: once the camera is gone it is drawn over all.
  h.scene().destroy(far);
  h.step();
  EXPECT_EQ(canvas.worldCamera(), nullptr);
  Frame frame(h, art.path() / "gone.png");
  ASSERT_TRUE(frame.ok());
  EXPECT_EQ(frame.at(220, 900), kRed);
  EXPECT_EQ(frame.at(10, 950), kBlack);
}

TEST_F(RenderTest, PressesReachTheCanvasesAsTheyAreDrawnAndNotOneThatIsPaintedOver) {
  // Two buttons on the same spot, one on each canvas: the press goes to the one drawn on top.
  std::vector<std::string> clicks;
  for (const char* canvasName : {"Canvas", "Canvas1"}) {
    GameObject& o = image(std::string(canvasName) + "Button", canvasName, {540, 960, 0}, 300);
    o.addComponent<platform::Button>().onClick([&clicks, canvasName] { clicks.emplace_back(canvasName); });
  }
  GameObject& far = *h.scene().findIncludingInactive("farCamera");
  auto* farCamera = far.getComponent<platform::Camera>();
  auto& canvas = *h.find("Canvas")->getComponent<platform::Canvas>();
  auto& canvas1 = *h.find("Canvas1")->getComponent<platform::Canvas>();
  struct Case {
    const char* what;
    platform::Camera *canvasCamera, *canvas1Camera;
    const char* clicked;
  };
  const Case cases[] = {
      {"by sorting order", nullptr, nullptr, "Canvas1"},
      {"the one over everything", nullptr, farCamera, "Canvas"},
      {"not the one painted over", h.scene().mainCamera(), h.scene().mainCamera(), ""},
  };
  far.setActive(true);
  for (const Case& c : cases) {
    canvas.setWorldCamera(c.canvasCamera);
    canvas1.setWorldCamera(c.canvas1Camera);
    clicks.clear();
    h.down(540, 960);
    h.up(540, 960);
    h.step();
    EXPECT_EQ(clicks, c.clicked[0] ? std::vector<std::string>{c.clicked} : std::vector<std::string>{})
        << c.what;
  }
  EXPECT_TRUE(platform::canvasesInDrawingOrder(h.scene()).empty());
}

TEST(ResultCameraTest, TheVersusResultCameraShowsInsteadOfTheMainOneWithBothCanvasesOverIt) {
  // What the result does to the scene: the result camera is shown and draws "Canvas" and
  // "Canvas1". Its flags in the scene file must make its picture replace the main camera's.
  teeter::Harness h;
  h.load("GameScene");
  h.step();
  platform::Scene& scene = h.scene();
  GameObject* resultCamera = scene.findIncludingInactive("resultCamera");
  ASSERT_NE(resultCamera, nullptr);
  auto* camera = resultCamera->getComponent<platform::Camera>();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(platform::visibleCameras(scene), std::vector<platform::Camera*>{scene.mainCamera()})
      << "hidden during the match";
  resultCamera->setActive(true);
  std::vector<platform::Canvas*> drawnByIt;
  for (const char* name : {"Canvas", "Canvas1"}) {
    auto* canvas = scene.findIncludingInactive(name)->getComponent<platform::Canvas>();
    canvas->setWorldCamera(camera);
    drawnByIt.push_back(canvas);
  }
  EXPECT_EQ(platform::visibleCameras(scene), std::vector<platform::Camera*>{camera})
      << "one picture: the pulled-back one";
  const std::vector<platform::Canvas*> canvases = platform::canvasesInDrawingOrder(scene);
  ASSERT_GE(canvases.size(), 2u);
  EXPECT_EQ(std::vector<platform::Canvas*>(canvases.begin(), canvases.begin() + 2), drawnByIt)
      << "the result's canvases first, over its picture; any other canvas over everything";
  for (size_t i = 2; i < canvases.size(); ++i) EXPECT_EQ(canvases[i]->drawingCamera(), nullptr);
}

// --- Particles ---

// One still particle that lives long enough to be looked at.
platform::ParticleSettings stillParticle(const char* sprite, float size) {
  return {.sprites = {platform::loadSprite(sprite)}, .burst = 1, .lifetime = {10, 10}, .size = {size, size}};
}

TEST_F(RenderTest, WorldParticlesAreDrawnAmongTheSpritesBySortingOrder) {
  worldSprite("sprite", {0, 0, 0});
  GameObject& emitter = h.scene().createObject("emitter");
  auto& white = emitter.addComponent<platform::ParticleSystem>();
  white.settings() = stillParticle("Sprites/renderWhite", 2);  // 1.28 units, about 106 pixels
  white.play();
  const Rgb kWhite{255, 255, 255};
  struct Case {
    int order;
    Rgb centre;
  };
  int shot = 0;
  for (const Case& c : {Case{1, kWhite}, Case{-1, kRed}}) {
    white.settings().sortingOrder = c.order;
    h.step();
    Frame frame(h, art.path() / ("world" + std::to_string(shot++) + ".png"));
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.at(250, 500), c.centre) << "order " << c.order << ": " << describe(frame.at(250, 500));
    EXPECT_EQ(frame.at(180, 570), kRed) << "outside the particle the sprite shows";
  }
}

TEST_F(RenderTest, ParticlesUnderACanvasAreDrawnInReferencePixelsAndFadeWithTheirColour) {
  GameObject& emitter = h.scene().createObject("confetti", h.find("Canvas"));
  emitter.setLocalPosition({540, 960, 0});
  auto& confetti = emitter.addComponent<platform::ParticleSystem>();
  // 64 sprite pixels x 3 = 192 reference pixels, 96 on the 540-pixel screen, mirrored by a
  // half turn about z; fading from opaque to clear over 2 s.
  confetti.settings() = stillParticle("Sprites/renderQuadrants", 3);
  confetti.settings().rotation = {180, 180};
  confetti.settings().lifetime = {2, 2};
  confetti.settings().endColor = {1, 1, 1, 0};
  h.step();
  confetti.play();
  {
    Frame frame(h, art.path() / "confetti.png");
    ASSERT_TRUE(frame.ok());
    EXPECT_EQ(frame.at(250, 500), kYellow) << describe(frame.at(250, 500));
    EXPECT_EQ(frame.at(290, 460), kRed) << describe(frame.at(290, 460));
    EXPECT_EQ(frame.at(330, 480), kBlack) << "96 pixels wide: 60 from the centre is outside";
  }
  h.stepSeconds(1.0f);
  Frame frame(h, art.path() / "faded.png");
  ASSERT_TRUE(frame.ok());
  EXPECT_NEAR(frame.at(290, 460).r, 128, 4) << "half faded over the black background";
}

// --- Wide pictures ---

// A picture `width` pixels wide and 16 high whose every column has a colour of its own: red
// counts the column within its run of 256, green tells the run.
constexpr int kColumnRun = 256, kRunStep = 50;
void writeColumnSprite(const std::filesystem::path& file, int width) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, 16, 32, SDL_PIXELFORMAT_RGBA32);
  ASSERT_NE(s, nullptr);
  for (int x = 0; x < width; ++x) {
    SDL_Rect column{x, 0, 1, 16};
    SDL_FillRect(s, &column, SDL_MapRGBA(s->format, x % kColumnRun, x / kColumnRun * kRunStep, 200, 255));
  }
  ASSERT_EQ(IMG_SavePNG(s, file.c_str()), 0);
  SDL_FreeSurface(s);
}
int columnOf(Rgb c) { return c.r + kColumnRun * static_cast<int>(std::lround(c.g / double(kRunStep))); }

// Pictures 1080 pixels wide or more drawn over the whole screen showed their left edge again in
// a strip along the right edge of headless frames. Along every sampled row the columns must
// sweep the picture steadily from one side to the other.
TEST(WidePictureTest, APictureAsWideAsTheScreenShowsItsOwnColumnsUpToTheRightEdge) {
  testsupport::TempFolder art;
  std::filesystem::create_directories(art.path() / "Sprites");
  constexpr int kWidth = 1080;
  writeColumnSprite(art.path() / "Sprites/renderColumns.png", kWidth);
  testsupport::FixtureRoots roots{{art.path()}};
  struct Case {
    const char* what;
    int screenWidth, screenHeight;
    bool world, mirrored;
  };
  const Case cases[] = {
      {"image on the reference screen", 1080, 1920, false, false},
      {"image on a half-size screen", 540, 960, false, false},
      {"image mirrored about y", 1080, 1920, false, true},
      {"world sprite a little wider than the screen", 1080, 1920, true, false},
  };
  int shot = 0;
  for (const Case& c : cases) {
    teeter::Harness h({.width = c.screenWidth, .height = c.screenHeight});
    h.load("CoreRender");
    GameObject& o = h.scene().createObject("picture", c.world ? nullptr : h.find("Canvas"));
    if (c.world) {
      // 10.8 units wide at 100 pixels a unit; the camera sees about 6.5 units across.
      o.setLocalScale({0.62f, 80, 1});
      o.addComponent<platform::SpriteRenderer>().setSprite(platform::loadSprite("Sprites/renderColumns"));
    } else {
      o.setLocalPosition({540, 960, 0});
      if (c.mirrored) o.setLocalEulerAngles({0, 180, 0});
      platform::rectOf(o).setSize({1080, 1920});
      o.addComponent<platform::Image>().setSprite(platform::loadSprite("Sprites/renderColumns"));
    }
    h.step();
    Frame frame(h, art.path() / ("wide" + std::to_string(shot++) + ".png"));
    ASSERT_TRUE(frame.ok()) << c.what;
    // Texels per screen pixel, and how far a column may land from where it belongs.
    const double step = double(kWidth) / c.screenWidth;
    const int slack = static_cast<int>(std::ceil(step)) + 1;
    for (int y : {2, c.screenHeight / 3, c.screenHeight / 2, c.screenHeight - 3}) {
      int previous = -1;
      for (int x = 0; x < c.screenWidth; ++x) {
        const int column = columnOf(frame.at(c.mirrored ? c.screenWidth - 1 - x : x, y));
        if (!c.world) {
          const int expected = static_cast<int>((x + 0.5) * step);
          ASSERT_LE(std::abs(column - expected), slack)
              << c.what << ": pixel (" << x << ", " << y << ") shows column " << column << ", not "
              << expected;
        } else if (previous >= 0) {
          ASSERT_TRUE(column >= previous && column <= previous + slack)
              << c.what << ": pixel (" << x << ", " << y << ") shows column " << column << " after "
              << previous;
        }
        previous = column;
      }
      if (c.world) {
        EXPECT_GT(previous, kWidth * 9 / 10) << c.what << ": the right edge, row " << y;
      }
    }
  }
}

// --- The text field's caret ---

// Where two frames of the same size differ: the box of those pixels, origin bottom-left.
struct InkBox {
  int left = 1 << 20, bottom = 1 << 20, right = -1, top = -1;
  bool empty() const { return right < 0; }
};

InkBox differences(const Frame& a, const Frame& b) {
  InkBox box;
  const platform::ScreenSize size = platform::screenSize();
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x)
      if (!(a.at(x, y) == b.at(x, y))) {
        box.left = std::min(box.left, x);
        box.right = std::max(box.right, x);
        box.bottom = std::min(box.bottom, y);
        box.top = std::max(box.top, y);
      }
  return box;
}

// The main menu's name field measures its text the way the renderer draws it: the caret stands
// right after the last letter drawn, over the height of the line, and changes nothing else of
// the frame (the centred name does not move for it).
TEST(CaretRenderTest, TheCaretMeetsTheLastLetterDrawnAndMovesNothingElse) {
  testsupport::TempFolder shots;
  teeter::Harness h({.seed = 4});
  h.load("MainScene");
  h.stepSeconds(2.5f);
  ASSERT_TRUE(h.click("inputName"));
  h.step();
  h.text("Ab");
  h.step();
  GameObject* field = h.find("inputName");
  GameObject* caret = field->findChild("Caret");
  ASSERT_TRUE(caret && caret->activeInHierarchy());
  const platform::Rect at = platform::rectOf(*caret).screenRect();

  const Frame withCaret(h, shots.path() / "caret.png");
  caret->setActive(false);
  const Frame withoutCaret(h, shots.path() / "plain.png");
  field->findChild("Text")->getComponent<platform::Text>()->setEnabled(false);
  const Frame withoutText(h, shots.path() / "bare.png");
  ASSERT_TRUE(withCaret.ok() && withoutCaret.ok() && withoutText.ok());

  const InkBox bar = differences(withCaret, withoutCaret);
  const InkBox text = differences(withoutCaret, withoutText);
  ASSERT_FALSE(bar.empty());
  ASSERT_FALSE(text.empty());
  EXPECT_GE(bar.left, std::floor(at.x) - 1);
  EXPECT_LE(bar.right, std::ceil(at.x + at.width));
  EXPECT_GE(bar.bottom, std::floor(at.y) - 1);
  EXPECT_LE(bar.top, std::ceil(at.y + at.height));
  // Beside the "b", a few pixels of spacing away, from its foot to its top.
  EXPECT_GT(bar.left, text.right);
  EXPECT_LE(bar.left - text.right, 4);
  EXPECT_LE(bar.bottom, text.bottom + 2);
  EXPECT_GE(bar.top, text.top - 2);
}

// The focus highlight is drawn just after its control: the shop's price tag, which stands over
// the draw button's edge, stays whole over the highlight around the button.
TEST(FocusRenderTest, WhatStandsOverTheFocusedControlStandsOverItsHighlight) {
  testsupport::TempFolder shots;
  teeter::Harness h({.seed = 4});
  h.load("ShopScene");
  h.stepSeconds(1.5f);
  GameObject* draw = h.find("cjBtn");
  GameObject* tag = h.find("unlockImg");
  ASSERT_TRUE(draw && tag);
  platform::eventSystem().setFocus(draw);
  ASSERT_TRUE(platform::eventSystem().focusFrame());
  const Frame onDraw(h, shots.path() / "draw.png");
  platform::eventSystem().setFocus(h.find("advButton"));
  const Frame elsewhere(h, shots.path() / "video.png");
  ASSERT_TRUE(onDraw.ok() && elsewhere.ok());
  const InkBox ring = differences(onDraw, elsewhere);
  ASSERT_FALSE(ring.empty()) << "the highlight moved";
  // The tag's body: its rectangle less the rounded ends, where what lies behind shows.
  const platform::Rect whole = platform::rectOf(*tag).screenRect();
  const platform::Rect t{whole.x + 0.2f * whole.width, whole.y + 0.15f * whole.height, 0.6f * whole.width,
                         0.7f * whole.height};
  int covered = 0;
  for (int y = static_cast<int>(std::ceil(t.y)); y < static_cast<int>(t.y + t.height); ++y)
    for (int x = static_cast<int>(std::ceil(t.x)); x < static_cast<int>(t.x + t.width); ++x)
      if (!(onDraw.at(x, y) == elsewhere.at(x, y))) ++covered;
  EXPECT_EQ(covered, 0) << "pixels of the price tag under the highlight";
}

}  // namespace
