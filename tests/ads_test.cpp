// The rewarded-video flow and the local ad network, played in the development scene "AdLab"
// through the harness. Every test installs its own network with a controlled fill (no delay,
// fixed rates); the network answers in the game's ticks, so a test steps ticks to hear it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app/harness.h"
#include "foundation/profile_keys.h"
#include "platform/ad_network.h"
#include "platform/ad_video_overlay.h"
#include "platform/analytics.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/main_thread.h"
#include "platform/scene.h"
#include "platform/settings.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "services/ad_flow.h"
#include "lab/ad_lab.h"
#include "services/analytics_reports.h"
#include "support/ad_options.h"
#include "support/analytics_calls.h"

namespace {

using platform::AdNetworkOptions;
using platform::GameObject;

// A network that fills every request at once and plays videos of `videoSeconds`.
AdNetworkOptions instantFill(float videoSeconds = 1.0f) {
  return testsupport::instantAdNetwork(true, videoSeconds, 7);
}

// One captured message with the thread that wrote it, so that a test can compare that thread with
// its own.
struct LogLine {
  platform::LogLevel level;
  std::string text;
  std::thread::id thread;
};

// The harness in AdLab with its own network, a recording analytics client and a log sink.
class AdFlowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The sink is set before any harness exists, so messages from the harness's own start-up and
    // from the lab's creation are caught too. It captures this, which is why TearDown has to take
    // it away before the fixture ends.
    platform::setLogSink([this](platform::LogLevel level, std::string_view message) {
      // A message may come from any thread, so the same mutex covers this write and the reads in
      // logged and logLines.
      std::lock_guard lock(logMutex_);
      log_.push_back({level, std::string(message), std::this_thread::get_id()});
    });
  }
  void TearDown() override {
    // The harness ends first, while the sink and log_ can still take its last messages. Left to
    // the member destructors it would go after log_, which is declared later and so destroyed
    // earlier.
    harness_.reset();
    platform::setLogSink(nullptr);
  }

  // Installs the network and loads the lab; the lab's first request goes out at its creation.
  void start(AdNetworkOptions options) {
    // make_unique builds the new harness before the assignment destroys an old one. A test that
    // calls start a second time therefore resets harness_ first, so that two never exist together.
    harness_ = std::make_unique<teeter::Harness>();
    // Installed after the harness, which sets up services of its own.
    network_ = std::make_shared<platform::AdNetwork>(options);
    // Without a connected screen a show ends in a playback error and a close, as the
    // AdNetworkScreen test below shows, and no overlay would come up.
    platform::connectAdVideoOverlay(*network_);
    platform::services().installAdNetwork(network_);
    // Each start gets a new recorder and a new network, so rewards(), events() and the request
    // counts begin again at zero. Both are installed before the load, since the lab sends its
    // first request while it is being created.
    analytics_ = std::make_shared<platform::RecordingAnalytics>();
    platform::services().installAnalytics(analytics_);
    teeter::registerGameComponents();
    harness_->load("AdLab");
  }

  // Runs the tick in which the network answers what was sent without a delay, and delivers it.
  void settle() { h().step(1); }

  teeter::Harness& h() { return *harness_; }
  // Looked up on each call, because loading a scene again replaces the controller and a kept
  // reference would dangle.
  teeter::adLabScript& lab() { return *h().scene().mainCameraObject()->getComponent<teeter::adLabScript>(); }
  int money() { return h().prefs().getInt(teeter::keys::kMoney, 0); }
  // Relies on find passing over inactive objects, so false means hidden or absent alike.
  bool active(const char* name) { return h().find(name) != nullptr; }

  std::vector<platform::RewardCall> rewards() const { return testsupport::rewardCalls(*analytics_); }
  std::vector<std::string> events() const { return testsupport::eventIds(*analytics_); }
  // Counts the lines of that level which contain the text. log_ is not cleared by start, so in a
  // test that starts twice the count covers both runs.
  size_t logged(std::string_view text, platform::LogLevel level) {
    std::lock_guard lock(logMutex_);
    size_t n = 0;
    // The comparison and the search together give a bool that is added as 0 or 1, so a line counts
    // once however often the text occurs in it.
    for (const auto& line : log_) n += line.level == level && line.text.find(text) != std::string::npos;
    return n;
  }
  // Hands out a copy, so the caller can walk through it without holding the lock.
  std::vector<LogLine> logLines() {
    std::lock_guard lock(logMutex_);
    return log_;
  }

  // Starts the lab's video of that button and lets the overlay come up.
  void press(const char* button) {
    // ASSERT_TRUE returns from press only. After a failed click the calling test is marked as
    // failed but carries on with its next line.
    ASSERT_TRUE(h().click(button));
    h().step(2);
  }

  std::shared_ptr<platform::AdNetwork> network_;
  std::shared_ptr<platform::RecordingAnalytics> analytics_;
  std::unique_ptr<teeter::Harness> harness_;
  std::mutex logMutex_;
  std::vector<LogLine> log_;
};

TEST_F(AdFlowTest, ControllerLoadsOneVideoAtCreationAndHidesTheSpinner) {
  start(instantFill());
  EXPECT_FALSE(active(teeter::kMaskLoading));
  EXPECT_FALSE(lab().video.canAdvDown);
  // The network counts a request when it receives it, so the count is already 1 before any tick
  // has run, while the answer needs the settle below.
  EXPECT_EQ(network_->requestsReceived(), 1u);
  EXPECT_FALSE(lab().video.rewardAd) << "callbacks wait for the frame thread";
  settle();
  EXPECT_TRUE(lab().video.rewardAd);
  EXPECT_EQ(logged("rewarded video cached", platform::LogLevel::Info), 1u);
}

