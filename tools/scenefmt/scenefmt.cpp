// scenefmt: writes scene and template files in their one form (see scene_format.h).
//
//   scenefmt PATH...           rewrites each file not in that form, and names it
//   scenefmt --check PATH...   names each file not in that form and exits 1 if there is one
//   scenefmt -                 reads one file from standard input, writes it to standard output
//
// A PATH that is a folder stands for every .json file under it.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "scenefmt/scene_format.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kUsage = "usage: scenefmt [--check] PATH... | scenefmt -";

std::vector<fs::path> jsonFiles(const std::vector<std::string>& paths) {
  std::vector<fs::path> files;
  for (const std::string& path : paths) {
    if (fs::is_directory(path)) {
      std::vector<fs::path> found;
      for (const auto& item : fs::recursive_directory_iterator(path))
        if (item.is_regular_file() && item.path().extension() == ".json") found.push_back(item.path());
      std::sort(found.begin(), found.end());
      files.insert(files.end(), found.begin(), found.end());
    } else if (fs::is_regular_file(path)) {
      files.emplace_back(path);
    } else {
      throw std::runtime_error(path + ": no such file or folder");
    }
  }
  return files;
}

std::string formatted(const std::string& text, const std::string& where) {
  try {
    return scenefmt::formatSceneFile(nlohmann::json::parse(text));
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(where + ": " + e.what());
  }
}

int run(bool check, const std::vector<std::string>& paths) {
  int unformatted = 0;
  for (const fs::path& file : jsonFiles(paths)) {
    std::ifstream in(file, std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (!in.good() && !in.eof()) throw std::runtime_error(file.string() + ": cannot be read");
    const std::string form = formatted(text, file.string());
    if (form == text) continue;
    ++unformatted;
    if (!check) {
      std::ofstream out(file, std::ios::binary | std::ios::trunc);
      out << form;
      if (!out.flush()) throw std::runtime_error(file.string() + ": cannot be written");
    }
    std::cout << file.string() << '\n';
  }
  return check && unformatted > 0 ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && args[0] == "-") {
      std::ostringstream text;
      text << std::cin.rdbuf();
      std::cout << formatted(text.str(), "standard input");
      return 0;
    }
    const bool check = !args.empty() && args[0] == "--check";
    if (check) args.erase(args.begin());
    if (args.empty() ||
        std::any_of(args.begin(), args.end(), [](const std::string& a) { return a.starts_with("-"); }))
      throw std::invalid_argument(kUsage);
    return run(check, args);
  } catch (const std::exception& error) {
    std::cerr << "scenefmt: " << error.what() << '\n';
    return 2;
  }
}
