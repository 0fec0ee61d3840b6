// The writes of the open preference scopes, kept above what a store holds until the outermost
// scope commits them (both stores keep their scopes with this).
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/preferences.h"

namespace platform {

// Values by key, ordered by key bytes.
using PrefEntries = std::map<std::string, PrefValue, std::less<>>;

class PreferenceScopes {
 public:
  bool open() const { return !begun_.empty(); }

  void begin() { begun_.push_back(pending_); }

  // Ends the innermost scope. Once the outermost one ends, hands over every write it gathered.
  std::optional<PrefEntries> commit() {
    if (!endScope("committed")) return std::nullopt;
    begun_.pop_back();
    if (open()) return std::nullopt;
    return std::exchange(pending_, {});
  }

  // Ends the innermost scope, back to the writes pending when it began.
  void abandon() {
    if (!endScope("abandoned")) return;
    pending_ = std::move(begun_.back());
    begun_.pop_back();
  }

  void write(std::string_view key, PrefValue value) {
    pending_.insert_or_assign(std::string(key), std::move(value));
  }

  // The pending value of `key`, or null when the open scopes have not written it.
  const PrefValue* find(std::string_view key) const {
    const auto it = pending_.find(key);
    return it == pending_.end() ? nullptr : &it->second;
  }

  const PrefEntries& pending() const { return pending_; }

 private:
  bool endScope(const char* how) const {
    if (open()) return true;
    logError(std::string("profile: a scope was ") + how + " while none was open");
    return false;
  }

  PrefEntries pending_;
  std::vector<PrefEntries> begun_;  // what was pending as each open scope began, outermost first
};

}  // namespace platform
