/*
 * Judges from a snapshot of the match whether the computer emotes, drawing the chance first and
 * the delay second, and leaves showing the emote to the caller.
 */
#include "versus/emote_rules.h"

#include "platform/random.h"

namespace teeter {

namespace {

constexpr int kLateRound = 8;  // triggers 3 and 4 wait for it
constexpr int kAnswerAfterRounds = 2;

}  // namespace

bool emoteTriggerApplies(int trigger, const EmoteMoment& m) {
  if (m.expressAIShowType == 1) return false;
  switch (trigger) {
    case 1:
      return m.roundNum >= 2 && m.pieceNotAboveTable;
    case 2:
      return m.roundNum == 1;
    case 3:
      return m.roundNum >= kLateRound && !m.isOppentOrder && m.triggleAIExpress3 == 0;
    case 4:
      return m.roundNum >= kLateRound && !m.isOppentOrder;
    case 5:
      // An emote registered in round 4 is answered in round 6. The first test keeps 0, meaning
      // none yet, from matching round 2.
      return m.mySendExpressRound >= 1 && m.roundNum == m.mySendExpressRound + kAnswerAfterRounds;
    default:
      return false;
  }
}

std::optional<AIEmotePlan> judgeAIExpress(int trigger, const EmoteMoment& m, platform::Random& random) {
  if (!emoteTriggerApplies(trigger, m)) return std::nullopt;
  // The condition has already refused numbers outside 1 to 5, so the index stays inside the table.
  const EmoteTrigger& row = kEmoteTriggers[trigger - 1];
  if (random.range(0, 100) >= row.chancePercent) return std::nullopt;
  AIEmotePlan plan{.kind = row.kind, .usesOnceAMatch = trigger == 3};
  // The upper bound is excluded, hence the + 1: a row of 3 to 6 seconds draws from range(3, 7).
  if (row.delayed) plan.delaySeconds = random.range(row.minDelaySeconds, row.maxDelaySeconds + 1);
  return plan;
}

int drawEmoteKind(platform::Random& random) { return random.range(1, kEmoteKindCount + 1); }

}  // namespace teeter
