// Resource store: templates, sprites, sprite sheets, clips and raw text assets by path.
//
// A path such as "Prefabs/car21" or "Tables/rank" names an asset without its extension. Each
// asset is looked up first among the generated assets of the build, then among the hand-made
// sources in resources/.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folders searched, in order. Defaults to the build's asset folder and the source
// resources folder; TEETER_ASSETS (colon-separated) in the environment overrides them.
const std::vector<std::filesystem::path>& resourceRoots();
void setResourceRoots(std::vector<std::filesystem::path> roots);

// The file for `path` with one of `extensions` (".png", ".json", ...), or nothing.
std::optional<std::filesystem::path> findResourceFile(std::string_view path,
                                                      std::initializer_list<std::string_view> extensions);

// Raw bytes of a text asset: the file `path` + ".bytes", ".txt" or ".json". Nothing if absent.
std::optional<std::vector<uint8_t>> loadTextAsset(std::string_view path);

}  // namespace platform
