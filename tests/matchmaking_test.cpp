// The matchmaking screen played through the harness: the player's side, the cycling candidates,
// the hand-over of the last one shown to the versus match, the entrance and the clouds.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/harness.h"
#include "foundation/profile_keys.h"
#include "foundation/resource_paths.h"
#include "foundation/tables.h"
#include "menu/match_script.h"
#include "platform/canvas.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "fixtures/fixture_roots.h"
#include "support/versus_match.h"

namespace {

using platform::GameObject;
using namespace teeter;

// What the opponent's side shows in one frame.
struct Shown {
  std::string car, name, score, rank;
  bool operator==(const Shown&) const = default;
};

class MatchmakingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::prepareOneCarProfile(h.prefs());
    h.prefs().setInt(keys::kMainCar, 21);
    h.prefs().setString(keys::kName, "小明");
  }

  void load(uint64_t seed, int score) {
    h.prefs().setInt(keys::kScore, score);
    platform::random().setSeed(seed);
    h.load("MatchScene");
  }
  newMatchScript& screen() { return *h.scene().mainCameraObject()->getComponent<newMatchScript>(); }

  std::string text(const char* name) { return h.find(name)->getComponent<platform::Text>()->text(); }
  std::string sprite(const char* name) {
    platform::SpriteRef s = h.find(name)->getComponent<platform::Image>()->sprite();
    return s ? s->path : "";
  }
  Shown shown() {
    return {sprite("oppentImg"), text("oppentNameText"), text("oppentScoreText"), sprite("oppentRank")};
  }

  // Plays the screen until it hands over: every candidate shown, in order, and the tick of the
  // last change. Returns nothing if "GameScene" was not asked for in 10 s. With `escapeEvery`,
  // Escape is pressed every that many ticks.
  struct Run {
    std::vector<Shown> candidates;
    int lastChangeTick = 0;
    int handOverTick = 0;
    float seconds = 0.0f;
  };
  std::optional<Run> play(int escapeEvery = 0) {
    Run run;
    const size_t requests = h.engine().sceneRequests().size();
    h.step();  // the first frame: start, then the first frame's count
    run.seconds = screen().timer + platform::frameTime();
    std::optional<Shown> last;
    for (int tick = 1; tick < 600; ++tick) {
      if (h.engine().sceneRequests().size() > requests) {
        EXPECT_EQ(h.engine().lastSceneRequest(), kVersusScene);
        run.handOverTick = tick;
        return run;
      }
      const Shown now = shown();
      if (!last || !(now == *last)) {
        if (tick > 1) run.candidates.push_back(now);
        run.lastChangeTick = tick;
        last = now;
      }
      if (escapeEvery > 0 && tick % escapeEvery == 0) h.key("Escape");
      h.step();
    }
    return std::nullopt;
  }

  Harness h;
};

TEST_F(MatchmakingTest, ShowsThePlayersNameScoreRankAndCar) {
  load(1, 260);
  h.step();
  EXPECT_EQ(text("niText"), "小明");
  EXPECT_EQ(text("myScoreText1"), "260");
  EXPECT_EQ(sprite("myRank"), rankIconSprite(judgeRank(260) + 1));
  EXPECT_EQ(sprite("myImg"), "Sprites/car21");
  const platform::Rect pixels = h.find("myImg")->getComponent<platform::Image>()->sprite()->rect;
  const platform::Vec2 size = h.find("myImg")->getComponent<platform::RectTransform>()->size();
  EXPECT_EQ(size.x, pixels.width) << "at its native size";
  EXPECT_EQ(size.y, pixels.height);
  const float timer = screen().timer + platform::frameTime();
  EXPECT_TRUE(timer == 4.0f || timer == 5.0f) << timer;
}

