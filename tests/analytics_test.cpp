/*
 * Tests analytics at two levels: the recording and file-writing clients by themselves, then the
 * report functions that send through whichever client is installed in platform::services(). The
 * file tests push calls into a client, let it go out of scope, and only then read back
 * analytics.log or build a second client on the same folder. The report tests share process-wide
 * state, the installed client and the settings, which their fixture sets up before each test and
 * takes down afterwards. Failure paths are judged by captured warnings and by the count of dropped
 * lines.
 */
#include "platform/analytics.h"

#include <fcntl.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <stdexcept>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/services.h"
#include "platform/settings.h"
#include "services/analytics_reports.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using platform::AccountHandle;
using platform::AccountType;
using platform::AnalyticsCall;
using testsupport::TempFolder;
using testsupport::WarningCapture;

// Parses each line as a JSON document of its own. A malformed line makes json::parse throw and so
// fails the calling test; a file that can't be opened gives an empty vector, which the callers
// catch through their size checks.
std::vector<json> readJsonLines(const fs::path& file) {
  std::vector<json> lines;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
  return lines;
}

// One call of every kind, as a client sees them.
void makeEveryCall(platform::Analytics& client) {
  client.start("00112233445566778899AABBCCDDEEFF", "desktop");
  // The id returned here is passed on as the account name, so the expected SetAccountCall and the
  // account handle carry the same text as the device id.
  const std::string id = client.deviceId();
  const AccountHandle account = client.setAccount(id);
  client.setAccountType(account, AccountType::Anonymous);
  client.onEvent("shopAdv", {{"enter", 1}});
  client.onReward(80, "广告奖励");
  client.onPurchase("lottery", 1, 200);
}

TEST(RecordingAnalyticsTest, RecordsEveryCallInOrder) {
  platform::RecordingAnalytics fake("device-7");
  makeEveryCall(fake);
  // AnalyticsCall holds one of several call structs, so comparing the whole vector checks kind,
  // arguments and order at once.
  const std::vector<AnalyticsCall> expected = {
      platform::StartCall{"00112233445566778899AABBCCDDEEFF", "desktop"},
      platform::DeviceIdCall{"device-7"},
      platform::SetAccountCall{"device-7"},
      platform::SetAccountTypeCall{AccountHandle{"device-7"}, AccountType::Anonymous},
      platform::EventCall{"shopAdv", {{"enter", 1}}},
      platform::RewardCall{80, "广告奖励"},
      platform::PurchaseCall{"lottery", 1, 200},
  };
  EXPECT_EQ(fake.calls(), expected);
  fake.clear();
  EXPECT_TRUE(fake.calls().empty());
}

class LocalAnalyticsTest : public ::testing::Test {
 protected:
  // A new fixture object is built for each test, so no log or device id carries over from one test
  // to the next.
  TempFolder folder_;
};

TEST_F(LocalAnalyticsTest, WritesOneTimestampedJsonLinePerCall) {
  std::string deviceId;
  {
    // The inner scope destroys the client before the log is read. Lines are written by a separate
    // thread, so reading while the client is alive could miss some.
    platform::LocalAnalytics client(folder_.path());
    makeEveryCall(client);
    // This extra query is logged too: seven calls from makeEveryCall plus this one give the eight
    // lines expected below.
    deviceId = client.deviceId();
  }
  const std::vector<json> lines = readJsonLines(folder_.path() / "analytics.log");
  ASSERT_EQ(lines.size(), 8u);

  const std::regex isoUtc(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z)");
  std::vector<std::string> calls;
  std::string previousTime;
  for (const json& line : lines) {
    const std::string time = line.at("time");
    EXPECT_TRUE(std::regex_match(time, isoUtc)) << time;
    // Fixed-width UTC timestamps sort as text in time order. Equal values are allowed because
    // several calls can fall in the same millisecond, and the first line is compared with an empty
    // string, which no text sorts before.
    EXPECT_GE(time, previousTime);
    previousTime = time;
    calls.push_back(line.at("call"));
  }
  EXPECT_THAT(calls, ::testing::ElementsAre("start", "deviceId", "setAccount", "setAccountType", "onEvent",
                                            "onReward", "onPurchase", "deviceId"));
  EXPECT_EQ(lines[0]["appKey"], "00112233445566778899AABBCCDDEEFF");
  EXPECT_EQ(lines[0]["channelId"], "desktop");
  EXPECT_EQ(lines[1]["deviceId"], deviceId);
  EXPECT_EQ(lines[2]["accountId"], deviceId);
  EXPECT_EQ(lines[3]["accountType"], "anonymous");
  EXPECT_EQ(lines[4]["eventId"], "shopAdv");
  EXPECT_EQ(lines[4]["parameters"], (json{{"enter", 1}}));
  EXPECT_EQ(lines[5]["amount"], 80.0);
  EXPECT_EQ(lines[5]["reason"], "广告奖励");
  EXPECT_EQ(lines[6]["itemId"], "lottery");
  EXPECT_EQ(lines[6]["count"], 1);
  EXPECT_EQ(lines[6]["price"], 200.0);
}

