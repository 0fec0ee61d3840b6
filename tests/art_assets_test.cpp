// Checks the generated art against the templates that use it: every piece and table template
// names a sprite that the build rendered, and its collider fits and fills that sprite, so
// towers stand on what the player sees. Also checks the digit sheets, the interface art of the
// versus match at the sizes the scenes lay it out for, and the sound clips.
#include <SDL.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "foundation/resource_paths.h"
#include "platform/sprite.h"

namespace teeter {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Both roots are compiled in by the build: kAssets holds the images, their metadata and the
// sounds, kResources the object templates that name them.
const fs::path kAssets = TEETER_ASSET_DIR;
const fs::path kResources = TEETER_RESOURCE_DIR;

// A file that cannot be opened gives an empty vector, not an error, so callers must check the size
// before they index. Binary mode keeps the stream from translating line endings, which would
// corrupt image and sound data.
std::vector<uint8_t> readBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A missing file and malformed JSON both come back as nullopt, so a test can fail with its own
// message instead of an exception.
std::optional<json> readJson(const fs::path& path) {
  std::ifstream in(path);
  if (!in) {
    return std::nullopt;
  }
  // With exceptions off, a syntax error yields a discarded value, which has to be tested for
  // before anything is read from it.
  json value = json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (value.is_discarded()) {
    return std::nullopt;
  }
  return value;
}

// The caller must make sure that four bytes exist from `at` on. Each byte is widened to unsigned
// before the shift, so a high first byte cannot run into an int's sign bit. The bytes 00 00 02 58
// give 600.
uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
  return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
         uint32_t{bytes[at + 3]};
}

// Starts at the last byte, the most significant one, and shifts it up as lower bytes join. The two
// bytes 44 AC give 0xAC, then 0xAC44, which is 44100. `count` may be at most 4, and the bytes must
// lie inside the vector.
uint32_t littleEndian(const std::vector<uint8_t>& bytes, size_t at, int count) {
  uint32_t value = 0;
  for (int i = count - 1; i >= 0; --i) {
    value = (value << 8) | bytes[at + static_cast<size_t>(i)];
  }
  return value;
}

struct PixelSize {
  int width = 0;
  int height = 0;
};

