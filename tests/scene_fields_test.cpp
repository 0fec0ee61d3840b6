// Typed scene field readers: a present key is written through the setter, an absent one leaves
// the class's default, a value of the wrong type is an error naming component and key, and a
// name that names nothing (an enum string, a sprite, sound or template path) is a load problem.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

#include "platform/component_registry.h"
#include "platform/engine.h"
#include "platform/load_check.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "platform/scene_fields.h"
#include "platform/scene_file.h"
#include "platform/graphics.h"

namespace {

using nlohmann::json;
using platform::SceneFields;

enum class Shade { Light, Dark };
// The order matters beyond the lookup: the message for an unknown value lists the names in table
// order, "known: light, dark".
constexpr platform::EnumName<Shade> kShadeNames[] = {{"light", Shade::Light}, {"dark", Shade::Dark}};

// One field of each kind, with defaults that no case writes by accident.
struct Sample {
  bool flag = true;
  int count = 7;
  float scale = 0.25f;
  std::string label = "plain";
  platform::Vec2 offset{3, 4};
  platform::Vec3 position{5, 6, 7};
  platform::Color tint{0.5f, 0.5f, 0.5f, 0.5f};
  Shade shade = Shade::Dark;
  platform::SpriteRef sprite;
  platform::ClipRef clip;

