/*
 * Turns analytics calls into records and keeps them, either in memory in call order or as JSON
 * lines in a log file. A logging call wraps its arguments in a record, turns that into one line of
 * text on the caller's thread and posts it to a queue; a writer thread takes the lines in batches
 * and appends them. The drop counter and the queue-full flag are shared between threads and so are
 * atomic, while the open file and its warning flag belong to the writer alone. The device id takes
 * a separate path: it is read or made on the calling thread, under a mutex, the first time it is
 * asked for.
 */
#include "platform/analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <ctime>
#include <random>

#include <nlohmann/json.hpp>

#include "platform/log.h"
#include "platform/profile_files.h"

namespace platform {
namespace {

using nlohmann::ordered_json;

// Merges the call operators of several lambdas into one overload set, so std::visit picks the
// handler by record type. A record type added to the variant without a handler fails to compile.
template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments yet (clang 14).
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

const char* accountTypeName(AccountType type) {
  switch (type) {
    case AccountType::Anonymous:
      return "anonymous";
  }
  return "?";
}

// The ordered JSON type keeps insertion order, so the fields appear in the log exactly as listed
// here, "call" first.
ordered_json callJson(const AnalyticsCall& call) {
  return std::visit(
      Overloaded{
          [](const StartCall& c) {
            return ordered_json{{"call", "start"}, {"appKey", c.appKey}, {"channelId", c.channelId}};
          },
          [](const DeviceIdCall& c) {
            return ordered_json{{"call", "deviceId"}, {"deviceId", c.deviceId}};
          },
          [](const SetAccountCall& c) {
            return ordered_json{{"call", "setAccount"}, {"accountId", c.accountId}};
          },
          [](const SetAccountTypeCall& c) {
            return ordered_json{{"call", "setAccountType"},
                                {"accountId", c.account.accountId},
                                {"accountType", accountTypeName(c.type)}};
          },
          [](const EventCall& c) {
            return ordered_json{{"call", "onEvent"}, {"eventId", c.eventId}, {"parameters", c.parameters}};
          },
          [](const RewardCall& c) {
            return ordered_json{{"call", "onReward"}, {"amount", c.amount}, {"reason", c.reason}};
          },
          [](const PurchaseCall& c) {
            return ordered_json{
                {"call", "onPurchase"}, {"itemId", c.itemId}, {"count", c.count}, {"price", c.price}};
          },
      },
      call);
}

// Event ids and reasons come from game code, but a broken byte must cost a replacement
// character, not an exception in a click handler.
std::string dumpLine(const ordered_json& value) {
  // An indent of -1 gives compact output, and line breaks inside strings are escaped, so a record
  // always fills exactly one line.
  return value.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

// "2024-05-01T12:34:56.789Z"
std::string utcTimestamp() {
  using namespace std::chrono;
  const auto now = system_clock::now();
  // Taken from the same instant as the seconds, so the two parts cannot disagree: 1714566896789 ms
  // leaves 789 here.
  const auto millis = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
  const std::time_t seconds = system_clock::to_time_t(now);
  std::tm utc{};
  // Fills the caller's own struct; plain gmtime may share one buffer between threads.
  gmtime_r(&seconds, &utc);
  std::array<char, 32> text{};
  const size_t length = std::strftime(text.data(), text.size(), "%Y-%m-%dT%H:%M:%S", &utc);
  // Starts on the terminator strftime left after 19 characters, giving 24 in all, well within the
  // 32.
  std::snprintf(text.data() + length, text.size() - length, ".%03dZ", static_cast<int>(millis));
  return text.data();
}

// A random id shaped like a version-4 UUID: 8-4-4-4-12 lower-case hex digits.
std::string newDeviceId() {
  std::random_device source;
  std::array<uint8_t, 16> bytes{};
  for (size_t i = 0; i < bytes.size(); i += 4) {
    const uint32_t word = source();
    // Low byte first: the word 0x11223344 becomes 44 33 22 11.
    for (size_t k = 0; k < 4; ++k) bytes[i + k] = static_cast<uint8_t>(word >> (8 * k));
  }
  // The high half of byte 6 becomes the version digit 4: 0xAB turns into 0x4B.
  bytes[6] = static_cast<uint8_t>((bytes[6] & 0x0F) | 0x40);
  // The top two bits of byte 8 become binary 10, so its first digit is 8, 9, a or b: 0xFF turns
  // into 0xBF.
  bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string id;
  for (size_t i = 0; i < bytes.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) id += '-';
    id += kHex[bytes[i] >> 4];
    id += kHex[bytes[i] & 0x0F];
  }
  return id;
}

// Checks the shape only: 32 hex digits and 4 dashes. Upper case is accepted and the version digit
// is not examined, so an id that newDeviceId would not make can still be kept.
bool isDeviceId(std::string_view text) {
  if (text.size() != 36) return false;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    const bool hex = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
    if (dash ? c != '-' : !hex) return false;
  }
  return true;
}

}  // namespace

