// Analytics client: how the game is played, reported fire-and-forget. No result of any call
// is ever read by the game, and nothing may depend on the service being reachable.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <string_view>
#include <optional>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/worker_thread.h"

namespace platform {

enum class AccountType { Anonymous };

// What setAccount hands back; the caller passes it to setAccountType.
struct AccountHandle {
  std::string accountId;
  friend bool operator==(const AccountHandle&, const AccountHandle&) = default;
};

using EventParameters = std::map<std::string, int>;

class Analytics {
 public:
  virtual ~Analytics() = default;

  virtual void start(std::string_view appKey, std::string_view channelId) = 0;
  virtual std::string deviceId() = 0;
  virtual AccountHandle setAccount(std::string_view accountId) = 0;
  virtual void setAccountType(const AccountHandle& account, AccountType type) = 0;
  virtual void onEvent(std::string_view eventId, const EventParameters& parameters) = 0;
  // A grant of virtual currency: amount in gold.
  virtual void onReward(double amount, std::string_view reason) = 0;
  // An item bought with virtual currency: price in gold.
  virtual void onPurchase(std::string_view itemId, int count, double price) = 0;
};

// One record per call, as the local log writes it and the recording fake keeps it.
struct StartCall {
  std::string appKey;
  std::string channelId;
  friend bool operator==(const StartCall&, const StartCall&) = default;
};
struct DeviceIdCall {
  std::string deviceId;  // the id the call returned
  friend bool operator==(const DeviceIdCall&, const DeviceIdCall&) = default;
};
struct SetAccountCall {
  std::string accountId;
  friend bool operator==(const SetAccountCall&, const SetAccountCall&) = default;
};
struct SetAccountTypeCall {
  AccountHandle account;
  AccountType type = AccountType::Anonymous;
  friend bool operator==(const SetAccountTypeCall&, const SetAccountTypeCall&) = default;
};
struct EventCall {
  std::string eventId;
  EventParameters parameters;
  friend bool operator==(const EventCall&, const EventCall&) = default;
};
struct RewardCall {
  double amount = 0.0;
  std::string reason;
  friend bool operator==(const RewardCall&, const RewardCall&) = default;
};
struct PurchaseCall {
  std::string itemId;
  int count = 0;
  double price = 0.0;
  friend bool operator==(const PurchaseCall&, const PurchaseCall&) = default;
};

using AnalyticsCall = std::variant<StartCall, DeviceIdCall, SetAccountCall, SetAccountTypeCall, EventCall,
                                   RewardCall, PurchaseCall>;

// The call as one compact JSON object, e.g. {"call":"onEvent","eventId":"shopAdv","parameters":{"enter":1}}.
// Text that is not valid UTF-8 is written with replacement characters.
std::string describeCall(const AnalyticsCall& call);

template <class T, class Variant>
struct IsAlternativeOf : std::false_type {};
template <class T, class... Alternatives>
struct IsAlternativeOf<T, std::variant<Alternatives...>>
    : std::bool_constant<(std::is_same_v<T, Alternatives> || ...)> {};

// Readable records in test failure messages.
template <class Call>
requires IsAlternativeOf<Call, AnalyticsCall>::value std::ostream& operator<<(std::ostream& out,
                                                                              const Call& call) {
  return out << describeCall(call);
}

// Keeps every call in order, for tests. deviceId() returns the id given at construction.
class RecordingAnalytics final : public Analytics {
 public:
  explicit RecordingAnalytics(std::string deviceId = "recorded-device-id") : deviceId_(std::move(deviceId)) {}

  void start(std::string_view appKey, std::string_view channelId) override;
  std::string deviceId() override;
  AccountHandle setAccount(std::string_view accountId) override;
  void setAccountType(const AccountHandle& account, AccountType type) override;
  void onEvent(std::string_view eventId, const EventParameters& parameters) override;
  void onReward(double amount, std::string_view reason) override;
  void onPurchase(std::string_view itemId, int count, double price) override;

  const std::vector<AnalyticsCall>& calls() const { return calls_; }
  void clear() { calls_.clear(); }

 private:
  std::string deviceId_;
  std::vector<AnalyticsCall> calls_;
};

struct LocalAnalyticsOptions {
  std::size_t queueCapacity = 1024;  // lines waiting for the writer; further lines are dropped
};

// The default client: appends every call, with an ISO-8601 UTC timestamp, as one JSON line to
// "analytics.log" in the profile folder. A call only formats its line and puts it in a
// bounded queue; a writer thread appends the queue to the file. When the queue is full the
// line is dropped and counted; when the folder cannot be written, or a symbolic link stands at
// the log's name (never appended through), one warning is logged and lines are dropped. Nothing
// here throws into the game. Destruction writes what is queued and joins the writer.
//
// The device id is created on first use and kept in the file "device-id" of the profile
// folder, so it stays the same across runs on the same profile; a link at that name is neither
// read nor replaced, and the id then holds for the run only.
class LocalAnalytics final : public Analytics {
 public:
  explicit LocalAnalytics(std::filesystem::path profileFolder, LocalAnalyticsOptions options = {});
  ~LocalAnalytics() override;
  LocalAnalytics(const LocalAnalytics&) = delete;
  LocalAnalytics& operator=(const LocalAnalytics&) = delete;

  void start(std::string_view appKey, std::string_view channelId) override;
  std::string deviceId() override;
  AccountHandle setAccount(std::string_view accountId) override;
  void setAccountType(const AccountHandle& account, AccountType type) override;
  void onEvent(std::string_view eventId, const EventParameters& parameters) override;
  void onReward(double amount, std::string_view reason) override;
  void onPurchase(std::string_view itemId, int count, double price) override;

  // Waits until every line queued so far is written or dropped.
  void flush();

  // Lines lost to a full queue or to a log file that could not be written.
  std::uint64_t droppedLines() const { return dropped_.load(); }

  const std::filesystem::path& logFile() const { return logFile_; }

 private:
  void enqueue(const AnalyticsCall& call);
  void openLog();
  std::string loadOrCreateDeviceId();

  // What the writer does with each batch of lines, on its thread.
  std::optional<WorkerThread<std::string>::Clock::time_point> write(std::vector<std::string>& lines);

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  const std::filesystem::path folder_;
  const std::filesystem::path logFile_;

  std::atomic<std::uint64_t> dropped_{0};
  std::atomic<bool> warnedFull_{false};
  std::unique_ptr<std::FILE, FileCloser> file_;  // writer thread only
  bool warnedUnwritable_ = false;                // writer thread only

  std::mutex deviceIdMutex_;
  std::string deviceId_;

  WorkerThread<std::string> writer_;
};

}  // namespace platform