// Width and height from the PNG signature and IHDR chunk (bytes 16..23, big-endian).
std::optional<PixelSize> pngSize(const fs::path& path) {
  const std::vector<uint8_t> bytes = readBytes(path);
  const std::array<uint8_t, 8> signature{0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  // The size test comes first because the comparisons after it, and the two reads below, rely on
  // 24 bytes being there. It also turns the empty result for a missing file into nullopt.
  if (bytes.size() < 24 || !std::equal(signature.begin(), signature.end(), bytes.begin()) ||
      std::string(bytes.begin() + 12, bytes.begin() + 16) != "IHDR") {
    return std::nullopt;
  }
  return PixelSize{static_cast<int>(bigEndian32(bytes, 16)), static_cast<int>(bigEndian32(bytes, 20))};
}

struct SpriteMeta {
  std::array<double, 2> pivot{0.5, 0.5};  // fraction of the image, origin bottom-left
  double ppu = 100.0;                     // pixels per world unit
};

// The metadata file is optional: without it, or without one of its keys, the defaults of
// SpriteMeta stand, a centred pivot and 100 pixels per unit.
SpriteMeta spriteMeta(const std::string& sprite) {
  SpriteMeta meta;
  if (const auto data = readJson(kAssets / (sprite + ".sprite.json"))) {
    if (data->contains("pivot")) {
      meta.pivot = {(*data)["pivot"][0].get<double>(), (*data)["pivot"][1].get<double>()};
    }
    meta.ppu = data->value("ppu", meta.ppu);
  }
  return meta;
}

// Returns the first component of that type, or null when there is none. The pointer leads into
// `object`, so it is valid only while the caller keeps that JSON value alive and unchanged.
const json* component(const json& object, const std::string& type) {
  if (!object.contains("components")) {
    return nullptr;
  }
  for (const json& c : object.at("components")) {
    if (c.value("type", "") == type) {
      return &c;
    }
  }
  return nullptr;
}

// Shoelace area; positive for a counter-clockwise outline.
double signedArea(const std::vector<std::array<double, 2>>& points) {
  double twice = 0;
  for (size_t i = 0; i < points.size(); ++i) {
    const auto& a = points[i];
    // The modulo pairs the last point with the first and so closes the outline. For the unit
    // square (0,0), (1,0), (1,1), (0,1) the terms are 0, 1, 1 and 0, and half their sum is 1;
    // walked the other way round it would be -1.
    const auto& b = points[(i + 1) % points.size()];
    twice += a[0] * b[1] - b[0] * a[1];
  }
  return twice / 2;
}

struct TemplateCase {
  std::string path;                     // template, relative to resources/ without ".json"
  std::string name;                     // the object's name
  std::string sprite;                   // sprite path it must show
  bool piece = false;                   // pieces carry `drop`; tables are static
  double minWidth = 0, maxWidth = 0;    // world units
  double minHeight = 0, maxHeight = 0;  // world units
};

// Cars and tables share one test, and the size ranges and the piece flag carry what differs
// between them. `name` also becomes the test's name, so it has to be unique and made of letters
// and digits.
std::vector<TemplateCase> templateCases() {
  std::vector<TemplateCase> cases;
  for (int n = 1; n <= 36; ++n) {
    const std::string car = "car" + std::to_string(n);
    cases.push_back({"Prefabs/" + car, car, "Sprites/" + car, true, 1.2, 2.5, 0.5, 2.2});
  }
  for (int n = 1; n <= 8; ++n) {
    const std::string gear = "gear" + std::to_string(n);
    cases.push_back({"Prefabs/table/" + gear, gear, "Sprites/table/" + gear, false, 4.0, 5.0, 1.2, 2.2});
  }
  return cases;
}

// GoogleTest finds this overload by argument-dependent lookup and prints the path for a failing
// case instead of a dump of the struct's bytes. It has to stay in the namespace of the type.
void PrintTo(const TemplateCase& c, std::ostream* os) { *os << c.path; }

class TemplateArtTest : public ::testing::TestWithParam<TemplateCase> {};

TEST_P(TemplateArtTest, SpriteExistsAndColliderFitsAndFillsIt) {
  const TemplateCase& c = GetParam();
  const auto object = readJson(kResources / (c.path + ".json"));
  // This has to be an ASSERT, since the lines below dereference the value. The same holds for the
  // renderer, the image size and the collider.
  ASSERT_TRUE(object.has_value()) << c.path << " is missing or not valid JSON";
  EXPECT_EQ(object->value("name", ""), c.name);

  const json* renderer = component(*object, "SpriteRenderer");
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->value("sprite", ""), c.sprite);
  // Checks both directions: a car without `drop` fails, and so does a table that has one.
  EXPECT_EQ(component(*object, "drop") != nullptr, c.piece);
  EXPECT_EQ(component(*object, "Rigidbody2D"), nullptr) << "bodies are added at release";

  const auto size = pngSize(kAssets / (c.sprite + ".png"));
  ASSERT_TRUE(size.has_value()) << c.sprite << ".png was not rendered";
  const SpriteMeta meta = spriteMeta(c.sprite);
  // Turns pixels into world units: an image 200 pixels wide at 100 pixels per unit is 2.0 units
  // wide.
  const double width = size->width / meta.ppu;
  const double height = size->height / meta.ppu;
  EXPECT_GE(width, c.minWidth);
  EXPECT_LE(width, c.maxWidth);
  EXPECT_GE(height, c.minHeight);
  EXPECT_LE(height, c.maxHeight);
  // The exact comparison of doubles is sound here, because 0.5 and 0.0 have exact binary forms.
  if (!c.piece) {
    // The table's object y is its foot; the top surface is one sprite height above it.
    EXPECT_EQ(meta.pivot, (std::array<double, 2>{0.5, 0.0}));
  }

  const json* collider = component(*object, "PolygonCollider2D");
  ASSERT_NE(collider, nullptr);
  // The fallback is true so that a collider without the `trigger` key fails too; the template has
  // to state that it is solid.
  EXPECT_FALSE(collider->value("trigger", true));
  std::vector<std::array<double, 2>> points;
  for (const json& p : collider->at("points")) {
    points.push_back({p[0].get<double>(), p[1].get<double>()});
  }
  ASSERT_GE(points.size(), 6u);
  ASSERT_LE(points.size(), 16u);

  constexpr double kSlack = 0.05;  // world units
  // Collider points are measured from the pivot, so the sprite's edges have to be expressed that
  // way as well. A sprite 2.0 wide with pivot x 0.5 spans -1.0 to 1.0, and one with pivot y 0
  // starts at 0 and rises to its full height.
  const double left = -meta.pivot[0] * width, bottom = -meta.pivot[1] * height;
  for (const auto& p : points) {
    EXPECT_GE(p[0], left - kSlack) << c.path;
    EXPECT_LE(p[0], left + width + kSlack) << c.path;
    EXPECT_GE(p[1], bottom - kSlack) << c.path;
    EXPECT_LE(p[1], bottom + height + kSlack) << c.path;
  }
  // The sign of the area gives the winding, and its size shows how much of the sprite's rectangle
  // is solid. For a sprite of 2.0 by 1.0 units the outline must enclose at least 1.1 square units.
  const double area = signedArea(points);
  EXPECT_GT(area, 0) << c.path << " outline is not counter-clockwise";
  EXPECT_GE(area, 0.55 * width * height) << c.path << " collider leaves much of the sprite hollow";
}