std::string describeCall(const AnalyticsCall& call) { return dumpLine(callJson(call)); }

void RecordingAnalytics::start(std::string_view appKey, std::string_view channelId) {
  calls_.emplace_back(StartCall{std::string(appKey), std::string(channelId)});
}

std::string RecordingAnalytics::deviceId() {
  calls_.emplace_back(DeviceIdCall{deviceId_});
  return deviceId_;
}

AccountHandle RecordingAnalytics::setAccount(std::string_view accountId) {
  calls_.emplace_back(SetAccountCall{std::string(accountId)});
  return AccountHandle{std::string(accountId)};
}

void RecordingAnalytics::setAccountType(const AccountHandle& account, AccountType type) {
  calls_.emplace_back(SetAccountTypeCall{account, type});
}

void RecordingAnalytics::onEvent(std::string_view eventId, const EventParameters& parameters) {
  calls_.emplace_back(EventCall{std::string(eventId), parameters});
}

void RecordingAnalytics::onReward(double amount, std::string_view reason) {
  calls_.emplace_back(RewardCall{amount, std::string(reason)});
}

void RecordingAnalytics::onPurchase(std::string_view itemId, int count, double price) {
  calls_.emplace_back(PurchaseCall{std::string(itemId), count, price});
}

// The path is built from folder_, not from the parameter, which has been moved from by then;
// folder_ must therefore stay declared before logFile_.
LocalAnalytics::LocalAnalytics(std::filesystem::path profileFolder, LocalAnalyticsOptions options)
    : folder_(std::move(profileFolder)),
      logFile_(folder_ / "analytics.log"),
      // The log is opened before the first line is taken, so a slow open holds lines in the
      // queue, where they are counted, rather than in the writer.
      writer_([this](std::vector<std::string>& lines, bool) { return write(lines); },
              {.capacity = options.queueCapacity, .prepare = [this] { openLog(); }}) {}

// Relies on writer_ being the last member declared: it is destroyed first, so its thread is
// finished while the file and counters it uses still exist.
LocalAnalytics::~LocalAnalytics() = default;

void LocalAnalytics::start(std::string_view appKey, std::string_view channelId) {
  enqueue(StartCall{std::string(appKey), std::string(channelId)});
}

std::string LocalAnalytics::deviceId() {
  std::string id;
  {
    // Held through the file access, so two threads asking at once cannot make two different ids.
    std::lock_guard lock(deviceIdMutex_);
    if (deviceId_.empty()) deviceId_ = loadOrCreateDeviceId();
    id = deviceId_;
  }
  enqueue(DeviceIdCall{id});
  return id;
}

AccountHandle LocalAnalytics::setAccount(std::string_view accountId) {
  enqueue(SetAccountCall{std::string(accountId)});
  return AccountHandle{std::string(accountId)};
}

void LocalAnalytics::setAccountType(const AccountHandle& account, AccountType type) {
  enqueue(SetAccountTypeCall{account, type});
}

void LocalAnalytics::onEvent(std::string_view eventId, const EventParameters& parameters) {
  enqueue(EventCall{std::string(eventId), parameters});
}

void LocalAnalytics::onReward(double amount, std::string_view reason) {
  enqueue(RewardCall{amount, std::string(reason)});
}

void LocalAnalytics::onPurchase(std::string_view itemId, int count, double price) {
  enqueue(PurchaseCall{std::string(itemId), count, price});
}

