// The in-memory preferences store: the same rules as the profile file, gone when the run ends.
#include <map>

#include "platform/preferences.h"

namespace platform {
namespace {

class MemoryPreferences final : public Preferences {
 public:
  int32_t getInt(std::string_view key, int32_t missing) override { return read(key, missing); }
  float getFloat(std::string_view key, float missing) override { return read(key, missing); }
  std::string getString(std::string_view key, std::string_view missing) override {
    return read(key, std::string(missing));
  }

  void setInt(std::string_view key, int32_t value) override { write(key, value); }
  void setFloat(std::string_view key, float value) override { write(key, value); }
  void setString(std::string_view key, std::string_view value) override { write(key, std::string(value)); }

  std::vector<PrefEntry> all() override {
    std::vector<PrefEntry> entries;
    entries.reserve(values_.size());
    for (const auto& [key, value] : values_) entries.push_back({key, value});
    return entries;
  }

 private:
  // A key holding another type reads as missing, exactly like a key never written.
  template <typename T>
  T read(std::string_view key, T missing) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return missing;
    const T* value = std::get_if<T>(&it->second);
    return value ? *value : missing;
  }

  void write(std::string_view key, PrefValue value) {
    const auto it = values_.find(key);
    if (it == values_.end()) {
      values_.emplace(std::string(key), std::move(value));
    } else {
      it->second = std::move(value);
    }
  }

  // Ordered by key bytes, the same order the file store's all() gives.
  std::map<std::string, PrefValue, std::less<>> values_;
};

}  // namespace

std::unique_ptr<Preferences> makeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }

}  // namespace platform