  // The setter's parameter type decides how the JSON value is read, since the calls in readSample
  // pass just the setter and the key. Changing a type here changes which values are accepted.
  void setFlag(bool v) { flag = v; }
  void setCount(int v) { count = v; }
  void setScale(float v) { scale = v; }
  void setLabel(std::string v) { label = std::move(v); }
  void setOffset(platform::Vec2 v) { offset = v; }
  void setPosition(platform::Vec3 v) { position = v; }
  void setTint(platform::Color v) { tint = v; }
  void setShade(Shade v) { shade = v; }
  void setSprite(platform::SpriteRef v) { sprite = std::move(v); }
  void setClip(platform::ClipRef v) { clip = std::move(v); }
};

// Runs one JSON entry through every setter of a new Sample. The component name "Sample" starts
// each message, while the object name goes into the load problems. A value of the wrong type
// throws out of this function, so no half-filled Sample is returned.
Sample readSample(const json& entry, std::string_view object = "holder") {
  const SceneFields f(entry, "Sample", object);
  Sample s;
  f.set(s, &Sample::setFlag, "flag");
  f.set(s, &Sample::setCount, "count");
  f.set(s, &Sample::setScale, "scale");
  f.set(s, &Sample::setLabel, "label");
  f.set(s, &Sample::setOffset, "offset");
  f.set(s, &Sample::setPosition, "position");
  f.set(s, &Sample::setTint, "tint");
  // An enum has no names of its own in C++, so this call also needs the table that maps the text
  // to a value.
  f.set(s, &Sample::setShade, "shade", kShadeNames);
  f.set(s, &Sample::setSprite, "sprite");
  f.set(s, &Sample::setClip, "clip");
  return s;
}

TEST(SceneFieldsTest, PresentKeysAreWrittenAndAbsentOnesKeepTheDefault) {
  const Sample defaults = readSample(json::object());
  // Comparing with a fresh Sample instead of literals keeps the test valid when a default above is
  // changed.
  const Sample fresh;
  EXPECT_EQ(defaults.flag, fresh.flag);
  EXPECT_EQ(defaults.count, fresh.count);
  EXPECT_EQ(defaults.scale, fresh.scale);
  EXPECT_EQ(defaults.label, fresh.label);
  EXPECT_EQ(defaults.offset, fresh.offset);
  EXPECT_EQ(defaults.position, fresh.position);
  EXPECT_EQ(defaults.tint, fresh.tint);
  EXPECT_EQ(defaults.shade, fresh.shade);
  EXPECT_EQ(defaults.sprite, nullptr);
  EXPECT_EQ(defaults.clip, nullptr);

  // The log is not handed to the reader: it collects the problems reported while it exists, so it
  // has to be declared before the read it watches.
  platform::LoadProblemLog problems;
  // The spellings are chosen for the edges: 12.0 is accepted as the int 12 because it is whole,
  // the integer 2 is accepted for a float, and the tint has three numbers instead of four.
  const Sample s = readSample(json::parse(R"({"flag": false, "count": 12.0, "scale": 2, "label": "big",
      "offset": [-1, 2.5], "position": [1, 2, 3], "tint": [0.1, 0.2, 0.3], "shade": "light",
      "sprite": "Sprites/white", "clip": "Sounds/drop"})"));
  EXPECT_FALSE(s.flag);
  EXPECT_EQ(s.count, 12);
  EXPECT_FLOAT_EQ(s.scale, 2.0f);
  EXPECT_EQ(s.label, "big");
  EXPECT_EQ(s.offset, (platform::Vec2{-1, 2.5f}));
  EXPECT_EQ(s.position, (platform::Vec3{1, 2, 3}));
  EXPECT_EQ(s.tint, (platform::Color{0.1f, 0.2f, 0.3f, 1.0f}));  // alpha 1 when left out
  EXPECT_EQ(s.shade, Shade::Light);
  ASSERT_NE(s.sprite, nullptr);
  EXPECT_EQ(s.sprite->name, "white");
  ASSERT_NE(s.clip, nullptr);
  EXPECT_EQ(s.clip->path, "Sounds/drop");
  EXPECT_EQ(readSample(json::parse(R"({"tint": [0, 0, 0, 0.25]})")).tint, (platform::Color{0, 0, 0, 0.25f}));
  // Proves that the enum name and both resource paths were found, not merely that the values look
  // right.
  EXPECT_TRUE(problems.problems().empty());
}

TEST(SceneFieldsTest, AValueOfTheWrongTypeIsAnErrorNamingComponentAndKey) {
  // Each pair is a key and the JSON text of its value. 2.5 is refused because it is not whole, and
  // 1e12 because it is whole but too large for a 32-bit int. A null is a wrong type too, and does
  // not count as an absent key.
  const char* cases[][2] = {
      {"flag", "1"},
      {"flag", "\"true\""},
      {"count", "2.5"},
      {"count", "\"3\""},
      {"count", "1e12"},
      {"scale", "\"wide\""},
      {"scale", "null"},
      {"label", "5"},
      {"offset", "[1]"},
      {"offset", "[1, \"2\"]"},
      {"offset", "{\"x\": 1, \"y\": 2}"},
      {"position", "[1, 2]"},
      {"tint", "[1, 1]"},
      {"tint", "[1, 1, 1, 1, 1]"},
      {"tint", "\"red\""},
      {"shade", "1"},
      {"sprite", "[\"Sprites/white\"]"},
      {"clip", "false"},
  };
  for (const auto& [key, value] : cases) {
    // The nested braces make an object with one member, so the first pair becomes {"flag": 1} and
    // no other key can cause the error.
    const json entry = {{key, json::parse(value)}};
    try {
      readSample(entry);
      // ADD_FAILURE records the failure without leaving the loop, so the remaining cases still
      // run.
      ADD_FAILURE() << key << " = " << value << " was accepted";
    } catch (const std::runtime_error& e) {
      // Searching backwards from position 0 can match only at the start, so this tests for a
      // prefix such as "Sample.count: ". The wording after it is left open.
      EXPECT_EQ(std::string(e.what()).rfind(std::string("Sample.") + key + ": ", 0), 0u) << e.what();
    }
  }
}

TEST(SceneFieldsTest, ANameThatNamesNothingIsALoadProblemAndKeepsTheDefault) {
  struct Case {
    const char* entry;
    const char* what;
  };
  const Case cases[] = {
      {R"({"shade": "dim"})", "Sample.shade: unknown value \"dim\" (known: light, dark)"},
      {R"({"sprite": "Sprites/nowhere"})", "Sample.sprite: no sprite \"Sprites/nowhere\""},
      {R"({"clip": "Sounds/nowhere"})", "Sample.clip: no sound \"Sounds/nowhere\""},
  };
  for (const Case& c : cases) {
    // A new log for each case keeps the count of one below from including the problems of earlier
    // cases.
    platform::LoadProblemLog problems;
    const Sample s = readSample(json::parse(c.entry), "signBoard");
    // All three fields are checked in every case: the named one kept its default after the
    // problem, and the other two were absent from the entry.
    EXPECT_EQ(s.shade, Shade::Dark);
    EXPECT_EQ(s.sprite, nullptr);
    EXPECT_EQ(s.clip, nullptr);
    // The assertion has to stop the test here, because the next lines index the first problem.
    ASSERT_EQ(problems.problems().size(), 1u) << c.entry;
    EXPECT_EQ(problems.problems()[0].object, "signBoard");
    EXPECT_EQ(problems.problems()[0].what, c.what);
  }

  platform::LoadProblemLog problems;
  const json entry = json::parse(R"({"car": "Prefabs/car21", "ghost": "Prefabs/nowhere"})");
  const SceneFields f(entry, "Spawner", "spawner");
  // An absent key and a path that leads nowhere both give nullopt, but only the second is
  // reported. That is why three calls leave exactly one problem.
  EXPECT_EQ(f.templatePath("car"), "Prefabs/car21");
  EXPECT_EQ(f.templatePath("ghost"), std::nullopt);
  EXPECT_EQ(f.templatePath("absent"), std::nullopt);
  ASSERT_EQ(problems.problems().size(), 1u);
  EXPECT_EQ(problems.problems()[0].what, "Spawner.ghost: no template \"Prefabs/nowhere\"");
}

// Through the scene loader: the components keep their class defaults, the problems name the
// object and file, and a bad value refuses the object with the component and key.
TEST(SceneFieldsTest, TheLoaderNamesTheObjectInProblemsAndErrors) {
  // The builder finds components by their "type" text, so the types must be registered before the
  // first tree is built.
  platform::registerPlatformComponents();
  platform::Scene scene("Fields");
  platform::LoadProblemLog problems;
  // Supplies the file name that the messages start with. The JSON here comes from strings, so
  // without this scope there would be no file to name.
  platform::LoadFileScope file("Scenes/Fields");

  platform::GameObject& sign =
      platform::buildObjectTree(scene, json::parse(R"({"name": "sign", "components": [
      {"type": "SpriteRenderer", "sprite": "Sprites/nowhere", "drawMode": "stretched"},
      {"type": "Text"}, {"type": "Image", "imageType": "filled"}]})"),
                                nullptr);
  auto* renderer = sign.getComponent<platform::SpriteRenderer>();
  ASSERT_NE(renderer, nullptr);
  EXPECT_EQ(renderer->sprite(), nullptr);
  // The unknown "stretched" is a problem and not an exception, so the object is still built, this
  // field stays at Simple and the components after it are read as usual.
  EXPECT_EQ(renderer->drawMode(), platform::SpriteDrawMode::Simple);
  const platform::Text fresh;
  EXPECT_EQ(sign.getComponent<platform::Text>()->fontSize(), fresh.fontSize());
  EXPECT_EQ(sign.getComponent<platform::Text>()->alignment(), fresh.alignment());
  EXPECT_EQ(sign.getComponent<platform::Image>()->type(), platform::ImageType::Filled);
  // Two bad names in one component give two entries, with the sprite before the draw mode. Reading
  // does not stop at the first.
  ASSERT_EQ(problems.problems().size(), 2u);
  EXPECT_EQ(problems.problems()[0].message(),
            "Scenes/Fields: object \"sign\": SpriteRenderer.sprite: no sprite \"Sprites/nowhere\"");
  EXPECT_EQ(problems.problems()[1].message(),
            "Scenes/Fields: object \"sign\": SpriteRenderer.drawMode: unknown value \"stretched\" "
            "(known: simple, sliced, tiled)");

  // A wrong type is harsher than an unknown name: it throws, and the message gains the file and
  // the object in front of the component and key.
  try {
    platform::buildObjectTree(
        scene, json::parse(R"({"name": "title", "components": [{"type": "Text", "fontSize": "big"}]})"),
        nullptr);
    ADD_FAILURE() << "a text fontSize accepted";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "Scenes/Fields: object \"title\": Text.fontSize: must be a whole number");
  }
}

}  // namespace