// Escape over a playing video closes it as its close button does: early, without the reward.
TEST_F(AdFlowTest, EscapeClosesAPlayingVideoLikeItsCloseButton) {
  start(instantFill());
  settle();
  const int before = money();
  press("goldVideoBtn");
  ASSERT_TRUE(active(platform::kAdPlayingGroup));
  // Only the two ticks of press have passed in a video of one second, so the key arrives while it
  // is still playing.
  h().key("Escape");
  h().step(2);
  settle();
  EXPECT_FALSE(active(platform::kAdPlayingGroup));
  EXPECT_FALSE(active(platform::kAdEndCard));
  EXPECT_EQ(money(), before) << "closed early: no reward";
  // The key is used up by the video and must not also ask the engine to quit.
  EXPECT_FALSE(h().engine().quitRequested());
}

TEST_F(AdFlowTest, EveryCallbackRunsOnTheFrameThread) {
  start(instantFill());
  settle();
  press("goldVideoBtn");
  h().stepSeconds(1.0f);  // completes
  ASSERT_TRUE(h().click(platform::kAdCloseButton));
  h().step(2);
  settle();
  const auto lines = logLines();
  size_t fromListeners = 0;
  for (const auto& line : lines) {
    if (line.text.find("rewarded video") == std::string::npos) continue;
    // The count keeps the loop honest: if the listeners' wording changed, no line would match and
    // the thread check would pass without having looked at anything.
    ++fromListeners;
    EXPECT_EQ(line.thread, std::this_thread::get_id()) << line.text;
  }
  // cached twice (the first video and the next), shown, reward verified.
  EXPECT_GE(fromListeners, 4u);
}

TEST_F(AdFlowTest, LoadSendsAnotherRequestWhilePendingButNoneWhileAVideoIsHeld) {
  AdNetworkOptions slow = instantFill();
  // Equal minimum and maximum leave nothing to chance: the delay is exactly 60 s, far longer than
  // this test steps.
  slow.fillDelayMinSeconds = slow.fillDelayMaxSeconds = 60.0;  // stays pending for the test
  start(slow);
  // The lab's request from its creation is still unanswered, and a pending request does not hold
  // back another, so the network has now received two and answered none.
  lab().video.LoadExpressRewardAd();
  EXPECT_EQ(network_->requestsReceived(), 2u);
  EXPECT_EQ(network_->pendingRequests(), 2u);

  harness_.reset();
  start(instantFill());
  settle();
  ASSERT_TRUE(lab().video.rewardAd);
  // Here a video is already held, so the call logs an error instead of sending. The count below
  // stays at the single request the lab made when it was created.
  lab().video.LoadExpressRewardAd();
  EXPECT_EQ(network_->requestsReceived(), 1u);
  EXPECT_EQ(logged(teeter::kAlreadyLoadedError, platform::LogLevel::Error), 1u);
}

TEST_F(AdFlowTest, PressWithoutAVideoShowsOnlyTheSpinnerForFiveSeconds) {
  AdNetworkOptions empty = instantFill();
  // With a fill rate of zero each valid request is answered with the no-fill error, so the lab
  // never gets a video.
  empty.fillRate = 0.0;
  start(empty);
  settle();
  EXPECT_EQ(logged(teeter::kRewardErrorPrefix, platform::LogLevel::Error), 1u);
  const int before = money();
  const uint64_t requests = network_->requestsReceived();

  press("goldVideoBtn");
  EXPECT_TRUE(active(teeter::kMaskLoading));
  EXPECT_TRUE(lab().video.canAdvDown);
  EXPECT_FALSE(active(teeter::kMaskPanel));
  EXPECT_EQ(h().scene().find("adOverlay"), nullptr);
  // The two ticks of press count as well: 2/60 + 4.9 is about 4.93 s, just under the limit, and
  // the next 0.2 s brings it to about 5.13 s, just over.
  h().stepSeconds(4.9f);
  EXPECT_TRUE(active(teeter::kMaskLoading)) << "still waiting before 5 s";
  h().stepSeconds(0.2f);
  EXPECT_FALSE(active(teeter::kMaskLoading));
  EXPECT_FALSE(lab().video.canAdvDown);
  // The counter has to be back at zero, or the next press would wait less than the full five
  // seconds.
  EXPECT_FLOAT_EQ(lab().video.advDownCount, 0.0f);

  EXPECT_EQ(network_->requestsReceived(), requests) << "a press sends no request";
  EXPECT_EQ(money(), before);
  EXPECT_TRUE(analytics_->calls().empty());
  EXPECT_TRUE(lab().clickNoThanks) << "nothing of the video's own steps ran";
}

TEST_F(AdFlowTest, SecondPressWhileAVideoPlaysStartsNothing) {
  // Three seconds keep the gold video on screen for the whole test, which steps only a few ticks.
  start(instantFill(3.0f));
  settle();
  press("goldVideoBtn");
  // advIndex tells which video's reward and closing action will run. If the refused start changed
  // it, the gold video would end with the refresh video's outcome.
  const int advIndex = lab().video.advIndex;
  const size_t eventsBefore = events().size();
  ASSERT_TRUE(lab().video.rewardAd && lab().video.rewardAd->shown());
  // The refresh video's entry point, reached while the gold video is still on screen.
  EXPECT_FALSE(lab().video.startVideo(lab().video.row().kinds[1].entryPoint));
  EXPECT_EQ(lab().video.advIndex, advIndex) << "the reward still follows the video on screen";
  EXPECT_EQ(events().size(), eventsBefore);
}

