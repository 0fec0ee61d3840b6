// When the computer opponent shows an emote, which one and after how long: plain rules of the
// match's numbers and a random source. The emote controller (emotes.h) creates the bubbles and
// runs the delays around them; nothing here touches a scene.
//
// Emote kinds are 1 (laughing), 2 (surprised) and 3 (crying); delays are whole seconds.
#pragma once

#include <optional>

namespace platform {
class Random;
}

namespace teeter {

inline constexpr int kEmoteKindCount = 3;
inline constexpr int kEmoteTriggerCount = 5;

// What the match stands at when a trigger is judged.
struct EmoteMoment {
  int roundNum = 0;
  bool isOppentOrder = false;
  // The current piece's y is not above the table's y.
  bool pieceNotAboveTable = false;
  // The round in which the player's last emote was registered (0: none yet).
  int mySendExpressRound = 0;
  // The once-a-match emote (trigger 3) has been scheduled.
  int triggleAIExpress3 = 0;
  // 1 for the first second of a computer bubble: nothing is judged meanwhile.
  int expressAIShowType = 0;
};

// The chance, kind and delay of one trigger; its condition is emoteTriggerApplies.
struct EmoteTrigger {
  int chancePercent = 0;  // shown when a draw from 0 to 99 is below it
  int kind = 0;           // 1 to 3; 0: a uniform kind, drawn when the delay ends
  bool delayed = true;    // false: shown at once
  int minDelaySeconds = 0;
  int maxDelaySeconds = 2;  // included
};

// Triggers 1 to 5, at index trigger - 1:
// 1 at the spawn check just before a piece is created, when a piece of round 2 or later lies
//   no higher than the table;
// 2 after the first piece is created;
// 3 once a match, after a piece of the player's from round 8 is created;
// 4 after the player's release from round 8;
// 5 after the piece two rounds after the player's emote is created: the computer answers.
inline constexpr EmoteTrigger kEmoteTriggers[kEmoteTriggerCount] = {
    {.chancePercent = 30, .kind = 3, .delayed = false},
    {.chancePercent = 5, .kind = 2, .minDelaySeconds = 3, .maxDelaySeconds = 6},
    {.chancePercent = 30, .kind = 2},
    {.chancePercent = 20, .kind = 1},
    {.chancePercent = 40},
};

// The computer emote a trigger schedules.
struct AIEmotePlan {
  int kind = 0;                     // 1 to 3; 0: drawn with drawEmoteKind when the delay ends
  std::optional<int> delaySeconds;  // nothing: shown at once
  bool usesOnceAMatch = false;      // trigger 3: `triggleAIExpress3` is set at once
};

// Whether the condition of `trigger` (1 to 5) holds at `m`, before its chance is drawn. No
// trigger holds while a computer bubble is in its first second, nor for an unknown trigger.
bool emoteTriggerApplies(int trigger, const EmoteMoment& m);

// The judgement of `trigger` at `m`: its condition, then a draw from 0 to 99 against its chance,
// then its delay, all from `random` (nothing is drawn for a condition that fails).
std::optional<AIEmotePlan> judgeAIExpress(int trigger, const EmoteMoment& m, platform::Random& random);

// A uniform kind, 1 to 3.
int drawEmoteKind(platform::Random& random);

}  // namespace teeter
