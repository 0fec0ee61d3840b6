/*
 * Decides who the candidates are, how fast they pass and how the panel scales, without keeping
 * state of its own. Source lists go through luanXu, and the shuffled values then serve as indices
 * into the name and offset tables. The cycle's state comes in by value and goes back changed, so
 * the caller must store it between frames. Randomness comes only from the generator passed in.
 */
#include "menu/matchmaking_rules.h"

#include <algorithm>
#include <climits>
#include <numeric>

#include "foundation/counters.h"
#include "platform/canvas.h"
#include "platform/random.h"

namespace teeter {

// An adjective's index also picks the score offset, so repeated words are not interchangeable: the
// one at 1 and 23 stands for -15 in the first place and +5 in the second.
const std::array<const char*, kCandidateCount> kOpName1 = {
    "战无不克的", "百战百胜的", "速战速决的", "背水一战的", "血战到底的", "屡战屡败的", "连战皆捷的",
    "得意忘形的", "七嘴八舌的", "打瞌睡的",   "没睡觉的",   "邪恶的",     "严谨的",     "优柔寡断的",
    "热情的",     "稳重的",     "脑子有病的", "追求刺激的", "小心谨慎的", "孤注一掷的", "专心致志的",
    "旗鼓相当的", "得意忘形的", "百战百胜的", "背水一战的", "没睡觉的",   "得意忘形的",
};

// From index 14 on the nouns start over from index 0. They have no influence on the score.
const std::array<const char*, kCandidateCount> kOpName2 = {
    "地球人", "魔法师", "上班族", "对手",   "菜鸟",   "咩霸",   "短毛猫", "修仙者", "企鹅",
    "弓箭手", "汽车人", "训练师", "呜喵王", "召唤师", "地球人", "魔法师", "上班族", "对手",
    "菜鸟",   "咩霸",   "短毛猫", "修仙者", "企鹅",   "弓箭手", "汽车人", "训练师", "呜喵王",
};

// Repeats sit where the Chinese table has them, such as "Cocky" at 7, 22 and 26, so an index keeps
// its meaning in both languages.
const std::array<const char*, kCandidateCount> kOpName1En = {
    "Unbeaten", "Winning",   "Swift",   "All-in",  "Fierce", "Hapless", "On-fire", "Cocky",     "Chatty",
    "Drowsy",   "Sleepless", "Wicked",  "Precise", "Unsure", "Eager",   "Steady",  "Bonkers",   "Daring",
    "Careful",  "Reckless",  "Focused", "Worthy",  "Cocky",  "Winning", "All-in",  "Sleepless", "Cocky",
};

const std::array<const char*, kCandidateCount> kOpName2En = {
    "Earthling", "Wizard",  "Commuter", "Rival",   "Rookie",  "Baa Boss",  "Tomcat",
    "Sage",      "Penguin", "Archer",   "Robocar", "Trainer", "Meow King", "Summoner",
    "Earthling", "Wizard",  "Commuter", "Rival",   "Rookie",  "Baa Boss",  "Tomcat",
    "Sage",      "Penguin", "Archer",   "Robocar", "Trainer", "Meow King",
};

// Entry i equals 5 * (i % 9) - 20; index 13 gives 5 * 4 - 20 = 0.
const std::array<int, kCandidateCount> kOpScores = {
    -20, -15, -10, -5, 0,   5,   10,  15, 20, -20, -15, -10, -5, 0,
    5,   10,  15,  20, -20, -15, -10, -5, 0,  5,   10,  15,  20,
};

namespace {
bool isCandidateIndex(int i) { return i >= 0 && i < kCandidateCount; }
// Whole-range addition: a score may be negative, and neither end wraps.
int addHeld(int value, int change) { return saturatingAdd(value, change, INT_MIN); }
}  // namespace

std::vector<int> candidateCars() {
  std::vector<int> cars(kCandidateCount);
  std::iota(cars.begin(), cars.end(), 1);
  return cars;
}

std::vector<int> candidateNameIndices() {
  std::vector<int> indices(kCandidateCount);
  std::iota(indices.begin(), indices.end(), 0);
  return indices;
}

// The source is a copy that gets used up, so the caller's list survives. From {1, 2, 3}, picking
// index 1 and then 0 gives {2, 1, 3}.
std::vector<int> luanXu(std::vector<int> source, platform::Random& random) {
  std::vector<int> result;
  result.reserve(source.size());
  while (!source.empty()) {
    const int remaining = static_cast<int>(source.size());
    // The upper end of range is excluded, so a single remaining element would leave it nothing to
    // draw from; index 0 is taken directly.
    const int i = remaining == 1 ? 0 : random.range(0, remaining - 1);
    result.push_back(source[static_cast<size_t>(i)]);
    source.erase(source.begin() + i);
  }
  return result;
}

std::string candidateName(int adjective, int noun, std::string_view language) {
  if (!isCandidateIndex(adjective) || !isCandidateIndex(noun)) return {};
  const auto a = static_cast<size_t>(adjective), n = static_cast<size_t>(noun);
  // Any language other than exactly "en" gets the Chinese words, joined without a space.
  if (language == "en") return std::string(kOpName1En[a]) + " " + kOpName2En[n];
  return std::string(kOpName1[a]) + kOpName2[n];
}

int candidateScore(int myscorer, int adjective) {
  return addHeld(myscorer, isCandidateIndex(adjective) ? kOpScores[static_cast<size_t>(adjective)] : 0);
}

// The excluded upper end makes this 4 or 5.
int drawMatchSeconds(platform::Random& random) { return random.range(4, 6); }

std::optional<int> candidateStep(float secondsLeft) {
  if (secondsLeft >= 2.5f) return 5;
  if (secondsLeft >= 2.0f) return 10;
  if (secondsLeft > 1.0f) return 15;
  return std::nullopt;
}

CycleFrame advanceCandidateCycle(const CandidateCycle& cycle, float frameSeconds) {
  CycleFrame frame{.next = cycle};
  CandidateCycle& next = frame.next;
  next.timer -= frameSeconds;
  // The step is chosen from the time left after this frame, so the last second begins as soon as
  // the timer reaches 1.0.
  const std::optional<int> step = candidateStep(next.timer);
  if (!step) return frame;
  // The index may rest at 27 between frames after candidate 26 was shown; it is wrapped here
  // before use.
  if (next.idxer >= kCandidateCount) next.idxer = 0;
  ++next.delTime;
  // The count is not reset when the step changes: if the step becomes 10 at count 92, the next
  // candidate comes at 100. Counting frames also ties the pace to the frame rate.
  if (next.delTime % *step != 0) return frame;
  frame.shown = next.idxer;
  ++next.idxer;
  return frame;
}

float matchPanelScale(int screenWidth, int screenHeight) {
  if (screenWidth <= 0 || screenHeight <= 0) return 1.0f;
  const float fit = static_cast<float>(screenHeight) / static_cast<float>(screenWidth) *
                    (platform::kReferenceWidth / platform::kReferenceHeight);
  // A 1536 x 2048 screen gives 2048 / 1536 * 0.5625 = 0.75; narrower shapes than 9:16 would exceed
  // 1 and are held there.
  return std::min(1.0f, fit);
}

int olderOpponentScore(int score, platform::Random& random) {
  // A score of 20 gives 0 to 35, so this branch never yields a negative opponent.
  if (score >= 20) return addHeld(score, 5 * random.range(-4, 4));
  return 5 * random.range(4, 8);
}

}  // namespace teeter