TEST_F(MatchmakingTest, StoresExactlyTheLastCandidateShownWhenTheTimeIsUp) {
  std::set<float> lengths;
  for (uint64_t seed = 1; seed <= 6; ++seed) {
    load(seed, 50);
    const std::optional<Run> run = play();
    ASSERT_TRUE(run) << "seed " << seed;
    ASSERT_FALSE(run->candidates.empty());
    lengths.insert(run->seconds);
    const Shown& last = run->candidates.back();
    EXPECT_EQ(h.prefs().getString(keys::kOppentName, ""), last.name) << "seed " << seed;
    EXPECT_EQ(std::to_string(h.prefs().getInt(keys::kOppentScore, -999)), last.score) << "seed " << seed;
    // The last second is still: nothing changes after 1 s is left, and the hand-over comes in
    // the frame after the time has run out (the frame times add up to it give or take a frame).
    const int frames = static_cast<int>(run->seconds * 60.0f);
    EXPECT_LE(run->lastChangeTick, frames - 60 + 1) << "seed " << seed;
    EXPECT_GE(run->handOverTick, frames + 1) << "seed " << seed;
    EXPECT_LE(run->handOverTick, frames + 2) << "seed " << seed;
    // The match that follows shows that opponent.
    h.step();
    ASSERT_EQ(h.scene().name(), "GameScene");
    EXPECT_EQ(text("oppentNameText"), last.name);
    EXPECT_EQ(text("oppentScoreText"), last.score);
  }
  EXPECT_EQ(lengths, (std::set<float>{4.0f, 5.0f})) << "the seeds cover both lengths";
}

TEST_F(MatchmakingTest, OpponentScoresBelowZeroAreShownStoredAndPlayedAsSuch) {
  bool storedNegative = false;
  for (uint64_t seed = 1; seed <= 12 && !storedNegative; ++seed) {
    load(seed, 10);
    const std::optional<Run> run = play();
    ASSERT_TRUE(run);
    for (const Shown& c : run->candidates) {
      const int score = std::stoi(c.score);
      EXPECT_GE(score, -10);
      EXPECT_LE(score, 30);
      EXPECT_EQ(c.rank, rankIconSprite(judgeRank(score) + 1)) << c.score;
    }
    const int stored = h.prefs().getInt(keys::kOppentScore, 0);
    if (stored >= 0) continue;
    storedNegative = true;
    EXPECT_EQ(std::to_string(stored), run->candidates.back().score);
    h.step();
    EXPECT_EQ(text("oppentScoreText"), std::to_string(stored)) << "the match shows it as stored";
  }
  EXPECT_TRUE(storedNegative) << "no seed stored a negative score";
}

TEST_F(MatchmakingTest, EscapeCannotCancelTheSearch) {
  load(4, 50);
  const std::optional<Run> calm = play();
  ASSERT_TRUE(calm);
  load(4, 50);
  const std::optional<Run> pressed = play(/*escapeEvery=*/20);
  ASSERT_TRUE(pressed);
  EXPECT_EQ(pressed->candidates, calm->candidates);
  EXPECT_EQ(pressed->handOverTick, calm->handOverTick);
  EXPECT_EQ(h.engine().lastSceneRequest(), kVersusScene);
  EXPECT_FALSE(h.engine().quitRequested());
}

TEST_F(MatchmakingTest, TheTwentySeventhCandidateIsCarTwentySevenTheLastNamesAndPlusTwenty) {
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    load(seed, 120);
    const std::optional<Run> run = play();
    ASSERT_TRUE(run);
    if (run->candidates.size() <= static_cast<size_t>(kCandidateCount)) continue;  // a 4 s screen
    const std::vector<Shown>& c = run->candidates;
    EXPECT_EQ(c[26].car, "Sprites/car27") << "seed " << seed;
    EXPECT_EQ(c[26].name, "得意忘形的呜喵王") << "seed " << seed;
    EXPECT_EQ(c[26].score, "140") << "seed " << seed;
    std::set<std::string> cars;
    for (int i = 0; i < kCandidateCount; ++i) cars.insert(c[static_cast<size_t>(i)].car);
    EXPECT_EQ(cars.size(), static_cast<size_t>(kCandidateCount)) << "every car of 1 to 27 once a cycle";
    // More than 27 shown: the cycle wraps and repeats the same order.
    for (size_t i = kCandidateCount; i < c.size(); ++i) EXPECT_EQ(c[i], c[i - kCandidateCount]) << i;
    return;
  }
  FAIL() << "no seed gave a 5 s screen";
}