TEST_F(AdFlowTest, SpinnerTurnsSixDegreesClockwisePerFrame) {
  AdNetworkOptions empty = instantFill();
  empty.fillRate = 0.0;
  start(empty);
  press("goldVideoBtn");
  GameObject* spinner = h().find(teeter::kMaskLoading);
  ASSERT_NE(spinner, nullptr);
  const float before = spinner->localEulerAngles().z;
  h().step(10);
  // Compared as a difference, since press has already run ticks with the spinner up. Ten frames of
  // six degrees make 60, and clockwise means that z falls.
  EXPECT_NEAR(spinner->localEulerAngles().z - before, -60.0f, 1e-3f);
}

struct WatchCase {
  const char* button;
  bool watchToEnd;
  int gold;          // added to "money"
  int goldClosings;  // closing actions of the gold video
  int refreshes;     // closing actions of the refresh video
};

// Gold comes only with a completed video; the refresh comes with any close.
TEST_F(AdFlowTest, RewardsByHowTheVideoEnded) {
  const std::vector<WatchCase> cases = {
      {"goldVideoBtn", true, 80, 1, 0},
      {"goldVideoBtn", false, 0, 1, 0},
      {"refreshVideoBtn", true, 0, 0, 1},
      {"refreshVideoBtn", false, 0, 0, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.button) + (c.watchToEnd ? " watched" : " closed early"));
    // With a video of 2 s, stepping 2.1 s passes its end, while 1 s stops in the middle, where the
    // close button counts as closing early.
    start(instantFill(2.0f));
    settle();
    // The gold is checked as a difference, so a case does not depend on the balance it starts
    // with.
    const int before = money();
    press(c.button);
    EXPECT_TRUE(active(teeter::kMaskPanel));
    EXPECT_NE(h().find("adOverlay"), nullptr);
    if (c.watchToEnd)
      h().stepSeconds(2.1f);
    else
      h().stepSeconds(1.0f);
    // Both ways of ending go through the same button: over the playing video it closes early, and
    // on the end card it closes a completed one.
    ASSERT_TRUE(h().click(platform::kAdCloseButton));
    h().step(3);
    EXPECT_EQ(h().find("adOverlay"), nullptr);
    // The closing action waits 0.5 s after the close, so 0.6 s is enough for it to have run before
    // the counters and the mask are checked.
    h().stepSeconds(0.6f);
    EXPECT_EQ(money() - before, c.gold);
    if (c.gold > 0) {
      EXPECT_EQ(rewards(),
                (std::vector<platform::RewardCall>{{80.0, std::string(teeter::kReasonAdvertReward)}}));
    } else {
      EXPECT_TRUE(rewards().empty());
    }
    // The counters belong to the lab controller, which each start creates anew, so they hold this
    // case's closings alone.
    EXPECT_EQ(lab().goldClosings, c.goldClosings);
    EXPECT_EQ(lab().refreshes, c.refreshes);
    EXPECT_FALSE(active(teeter::kMaskPanel));
    harness_.reset();
  }
}

TEST_F(AdFlowTest, RefreshButtonStaysDisabledUntilTheClosingAction) {
  start(instantFill(1.0f));
  settle();
  press("refreshVideoBtn");
  // The pointer is kept for the rest of the test, which works because no scene is loaded in
  // between.
  auto* button = h().scene().findIncludingInactive("refreshVideoBtn")->getComponent<platform::Button>();
  EXPECT_FALSE(button->interactable());
  ASSERT_TRUE(h().click(platform::kAdCloseButton));
  // Three ticks are 0.05 s: enough for the close to arrive, and well inside the 0.5 s wait. The
  // later 0.5 s step then brings the total to about 0.55 s, past the wait.
  h().step(3);
  EXPECT_FALSE(button->interactable()) << "closing action waits 0.5 s";
  h().stepSeconds(0.5f);
  EXPECT_TRUE(button->interactable());
}

TEST_F(AdFlowTest, NextVideoIsRequestedAsSoonAsOneClosesBeforeTheClosingAction) {
  start(instantFill(1.0f));
  settle();
  press("goldVideoBtn");
  EXPECT_EQ(network_->requestsReceived(), 1u);
  ASSERT_TRUE(h().click(platform::kAdCloseButton));
  // Stops in the very tick in which the second request appears, with five ticks as the limit. One
  // tick more and the network would already have answered, and the check below that no video is
  // held would fail.
  for (int tick = 0; tick < 5 && network_->requestsReceived() < 2; ++tick) h().step(1);
  EXPECT_EQ(network_->requestsReceived(), 2u);
  EXPECT_FALSE(lab().video.rewardAd) << "the closed video is let go in the tick the close arrives";
  EXPECT_EQ(lab().goldClosings, 0);
  settle();
  EXPECT_TRUE(lab().video.rewardAd) << "the next video is ready while the closing action waits";
  h().stepSeconds(0.5f);
  EXPECT_EQ(lab().goldClosings, 1);
}

