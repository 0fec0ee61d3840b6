#include "app/autoplay.h"

#include <algorithm>
#include <array>
#include <sstream>

#include "app/harness.h"
#include "challenge/challenge_script.h"
#include "effects/reward_effects.h"
#include "foundation/counters.h"
#include "foundation/profile_keys.h"
#include "menu/blank_script.h"
#include "menu/main_script.h"
#include "menu/match_script.h"
#include "platform/ad_video_overlay.h"
#include "platform/canvas.h"
#include "platform/controls.h"
#include "platform/render.h"
#include "platform/scene.h"
#include "stacking/stacking_field.h"
#include "versus/computer_opponent.h"
#include "versus/duo_scene.h"
#include "versus/game_scene.h"

namespace teeter {

using platform::GameObject;

namespace {

// The reward buttons of the two result screens; the result shows those it offers.
constexpr std::array<const char*, 6> kRewardButtons = {"winNoAdsBtn", "loseNoAdsBtn", "winAdsBtn",
                                                       "loseAdsBtn",  "winBackBtn",   "loseBackBtn"};
// The record screen's reward buttons, and the revive panel's two.
constexpr std::array<const char*, 3> kRecordRewardButtons = {"recordNoAdsBtn", "recordAdsBtn",
                                                             "recordBackBtn"};
// The way back of the result of two people, and the card's button before their first turn.
constexpr std::array<const char*, 1> kDuoResultButtons = {"duoBackBtn"};
constexpr const char* kDuoStartButton = "startDuoBtn";
constexpr const char* kReviveVideoButton = "winAdsBtn";
constexpr const char* kReviveGiveUpButton = "giveUpBtn";
// What the finger does at the revive offer, drawn by the seed, and how long it looks first.
constexpr std::array<const char*, 3> kReviveChoices = {"video", "declined", "ran out"};
constexpr int kReviveHesitation = 45;
// The challenge hand tires: its aim at the tower's top strays by up to this much either way,
// world units, growing with every round, so that a run ends within some tens of rounds.
constexpr float kAimSpreadStart = 0.1f;
constexpr float kAimSpreadPerRound = 0.03f;
// The share of the last piece's miss the hand corrects at the next, and the most it corrects,
// world units.
constexpr float kAimLearning = 1.0f;
constexpr float kAimCorrectionLimit = 3.0f;

// A finger's pace, in ticks (60 a second).
constexpr int kHesitationMin = 20;  // before the first press on a new piece
constexpr int kHesitationMax = 60;
constexpr int kClickInterval = 8;  // between two clicks of the turn button
constexpr int kDragSteps = 10;     // moves from the car to the target
constexpr int kDragStepTicks = 2;
constexpr int kHoldBeforeLift = 4;  // at the target before letting go
constexpr int kPressAttempts = 4;   // presses that may land on a control before giving up
// The band of the screen a press on the car keeps to (reference pixels), clear of the top bar
// and the buttons at the bottom.
constexpr float kPressLow = 640.0f;
constexpr float kPressHigh = 1500.0f;
constexpr float kPressRetryStep = 140.0f;
// On the result: all its buttons are offered 2.3 s in; a button that led nowhere (no video
// ready, or a video that failed) is given up 8 s after the press or after the video's end; a
// result that offers nothing ends the run after 10 s.
constexpr int kRewardWait = 160;
constexpr int kRewardRetry = 480;
constexpr int kNothingOffered = 600;
// On the main menu: its entrance takes 1.3 s, so the finger waits 2 s (and as long again after
// taking a sign-in reward, at most twice); a versus button that leaves the menu standing for
// 3 s ends the run.
constexpr int kMenuSettle = 120;
constexpr int kMenuStays = 180;
constexpr int kSignInClaims = 2;
constexpr const char* kVersusButton = "startBtn";
constexpr const char* kSignInPanel = "qiandaoPanel";
constexpr const char* kSignInClaimButton = "getBtn";

// The x of the highest placed piece, world units; the table's middle while none stands.
float towerTopX(const StackingField& field) {
  const GameObject* top = nullptr;
  for (const platform::ObjectRef& ref : field.haddrope)
    if (const GameObject* piece = ref.lock().get();
        piece && (!top || piece->position().y > top->position().y))
      top = piece;
  return top ? top->position().x : 0.0f;
}

bool offered(Harness& h, const char* name) {
  GameObject* button = h.find(name);
  if (!button) return false;
  auto* b = button->getComponent<platform::Button>();
  return b && b->interactable();
}

}  // namespace

Autoplay::Autoplay(uint64_t seed) : random_(seed ^ 0x5eed0f1a9e75ull) {
  menuHesitation_ = random_.range(kHesitationMin, kHesitationMax + 1);
}

void Autoplay::beforeTick(Harness& h) {
  if (finished_) return;
  platform::Scene* scene = h.engine().scene();
  const std::string name = scene ? scene->name() : "";
  GameObject* camera = scene ? scene->mainCameraObject() : nullptr;
  gameScene* game = camera ? camera->getComponent<gameScene>() : nullptr;
  challengeScript* run = camera ? camera->getComponent<challengeScript>() : nullptr;
  duoScene* duo = camera ? camera->getComponent<duoScene>() : nullptr;
  if (reachedResult() && !backToMenu_ && h.engine().lastSceneRequest() == kMainMenuScene) {
    backToMenu_ = true;
    if (challenge_) goldEarned_ = clampToInt(int64_t{h.prefs().getInt(keys::kMoney, 0)} - goldAtStart_);
  }
  if (backToMenu_)
    waitForMenu(h);
  else if (game)
    playMatch(h, *game);
  else if (run)
    playChallenge(h, *run);
  else if (duo)
    playDuo(h, *duo);
  else if (name == kMainMenuScene)
    pressVersus(h);
  else if (name != kBootScene && name != kMatchScene)
    finished_ = true;  // nothing the autoplay plays; the boot and matchmaking screens move on alone
  ++tick_;
}

void Autoplay::pressVersus(Harness& h) {
  if (menuSince_ < 0) menuSince_ = tick_;
  if (versusPressTick_ >= 0) {
    // The button was pressed and the menu is still there: it did not let the match start.
    if (tick_ - versusPressTick_ >= kMenuStays) finished_ = true;
    return;
  }
  // The menu's entrance has played, and the finger hesitates a little.
  if (tick_ - menuSince_ < kMenuSettle + menuHesitation_) return;
  // A sign-in reward on offer is taken first, as a player would, before the versus button.
  GameObject* signIn = h.find(kSignInPanel);
  if (signIn && signIn->localScale().x > 0.99f && signInClaims_ < kSignInClaims) {
    ++signInClaims_;
    h.click(kSignInClaimButton);
    menuSince_ = tick_;
    return;
  }
  if (h.click(kVersusButton)) versusPressTick_ = tick_;
}

// Back from the match: a run that came through the menu, or from the match of two people, ends
// once the menu has settled; one that started in the versus match ends with it.
void Autoplay::waitForMenu(Harness& h) {
  if (!cameFromMenu() && !duo_) {
    finished_ = true;
    return;
  }
  platform::Scene* scene = h.engine().scene();
  if (!scene || scene->name() != kMainMenuScene) return;
  if (menuBackSince_ < 0) menuBackSince_ = tick_;
  if (tick_ - menuBackSince_ >= kMenuSettle) finished_ = true;
}

void Autoplay::playMatch(Harness& h, gameScene& game) {
  enteredMatch_ = true;
  deliverDue(h);
  StackingField& field = game.field;
  if (resultTick_ < 0 && (field.isShowResult || platform::isActive(field.resultPanel))) {
    resultTick_ = tick_;
    // The side holding the current piece when something fell loses (the opponent: a win).
    won_ = game.isOppentOrder;
    rounds_ = field.roundNum;
    liftFinger(h);
  }
  if (reachedResult())
    takeReward(h, kRewardButtons);
  else
    playPiece(h, field, game);
}

void Autoplay::playDuo(Harness& h, duoScene& match) {
  duo_ = true;
  enteredMatch_ = true;
  deliverDue(h);
  StackingField& field = match.field;
  if (platform::isActive(match.nameCard)) {
    // The finger hesitates, then starts with the names the card shows; a card still up a while
    // after the press is pressed again.
    if (tick_ >= menuHesitation_ && (cardPressTick_ < 0 || tick_ - cardPressTick_ >= kMenuStays)) {
      h.click(kDuoStartButton);
      cardPressTick_ = tick_;
    }
    return;
  }
  if (resultTick_ < 0 && (field.isShowResult || platform::isActive(field.resultPanel))) {
    resultTick_ = tick_;
    won_ = match.firstWon();
    rounds_ = field.roundNum;
    liftFinger(h);
  }
  if (reachedResult())
    takeReward(h, kDuoResultButtons);
  else
    playPiece(h, field, match);
}

void Autoplay::liftFinger(Harness& h) {
  const auto held = std::find_if(presses_.begin(), presses_.end(),
                                 [](const Press& p) { return p.kind == Press::Kind::Up; });
  if (held != presses_.end()) h.up(held->x, held->y);
  presses_.clear();
}

void Autoplay::playChallenge(Harness& h, challengeScript& run) {
  if (!challenge_) {
    challenge_ = true;
    goldAtStart_ = h.prefs().getInt(keys::kMoney, 0);
  }
  deliverDue(h);
  StackingField& field = run.field;
  if (resultTick_ < 0 && platform::isActive(run.recordPanel)) {
    resultTick_ = tick_;
    rounds_ = field.roundNum;
    liftFinger(h);
  }
  if (reachedResult()) {
    takeReward(h, kRecordRewardButtons);
  } else if (closeOrWatchVideo(h)) {
    return;  // the revive video
  } else if (platform::isActive(field.resultPanel)) {
    answerRevive(h);
  } else {
    // Play goes on after the offer: the video revived the run.
    if (revive_ == kReviveChoices[0]) revived_ = true;
    playPiece(h, field, run, kAimSpreadStart + kAimSpreadPerRound * static_cast<float>(field.roundNum));
  }
}

void Autoplay::answerRevive(Harness& h) {
  if (reviveShownTick_ < 0) {
    reviveShownTick_ = tick_;
    reviveChoice_ = random_.range(0, static_cast<int>(kReviveChoices.size()));
    liftFinger(h);
  }
  if (!revive_.empty() || tick_ - reviveShownTick_ < kReviveHesitation) return;
  revive_ = kReviveChoices[static_cast<size_t>(reviveChoice_)];
  if (reviveChoice_ == 0) h.click(kReviveVideoButton);
  if (reviveChoice_ == 1) h.click(kReviveGiveUpButton);
}

bool Autoplay::closeOrWatchVideo(Harness& h) {
  // A video that has played to its end card is closed; one still playing is watched.
  if (h.find(platform::kAdEndCard)) {
    if (tick_ % 30 == 0) h.click(platform::kAdCloseButton);
    return true;
  }
  return h.find(platform::kAdPlayingGroup) != nullptr;
}

void Autoplay::deliverDue(Harness& h) {
  while (!presses_.empty() && presses_.front().atTick <= tick_) {
    const Press p = presses_.front();
    presses_.pop_front();
    // The game sees a press in the tick after it is queued: the finger looks again only then.
    settlesAt_ = tick_ + 2;
    switch (p.kind) {
      case Press::Kind::Click:
        h.click(p.name);
        break;
      case Press::Kind::Down:
        h.down(p.x, p.y);
        break;
      case Press::Kind::Move:
        h.move(p.x, p.y);
        break;
      case Press::Kind::Up:
        h.up(p.x, p.y);
        break;
    }
  }
}

void Autoplay::playPiece(Harness& h, StackingField& field, const StackingHost& host,
                         std::optional<float> aimSpread) {
  if (!presses_.empty() || tick_ < settlesAt_) return;
  GameObject* piece = field.currentPiece();
  platform::Camera* camera = h.scene().mainCamera();
  // A control left selected (the revive's video button, after a video that failed and closed by
  // itself) does not hold the finger back: its press on the car moves the selection away.
  if (!piece || !camera || !field.controlGate(true)) return;

  // The same piece still in hand after a whole press: the press landed on a control.
  const bool again = piece_.lock().get() == piece;
  if (again && ++pressAttempts_ >= kPressAttempts) return;
  if (!again) {
    piece_ = piece->ref();
    pressAttempts_ = 0;
    ++piecesPlayed_;
  }

  // The match is aimed by the computer opponent's rules; the challenge at the top of the tower,
  // without turns, straying more with every round.
  ComputerOpponent aim(field, host, random_);
  aim.measureTable();
  aim.getOppentXAndAngle();
  if (aimSpread) {
    // Where the last piece came to rest against where it was aimed teaches the hand how far the
    // wind (or the slope it landed on) carries a piece.
    if (const GameObject* last = lastAimed_.lock().get()) {
      aimCorrection_ = std::clamp(aimCorrection_ + kAimLearning * (lastAimX_ - last->position().x),
                                  -kAimCorrectionLimit, kAimCorrectionLimit);
    }
    aim.randomAIX = towerTopX(field) + aimCorrection_ + random_.range(-*aimSpread, *aimSpread);
    aim.randomAIRotate = 0.0f;
    lastAimed_ = piece->ref();
    lastAimX_ = aim.randomAIX;
  }

  auto toReference = [&](platform::Vec3 world) {
    const platform::Vec3 s = camera->worldToScreenPoint(world);
    const platform::ScreenSize size = platform::screenSize();
    return platform::Vec2{s.x * platform::kReferenceWidth / static_cast<float>(size.width),
                          s.y * platform::kReferenceHeight / static_cast<float>(size.height)};
  };
  const platform::Vec3 at = piece->position();
  const platform::Vec2 from = toReference(at);
  const platform::Vec2 to = toReference({aim.randomAIX, at.y, at.z});
  const float pressY = std::clamp(from.y + pressAttempts_ * kPressRetryStep, kPressLow, kPressHigh);

  int t = tick_ + random_.range(kHesitationMin, kHesitationMax + 1);
  if (!again)
    for (int i = 0; i < turnSteps(aim.randomAIRotate); ++i, t += kClickInterval)
      presses_.push_back({.kind = Press::Kind::Click, .atTick = t, .name = "rotateBtn"});
  presses_.push_back({.kind = Press::Kind::Down, .atTick = t, .x = from.x, .y = pressY});
  ++drags_;
  for (int s = 1; s <= kDragSteps; ++s) {
    const float share = static_cast<float>(s) / kDragSteps;
    presses_.push_back({.kind = Press::Kind::Move,
                        .atTick = t + s * kDragStepTicks,
                        .x = from.x + (to.x - from.x) * share,
                        .y = pressY});
  }
  presses_.push_back({.kind = Press::Kind::Up,
                      .atTick = t + kDragSteps * kDragStepTicks + kHoldBeforeLift,
                      .x = to.x,
                      .y = pressY});
}

void Autoplay::takeReward(Harness& h, std::span<const char* const> buttons) {
  // A video is watched to its end, and the wait before another button starts once it is gone:
  // the reward a watched video leads to comes after it.
  if (closeOrWatchVideo(h)) {
    lastRewardTry_ = tick_;
    return;
  }
  const int since = tick_ - std::max(resultTick_, lastRewardTry_);
  if (tick_ - resultTick_ < kRewardWait) return;
  if (lastRewardTry_ >= 0 && since < kRewardRetry) return;

  std::vector<const char*> choices;
  for (const char* name : buttons)
    if (offered(h, name) &&
        std::find(triedRewards_.begin(), triedRewards_.end(), name) == triedRewards_.end())
      choices.push_back(name);
  if (choices.empty()) {
    if (since >= kNothingOffered) finished_ = true;
    return;
  }
  const char* chosen = choices[static_cast<size_t>(random_.range(0, static_cast<int>(choices.size())))];
  triedRewards_.push_back(chosen);
  lastRewardTry_ = tick_;
  h.click(chosen);
}

std::string Autoplay::summary() const {
  std::ostringstream s;
  const char* pieces = piecesPlayed_ == 1 ? " piece played" : " pieces played";
  s << "autoplay: ";
  if (cameFromMenu() && !enteredMatch_) {
    s << "the main menu's versus button led to no match, " << static_cast<double>(tick_) / 60.0 << " s";
    return s.str();
  }
  if (!reachedResult()) {
    s << "no result after " << piecesPlayed_ << pieces << ", " << static_cast<double>(tick_) / 60.0
      << " s of play";
    return s.str();
  }
  if (challenge_) {
    s << "challenge over in round " << rounds_ << " (" << piecesPlayed_ << pieces << "), revive ";
    s << (revive_.empty()                             ? "not offered"
          : revive_ == kReviveChoices[0] && !revived_ ? "video, none ready"
                                                      : revive_);
  } else if (duo_) {
    s << "two players, player " << (won_ ? 1 : 2) << " won in round " << rounds_ << " (" << piecesPlayed_
      << pieces << ")";
  } else {
    s << (won_ ? "won" : "lost") << " in round " << rounds_ << " (" << piecesPlayed_ << pieces << ")";
  }
  if (duo_) {
    s << (triedRewards_.empty() ? ", the way back not offered" : ", the way back taken");
  } else {
    s << ", reward ";
    if (triedRewards_.empty()) s << "none offered";
    for (size_t i = 0; i < triedRewards_.size(); ++i) s << (i ? " then " : "") << triedRewards_[i];
  }
  if (challenge_ && backToMenu_) s << ", " << goldEarned_ << " gold earned";
  s << ", " << static_cast<double>(tick_) / 60.0 << " s of play";
  s << (backToMenu_ ? ", back to the main menu"
        : finished_ ? ", nothing more offered"
                    : ", still on the result");
  if (cameFromMenu()) s << " (the match came from the main menu through matchmaking)";
  return s.str();
}

}  // namespace teeter
