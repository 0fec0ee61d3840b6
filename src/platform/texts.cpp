/*
 * Looks up the player's words by key and fills in their numbered places. The stored preference is
 * checked against the known languages and picks a table, which is loaded from its JSON asset on
 * first use and then kept for the run. Lookups binary-search that table, so it has to be sorted
 * before it is stored. Failures are logged and give a usable result: an empty table, or the key
 * itself as the text.
 */
#include "platform/texts.h"

#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "platform/graphics.h"
#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/resources.h"
#include "platform/scene.h"
#include "platform/services.h"

namespace platform {
namespace {

constexpr std::array<const char*, 2> kLanguages{"zh", "en"};

using Table = std::vector<std::pair<std::string, std::string>>;

Table readTable(std::string_view language) {
  const std::string path = "Texts/" + std::string(language);
  const auto bytes = loadTextAsset(path);
  if (!bytes) {
    logWarning("no texts \"" + path + "\"");
    return {};
  }
  try {
    const nlohmann::json json =
        parseJsonText(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!json.is_object()) throw std::runtime_error("not an object of texts");
    Table table;
    for (const auto& [key, value] : json.items()) {
      // One value that is not a string rejects the whole table, not just its own entry.
      if (!value.is_string()) throw std::runtime_error("\"" + key + "\" is not a text");
      table.emplace_back(key, value.get<std::string>());
    }
    return table;
  } catch (const std::exception& e) {
    logWarning("texts \"" + path + "\": " + e.what());
    return {};
  }
}

const std::string* find(const Table& table, std::string_view key) {
  // lower_bound gives the first row not below the key, which may be a different key or the end,
  // hence the check that follows.
  const auto it = std::lower_bound(table.begin(), table.end(), key,
                                   [](const auto& row, std::string_view k) { return row.first < k; });
  return it != table.end() && it->first == key ? &it->second : nullptr;
}

// {0}, {1}, ... replaced by the argument of that number; a place without one stays as written.
std::string fill(const std::string& pattern, std::span<const std::string> args) {
  std::string out;
  size_t i = 0;
  while (i < pattern.size()) {
    size_t digits = i + 1;
    // Stops after two digits, so {99} is the highest place and {100} stays as written; stoul below
    // therefore never overflows.
    while (digits < pattern.size() && pattern[digits] >= '0' && pattern[digits] <= '9' && digits - i <= 2)
      ++digits;
    if (pattern[i] == '{' && digits > i + 1 && digits < pattern.size() && pattern[digits] == '}') {
      const size_t n = std::stoul(pattern.substr(i + 1, digits - i - 1));
      if (n < args.size()) {
        // For "{0}/3" with "2", digits stops at 2, n is 0, and copying resumes at index 3, giving
        // "2/3". The argument goes straight to the output, so braces inside it are not expanded.
        out += args[n];
        i = digits + 1;
        continue;
      }
    }
    out += pattern[i++];
  }
  return out;
}

}  // namespace

std::span<const char* const> languages() { return kLanguages; }

std::string language() {
  const std::string stored = services().prefs().getString(kLanguagePreference, kDefaultLanguage);
  for (const char* each : kLanguages)
    if (stored == each) return stored;
  return kDefaultLanguage;
}

std::string nextLanguage(std::string_view current) {
  for (size_t i = 0; i < kLanguages.size(); ++i)
    if (current == kLanguages[i]) return kLanguages[(i + 1) % kLanguages.size()];
  return kLanguages.front();
}

const Table& textTable(std::string_view language) {
  static std::map<std::string, Table, std::less<>> tables;
  // An empty table from a failed read is kept too, so the asset is not tried again. Map nodes stay
  // put, so returned references survive later insertions.
  if (auto it = tables.find(language); it != tables.end()) return it->second;
  Table table = readTable(language);
  std::sort(table.begin(), table.end());
  return tables.emplace(std::string(language), std::move(table)).first->second;
}

std::string textIn(std::string_view language, std::string_view key, std::span<const std::string> args) {
  if (const std::string* text = find(textTable(language), key)) return fill(*text, args);
  static std::set<std::string, std::less<>> reported;
  const std::string where = std::string(language) + ":" + std::string(key);
  // insert() reports true only for a new language and key pair, which limits the warning to once
  // for each.
  if (reported.insert(where).second)
    logWarning("no text \"" + std::string(key) + "\" in " + std::string(language));
  return std::string(key);
}

std::string localText(std::string_view key, std::span<const std::string> args) {
  return textIn(language(), key, args);
}

void switchLanguage(Scene& scene) {
  // Stored before relabelling, because lookups read the preference at the moment of use.
  services().prefs().setString(kLanguagePreference, nextLanguage(language()));
  relabel(scene);
}

void relabel(Scene& scene) {
  scene.forEachObject([](GameObject& o) {
    for (const auto& component : o.components())
      if (auto* text = dynamic_cast<Text*>(component.get()); text && !text->textKey().empty())
        text->setTextKey(text->textKey(), text->textArgs());
  });
}

}  // namespace platform