TEST_F(AdFlowTest, PlaybackErrorIsLoggedGrantsNothingAndStillCloses) {
  AdNetworkOptions failing = instantFill(2.0f);
  // A rate of 1 makes each video fail at some moment before its end, so no video in this test
  // completes.
  failing.playbackErrorRate = 1.0;
  start(failing);
  settle();
  const int before = money();
  press("goldVideoBtn");
  h().stepSeconds(2.2f);  // fails somewhere within the video
  // Nobody clicked the close button: the failure itself takes the overlay down.
  EXPECT_EQ(h().find("adOverlay"), nullptr);
  EXPECT_EQ(logged("rewarded video failed while playing", platform::LogLevel::Error), 1u);
  // A failed video is followed by a new request just as a watched one is: the first from the lab's
  // creation, the second after this close.
  EXPECT_EQ(network_->requestsReceived(), 2u);
  h().stepSeconds(0.6f);
  EXPECT_EQ(money(), before);
  EXPECT_TRUE(rewards().empty());
  // The closing action runs although nothing was earned. It has to, because it is also what takes
  // the mask panel down again.
  EXPECT_EQ(lab().goldClosings, 1);
  EXPECT_FALSE(active(teeter::kMaskPanel));
}

TEST_F(AdFlowTest, RewardVerifiedAndExpressLoadChangeNothing) {
  // There is no settle here on purpose. The lab's own request is still unanswered, so the empty
  // rewardAd at the end shows that the express callback stored nothing.
  start(instantFill());
  const int before = money();
  teeter::RewardAdInteractionListener playback(lab().video);
  // The verified amount of 3 is not paid out. Gold comes from the completion of a video, so this
  // callback may not touch the balance or send a report.
  playback.onRewardVerify(true, 3, "金币");
  teeter::RewardVideoAdListener load(lab().video);
  load.onExpressRewardVideoAdLoad(nullptr);
  EXPECT_EQ(money(), before);
  EXPECT_TRUE(analytics_->calls().empty());
  EXPECT_FALSE(lab().video.rewardAd);
}

TEST_F(AdFlowTest, ShowWithoutAVideoLogsAndShowsNothing) {
  AdNetworkOptions empty = instantFill();
  empty.fillRate = 0.0;
  start(empty);
  settle();
  // Called directly, without the check for a ready video that a button press goes through, to
  // reach the method's own answer to having none.
  lab().video.ShowExpressRewardAd();
  h().step(1);
  EXPECT_EQ(logged(teeter::kLoadFirstError, platform::LogLevel::Error), 1u);
  EXPECT_EQ(h().find("adOverlay"), nullptr);
}

TEST_F(AdFlowTest, OverlayCountsDownInWholeSecondsAndFillsItsBar) {
  start(instantFill(3.0f));
  settle();
  press("goldVideoBtn");
  // Both helpers look the object up at each call and dereference it unchecked, so they may be used
  // only while the video is playing.
  auto text = [&] { return h().find(platform::kAdCountdownText)->getComponent<platform::Text>()->text(); };
  auto bar = [&] {
    return h().find(platform::kAdProgressBar)->getComponent<platform::Image>()->fillAmount();
  };
  // The remaining time is rounded up: a moment after the start just under 3 s are left and show as
  // 3, and one second later just under 2 s show as 2.
  EXPECT_EQ(text(), "3");
  h().stepSeconds(1.0f);
  EXPECT_EQ(text(), "2");
  // Slightly more than a second has passed because press stepped two ticks as well: about 1.03 of
  // 3 s is 0.344, which the tolerance of 0.02 around a third allows.
  EXPECT_NEAR(bar(), 1.0f / 3.0f, 0.02f);
  // The total is now about 3.1 s, past the end of the video, so the end card has replaced the
  // playing group.
  h().stepSeconds(2.1f);
  EXPECT_EQ(h().find(platform::kAdPlayingGroup), nullptr);
  EXPECT_NE(h().find(platform::kAdEndCard), nullptr);
  h().stepSeconds(0.6f);
  EXPECT_EQ(h().find("adOverlay"), nullptr) << "the end card closes by itself";
}

// --- The three controllers' rows, hosted by a test controller in the lab scene ---

class RowHost : public platform::Component {
 public:
  // video gets the address of clickNoThanks so that it can clear the flag. The flag is declared
  // before video and is therefore initialised before video's constructor runs.
  explicit RowHost(const teeter::RewardedVideoRow& row) : video(*this, row, &clickNoThanks) {}
  void awake() override {
    video.startUp();
    for (const auto& kind : video.row().kinds) {
      const std::string entry(kind.entryPoint);
      // The hooks capture entry by value, since the loop's string is gone by the time a video
      // plays. Each one writes its stage and entry point into calls, which gives the tests the
      // exact order.
      video.setHooks(entry, {.beforeShow = [this, entry] { calls.push_back("before " + entry); },
                             .completed = [this, entry] { calls.push_back("completed " + entry); },
                             .closed = [this, entry] { calls.push_back("closed " + entry); }});
    }
  }
  // The spinner and its five-second limit advance only when the owning controller calls this in
  // its update.
  void update() override { video.spinnerStep(); }
  bool clickNoThanks = true;
  teeter::RewardedVideo video;
  std::vector<std::string> calls;
};

struct RowCase {
  const teeter::RewardedVideoRow* row;
  const char* entryPoint;
  const char* event;
  bool watchToEnd;
  bool clearsNoThanks;
  int gold;
  bool maskPanelAfterClose;  // still up once the closing action ran
  std::vector<std::string> hooks;
};

class RowTest : public AdFlowTest {
 protected:
  // Adds the objects that the controllers' rows expect in their own scenes and the lab lacks, then
  // the host itself. Call it after start, which loads the scene, and before settle, so that the
  // same tick answers the host's first request.
  RowHost& host(const teeter::RewardedVideoRow& row) {
    platform::Scene& s = h().scene();
    for (const char* name : {"advItemBtn", "resultPanel", "winPanel", "losePanel"}) {
      GameObject& o = s.createObject(name);
      if (std::string(name) == "advItemBtn") o.addComponent<platform::Button>();
    }
    // The lose panel starts hidden, which leaves winPanel as the one of the two that shows.
    s.findIncludingInactive("losePanel")->setActive(false);
    return s.createObject("host").addComponent<RowHost>(row);
  }
};

