/*
 * Builds one JSON tree of settings from layers and answers typed lookups from it. loadSettings()
 * overlays the build's file and then the profile's, while mergeInto() records which layer set a
 * value. The getters walk the tree by dotted key and fall back to the caller's value instead of
 * failing. settings() hands out a shared immutable snapshot guarded by a mutex;
 * writeProfileSettings() changes the file on disk and leaves that snapshot as it is.
 */
#include "platform/settings.h"

#include <fstream>
#include <iterator>
#include <limits>
#include <map>
#include <mutex>

#include "platform/json_text.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/profile_files.h"
#include "platform/resources.h"

namespace platform {
namespace {

using nlohmann::json;

// Numbers are one kind whether written as 1 or 1.0, so a tester may write either.
bool sameKind(const json& a, const json& b) {
  if (a.is_number() && b.is_number()) return true;
  return a.type() == b.type();
}

void mergeInto(json& target, const json& source, const std::string& prefix, std::string_view origin,
               std::map<std::string, std::string, std::less<>>& origins) {
  for (const auto& [name, value] : source.items()) {
    const std::string key = prefix.empty() ? name : prefix + "." + name;
    auto held = target.find(name);
    // A name not held yet, or held as null, takes a value of any type with its whole subtree. Only
    // the top of that subtree gets an origin; originOf() finds it from the keys below by walking
    // up.
    if (held == target.end() || held->is_null()) {
      target[name] = value;
      origins[key] = origin;
    } else if (held->is_object() && value.is_object()) {
      // The object itself gets no new origin here, because its other members may still come from
      // an earlier layer.
      mergeInto(*held, value, key, origin, origins);
    } else if (sameKind(*held, value)) {
      *held = value;
      origins[key] = origin;
    } else {
      // A null in the source also ends here when the held value is not null, so an overlay cannot
      // remove a setting.
      logWarning(std::string(origin) + ": setting \"" + key + "\" should be a " + held->type_name() +
                 ", not a " + value.type_name() + "; keeping " + held->dump());
    }
  }
}

std::mutex g_installedMutex;

// Callers must hold g_installedMutex while they use the returned reference.
std::shared_ptr<const Settings>& installedSettings() {
  static std::shared_ptr<const Settings> value;
  return value;
}

}  // namespace

bool Settings::overlay(std::string_view jsonText, std::string_view origin) {
  json parsed;
  try {
    // The text is parsed completely before anything is merged, so malformed text leaves values_
    // and origins_ untouched.
    parsed = parseJsonText(jsonText);
  } catch (const JsonTextError& e) {
    const std::string place = e.place().empty() ? "" : " at \"" + e.place() + "\"";
    logWarning(std::string(origin) + ": malformed settings" + place + ", ignored: " + e.reason());
    return false;
  }
  if (!parsed.is_object()) {
    logWarning(std::string(origin) + ": settings must be a JSON object, ignored");
    return false;
  }
  mergeInto(values_, parsed, "", origin, origins_);
  return true;
}

bool Settings::overlayFile(const std::filesystem::path& file) {
  std::error_code ec;
  if (!std::filesystem::exists(file, ec)) return false;
  std::string text;
  std::ifstream in;
  // A directory or other special file is not opened, and so ends in the warning below.
  if (std::filesystem::is_regular_file(file, ec)) in.open(file, std::ios::binary);
  try {
    if (in.is_open()) text.assign(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
    // The iterators read the file buffer directly, past the stream's own error handling, so a
    // failed read can arrive as an exception. Setting badbit lets the one check below cover both a
    // failed open and a failed read.
    in.setstate(std::ios::badbit);
  }
  if (!in.is_open() || in.bad()) {
    logWarning(file.string() + ": settings file cannot be read, ignored");
    return false;
  }
  return overlay(text, file.string());
}

// Follows one part of the key per pass. For "ads.fillRate" the first pass steps into "ads" and
// cuts the key to "fillRate"; the second finds no dot, takes the rest as the last part and returns
// its node. A member whose own name contains a dot cannot be reached. The pointer leads into
// values_, so it must not be kept across an overlay().
const json* Settings::find(std::string_view key) const {
  const json* node = &values_;
  while (true) {
    const size_t dot = key.find('.');
    const std::string_view part = key.substr(0, dot);
    if (!node->is_object()) return nullptr;
    auto child = node->find(part);
    if (child == node->end()) return nullptr;
    node = &*child;
    if (dot == std::string_view::npos) return node;
    key.remove_prefix(dot + 1);
  }
}

bool Settings::has(std::string_view key) const { return find(key) != nullptr; }

std::string Settings::getText(std::string_view key, std::string_view missing) const {
  const json* value = find(key);
  return value && value->is_string() ? value->get<std::string>() : std::string(missing);
}

int Settings::getInt(std::string_view key, int missing) const {
  const json* value = find(key);
  if (!value) return missing;
  // Must come before the integer test, which is true for unsigned numbers too. The parser stores
  // non-negative whole numbers as unsigned: 3000000000 is above 2147483647 and so reads as
  // `missing`.
  if (value->is_number_unsigned()) {
    const auto n = value->get<std::uint64_t>();
    return n <= static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? static_cast<int>(n) : missing;
  }
  if (value->is_number_integer()) {
    const auto n = value->get<std::int64_t>();
    const bool fits = n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max();
    return fits ? static_cast<int>(n) : missing;
  }
  // A number written as 1.0 is stored as floating and ends here, as do text and the other types.
  return missing;
}

double Settings::getDouble(std::string_view key, double missing) const {
  const json* value = find(key);
  return value && value->is_number() ? value->get<double>() : missing;
}

double Settings::getDoubleIn(std::string_view key, double low, double high, double missing) const {
  const json* value = find(key);
  if (!value || !value->is_number()) return missing;
  const double number = value->get<double>();
  // Both bounds belong to the range. `missing` is returned as given and is not checked against
  // them.
  if (number >= low && number <= high) return number;
  logWarning(originOf(key) + ": setting \"" + std::string(key) + "\" is " + value->dump() + ", out of " +
             json(low).dump() + ".." + json(high).dump() + "; using " + json(missing).dump());
  return missing;
}

std::string Settings::originOf(std::string_view key) const {
  while (true) {
    // The nearest recorded ancestor answers: if the build's file brought in "ads" whole,
    // "ads.fillRate" has no entry of its own until a later layer replaces it, and the build's file
    // is returned.
    if (auto it = origins_.find(key); it != origins_.end()) return it->second;
    const size_t dot = key.rfind('.');
    if (dot == std::string_view::npos) return "settings";
    key = key.substr(0, dot);
  }
}

bool Settings::getBool(std::string_view key, bool missing) const {
  const json* value = find(key);
  return value && value->is_boolean() ? value->get<bool>() : missing;
}

Settings loadSettings(const std::filesystem::path& profileFolder) {
  Settings loaded;
  if (auto buildFile = findResourceFile("config/settings", {".json"})) {
    loaded.overlayFile(*buildFile);
  } else {
    logWarning("the build's settings file config/settings.json was not found");
  }
  if (profileFolder.empty()) return loaded;
  const std::filesystem::path file = profileFolder / "settings.json";
  if (isSymbolicLink(file)) {
    warnOfLink("settings", file, "its settings are ignored and the window's place is not kept");
  } else {
    // Overlaid last, so the profile's values win over the build's.
    loaded.overlayFile(file);
  }
  return loaded;
}

bool writeProfileSettings(const std::filesystem::path& profileFolder, const nlohmann::json& values) {
  namespace fs = std::filesystem;
  const fs::path file = profileFolder / "settings.json";
  if (isSymbolicLink(file)) {
    warnOfLink("settings", file, "its settings are ignored and the window's place is not kept");
    return false;
  }
  // Remains an empty object when the file does not exist. Other read failures return below,
  // because writing after them would lose the values the file holds.
  nlohmann::json merged = nlohmann::json::object();
  std::error_code ec;
  if (const std::optional<std::string> text = readWholeFile(file, ec)) {
    try {
      merged = parseJsonText(*text);
    } catch (const std::exception& e) {
      logWarning("not writing " + file.string() + ": it does not read as settings (" + e.what() + ")");
      return false;
    }
    if (!merged.is_object()) {
      logWarning("not writing " + file.string() + ": it holds no settings object");
      return false;
    }
  } else if (ec != std::errc::no_such_file_or_directory) {
    logWarning("not writing " + file.string() + ": it cannot be read (" + ec.message() + ")");
    return false;
  }
  // A merge patch compares no types, unlike mergeInto(), and a null in `values` removes that key
  // from the file.
  merged.merge_patch(values);
  fs::create_directories(profileFolder, ec);
  if (!replaceFileContents(file, profileFolder / "settings.json.new", merged.dump(2) + "\n", ec)) {
    logWarning("cannot write " + file.string() + ": " + ec.message());
    return false;
  }
  return true;
}

std::shared_ptr<const Settings> settings() {
  // Held during the load as well, so threads that ask first at the same time share one load. The
  // mutex is not recursive: nothing called by loadSettings() may call settings().
  std::lock_guard lock(g_installedMutex);
  auto& installed = installedSettings();
  if (!installed) installed = std::make_shared<const Settings>(loadSettings(defaultProfileFolder()));
  return installed;
}

void setSettings(std::shared_ptr<const Settings> installed) {
  std::lock_guard lock(g_installedMutex);
  // Callers that still hold the earlier pointer keep that snapshot alive and unchanged.
  installedSettings() = std::move(installed);
}

}  // namespace platform
