// The rules of the matchmaking screen as plain functions: the shuffles of the candidates' cars
// and names, the slowing cycle that shows them, a candidate's name and score, and the older
// screen's opponent score. The controllers (`newMatchScript`, `matchScript`) move objects and
// start tweens around these; nothing here touches a scene or the store.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Random;
}

namespace teeter {

// --- Candidates ---

// A cycle shows 27 candidates: cars 1 to 27, each with an adjective and a noun index 0 to 26.
inline constexpr int kCandidateCount = 27;

// The adjectives and nouns of the candidates' names, by index; the English game's in the same
// order, each the Chinese one's counterpart.
extern const std::array<const char*, kCandidateCount> kOpName1;
extern const std::array<const char*, kCandidateCount> kOpName2;
extern const std::array<const char*, kCandidateCount> kOpName1En;
extern const std::array<const char*, kCandidateCount> kOpName2En;
// The offset of a candidate's score from the player's, by its adjective index: -20 to 20 in
// steps of 5, three times over.
extern const std::array<int, kCandidateCount> kOpScores;

// The source lists of the three shuffles: cars 1 to 27, and indices 0 to 26.
std::vector<int> candidateCars();
std::vector<int> candidateNameIndices();

// `luanXu`: moves the elements of `source` one by one to the end of the result, each picked at
// a random index below the last remaining one (index 0 once one is left). The last element of
// the source therefore always ends up last.
std::vector<int> luanXu(std::vector<int> source, platform::Random& random);

// The adjective of index `adjective` followed by the noun of index `noun` in `language`
// ("战无不克的地球人", "Unbeaten Earthling"); empty when either index is outside 0 to 26.
std::string candidateName(int adjective, int noun, std::string_view language = "zh");
// The player's score plus the offset of the adjective index (0 for an index outside 0 to 26),
// held at the ends of the integer range instead of wrapping.
int candidateScore(int myscorer, int adjective);

// --- The slowing cycle ---

// The screen's time: 4 or 5 whole seconds, drawn at start.
int drawMatchSeconds(platform::Random& random);

// How many frames pass between two candidates with `secondsLeft` on the timer: 5 down to 2.5 s
// left, 10 down to 2.0 s, 15 while more than 1.0 s is left; nothing in the last second, when
// the last candidate shown stays.
std::optional<int> candidateStep(float secondsLeft);

struct CandidateCycle {
  float timer = 0.0f;  // seconds left
  int delTime = 0;     // frames counted by the cycle
  int idxer = 0;       // the candidate shown next, 0 to 26
};
struct CycleFrame {
  CandidateCycle next;
  std::optional<int> shown;  // the candidate this frame shows
};
// One frame of a running cycle (its timer above 0): the timer loses `frameSeconds`, and the
// next candidate is shown when the frame count reaches a multiple of the step of the time left.
// The index wraps to candidate 0 after candidate 26, so the cycle repeats in the same order.
CycleFrame advanceCandidateCycle(const CandidateCycle& cycle, float frameSeconds);

// --- Layout ---

// The screen is laid out for 1080 x 1920. On a screen wider than that (a height below 16/9 of
// its width) its panel shrinks by this factor, so that the whole layout fits the height.
float matchPanelScale(int screenWidth, int screenHeight);

// --- The older screen ---

// The older screen's opponent score, decided at start: with a player score of 20 or more, the
// score plus 5 r for r of -4 to 3; otherwise 5 r for r of 4 to 7 (20 to 35). Held at the ends
// of the integer range.
int olderOpponentScore(int score, platform::Random& random);

}  // namespace teeter