TEST_F(MatchmakingTest, EntranceSlidesTheSidesInAndGrowsTheBadge) {
  load(2, 50);
  const float half = static_cast<float>(platform::screenSize().width / 2);
  const float mine = h.find("myScore")->position().x;
  const float car = h.find("oppentImg")->position().x;
  h.step();  // one frame of the half-second slide has run
  EXPECT_NEAR(h.find("myScore")->position().x, mine - half, half / 10.0f);
  EXPECT_NEAR(h.find("oppentImg")->position().x, car + half, half / 10.0f);
  EXPECT_LT(h.find("vsImage")->localScale().x, 0.1f);
  h.stepSeconds(0.55f);
  EXPECT_FLOAT_EQ(h.find("myScore")->position().x, mine);
  EXPECT_FLOAT_EQ(h.find("oppentImg")->position().x, car);
  EXPECT_FLOAT_EQ(h.find("vsImage")->localScale().x, 1.0f);
  EXPECT_FLOAT_EQ(h.find("quan")->localScale().x, 1.0f);
  // The ring spins 6 degrees a frame.
  const float angle = h.find("quan")->eulerAngles().z;
  h.step(5);
  EXPECT_NEAR(std::remainder(h.find("quan")->eulerAngles().z - angle, 360.0f), -30.0f, 0.01f);
}

TEST(MatchmakingLayout, TheWholeScreenFitsAWideWindowAndFillsATallOne) {
  for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1620}, std::pair{540, 720}}) {
    Harness h(HarnessOptions{.width = width, .height = height});
    testsupport::prepareOneCarProfile(h.prefs());
    h.load("MatchScene");
    h.step(40);  // past the entrance
    const auto rect = [&](const char* name) {
      return h.find(name)->getComponent<platform::RectTransform>()->screenRect();
    };
    const platform::Rect title = rect("titleImg");
    const platform::Rect plate = rect("searchPlate");
    EXPECT_LE(title.y + title.height, static_cast<float>(height) + 0.5f) << width << " x " << height;
    EXPECT_GE(plate.y, -0.5f) << width << " x " << height;
    // Centred, and as wide as the layout allows.
    const platform::Rect card = rect("myScore");
    EXPECT_NEAR(card.x + card.width / 2.0f, width / 2.0f, 0.5f);
    const float share = card.width / static_cast<float>(width);
    EXPECT_NEAR(share, 940.0f / 1080.0f * matchPanelScale(width, height), 0.002f) << width << " x " << height;
  }
}

TEST_F(MatchmakingTest, CloudsComeBackPastTheRightEdgeAndKeepCrossing) {
  load(3, 50);
  h.step();
  screen().timer = 1000.0f;  // keep the screen up
  const float width = static_cast<float>(platform::screenSize().width);
  // Cloud 3 reaches its end, 140 px past the left edge, after 21 s.
  h.stepSeconds(21.1f);
  GameObject* cloud = h.find("cloud3");
  EXPECT_TRUE(screen().clouds.cloudEnterLoop[2]);
  EXPECT_FALSE(screen().clouds.cloudEnterLoop[0]) << "cloud 1 takes 35 s";
  EXPECT_GT(cloud->position().x, width + 140.0f - 10.0f);
  // Its later passes take 21 + 7 x 2 = 35 s each, from W + 140 to -140.
  h.stepSeconds(17.5f);
  EXPECT_NEAR(cloud->position().x, (width + 140.0f + -140.0f) / 2.0f, 12.0f);
}

// The older controller, on a scene of its own that only the tests use.
class OlderMatchScreenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::prepareOneCarProfile(h.prefs());
    h.prefs().setInt(keys::kMainCar, 22);
    h.prefs().setString(keys::kOppentName, "上一个对手");
  }
  void load(uint64_t seed, int score) {
    h.prefs().setInt(keys::kScore, score);
    platform::random().setSeed(seed);
    h.load("OlderMatchScene");
    h.step();
  }
  // The number a four-slot row "mscore" or "oscore" shows, from its active digit sprites.
  int shownNumber(const std::string& prefix) {
    std::string digits;
    for (int place = 1; place <= 4; ++place) {
      GameObject* slot = h.find(prefix + std::to_string(place));
      if (!slot) continue;
      const std::string& path = slot->getComponent<platform::Image>()->sprite()->path;
      digits += path.substr(path.rfind('_') + 1);
    }
    return digits.empty() ? -1 : std::stoi(digits);
  }
  std::string oppentCar() { return h.find("oppentImg")->getComponent<platform::Image>()->sprite()->path; }

  testsupport::FixtureRoots roots;
  Harness h;
};