TEST_F(RowTest, EachVideoOfEachController) {
  using teeter::kChallengeVideos;
  using teeter::kGameSceneVideos;
  using teeter::kShopVideos;
  // The row is part of each case because entry point names repeat: togglePause1 exists for both
  // the challenge and the game scene, with different events. Only the shop case expects no closing
  // hook and no mask panel.
  const std::vector<RowCase> cases = {
      {&kChallengeVideos,
       "changeItemClick",
       "",
       false,
       false,
       0,
       false,
       {"before changeItemClick", "closed changeItemClick"}},
      {&kChallengeVideos,
       "togglePause1",
       "singleModeAdv2",
       true,
       true,
       80,
       true,
       {"before togglePause1", "completed togglePause1", "closed togglePause1"}},
      {&kChallengeVideos,
       "togglePause1",
       "singleModeAdv2",
       false,
       true,
       0,
       true,
       {"before togglePause1", "closed togglePause1"}},
      {&kChallengeVideos,
       "togglePause2",
       "singleModeAdv1",
       false,
       false,
       0,
       false,
       {"before togglePause2", "closed togglePause2"}},
      {&kGameSceneVideos,
       "togglePause1",
       "battleModeWinAdv",
       true,
       true,
       80,
       true,
       {"before togglePause1", "completed togglePause1", "closed togglePause1"}},
      {&kGameSceneVideos,
       "togglePause2",
       "battleModeLoseAdv",
       true,
       true,
       80,
       true,
       {"before togglePause2", "completed togglePause2", "closed togglePause2"}},
      {&kShopVideos,
       "guanggaoClick",
       "shopAdv",
       true,
       false,
       80,
       false,
       {"before guanggaoClick", "completed guanggaoClick"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row->controller) + "." + c.entryPoint +
                 (c.watchToEnd ? " watched" : " closed early"));
    start(instantFill(1.0f));
    RowHost& host = this->host(*c.row);
    settle();
    const int before = money();
    ASSERT_TRUE(host.callMethod(c.entryPoint));
    h().step(2);
    // Checked while the video is still playing: the flag is cleared at the start of the showing,
    // not at its close.
    EXPECT_EQ(host.clickNoThanks, !c.clearsNoThanks);
    EXPECT_EQ(active(teeter::kMaskPanel), c.row != &kShopVideos);
    // The video lasts 1 s, so 1.1 s passes its end and 0.5 s stops halfway.
    h().stepSeconds(c.watchToEnd ? 1.1f : 0.5f);
    ASSERT_TRUE(h().click(platform::kAdCloseButton));
    h().step(3);
    h().stepSeconds(0.6f);
    EXPECT_EQ(money() - before, c.gold);
    EXPECT_EQ(rewards().size(), c.gold > 0 ? 1u : 0u);
    EXPECT_EQ(events(), c.event[0] ? std::vector<std::string>{c.event} : std::vector<std::string>{});
    // The whole list is compared, so a hook that runs twice, out of order or for another entry
    // point fails the case.
    EXPECT_EQ(host.calls, c.hooks);
    EXPECT_EQ(active(teeter::kMaskPanel), c.maskPanelAfterClose);
    harness_.reset();
  }
}

TEST_F(RowTest, VersusReportsTheRewardButAddsGoldOnlyWhileAResultPanelShows) {
  start(instantFill(1.0f));
  RowHost& host = this->host(teeter::kGameSceneVideos);
  // host() has already hidden losePanel, so with winPanel hidden too neither panel shows.
  h().scene().find("winPanel")->setActive(false);
  settle();
  const int before = money();
  ASSERT_TRUE(host.callMethod("togglePause1"));
  // The video completes but is never closed: the reward is reported at completion, and the report
  // does not depend on whether gold was added.
  h().stepSeconds(1.2f);
  EXPECT_EQ(money(), before);
  EXPECT_EQ(rewards(), (std::vector<platform::RewardCall>{{80.0, std::string(teeter::kReasonAdvertReward)}}));
}

TEST_F(RowTest, AnalyticsEventsAreSentOnlyWhenAVideoIsReady) {
  AdNetworkOptions empty = instantFill();
  empty.fillRate = 0.0;
  start(empty);
  RowHost& challenge = host(teeter::kChallengeVideos);
  settle();
  for (const char* entry : {"changeItemClick", "togglePause1", "togglePause2"}) {
    ASSERT_TRUE(challenge.callMethod(entry));
    h().step(1);
  }
  EXPECT_TRUE(events().empty());
  EXPECT_TRUE(challenge.calls.empty());
  // The spinner's wait did start with the presses, and the few ticks since are far below its five
  // seconds. It is the only thing a press without a video sets going.
  EXPECT_TRUE(challenge.video.canAdvDown);
  EXPECT_EQ(challenge.video.advIndex, 0);
}

TEST_F(RowTest, ChallengeClosingActionFollowsAdvIndexWhenTheTimerFires) {
  start(instantFill(1.0f));
  RowHost& host = this->host(teeter::kChallengeVideos);
  settle();
  ASSERT_TRUE(host.callMethod("togglePause2"));
  h().step(2);
  ASSERT_TRUE(h().click(platform::kAdCloseButton));
  // Lets the close arrive but stays within the 0.5 s wait, so the index below changes between the
  // close and the timer.
  h().step(3);
  host.video.advIndex = 0;  // any index without a video does nothing
  h().stepSeconds(0.6f);
  EXPECT_EQ(host.calls, std::vector<std::string>{"before togglePause2"});
  EXPECT_TRUE(h().find("resultPanel")) << "the revive's closing action did not run";
}