INSTANTIATE_TEST_SUITE_P(Templates, TemplateArtTest, ::testing::ValuesIn(templateCases()),
                         [](const auto& caseInfo) { return caseInfo.param.name; });

TEST(ArtAssetsTest, TableTopIsTheSpriteTopEdge) {
  // Stacks measure the table by its sprite bounds, so the collider's top must meet the top
  // edge to within the outline's thickness (4 px at 100 px per unit).
  for (int n = 1; n <= 8; ++n) {
    const std::string gear = "gear" + std::to_string(n);
    const auto object = readJson(kResources / "Prefabs/table" / (gear + ".json"));
    const auto size = pngSize(kAssets / "Sprites/table" / (gear + ".png"));
    ASSERT_TRUE(object && size) << gear;
    const json* collider = component(*object, "PolygonCollider2D");
    ASSERT_NE(collider, nullptr) << gear;
    // Starts far below any real point, so the first one replaces it.
    double top = -1e9;
    for (const json& p : collider->at("points")) {
      top = std::max(top, p[1].get<double>());
    }
    // The collider's y can be compared with the image height directly because a table's pivot is
    // at its bottom edge, which the template test checks. The tolerance is the 0.04 of the outline
    // plus a little for rounding.
    EXPECT_NEAR(top, size->height / 100.0, 0.045) << gear;
  }
}

struct SheetCase {
  std::string path;
  size_t frames = 0;
};

class SheetTest : public ::testing::TestWithParam<SheetCase> {};

