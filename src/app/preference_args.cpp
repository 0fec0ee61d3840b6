/*
 * Gives each KEY=VALUE text the type the profile has for its key and writes it to the preferences.
 * Both public functions go through typedValue, so what validation accepts is what gets applied.
 * runProgram validates before it makes the harness, and applies once the harness has its
 * preferences.
 */
#include "app/preference_args.h"

#include <charconv>
#include <cmath>

#include "app/options.h"
#include "foundation/profile_keys.h"
#include "menu/name_entry.h"
#include "platform/controls.h"
#include "platform/from_chars.h"

namespace teeter {
namespace {

template <class T>
bool parseNumber(const std::string& text, T& out) {
  // The number must fill the whole text, so "12abc" is refused rather than read as 12.
  auto [end, ec] = platform::fromChars(text.data(), text.data() + text.size(), out);
  return !text.empty() && ec == std::errc{} && end == text.data() + text.size();
}

platform::PrefValue typedValue(const std::string& key, const std::string& text) {
  const auto type = profileKeyType(key);
  if (!type) throw UsageError("--pref: unknown preference key " + inQuotes(key));
  switch (*type) {
    case PrefType::Int: {
      int32_t v = 0;
      if (!parseNumber(text, v))
        throw UsageError("--pref: " + inQuotes(key) + " takes a whole number, not " + inQuotes(text));
      return v;
    }
    case PrefType::Float: {
      float v = 0;
      // An infinity or NaN is refused even if it parses.
      if (!parseNumber(text, v) || !std::isfinite(v))
        throw UsageError("--pref: " + inQuotes(key) + " takes a number, not " + inQuotes(text));
      return v;
    }
    case PrefType::Text:
      // A name longer than the name field takes is one no player could have stored.
      if (key == keys::kName && platform::InputField::characterCount(text) > kNameCharacterLimit)
        throw UsageError("--pref: \"" + key + "\" takes at most " + std::to_string(kNameCharacterLimit) +
                         " characters, as the name field does, not " +
                         std::to_string(platform::InputField::characterCount(text)));
      return text;
  }
  return text;
}

}  // namespace

// The typed values are dropped; only the throw matters.
void validatePreferenceArgs(const PreferenceArgs& args) {
  for (const auto& [key, value] : args) typedValue(key, value);
}

// Pairs are written in order, so the later of two for one key wins, and the command line overrides
// a script.
void applyPreferenceArgs(const PreferenceArgs& args, platform::Preferences& prefs) {
  for (const auto& [key, text] : args) {
    const platform::PrefValue v = typedValue(key, text);
    if (auto* i = std::get_if<int32_t>(&v))
      prefs.setInt(key, *i);
    else if (auto* f = std::get_if<float>(&v))
      prefs.setFloat(key, *f);
    else
      prefs.setString(key, std::get<std::string>(v));
  }
}

}  // namespace teeter