// --- The network on its own ---

struct RecordingListener : platform::RewardVideoLoadListener, platform::RewardVideoPlaybackListener {
  std::vector<std::string> calls;
  std::vector<std::thread::id> threads;
  // Keeping the video here while the video keeps this listener makes a cycle of shared pointers. A
  // test that sets the listener on its video must reset ad at the end, or neither is ever freed.
  std::shared_ptr<platform::RewardVideoAd> ad;
  int errorCode = 0;
  void note(std::string what) {
    calls.push_back(std::move(what));
    threads.push_back(std::this_thread::get_id());
  }
  void onError(int code, const std::string&) override {
    // Zero until an error arrives, so a code found here came from the network.
    errorCode = code;
    note("error");
  }
  void onRewardVideoAdLoad(std::shared_ptr<platform::RewardVideoAd> loaded) override {
    ad = std::move(loaded);
    note("loaded");
  }
  void onRewardVideoCached() override { note("cached"); }
  void onExpressRewardVideoAdLoad(std::shared_ptr<platform::RewardVideoAd>) override { note("express"); }
  void onAdShow() override { note("show"); }
  void onAdVideoBarClick() override { note("bar"); }
  void onAdClose() override { note("close"); }
  void onVideoComplete() override { note("complete"); }
  void onVideoError() override { note("video error"); }
  void onRewardVerify(bool, int, const std::string&) override { note("verify"); }
};

// A request that passes the network's check, with a code id of nine digits and a user id. The bad
// requests further down each break one such rule.
platform::RewardVideoRequest validRequest() {
  return platform::RewardVideoRequestBuilder()
      .setCodeId("123456789")
      .setUserId("12345")
      .setRewardAmount(3)
      .build();
}

TEST_F(AdFlowTest, NetworkReportsTheWholeShowingInOrderOnTheFrameThread) {
  start(instantFill(1.0f));
  // The client has to stay alive until the answer is delivered, since a destroyed one silences its
  // listeners.
  auto client = network_->createAdNative();
  auto listener = std::make_shared<RecordingListener>();
  client->loadRewardVideoAd(validRequest(), listener);
  settle();
  ASSERT_TRUE(listener->ad);
  // Loading and playing have separate listeners. This one has to be set before the show, or the
  // show event would find nobody to hear it.
  listener->ad->setRewardAdInteractionListener(listener);
  listener->ad->showRewardVideoAd();
  h().step(1);
  // The click is reported as "bar" and does not end the video, which still runs on to its
  // completion.
  ASSERT_TRUE(h().click(platform::kAdDownloadButton));
  h().stepSeconds(1.2f);
  ASSERT_TRUE(h().click(platform::kAdCloseButton));
  h().step(2);
  EXPECT_EQ(listener->calls,
            (std::vector<std::string>{"loaded", "cached", "show", "bar", "complete", "verify", "close"}));
  for (auto id : listener->threads) EXPECT_EQ(id, std::this_thread::get_id());
  // A second show of the same video is ignored: no further callback arrives, so the list stays at
  // its seven entries.
  listener->ad->showRewardVideoAd();
  h().step(2);
  EXPECT_EQ(listener->calls.size(), 7u) << "a video shows once";
  listener->ad.reset();  // the video holds the listener too
}

TEST_F(AdFlowTest, NetworkAnswersBadRequestsAndNoFillWithErrors) {
  struct Case {
    platform::RewardVideoRequest request;
    double fillRate;
    int code;
  };
  // Each bad request breaks a single rule: eight digits, a letter in the ninth place, an empty
  // user id, a width of zero. They run with a fill rate of 1, so the error can only come from the
  // check. The last one is valid and fails for want of a fill.
  const std::vector<Case> cases = {
      {platform::RewardVideoRequestBuilder().setCodeId("12345678").setUserId("12345").build(), 1.0,
       platform::kAdErrorInvalidRequest},
      {platform::RewardVideoRequestBuilder().setCodeId("12345678x").setUserId("12345").build(), 1.0,
       platform::kAdErrorInvalidRequest},
      {platform::RewardVideoRequestBuilder().setCodeId("123456789").setUserId("").build(), 1.0,
       platform::kAdErrorInvalidRequest},
      {platform::RewardVideoRequestBuilder()
           .setCodeId("123456789")
           .setUserId("12345")
           .setImageAcceptedSize(0, 1920)
           .build(),
       1.0, platform::kAdErrorInvalidRequest},
      {validRequest(), 0.0, platform::kAdErrorNoFill},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.request.codeId + "/" + c.request.userId);
    AdNetworkOptions options = instantFill();
    options.fillRate = c.fillRate;
    start(options);
    auto client = network_->createAdNative();
    auto listener = std::make_shared<RecordingListener>();
    client->loadRewardVideoAd(c.request, listener);
    settle();
    // Exactly one callback: a refused request brings neither a loaded nor a cached call after its
    // error.
    EXPECT_EQ(listener->calls, std::vector<std::string>{"error"});
    EXPECT_EQ(listener->errorCode, c.code);
    harness_.reset();
  }
}

