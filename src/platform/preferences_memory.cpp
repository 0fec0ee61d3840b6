// The in-memory preferences store: the same rules as the profile file, gone when the run ends.
#include "platform/preference_scopes.h"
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
    PrefEntries listed = values_;
    for (const auto& [key, value] : scopes_.pending()) listed.insert_or_assign(key, value);
    std::vector<PrefEntry> entries;
    entries.reserve(listed.size());
    for (auto& [key, value] : listed) entries.push_back({key, std::move(value)});
    return entries;
  }

  void beginScope() override { scopes_.begin(); }
  void commitScope() override {
    if (auto writes = scopes_.commit())
      for (auto& [key, value] : *writes) values_.insert_or_assign(key, std::move(value));
  }
  void abandonScope() override { scopes_.abandon(); }

 private:
  // A key holding another type reads as missing, exactly like a key never written.
  template <typename T>
  T read(std::string_view key, T missing) const {
    const PrefValue* found = scopes_.find(key);
    if (!found) {
      const auto it = values_.find(key);
      if (it == values_.end()) return missing;
      found = &it->second;
    }
    const T* value = std::get_if<T>(found);
    return value ? *value : missing;
  }

  void write(std::string_view key, PrefValue value) {
    if (scopes_.open()) {
      scopes_.write(key, std::move(value));
      return;
    }
    const auto it = values_.find(key);
    if (it == values_.end()) {
      values_.emplace(std::string(key), std::move(value));
    } else {
      it->second = std::move(value);
    }
  }

  // Ordered by key bytes, the same order the file store's all() gives.
  PrefEntries values_;
  PreferenceScopes scopes_;
};

}  // namespace

std::unique_ptr<Preferences> makeMemoryPreferences() { return std::make_unique<MemoryPreferences>(); }

}  // namespace platform
