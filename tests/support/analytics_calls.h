// What a recording analytics client was told, picked out by kind, for the scene tests.
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "platform/analytics.h"

namespace testsupport {

// The currency rewards reported, in order.
inline std::vector<platform::RewardCall> rewardCalls(const platform::RecordingAnalytics& analytics) {
  std::vector<platform::RewardCall> out;
  for (const auto& call : analytics.calls())
    if (auto* r = std::get_if<platform::RewardCall>(&call)) out.push_back(*r);
  return out;
}

// The ids of the custom events sent, in order.
inline std::vector<std::string> eventIds(const platform::RecordingAnalytics& analytics) {
  std::vector<std::string> out;
  for (const auto& call : analytics.calls())
    if (auto* e = std::get_if<platform::EventCall>(&call)) out.push_back(e->eventId);
  return out;
}

// The item purchases reported, in order.
inline std::vector<platform::PurchaseCall> purchaseCalls(const platform::RecordingAnalytics& analytics) {
  std::vector<platform::PurchaseCall> out;
  for (const auto& call : analytics.calls())
    if (auto* p = std::get_if<platform::PurchaseCall>(&call)) out.push_back(*p);
  return out;
}

}  // namespace testsupport