// The network has no screen of its own: a show goes to the screen connected to it, and one that
// no screen takes is answered with a playback error and the close, nothing else.
TEST(AdNetworkScreen, ShowGoesToTheConnectedScreenOrFailsAndCloses) {
  struct Case {
    const char* name;
    bool connected;
    bool screenTakesIt;
    std::vector<std::string> calls;
  };
  const std::vector<Case> cases = {
      {"no screen", false, false, {"loaded", "cached", "video error", "close"}},
      {"a screen that cannot play", true, false, {"loaded", "cached", "video error", "close"}},
      {"a screen that plays", true, true, {"loaded", "cached", "show"}},
  };
  platform::setLogSink([](platform::LogLevel, std::string_view) {});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto network = std::make_shared<platform::AdNetwork>(instantFill(4.0f));
    std::vector<float> played;
    if (c.connected)
      network->setVideoScreen([&](const platform::AdPlayback& video) {
        played.push_back(video.videoSeconds());
        // The return value tells the network whether the screen plays the video. On false it
        // reports the playback error and the close itself.
        return c.screenTakesIt;
      });
    auto client = network->createAdNative();
    auto listener = std::make_shared<RecordingListener>();
    client->loadRewardVideoAd(validRequest(), listener);
    // There is no harness here to run the ticks. advanceFrame lets the network decide its answers,
    // and runPending then delivers them to the listener, so both are needed, in this order.
    network->advanceFrame();
    platform::mainThreadQueue().runPending();
    ASSERT_TRUE(listener->ad);
    listener->ad->setRewardAdInteractionListener(listener);
    listener->ad->showRewardVideoAd();
    // No frame has to pass for a show: its callbacks are already waiting in the queue.
    platform::mainThreadQueue().runPending();
    // The screen that plays stops at "show", because this stand-alone screen never reports a
    // completion or a close.
    EXPECT_EQ(listener->calls, c.calls);
    // A connected screen is asked exactly once and is told the length of 4 s, even when it then
    // refuses.
    EXPECT_EQ(played, c.connected ? std::vector<float>{4.0f} : std::vector<float>{});
    listener->ad.reset();  // the video holds the listener too
  }
  platform::setLogSink(nullptr);
}

// The fill delay is frame time: a request is answered in the tick its delay, in whole ticks of
// 1/60 s, has passed, however fast the ticks run; one with no delay in the next tick.
TEST(AdNetworkClock, ARequestIsAnsweredInTheTickItsDelayHasPassed) {
  struct Case {
    double delaySeconds;
    int answeredInTick;
  };
  // Delay times 60 gives the tick: 0.1 s is 6, 0.3 s is 18 and 1.2 s is 72. No delay and a delay
  // of one tick both end in tick 1, the first in which the network can answer.
  const Case cases[] = {{0.0, 1}, {1.0 / 60.0, 1}, {0.1, 6}, {0.3, 18}, {1.2, 72}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.delaySeconds);
    AdNetworkOptions options = instantFill();
    options.fillDelayMinSeconds = options.fillDelayMaxSeconds = c.delaySeconds;
    auto network = std::make_shared<platform::AdNetwork>(options);
    auto client = network->createAdNative();
    auto listener = std::make_shared<RecordingListener>();
    client->loadRewardVideoAd(validRequest(), listener);
    int tick = 0;
    // The limit of 200 lies well above the longest case of 72 ticks and keeps a request that is
    // never answered from hanging the test.
    while (listener->calls.empty() && tick < 200) {
      network->advanceFrame();
      platform::mainThreadQueue().runPending();
      ++tick;
    }
    EXPECT_EQ(tick, c.answeredInTick);
    EXPECT_EQ(listener->calls, (std::vector<std::string>{"loaded", "cached"}));
    EXPECT_EQ(network->pendingRequests(), 0u);
  }
}

// What a network answers, and when, follows its seed alone: fills, no-fills, delays and the
// moment a video fails are the same for the same seed and differ for another.
TEST(AdNetworkClock, TheSameSeedAnswersTheSameRequestsAlikeAndAnotherSeedDoesNot) {
  // Plays a fixed schedule of requests against a new network with this seed and returns everything
  // that happened, with tick numbers, as text that can be compared.
  auto answers = [](std::uint64_t seed) {
    AdNetworkOptions options;
    options.fillRate = 0.5;
    options.playbackErrorRate = 0.5;
    options.fillDelayMinSeconds = 0.3;
    options.fillDelayMaxSeconds = 1.2;
    options.seed = seed;
    auto network = std::make_shared<platform::AdNetwork>(options);
    std::vector<std::string> trace;
    int tick = 0;
    network->setVideoScreen([&](const platform::AdPlayback& video) {
      trace.push_back("tick " + std::to_string(tick) + " plays, fails after " +
                      std::to_string(video.failsAfterSeconds()));
      return true;
    });
    // A local struct cannot capture, so it gets pointers to trace and tick. They stay valid
    // because each request is answered before the lambda returns, which the check on
    // pendingRequests confirms.
    struct Tracer : platform::RewardVideoLoadListener {
      std::vector<std::string>* trace;
      const int* tick;
      int request;
      void note(const std::string& what) {
        trace->push_back("tick " + std::to_string(*tick) + " request " + std::to_string(request) + " " +
                         what);
      }
      void onError(int code, const std::string&) override { note("error " + std::to_string(code)); }
      void onRewardVideoAdLoad(std::shared_ptr<platform::RewardVideoAd> ad) override {
        note("loaded");
        // Shown at once from inside the load callback and without a playback listener, so what
        // happens to the video reaches the trace only through the screen above.
        ad->showRewardVideoAd();
      }
      void onRewardVideoCached() override {}
      void onExpressRewardVideoAdLoad(std::shared_ptr<platform::RewardVideoAd>) override {}
    };
    auto client = network->createAdNative();
    // Requests go out while earlier ones are answered: three every 20 ticks.
    for (int request = 0; tick < 240; ++tick) {
      // Eight groups of three go out in ticks 0 to 140. The longest delay is 72 ticks, so the last
      // answer comes by about tick 212, inside the 240 that are run. Delays of 18 to 72 ticks make
      // the groups overlap.
      if (tick % 20 == 0 && request < 24)
        for (int i = 0; i < 3; ++i, ++request) {
          auto tracer = std::make_shared<Tracer>();
          tracer->trace = &trace;
          tracer->tick = &tick;
          tracer->request = request;
          client->loadRewardVideoAd(validRequest(), tracer);
        }
      network->advanceFrame();
      platform::mainThreadQueue().runPending();
    }
    EXPECT_EQ(network->pendingRequests(), 0u);
    return trace;
  };
  const std::vector<std::string> first = answers(9);
  const auto count = [&](const char* what) {
    return std::count_if(first.begin(), first.end(),
                         [&](const std::string& line) { return line.find(what) != std::string::npos; });
  };
  // Each request leaves one line, loaded or error. The screen's lines do not contain this word, so
  // 24 means that none was lost or answered twice.
  EXPECT_EQ(count(" request "), 24);
  EXPECT_GT(count(" loaded"), 0);
  EXPECT_GT(count(" error "), 0);
  // A video that will not fail carries a negative time, which prints as -1.000000. This count and
  // the two above make sure the trace holds all kinds of outcome before two traces are compared.
  EXPECT_GT(count("fails after -1"), 0) << "some videos play through";
  EXPECT_EQ(answers(9), first);
  EXPECT_NE(answers(10), first);
}