void LocalAnalytics::enqueue(const AnalyticsCall& call) {
  // Stamped when the call is made, not when the writer gets to it. The time leads the line and the
  // fields of callJson follow in their order.
  ordered_json line{{"time", utcTimestamp()}};
  const ordered_json fields = callJson(call);
  for (const auto& [key, value] : fields.items()) line[key] = value;
  if (writer_.post(dumpLine(line))) return;
  ++dropped_;
  // The exchange lets only the first thread that finds the flag unset log the warning; later drops
  // are just counted.
  if (!warnedFull_.exchange(true))
    logWarning("analytics: the writer is behind; dropping lines for " + logFile_.string());
}

void LocalAnalytics::flush() { writer_.waitUntilIdle(); }

// Runs on the writer thread, before the first batch and again from write whenever no file is open.
// A folder that cannot be created is not reported here, because the open below then fails and is.
void LocalAnalytics::openLog() {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // A link at the log's name is never appended through.
  const int fd = ::open(logFile_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  // Saved at once, since the calls that follow may change errno.
  const int error = errno;
  if (fd >= 0) {
    file_.reset(::fdopen(fd, "a"));
    // The stream owns the descriptor only if fdopen succeeded; otherwise it has to be closed here.
    if (!file_) ::close(fd);
  }
  if (file_ || warnedUnwritable_) return;
  warnedUnwritable_ = true;
  // ELOOP can also come from looping links among the parent folders, so the log's own name is
  // checked before a link there is blamed.
  if (fd < 0 && error == ELOOP && isSymbolicLink(logFile_)) {
    warnOfLink("analytics", logFile_, "analytics lines are dropped");
  } else {
    logWarning("analytics: cannot open " + logFile_.string() + " for appending; analytics lines are dropped");
  }
}

std::optional<WorkerThread<std::string>::Clock::time_point> LocalAnalytics::write(
    std::vector<std::string>& lines) {
  if (lines.empty()) return std::nullopt;
  // Retried with each batch, so logging resumes once the folder becomes writable.
  if (!file_) openLog();
  size_t written = 0;
  if (file_) {
    std::FILE* file = file_.get();
    while (written < lines.size()) {
      const std::string& line = lines[written];
      if (std::fwrite(line.data(), 1, line.size(), file) != line.size() || std::fputc('\n', file) == EOF)
        break;
      ++written;
    }
    // Lines are buffered, so an error may surface only now, with no telling which ones reached the
    // file; the whole batch then counts as lost.
    if (std::fflush(file) != 0) written = 0;
    if (written < lines.size()) {
      if (!warnedUnwritable_) {
        warnedUnwritable_ = true;
        logWarning("analytics: writing " + logFile_.string() + " failed; analytics lines are dropped");
      }
      // Closing the stream makes the next batch open the log afresh.
      file_.reset();
    }
  }
  // If the third of five lines fails and the flush succeeds, two count as written and three as
  // dropped.
  dropped_ += lines.size() - written;
  return std::nullopt;
}

std::string LocalAnalytics::loadOrCreateDeviceId() {
  const std::filesystem::path file = folder_ / "device-id";
  if (isSymbolicLink(file)) {
    warnOfLink("analytics", file, "using a new device id for this run only");
    return newDeviceId();
  }
  std::error_code ec;
  if (const std::optional<std::string> stored = readWholeFile(file, ec)) {
    // Only the first line counts; without a line break, find returns npos and the whole text is
    // taken.
    std::string text = stored->substr(0, stored->find('\n'));
    while (!text.empty() && (text.back() == '\r' || text.back() == ' ')) text.pop_back();
    if (isDeviceId(text)) return text;
    logWarning("analytics: " + file.string() + " holds no valid device id; making a new one");
  } else if (ec != std::errc::no_such_file_or_directory) {
    logWarning("analytics: cannot read " + file.string() + " (" + ec.message() +
               "); using a new device id for this run only");
    // The file exists but may hold a good id, so it is not overwritten.
    return newDeviceId();
  }
  // Reached when the file is missing or its content is invalid. The id is returned even if storing
  // it fails.
  std::string id = newDeviceId();
  std::filesystem::create_directories(folder_, ec);
  if (!replaceFileContents(file, folder_ / "device-id.tmp", id + "\n", ec)) {
    logWarning("analytics: cannot store the device id in " + file.string() + " (" + ec.message() +
               "); it holds for this run only");
  }
  return id;
}

}  // namespace platform