TEST_F(LocalAnalyticsTest, AppendsToTheLogOfEarlierRuns) {
  for (int run = 0; run < 2; ++run) {
    // The client lives for one pass of the loop, so the second one opens a log that already holds
    // a finished line. Opening with truncation would lose run0.
    platform::LocalAnalytics client(folder_.path());
    client.onEvent("run" + std::to_string(run), {{"enter", 1}});
  }
  const std::vector<json> lines = readJsonLines(folder_.path() / "analytics.log");
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0]["eventId"], "run0");
  EXPECT_EQ(lines[1]["eventId"], "run1");
}

TEST_F(LocalAnalyticsTest, TextThatIsNotUtf8StillMakesAValidLine) {
  {
    platform::LocalAnalytics client(folder_.path());
    // The bytes ff and fe never occur in UTF-8, and c3 below is a lead byte without its
    // continuation. By default nlohmann's dump() throws on such text, so the client has to handle
    // it for the line to be written.
    EXPECT_NO_THROW(client.onEvent("bad\xff\xfe", {{"enter", 1}}));
    EXPECT_NO_THROW(client.onReward(1, "\xc3"));
  }
  const std::vector<json> lines = readJsonLines(folder_.path() / "analytics.log");
  ASSERT_EQ(lines.size(), 2u);
  // Only the readable prefix is compared, which leaves open what stands in for the bad bytes.
  EXPECT_EQ(lines[0]["eventId"].get<std::string>().substr(0, 3), "bad");
}

TEST_F(LocalAnalyticsTest, UnwritableFolderWarnsOnceAndDropsLines) {
  // A plain file stands where a parent folder is needed, so creating the profile folder fails
  // whatever rights the user running the test has.
  std::ofstream(folder_.path() / "plain-file") << "x";
  const fs::path unusable = folder_.path() / "plain-file" / "profile";
  WarningCapture warnings;
  {
    platform::LocalAnalytics client(unusable);
    EXPECT_NO_THROW(makeEveryCall(client));
    EXPECT_NO_THROW(makeEveryCall(client));
    // The flush comes before the count so that lines still waiting for the writer are included:
    // two rounds of seven calls make 14 dropped lines.
    client.flush();
    EXPECT_EQ(client.droppedLines(), 14u);
  }
  // One warning has to cover all 14 lost lines, so a broken folder can't flood the log.
  EXPECT_EQ(warnings.countContaining("analytics.log"), 1u);
  EXPECT_FALSE(fs::exists(unusable));
}