TEST_F(OlderMatchScreenTest, StoresTheOpponentsScoreAtStartShowsBothAndCyclesOnlyTheCar) {
  std::set<int> low, high;
  bool fullCycle = false;
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    for (const int score : {10, 100}) {
      load(seed, score);
      // Stored before the first frame is over, and shown beside the player's score.
      const int opponent = h.prefs().getInt(keys::kOppentScore, -999);
      (score < 20 ? low : high).insert(opponent);
      EXPECT_EQ(shownNumber("mscore"), score);
      EXPECT_EQ(shownNumber("oscore"), opponent);
      EXPECT_EQ(h.find("myImg")->getComponent<platform::Image>()->sprite()->path, "Sprites/car22");
      std::vector<std::string> cars;
      const size_t requests = h.engine().sceneRequests().size();
      for (int tick = 0; tick < 400 && h.engine().sceneRequests().size() == requests; ++tick) {
        if (cars.empty() || cars.back() != oppentCar()) cars.push_back(oppentCar());
        h.step();
      }
      EXPECT_EQ(h.engine().lastSceneRequest(), kVersusScene);
      EXPECT_EQ(h.prefs().getString(keys::kOppentName, ""), "上一个对手")
          << "the older screen names no opponent";
      EXPECT_EQ(h.prefs().getInt(keys::kOppentScore, -999), opponent)
          << "and leaves the score as it stored it";
      // cars[0] is the scene's own picture; the cycle follows.
      if (cars.size() > static_cast<size_t>(kCandidateCount)) {
        fullCycle = true;
        EXPECT_EQ(cars[kCandidateCount], "Sprites/car27");
      }
    }
  }
  for (const int opponent : low)
    EXPECT_TRUE(opponent >= 20 && opponent <= 35 && opponent % 5 == 0) << opponent;
  EXPECT_GT(low.size(), 1u);
  for (const int opponent : high)
    EXPECT_TRUE(opponent >= 80 && opponent <= 115 && opponent % 5 == 0) << opponent;
  EXPECT_GT(high.size(), 4u);
  EXPECT_TRUE(fullCycle);
}

// The earlier screen's clouds cross by turns and keep crossing; three of them start again from
// their far side at 25 s, cloud 8 from 400 px past the left edge.
TEST_F(OlderMatchScreenTest, CloudsCrossTheScreenByTurnsAndKeepCrossing) {
  load(2, 50);
  h.scene().mainCameraObject()->getComponent<matchScript>()->timer = 1000.0f;
  const float width = static_cast<float>(platform::screenSize().width);
  const float y = h.find("cloud1")->position().y;
  EXPECT_NEAR(h.find("cloud1")->position().x, -200.0f, 2.0f);
  EXPECT_NEAR(h.find("cloud2")->position().x, width - 400.0f, 2.0f);
  h.stepSeconds(6.5f);
  EXPECT_NEAR(h.find("cloud1")->position().x, width / 2.0f, 2.0f) << "halfway to 200 px past the right edge";
  h.stepSeconds(6.5f);
  EXPECT_NEAR(h.find("cloud1")->position().x, -200.0f, 5.0f) << "its 13 s pass starts again";
  EXPECT_FLOAT_EQ(h.find("cloud1")->position().y, y);
  h.stepSeconds(12.1f);  // 25.1 s
  EXPECT_NEAR(h.find("cloud8")->position().x, -400.0f, 10.0f);
  EXPECT_NEAR(h.find("cloud2")->position().x, width + 400.0f, 10.0f);
  EXPECT_NEAR(h.find("cloud5")->position().x, width + 300.0f, 10.0f);
}

}  // namespace
