// The fields of one component's entry in a scene or template file, read by type.
//
// A factory reads only the keys that are present and writes them through the component's own
// setters, so that each default is written once, where the class defines it:
//
//   registerComponentType("Text", [](const SceneFields& f) {
//     auto text = std::make_unique<Text>();
//     f.set(*text, &Text::setFontSize, "fontSize");
//     f.set(*text, &Text::setAlignment, "align", kTextAlignNames);
//     return text;
//   });
//
// A value of the wrong JSON type throws std::runtime_error naming component and key
// ("Text.fontSize: must be a whole number"); the scene loader refuses the scene with it.
// A well-typed value that names nothing (an unknown enum string, a missing sprite, sound or
// template) is reported as a load problem and the component keeps its default.
#pragma once

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/audio.h"
#include "platform/math.h"
#include "platform/sprite.h"

namespace platform {

// One row of an enum's name table: {"sliced", ImageType::Sliced}.
template <class E>
struct EnumName {
  const char* name = "";
  E value{};
};

class SceneFields {
 public:
  // `component` is the type name ("SpriteRenderer"), `object` the name of the object the
  // component belongs to (for load problems; empty when built by code).
  SceneFields(const nlohmann::json& entry, std::string_view component, std::string_view object = {});

  const std::string& component() const { return component_; }
  const std::string& object() const { return object_; }
  bool contains(const char* key) const;

  // Nothing when the key is absent; throws when it holds the wrong type.
  std::optional<bool> boolean(const char* key) const;
  std::optional<int> integer(const char* key) const;  // a whole number
  std::optional<float> number(const char* key) const;
  std::optional<std::string> string(const char* key) const;
  std::optional<Vec2> vec2(const char* key) const;                   // [x, y]
  std::optional<Vec3> vec3(const char* key) const;                   // [x, y, z]
  std::optional<Color> color(const char* key) const;                 // [r, g, b] or [r, g, b, a]
  std::optional<std::vector<Vec2>> vec2List(const char* key) const;  // [[x, y], ...]
  std::optional<Range> range(const char* key) const;                 // [min, max], or n for [n, n]

  // The value whose name the key holds; an unknown name is a load problem and reads as nothing.
  template <class E>
  std::optional<E> enumeration(const char* key,
                               std::type_identity_t<std::span<const EnumName<E>>> names) const {
    const std::optional<std::string> text = string(key);
    if (!text) return std::nullopt;
    for (const EnumName<E>& row : names)
      if (*text == row.name) return row.value;
    std::vector<std::string_view> known;
    for (const EnumName<E>& row : names) known.push_back(row.name);
    reportUnknownName(key, *text, known);
    return std::nullopt;
  }

  // Resources by path ("Sprites/car21", "Sounds/drop", "Prefabs/car21"); a path that names
  // nothing is a load problem and reads as nothing.
  std::optional<SpriteRef> sprite(const char* key) const;
  // A list of sprite paths; each one that names nothing is a load problem and is left out.
  std::optional<std::vector<SpriteRef>> spriteList(const char* key) const;
  std::optional<ClipRef> clip(const char* key) const;
  std::optional<std::string> templatePath(const char* key) const;

  // (target.*setter)(value) when the key is present, the value read by the setter's type.
  template <class Target, class Owner, class Value>
  requires std::is_base_of_v<Owner, Target>
  void set(Target& target, void (Owner::*setter)(Value), const char* key) const {
    if (auto value = read<std::remove_cvref_t<Value>>(key)) (target.*setter)(std::move(*value));
  }
  // field = value when the key is present: for the plain fields of a settings struct.
  template <class Field>
  void assign(Field& field, const char* key) const {
    if (auto value = read<Field>(key)) field = std::move(*value);
  }
  template <class Target, class Owner, class E>
  requires std::is_base_of_v<Owner, Target>
  void set(Target& target, void (Owner::*setter)(E), const char* key,
           std::type_identity_t<std::span<const EnumName<E>>> names) const {
    if (auto value = enumeration<E>(key, names)) (target.*setter)(*value);
  }

 private:
  template <class T>
  std::optional<T> read(const char* key) const {
    if constexpr (std::is_same_v<T, bool>)
      return boolean(key);
    else if constexpr (std::is_same_v<T, int>)
      return integer(key);
    else if constexpr (std::is_same_v<T, float>)
      return number(key);
    else if constexpr (std::is_same_v<T, std::string>)
      return string(key);
    else if constexpr (std::is_same_v<T, Vec2>)
      return vec2(key);
    else if constexpr (std::is_same_v<T, Vec3>)
      return vec3(key);
    else if constexpr (std::is_same_v<T, Color>)
      return color(key);
    else if constexpr (std::is_same_v<T, Range>)
      return range(key);
    else if constexpr (std::is_same_v<T, SpriteRef>)
      return sprite(key);
    else if constexpr (std::is_same_v<T, std::vector<SpriteRef>>)
      return spriteList(key);
    else if constexpr (std::is_same_v<T, ClipRef>)
      return clip(key);
    else
      static_assert(sizeof(T) == 0, "no scene field reader for this type");
  }

  // The value at `key`, or nullptr when absent.
  const nlohmann::json* find(const char* key) const;
  [[noreturn]] void fail(const char* key, std::string_view what) const;
  void reportUnknownName(const char* key, std::string_view name,
                         std::span<const std::string_view> known) const;

  const nlohmann::json& entry_;
  std::string component_;
  std::string object_;
};

}  // namespace platform