// The log file is a FIFO without a reader, so the writer thread stays stuck opening it. The
// calls must still return at once, filling the queue and then dropping and counting lines;
// once a reader appears, the queued lines come out in order.
TEST_F(LocalAnalyticsTest, CallsNeverWaitForTheWriter) {
  const fs::path logFile = folder_.path() / "analytics.log";
  ASSERT_EQ(::mkfifo(logFile.c_str(), 0600), 0);
  WarningCapture warnings;
  int reader = -1;
  {
    // With room for four lines, e0 to e3 are queued and e4 to e9 are dropped, which gives the
    // count of 6. This also relies on the writer taking nothing from the queue before its open
    // succeeds, since a freed slot would let a fifth line in.
    platform::LocalAnalytics client(folder_.path(), {.queueCapacity = 4});
    for (int i = 0; i < 10; ++i) client.onEvent("e" + std::to_string(i), {{"enter", 1}});
    EXPECT_EQ(client.droppedLines(), 6u);
    EXPECT_EQ(warnings.countContaining("dropping"), 1u);

    // O_NONBLOCK lets this open return at once even if no writer has the FIFO open yet. Its
    // arrival releases the writer's blocked open, and the client's destructor at the end of the
    // scope then has to deliver the four queued lines.
    reader = ::open(logFile.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
  }
  std::string text;
  char buffer[4096];
  // The descriptor has stayed open since before the client was destroyed, so the data is still in
  // the pipe. Once that is drained and no writer is left, read returns 0 and the loop ends.
  for (ssize_t n; (n = ::read(reader, buffer, sizeof buffer)) > 0;)
    text.append(buffer, static_cast<size_t>(n));
  ::close(reader);

  std::vector<std::string> ids;
  // Only text closed by a newline is parsed, so a line cut short would show up as a missing id.
  for (size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    ids.push_back(json::parse(text.substr(start, end - start)).at("eventId"));
  }
  EXPECT_THAT(ids, ::testing::ElementsAre("e0", "e1", "e2", "e3"));
}

TEST_F(LocalAnalyticsTest, DeviceIdIsStablePerProfileFolder) {
  TempFolder otherFolder;
  std::string first;
  {
    platform::LocalAnalytics client(folder_.path());
    first = client.deviceId();
    EXPECT_EQ(client.deviceId(), first);
  }
  // The pattern is a lower-case version 4 UUID: the third group starts with 4 and the fourth with
  // 8, 9, a or b.
  EXPECT_TRUE(std::regex_match(
      first, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}")))
      << first;
  // Each temporary client is gone at the end of its statement, so a matching id must have come
  // from the folder and not from memory.
  EXPECT_EQ(platform::LocalAnalytics(folder_.path()).deviceId(), first);
  EXPECT_NE(platform::LocalAnalytics(otherFolder.path()).deviceId(), first);
}

TEST_F(LocalAnalyticsTest, InvalidStoredDeviceIdIsReplacedAndKept) {
  // The last entry is 37 hex digits without dashes, so having the right kind of characters is not
  // enough to be accepted.
  for (const std::string garbage : {"", "not an id\n", "0123456789abcdef0123456789abcdef01234"}) {
    SCOPED_TRACE(garbage);
    // Truncating overwrites the valid id that the previous round left in the file.
    std::ofstream(folder_.path() / "device-id", std::ios::trunc) << garbage;
    WarningCapture warnings;
    const std::string id = platform::LocalAnalytics(folder_.path()).deviceId();
    EXPECT_EQ(id.size(), 36u);
    EXPECT_EQ(warnings.countContaining("device-id"), 1u);
    // A second client must read back the replacement, which shows that the new id was stored and
    // not just handed out.
    EXPECT_EQ(platform::LocalAnalytics(folder_.path()).deviceId(), id);
  }
}

TEST_F(LocalAnalyticsTest, UnreadableDeviceIdGivesAnIdForThisRunOnly) {
  fs::create_directories(folder_.path() / "device-id");  // a folder where the file should be
  WarningCapture warnings;
  platform::LocalAnalytics client(folder_.path());
  const std::string id = client.deviceId();
  EXPECT_EQ(id.size(), 36u);
  EXPECT_EQ(client.deviceId(), id);
  // At least one, not exactly one: the check leaves room for separate warnings about reading and
  // storing the id.
  EXPECT_GE(warnings.countContaining("device-id"), 1u);
  EXPECT_TRUE(fs::is_directory(folder_.path() / "device-id"));
}

TEST(AnalyticsLocatorTest, InstalledClientIsServed) {
  auto fake = std::make_shared<platform::RecordingAnalytics>();
  platform::services().installAnalytics(fake);
  EXPECT_EQ(&platform::services().analytics(), fake.get());
  // The service locator outlives this test, so the fake must not stay installed for the tests that
  // follow.
  platform::services().installAnalytics(nullptr);
}

class AnalyticsReportsTest : public ::testing::Test {
 protected:
  AnalyticsReportsTest() {
    auto settings = std::make_shared<platform::Settings>();
    settings->overlay(
        R"({"analytics": {"appKey": "A1B2C3D4E5F60718293A4B5C6D7E8F90", "channelId": "test-channel"}})",
        "test");
    platform::setSettings(settings);
    // fake_ is declared further down but already set here, because member initialisers run before
    // the constructor body.
    platform::services().installAnalytics(fake_);
  }
  ~AnalyticsReportsTest() override {
    platform::services().installAnalytics(nullptr);
    platform::setSettings(nullptr);
  }

  std::shared_ptr<platform::RecordingAnalytics> fake_ =
      std::make_shared<platform::RecordingAnalytics>("dev-42");
};

TEST_F(AnalyticsReportsTest, StartSignsInTheDeviceAsAnAnonymousAccount) {
  const AccountHandle account = teeter::startAnalytics();
  EXPECT_EQ(account, AccountHandle{"dev-42"});
  const std::vector<AnalyticsCall> expected = {
      platform::StartCall{"A1B2C3D4E5F60718293A4B5C6D7E8F90", "test-channel"},
      platform::DeviceIdCall{"dev-42"},
      platform::SetAccountCall{"dev-42"},
      platform::SetAccountTypeCall{AccountHandle{"dev-42"}, AccountType::Anonymous},
  };
  EXPECT_EQ(fake_->calls(), expected);

  // Every visit of the main menu starts again.
  teeter::startAnalytics();
  // The second start repeats all four calls without skipping any, so the total goes from 4 to 8.
  EXPECT_EQ(fake_->calls().size(), 8u);
}

TEST_F(AnalyticsReportsTest, ReportsSendTheirFixedValues) {
  struct Case {
    // Held as a function so that the report runs inside the loop, after the fake has been cleared,
    // and not while the table is being built.
    std::function<void()> report;
    AnalyticsCall expected;
  };
  const std::vector<Case> cases = {
      {[] { teeter::reportEvent(teeter::kEventBattleMode); },
       platform::EventCall{"battleMode", {{"enter", 1}}}},
      {[] { teeter::reportEvent(teeter::kEventShopLottery); },
       platform::EventCall{"shopLottery", {{"enter", 1}}}},
      {[] { teeter::reportGoldReward(teeter::kAdvertRewardGold, teeter::kReasonAdvertReward); },
       platform::RewardCall{80, "广告奖励"}},
      {[] { teeter::reportGoldReward(17, teeter::kReasonSettlementReward); },
       platform::RewardCall{17, "结算奖励"}},
      {[] { teeter::reportLotteryPurchase(); }, platform::PurchaseCall{"lottery", 1, 200}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(platform::describeCall(c.expected));
    fake_->clear();
    c.report();
    EXPECT_EQ(fake_->calls(), std::vector<AnalyticsCall>{c.expected});
  }
}

TEST_F(AnalyticsReportsTest, MissingSettingsAreLoggedAndTheServiceStillStarts) {
  // Replaces the fixture's settings with an object that has no overlay, while the recording client
  // stays installed.
  platform::setSettings(std::make_shared<platform::Settings>());
  WarningCapture warnings;
  teeter::startAnalytics();
  EXPECT_EQ(warnings.countContaining("analytics.appKey"), 1u);
  ASSERT_EQ(fake_->calls().size(), 4u);
  // The start call still goes out, with default-constructed values in place of the missing key and
  // channel.
  EXPECT_EQ(fake_->calls()[0], AnalyticsCall{platform::StartCall{}});
}

// A client that fails on every call: the reports must swallow it, since the screens that send
// them go on with their own step afterwards.
class FailingAnalytics final : public platform::Analytics {
 public:
  void start(std::string_view, std::string_view) override { fail(); }
  std::string deviceId() override { fail(); }
  AccountHandle setAccount(std::string_view) override { fail(); }
  void setAccountType(const AccountHandle&, AccountType) override { fail(); }
  void onEvent(std::string_view, const platform::EventParameters&) override { fail(); }
  void onReward(double, std::string_view) override { fail(); }
  void onPurchase(std::string_view, int, double) override { fail(); }

 private:
  // Marked noreturn so that the overrides with a return type need no return statement after
  // calling it.
  [[noreturn]] static void fail() { throw std::runtime_error("service unreachable"); }
};

TEST_F(AnalyticsReportsTest, FailingClientNeverReachesTheCaller) {
  platform::services().installAnalytics(std::make_shared<FailingAnalytics>());
  WarningCapture errors;
  EXPECT_EQ(teeter::startAnalytics(), AccountHandle{});
  EXPECT_NO_THROW(teeter::reportEvent(teeter::kEventShopAdv));
  EXPECT_NO_THROW(teeter::reportGoldReward(1, teeter::kReasonPickupReward));
  EXPECT_NO_THROW(teeter::reportLotteryPurchase());
  // One message for each of the four reports. startAnalytics adds just one, although it normally
  // makes four calls, because the first throw ends its sequence and leaves it returning an empty
  // handle.
  EXPECT_EQ(errors.countContaining("service unreachable"), 4u);
}

}  // namespace
