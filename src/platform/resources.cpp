#include "platform/resources.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>

namespace platform {
namespace {

std::vector<std::filesystem::path> defaultRoots() {
  std::vector<std::filesystem::path> roots;
  if (const char* env = std::getenv("TEETER_ASSETS"); env && *env) {
    std::string_view list = env;
    while (!list.empty()) {
      const size_t colon = list.find(':');
      if (colon != 0) roots.emplace_back(std::string(list.substr(0, colon)));
      if (colon == std::string_view::npos) break;
      list.remove_prefix(colon + 1);
    }
    return roots;
  }
  // An installed game keeps everything it loads in share/teeter beside its bin/ folder, so it
  // runs wherever it was installed to; a binary in its build tree reads the build's assets and
  // the source tree's resources.
  std::error_code ec;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "teeter";
    if (std::filesystem::is_directory(installed / "Scenes", ec)) return {installed};
  }
  return {TEETER_ASSET_DIR, TEETER_RESOURCE_DIR};
}

std::vector<std::filesystem::path>& roots() {
  static std::vector<std::filesystem::path> value = defaultRoots();
  return value;
}

bool isSafeRelativePath(std::string_view path) {
  // Asset paths come from data files; keep them inside the resource roots.
  if (path.empty() || path.front() == '/') return false;
  std::filesystem::path p{std::string(path)};
  for (const auto& part : p)
    if (part == "..") return false;
  return true;
}

}  // namespace

const std::vector<std::filesystem::path>& resourceRoots() { return roots(); }

void setResourceRoots(std::vector<std::filesystem::path> newRoots) { roots() = std::move(newRoots); }

std::optional<std::filesystem::path> findResourceFile(std::string_view path,
                                                      std::initializer_list<std::string_view> extensions) {
  if (!isSafeRelativePath(path)) return std::nullopt;
  std::error_code ec;
  for (const auto& root : roots()) {
    for (std::string_view ext : extensions) {
      std::filesystem::path candidate = root / (std::string(path) + std::string(ext));
      if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
  }
  return std::nullopt;
}

std::optional<std::vector<uint8_t>> loadTextAsset(std::string_view path) {
  auto file = findResourceFile(path, {".bytes", ".txt", ".json"});
  if (!file) return std::nullopt;
  std::ifstream in(*file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace platform
