// --pref KEY=VALUE: preferences written before the first scene loads, typed by the profile.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/preferences.h"

namespace teeter {

using PreferenceArgs = std::vector<std::pair<std::string, std::string>>;

// Throws UsageError for an unknown key or a value that does not fit the key's type.
void validatePreferenceArgs(const PreferenceArgs& args);
void applyPreferenceArgs(const PreferenceArgs& args, platform::Preferences& prefs);

}  // namespace teeter
