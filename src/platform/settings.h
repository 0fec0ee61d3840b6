// Settings of the build: identifiers and tuning that belong to the build rather than to the
// player's profile (the analytics key and channel, the ad placement, the local ad network's
// fill rate, ...).
//
// They are read from resources/config/settings.json and overlaid by an optional settings.json
// in the player's profile folder, so that a tester can change a value without rebuilding.
// Keys are dotted paths into nested JSON objects: "ads.fillRate" names
// {"ads": {"fillRate": 0.9}}.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace platform {

class Settings {
 public:
  // Merges a JSON object into these settings: nested objects merge key by key, any other value
  // replaces the one held. A replacement of another type than the value it would replace
  // (text for a number, ...) is logged and skipped. Text that does not parse as a JSON object
  // (also a number too large for a double, such as 1e400) is logged naming the key the parser
  // had reached, and changes nothing. `origin` names the source in the log. Returns whether the
  // text was a JSON object.
  bool overlay(std::string_view jsonText, std::string_view origin);

  // The same for a file. A file that does not exist is no error: returns false without a log
  // line. An unreadable or malformed file is logged and changes nothing.
  bool overlayFile(const std::filesystem::path& file);

  bool has(std::string_view key) const;

  // Every getter returns `missing` when the key is absent or holds another type. Integers
  // must be whole JSON numbers within the range of int; doubles accept any JSON number.
  std::string getText(std::string_view key, std::string_view missing = "") const;
  int getInt(std::string_view key, int missing = 0) const;
  double getDouble(std::string_view key, double missing = 0.0) const;
  bool getBool(std::string_view key, bool missing = false) const;

  // The number at `key` when it lies in low..high. A number outside is logged as a warning
  // naming the file it came from and the key, and reads as `missing`, as does any other type.
  double getDoubleIn(std::string_view key, double low, double high, double missing) const;

  // The origin (file) the value at `key` was last set from; "settings" when none set it.
  std::string originOf(std::string_view key) const;

 private:
  const nlohmann::json* find(std::string_view key) const;

  nlohmann::json values_ = nlohmann::json::object();
  std::map<std::string, std::string, std::less<>> origins_;  // dotted key -> origin that set it
};

// The build's settings file (resource "config/settings") overlaid by `profileFolder`/settings.json.
// A missing build file is logged; the result then holds only the profile's values.
Settings loadSettings(const std::filesystem::path& profileFolder);

// Writes `values` (a JSON object, merged key by key as overlay() does) into
// `profileFolder`/settings.json, keeping every other value the file holds; the game keeps what
// it remembers for the player there (the window's place and size). A file that does not parse
// is left as it is, and so is a symbolic link at its name (logged once; loadSettings does not
// follow it either). The file is replaced whole, so a crash leaves the old or the new one.
// Returns whether it was written; a failure is logged.
bool writeProfileSettings(const std::filesystem::path& profileFolder, const nlohmann::json& values);

// The settings the game reads. Until some are installed, the first call loads them with the
// default profile folder. The app installs the ones for its --profile folder at start-up;
// tests install their own. Installing nullptr returns to the lazily loaded default.
std::shared_ptr<const Settings> settings();
void setSettings(std::shared_ptr<const Settings> installed);

}  // namespace platform