TEST_F(AdFlowTest, DestroyedClientHearsNothing) {
  start(instantFill());
  auto client = network_->createAdNative();
  auto listener = std::make_shared<RecordingListener>();
  client->loadRewardVideoAd(validRequest(), listener);
  // The request is valid and sure to be filled, so the only reason for silence is that the client
  // is gone before the tick that would answer.
  client.reset();
  settle();
  h().step(1);
  EXPECT_TRUE(listener->calls.empty());
}

TEST_F(AdFlowTest, SceneChangeSilencesTheOldControllersVideo) {
  start(instantFill(1.0f));
  settle();
  press("goldVideoBtn");
  const int before = money();
  h().load("AdLab");  // the old lab and its overlay end together
  settle();
  // Together with the ticks before it this is more than the video's length of 1 s, so the old
  // video would have completed and paid by now had it lived on.
  h().stepSeconds(1.0f);
  EXPECT_EQ(money(), before);
  EXPECT_TRUE(lab().video.rewardAd) << "the new lab loaded its own video";
}

TEST(AdNetworkOptions, ReadFromSettingsWithTheDefaultForAValueOutOfRange) {
  struct Case {
    const char* json;
    double fillRate, errorRate, delayMin, delayMax;
    float videoSeconds;
  };
  // The first case is in range throughout and is taken as it stands. In the second each value is
  // out of range and gets its default. In the third both delays are valid but the maximum of 1
  // lies below the minimum of 2 and is raised to it.
  const std::vector<Case> cases = {
      {R"({"ads":{"fillRate":0.5,"playbackErrorRate":0.25,"fillDelayMin":0.1,"fillDelayMax":0.2,"videoSeconds":9}})",
       0.5, 0.25, 0.1, 0.2, 9.0f},
      {R"({"ads":{"fillRate":1.5,"playbackErrorRate":-1,"fillDelayMin":-3,"fillDelayMax":-1,"videoSeconds":-2}})",
       0.9, 0.05, 0.3, 1.2, 15.0f},
      {R"({"ads":{"fillDelayMin":2,"fillDelayMax":1}})", 0.9, 0.05, 2.0, 2.0, 15.0f},
  };
  platform::setLogSink([](platform::LogLevel, std::string_view) {});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.json);
    platform::Settings s;
    ASSERT_TRUE(s.overlay(c.json, "test"));
    const AdNetworkOptions o = platform::adNetworkOptionsFrom(s);
    EXPECT_DOUBLE_EQ(o.fillRate, c.fillRate);
    EXPECT_DOUBLE_EQ(o.playbackErrorRate, c.errorRate);
    EXPECT_DOUBLE_EQ(o.fillDelayMinSeconds, c.delayMin);
    EXPECT_DOUBLE_EQ(o.fillDelayMaxSeconds, c.delayMax);
    EXPECT_FLOAT_EQ(o.videoSeconds, c.videoSeconds);
  }
  platform::setLogSink(nullptr);
}

// The build's settings make a request the network accepts, with the fixed values the game
// describes its reward by.
TEST(RewardVideoRequest, BuiltFromTheBuildSettings) {
  const platform::RewardVideoRequest r = teeter::rewardVideoRequestFromSettings();
  // An empty text means that the check found nothing to object to.
  EXPECT_EQ(platform::validateRequest(r), "");
  EXPECT_TRUE(r.supportDeepLink);
  EXPECT_EQ(r.imageWidth, 1080);
  EXPECT_EQ(r.imageHeight, 1920);
  EXPECT_EQ(r.rewardName, "金币");
  // This 3 only describes the reward to the network. The gold a completed video adds is 80, as the
  // tests above show.
  EXPECT_EQ(r.rewardAmount, 3);
  EXPECT_EQ(r.mediaExtra, "media_extra");
  EXPECT_EQ(r.orientation, platform::AdOrientation::Horizontal);
}

}  // namespace