TEST_P(SheetTest, FramesAreInSheetOrderInsideThePng) {
  const SheetCase& c = GetParam();
  const auto size = pngSize(kAssets / (c.path + ".png"));
  ASSERT_TRUE(size.has_value()) << c.path << ".png was not rendered";
  const auto sheet = readJson(kAssets / (c.path + ".sheet.json"));
  ASSERT_TRUE(sheet.has_value()) << c.path << ".sheet.json is missing or invalid";
  // A reference into `sheet`, which therefore has to outlive the loop.
  const json& frames = sheet->at("frames");
  ASSERT_EQ(frames.size(), c.frames);
  // Starting at -1 lets the first frame begin at x 0. Each later frame must start further right
  // than the one before, so a sheet with frames below one another would fail.
  int lastX = -1;
  for (const json& frame : frames) {
    const auto rect = frame.at("rect").get<std::array<int, 4>>();
    EXPECT_GE(rect[0], 0);
    EXPECT_GE(rect[1], 0);
    EXPECT_GT(rect[2], 0);
    EXPECT_GT(rect[3], 0);
    EXPECT_LE(rect[0] + rect[2], size->width);
    EXPECT_LE(rect[1] + rect[3], size->height);
    EXPECT_GT(rect[0], lastX) << "frames out of order";
    lastX = rect[0];
  }
}

INSTANTIATE_TEST_SUITE_P(DigitSheets, SheetTest,
                         ::testing::Values(SheetCase{"fonts/Number_377\u00d747", 14},
                                           SheetCase{"fonts/Number_329\u00d737", 10},
                                           SheetCase{"fonts/Number_Round", 10}),
                         [](const auto& caseInfo) { return "sheet" + std::to_string(caseInfo.index); });

TEST(ArtAssetsTest, NineSlicedSpritesLeaveAMiddleToStretch) {
  for (const std::string sprite :
       {"Sprites/panel", "Sprites/btn_yellow", "Sprites/btn_blue", "Sprites/aline"}) {
    const auto size = pngSize(kAssets / (sprite + ".png"));
    const auto meta = readJson(kAssets / (sprite + ".sprite.json"));
    ASSERT_TRUE(size && meta) << sprite;
    const auto border = meta->at("border").get<std::array<int, 4>>();  // left, bottom, right, top
    // Strictly less, so that at least one pixel is left between the borders: in an image 100 wide,
    // borders of 50 and 49 pass, 50 and 50 do not.
    EXPECT_LT(border[0] + border[2], size->width) << sprite;
    EXPECT_LT(border[1] + border[3], size->height) << sprite;
  }
}

// The pixels of a sprite as RGBA bytes, row by row from the top.
struct Pixels {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  // Points at the four bytes of one pixel, without a range check. The row is widened before it is
  // multiplied, so the offset is computed in size_t. In an image 10 wide, pixel (3, 2) starts at
  // byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* at(int x, int y) const { return &rgba[(static_cast<size_t>(y) * width + x) * 4]; }
  double opaqueShare() const {
    size_t opaque = 0;
    // Alpha is the last byte of each pixel, hence the start at 3 and the step of 4. A pixel counts
    // from about half coverage, so faint glows and soft edges add nothing.
    for (size_t i = 3; i < rgba.size(); i += 4) opaque += rgba[i] >= 128;
    // An image without pixels counts as fully empty, which also avoids a division by zero.
    return rgba.empty() ? 0.0 : static_cast<double>(opaque) / (rgba.size() / 4);
  }
};

// Goes through the platform's own sprite loader, so a file that is a valid PNG but does not load
// as a sprite gives nullopt. The result is a copy that does not depend on the loaded texture.
std::optional<Pixels> spritePixels(const std::string& path) {
  const platform::SpriteRef sprite = platform::loadSprite(path);
  if (!sprite || !sprite->texture) {
    return std::nullopt;
  }
  // RGBA32 names the byte order in memory whatever the machine's endianness, which is what makes
  // the fixed channel offsets in Pixels right. The call creates a new surface that this function
  // owns and has to free.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(sprite->texture->surface(), SDL_PIXELFORMAT_RGBA32, 0);
  if (rgba == nullptr) {
    return std::nullopt;
  }
  Pixels pixels{rgba->w, rgba->h, {}};
  pixels.rgba.resize(static_cast<size_t>(rgba->w) * rgba->h * 4);
  for (int y = 0; y < rgba->h; ++y) {
    // Rows are copied one at a time because a surface may pad them: `pitch` is the real distance
    // between rows and can be larger than width times 4, while Pixels stores them without gaps.
    const auto* row = static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
    std::copy(row, row + rgba->w * 4, pixels.rgba.begin() + static_cast<ptrdiff_t>(y) * rgba->w * 4);
  }
  SDL_FreeSurface(rgba);
  return pixels;
}

