// The matchmaking screen's controllers, on the main camera's object of "MatchScene": the
// player on one side, a fast series of candidate opponents on the other that slows down and
// stops after four or five seconds; the candidate on show when the time is up is the opponent
// of the versus match that follows. The shuffles, the slowing cycle and the candidates' names
// and scores are in matchmaking_rules.h.
//
// `newMatchScript` is the screen's controller; `matchScript` is the earlier one, which cycles
// only the opponent's car and decides the opponent's score at start.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "effects/cloud_drift.h"
#include "menu/matchmaking_rules.h"
#include "platform/object.h"

namespace teeter {

inline constexpr const char* kVersusScene = "GameScene";

// What both controllers do: the timer of 4 or 5 seconds, the spinning ring, the slowing cycle
// of the opponent's car and the entrance animation.
class MatchScreen : public platform::Component {
 public:
  platform::ObjectRef matchPanel;  // everything but the sky and the clouds
  platform::ObjectRef quan;        // the spinning ring around the VS badge
  platform::ObjectRef vsImage;
  platform::ObjectRef myScore;      // the player's side
  platform::ObjectRef oppentScore;  // the opponent's side
  platform::ObjectRef myImg;        // the player's car
  platform::ObjectRef oppentImg;    // the candidate's car
  // World x of the two sides at creation (kept for the record, not used further).
  float myArearX = 0.0f;
  float oppenTransX = 0.0f;

  // Seconds left; set at start to 4 or 5.
  float timer = 5.0f;
  float activeTime = 0.0f;
  // Frames counted by the cycle, and the candidate shown next.
  int delTime = 0;
  int idxer = 0;
  // Cars 1 to 27, and the same after the shuffle: the candidates' cars in the order shown.
  std::vector<int> a;
  std::vector<int> remainidxers;
  // The player's ladder score, read at start.
  int myscorer = 0;

  // The entrance: the player's side slides in from the left, the opponent's car from the right,
  // the ring and the VS badge grow in.
  void enterAnim();
  // On a screen wider than the layout's, shrinks the panel to fit (it stays as large as the
  // safe area).
  void adaptScreen();

 protected:
  void awake() override;
  void start() override;
  void update() override;

  // Shows candidate `index` of the cycle.
  virtual void showCandidate(int index) = 0;
  // The time is up: hands the opponent over and loads the match.
  virtual void handOver() = 0;
  virtual const char* controllerName() const = 0;

  // The car sprite of car `car` on `image`, at its native size; nothing for a car without one.
  static void showCar(const platform::ObjectRef& image, int car);
  void showOppentCar(int index);
};

class newMatchScript : public MatchScreen {
 public:
  platform::ObjectRef oppentNameText;
  platform::ObjectRef oppentScoreText;
  platform::ObjectRef niText;        // the player's name
  platform::ObjectRef myScoreText1;  // the player's ladder score
  platform::ObjectRef myRank;
  platform::ObjectRef oppentRank;

  // The adjective and noun indices 0 to 26, before and after the shuffle.
  std::vector<int> name1;
  std::vector<int> name2;
  std::vector<int> remianName1;
  std::vector<int> remianName2;
  const std::array<int, kCandidateCount>& opscores = kOpScores;
  const std::array<const char*, kCandidateCount>& opName1 = kOpName1;
  const std::array<const char*, kCandidateCount>& opName2 = kOpName2;

  CloudDrift clouds;

  void cloudAnim();

 protected:
  void awake() override;
  void start() override;
  void update() override;
  void showCandidate(int index) override;
  void handOver() override;
  const char* controllerName() const override { return "newMatchScript"; }
};

class matchScript : public MatchScreen {
 public:
  // The four-slot digit rows of the two scores.
  std::array<platform::ObjectRef, 4> myScoreImgs;
  std::array<platform::ObjectRef, 4> oppentScoreImgs;
  // The opponent's score, decided and stored at start.
  int oppentScorer = 0;

 protected:
  void awake() override;
  void start() override;
  void showCandidate(int index) override;
  void handOver() override;
  const char* controllerName() const override { return "matchScript"; }

 private:
  // One pass of the clouds, which then stay where it ends.
  void cloudAnim();
};

}  // namespace teeter
