// Plays the player's side of a versus match unattended, the way a finger would. A run that
// starts in the boot scene or the main menu goes through them as a player does: it waits for the
// menu's entrance, presses the versus button, watches the matchmaking screen, plays the match
// and ends once the main menu is back and has settled. In the match, on each of the player's
// pieces it aims by the computer opponent's placement rules, clicks "rotateBtn" for
// every 30-degree step of the turn, presses on the car, drags it over the target and lets go;
// on the result it takes one of the offered reward buttons, chosen by the seed (and closes a
// video once it has played).
//
// A run started in "DuoScene" plays both people's sides of the match on one device alike, by one
// finger: it closes the card before the first turn as it comes, aims each car by the computer
// opponent's rules, and on the result takes the way back and ends once the main menu has
// settled.
//
// A run started in "ChallengeScene" plays the challenge the same way, aiming each piece at the
// tower a little less surely every round, as a tiring hand does, so that a run ends. At the
// first fall it watches the revive video, gives up or lets the ring run out, by the seed; on
// the record screen it takes one of the offered rewards. Every press goes through the harness's pointer
// events, so the game sees nothing it would not see from a player.
//
// Its own draws come from a random source of its own, seeded from the run's seed, so that the
// game's draws stay the game's.
#pragma once

#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/object.h"
#include "platform/random.h"

namespace teeter {

class Harness;
class StackingField;
class StackingHost;
class challengeScript;
class duoScene;
class gameScene;

class Autoplay {
 public:
  explicit Autoplay(uint64_t seed);

  // Before every tick: looks at the scene and queues this tick's presses.
  void beforeTick(Harness& harness);

  // The match has ended: the result asked for the main menu after the reward (and, on a run
  // that came from the menu, the menu is back), or the result came and offered nothing to take
  // for `kNothingOfferedTicks`, or the run is in a scene the autoplay does not play.
  bool finished() const { return finished_; }
  // The run came through the main menu and its versus button.
  bool cameFromMenu() const { return versusPressTick_ >= 0; }

  // What the match came to, for the run's report.
  bool reachedResult() const { return resultTick_ >= 0; }
  bool won() const { return won_; }
  // The reward was taken and the result asked for the main menu.
  bool backToMenu() const { return backToMenu_; }
  int rounds() const { return rounds_; }
  int piecesPlayed() const { return piecesPlayed_; }
  // Drags begun: one per piece played, and one more for each press that landed on a control.
  int drags() const { return drags_; }
  // The reward buttons pressed, in order: a video button that found no video ready is followed
  // by another; the last one led back to the main menu.
  const std::vector<std::string>& rewardsPressed() const { return triedRewards_; }

  // The challenge: whether it was played, what the finger did at the revive offer ("video",
  // "declined", "ran out"; "" when none came) and the gold the run earned, pickups included.
  bool playedChallenge() const { return challenge_; }
  const std::string& reviveTaken() const { return revive_; }
  // Play went on after the revive video.
  bool revived() const { return revived_; }
  int goldEarned() const { return goldEarned_; }

  // The match of two people on one device was played; won() then says player 1 won.
  bool playedDuo() const { return duo_; }

  // Ticks the autoplay has looked at (60 a second of play).
  int ticks() const { return tick_; }

  // One line saying how the match went.
  std::string summary() const;

 private:
  struct Press {
    enum class Kind { Click, Down, Move, Up } kind = Kind::Click;
    int atTick = 0;
    float x = 0.0f, y = 0.0f;  // reference pixels
    std::string name;          // Click
  };

  void playMatch(Harness& harness, gameScene& game);
  void pressVersus(Harness& harness);
  void waitForMenu(Harness& harness);
  void playChallenge(Harness& harness, challengeScript& run);
  void playDuo(Harness& harness, duoScene& match);
  void answerRevive(Harness& harness);
  // A finger still on the screen lifts and the presses planned are dropped.
  void liftFinger(Harness& harness);
  // Closes a video at its end card; true while one shows.
  bool closeOrWatchVideo(Harness& harness);
  // `aimSpread`: aim at the tower's top, straying up to that far (the challenge); none: aim by
  // the computer opponent's rules (the match).
  void playPiece(Harness& harness, StackingField& field, const StackingHost& host,
                 std::optional<float> aimSpread = std::nullopt);
  void takeReward(Harness& harness, std::span<const char* const> buttons);
  void deliverDue(Harness& harness);

  platform::Random random_;
  int tick_ = 0;
  std::deque<Press> presses_;
  int settlesAt_ = 0;          // the tick from which the last press has been seen by the game
  platform::ObjectRef piece_;  // the player's piece being played
  int pressAttempts_ = 0;      // presses on it that landed on a control
  int menuSince_ = -1;         // the tick from which the main menu has been waited on
  int menuHesitation_ = 0;     // ticks the finger waits on the menu beyond its entrance
  int signInClaims_ = 0;       // sign-in rewards claimed on the way
  int versusPressTick_ = -1;   // the tick the versus button was pressed
  bool enteredMatch_ = false;
  int menuBackSince_ = -1;  // the tick from which the menu has been back after the match
  int resultTick_ = -1;
  int lastRewardTry_ = -1;  // the last reward press, or the last tick its video was on screen
  std::vector<std::string> triedRewards_;
  bool finished_ = false;
  bool backToMenu_ = false;
  bool won_ = false;
  int rounds_ = 0;
  int piecesPlayed_ = 0;
  int drags_ = 0;
  // The match of two people: played, and the last press on the card before its first turn.
  bool duo_ = false;
  int cardPressTick_ = -1;
  // The challenge.
  bool challenge_ = false;
  int goldAtStart_ = 0;
  int goldEarned_ = 0;
  int reviveShownTick_ = -1;  // the tick the revive offer was first seen
  int reviveChoice_ = -1;     // 0 video, 1 give up, 2 let it run out; drawn when the offer shows
  std::string revive_;
  bool revived_ = false;           // play came back after the revive video
  platform::ObjectRef lastAimed_;  // the last piece aimed at the tower, and where
  float lastAimX_ = 0.0f;
  float aimCorrection_ = 0.0f;  // world units added to the aim
};

}  // namespace teeter