// Share of pixels whose colour or coverage differs clearly between two same-sized images.
double differingShare(const Pixels& a, const Pixels& b, bool mirrorB) {
  size_t differing = 0;
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      const uint8_t* p = a.at(x, y);
      // When mirrored, column 0 is compared with the last column of `b`; at a width of 280, x 0
      // reads column 279. Both images must have the same size, or this reads the wrong pixels.
      const uint8_t* q = b.at(mirrorB ? b.width - 1 - x : x, y);
      int distance = 0;
      // Takes the largest difference of the four channels, so a change in one colour or in alpha
      // alone is enough. The bytes become int first so that the difference can be negative.
      for (int c = 0; c < 4; ++c) distance = std::max(distance, std::abs(int{p[c]} - int{q[c]}));
      // The comparison adds 0 or 1. The threshold of 48 out of 255 ignores small differences from
      // smoothing and rounding.
      differing += distance > 48;
    }
  }
  return static_cast<double>(differing) / (static_cast<double>(a.width) * a.height);
}

struct InterfaceSprite {
  std::string path;
  int width = 0;  // pixels at the 1080 x 1920 reference
  int height = 0;
  bool sliced = false;     // carries a nine-slice border
  double minOpaque = 0.2;  // share of the canvas the art covers at least
};

// The versus match's art, at the sizes its scene lays it out for.
std::vector<InterfaceSprite> versusSprites() {
  // Rows that give only a size keep the defaults: no border, and at least a fifth of the canvas
  // covered.
  std::vector<InterfaceSprite> sprites = {
      {"Sprites/game/myTurn", 600, 160},
      {"Sprites/game/oppenTurn", 600, 160},
      {"Sprites/game/countdownMine", 240, 260, false, 0.45},
      {"Sprites/game/countdownOppent", 240, 260, false, 0.45},
      {"Sprites/game/roundPanel", 460, 130, false, 0.8},
      {"Sprites/game/upBar", 1080, 280, false, 0.8},
      {"Sprites/game/vsBadge", 170, 170, false, 0.5},
      {"Sprites/game/namePlateMine", 330, 80, true, 0.8},
      {"Sprites/game/namePlateOppent", 330, 80, true, 0.8},
      {"Sprites/game/scorePlate", 250, 70, false, 0.7},
      {"Sprites/result/winHeader", 820, 300},
      {"Sprites/result/loseHeader", 820, 300},
      {"Sprites/result/rays", 900, 900, false, 0.1},
      {"Sprites/result/winPanel", 900, 760, true, 0.9},
      {"Sprites/result/losePanel", 900, 760, true, 0.9},
      {"Sprites/result/roundRow", 660, 120, false, 0.8},
      {"Sprites/result/scoreRow", 660, 120, false, 0.8},
      {"Sprites/result/videoBtn", 560, 170, false, 0.8},
      {"Sprites/result/noVideoBtn", 560, 170, false, 0.8},
      {"Sprites/result/backBtn", 400, 130, false, 0.8},
      {"Sprites/result/pursePlate", 340, 100, false, 0.6},
      {"Sprites/result/confetti0", 56, 25, false, 0.5},
      {"Sprites/emote/menuBtn", 150, 150, false, 0.6},
      {"Sprites/emote/dropPanel", 170, 480, true, 0.8},
      {"Sprites/emote/face1", 170, 170, false, 0.6},
      {"Sprites/emote/face2", 170, 170, false, 0.6},
      {"Sprites/emote/face3", 170, 170, false, 0.6},
      {"Sprites/emote/bubbleLeft", 280, 250, false, 0.6},
      {"Sprites/emote/bubbleRight", 280, 250, false, 0.6},
  };
  // Sizes of the confetti pieces 1 to 6, in order; piece 0 is in the list above. Index 0 here is
  // therefore confetti1, at 56 by 25.
  const std::array<std::array<int, 2>, 6> confetti{
      {{56, 25}, {36, 36}, {48, 48}, {45, 42}, {56, 36}, {34, 34}}};
  for (size_t i = 0; i < confetti.size(); ++i) {
    sprites.push_back(
        {"Sprites/result/confetti" + std::to_string(i + 1), confetti[i][0], confetti[i][1], false, 0.3});
  }
  // Icons are numbered from 1, and their paths come from the same function the program offers for
  // them, so a higher kRankIconCount adds its cases without an edit here.
  for (int icon = 1; icon <= kRankIconCount; ++icon) {
    sprites.push_back({rankIconSprite(icon), 140, 140, false, 0.4});
  }
  return sprites;
}

