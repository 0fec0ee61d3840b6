// The words the player reads, in the player's language: one table of texts per language
// ("Texts/zh", "Texts/en"), each a JSON object from a stable key ("shop.unlockSignIn") to the
// text. A text may hold numbered places ("签到 {0}/3 天") that the caller fills.
//
// The language is the preference "language": "zh" (also when missing or unknown) or "en". It is
// read at the moment of use, as every preference is, so a switch shows on the next lookup; a
// scene's labels that name a key are looked up again by relabel().
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Scene;

// A text by its key and the values of its places, to be shown in whatever language is current.
struct LocalText {
  std::string key;  // empty for no text
  std::vector<std::string> args;
  bool operator==(const LocalText&) const = default;
};

inline constexpr const char* kLanguagePreference = "language";
inline constexpr const char* kDefaultLanguage = "zh";

// Every language the game has a table for, the default first.
std::span<const char* const> languages();
// The language the preference names; the default when it names none of them.
std::string language();
// The language after `current` in languages(), the first after the last.
std::string nextLanguage(std::string_view current);

// Every key of `language`'s table with its text; empty (logged once) when the table is missing
// or not a JSON object of texts.
const std::vector<std::pair<std::string, std::string>>& textTable(std::string_view language);

// The text of `key` in `language`, its places {0}, {1}, ... filled from `args`. A key the
// table lacks reads as the key itself (logged once), so that a missing text shows on screen
// rather than leaving a blank plate.
std::string textIn(std::string_view language, std::string_view key, std::span<const std::string> args = {});
// The same in the current language.
std::string localText(std::string_view key, std::span<const std::string> args = {});
inline std::string textIn(std::string_view language, const LocalText& text) {
  return text.key.empty() ? std::string() : textIn(language, text.key, text.args);
}

// The language button: the preference set to the next language, the scene relabelled.
void switchLanguage(Scene& scene);

// Looks every label of `scene` that names a key up again in the current language (inactive
// objects too, so that a panel opened later shows the language of the moment).
void relabel(Scene& scene);

}  // namespace platform