void PrintTo(const InterfaceSprite& s, std::ostream* os) { *os << s.path; }

class InterfaceSpriteTest : public ::testing::TestWithParam<InterfaceSprite> {};

// Looks at each sprite twice: the PNG header gives the size as rendered, then the platform's
// loader gives the pixels and the border as a scene would receive them.
TEST_P(InterfaceSpriteTest, RendersAtItsLayoutSizeAndIsDrawn) {
  const InterfaceSprite& s = GetParam();
  const auto size = pngSize(kAssets / (s.path + ".png"));
  ASSERT_TRUE(size.has_value()) << s.path << ".png was not rendered";
  EXPECT_EQ(size->width, s.width) << s.path;
  EXPECT_EQ(size->height, s.height) << s.path;

  const auto pixels = spritePixels(s.path);
  ASSERT_TRUE(pixels.has_value()) << s.path << " does not load as a sprite";
  EXPECT_GE(pixels->opaqueShare(), s.minOpaque) << s.path << " is mostly empty";
  EXPECT_LT(pixels->opaqueShare(), 1.0 + 1e-9);

  const platform::SpriteRef sprite = platform::loadSprite(s.path);
  ASSERT_NE(sprite, nullptr);
  // Fails in both directions, for a border that is missing and for one on a sprite meant to be
  // drawn whole.
  EXPECT_EQ(sprite->hasBorder(), s.sliced) << s.path;
  if (s.sliced) {
    const auto& border = sprite->border;  // left, bottom, right, top
    EXPECT_LT(border[0] + border[2], s.width) << s.path;
    EXPECT_LT(border[1] + border[3], s.height) << s.path;
  }
}

INSTANTIATE_TEST_SUITE_P(Versus, InterfaceSpriteTest, ::testing::ValuesIn(versusSprites()),
                         [](const auto& caseInfo) {
                           // Test names allow only letters, digits and underscores, so
                           // "Sprites/game/upBar" becomes "game_upBar". Keeping the folder in the
                           // name keeps it unique.
                           std::string name = caseInfo.param.path.substr(std::string("Sprites/").size());
                           std::replace(name.begin(), name.end(), '/', '_');
                           return name;
                         });

TEST(ArtAssetsTest, RankIconsTellEveryTierApart) {
  // Every icon must differ clearly from every other one, neighbours above all, since a player
  // reads the tier from the icon alone.
  std::vector<Pixels> icons;
  for (int icon = 1; icon <= kRankIconCount; ++icon) {
    const auto pixels = spritePixels(rankIconSprite(icon));
    ASSERT_TRUE(pixels.has_value()) << rankIconSprite(icon);
    icons.push_back(*pixels);
  }
  for (size_t a = 0; a < icons.size(); ++a) {
    // Starting at a + 1 compares each pair once and no icon with itself.
    for (size_t b = a + 1; b < icons.size(); ++b) {
      // At 140 by 140 pixels, 4 % means that more than 784 of the 19600 pixels have to differ.
      EXPECT_GT(differingShare(icons[a], icons[b], false), 0.04) << "icons " << a + 1 << " and " << b + 1;
    }
  }
}

TEST(ArtAssetsTest, TheOpponentsBubbleIsThePlayersMirrored) {
  const auto left = spritePixels("Sprites/emote/bubbleLeft");
  const auto right = spritePixels("Sprites/emote/bubbleRight");
  ASSERT_TRUE(left && right);
  ASSERT_EQ(left->width, right->width);
  ASSERT_EQ(left->height, right->height);
  // The two limits work together. Mirrored, fewer than 70 of the 70000 pixels may differ;
  // unmirrored, more than 700 must. A symmetric bubble would pass the first check and fail the
  // second.
  EXPECT_LT(differingShare(*left, *right, true), 0.001) << "the right bubble is not the left one mirrored";
  EXPECT_GT(differingShare(*left, *right, false), 0.01) << "the bubbles are not mirrored at all";
}

TEST(ArtAssetsTest, SoundsAreShortMonoSixteenBitClips) {
  for (const std::string name : {"drop", "cold", "beiginBtn", "rotateBtn", "myturn", "over"}) {
    const std::vector<uint8_t> wav = readBytes(kAssets / "Sounds" / (name + ".wav"));
    // 44 bytes is the smallest plain PCM file: 12 for the RIFF header, 24 for the format chunk and
    // 8 for the header of the data chunk. The reads of the two tags below depend on it.
    ASSERT_GE(wav.size(), 44u) << name;
    ASSERT_EQ(std::string(wav.begin(), wav.begin() + 4), "RIFF") << name;
    ASSERT_EQ(std::string(wav.begin() + 8, wav.begin() + 12), "WAVE") << name;
    // Walk the chunks for "fmt " and "data"; sox may put others between them.
    uint32_t channels = 0, rate = 0, bits = 0, dataBytes = 0;
    // The first chunk follows the 12-byte RIFF header, and the condition guarantees that a chunk's
    // 8-byte header can be read. Values whose chunk is not found stay 0 and fail the checks after
    // the loop.
    for (size_t at = 12; at + 8 <= wav.size();) {
      const auto chunk = wav.begin() + static_cast<std::ptrdiff_t>(at);
      const std::string id(chunk, chunk + 4);
      const uint32_t length = littleEndian(wav, at + 4, 4);
      // The fields used here end 24 bytes after the chunk's start, so that much has to be present
      // before they are read.
      if (id == "fmt " && at + 24 <= wav.size()) {
        channels = littleEndian(wav, at + 10, 2);
        rate = littleEndian(wav, at + 12, 4);
        bits = littleEndian(wav, at + 22, 2);
      } else if (id == "data") {
        dataBytes = length;
      }
      // RIFF pads chunks to an even length without counting the pad byte: a chunk of length 5
      // takes 8 + 5 + 1 = 14 bytes. Without the last term the walk would lose its place after an
      // odd chunk.
      at += 8 + length + (length & 1);
    }
    EXPECT_EQ(channels, 1u) << name;
    EXPECT_EQ(rate, 44100u) << name;
    EXPECT_EQ(bits, 16u) << name;
    ASSERT_GT(dataBytes, 0u) << name;
    // Two bytes per sample at 44100 samples a second, as checked just above, make 88200 bytes one
    // second, so the data has to stay below 132300 bytes.
    EXPECT_LT(dataBytes / 2.0 / 44100.0, 1.5) << name << " is longer than 1.5 s";
  }
}

}  // namespace
}  // namespace teeter
