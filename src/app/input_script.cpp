#include "app/input_script.h"

#include <charconv>
#include <cmath>

#include "app/options.h"
#include "platform/from_chars.h"

namespace teeter {
namespace {

std::string_view nextWord(std::string_view& rest) {
  size_t start = rest.find_first_not_of(" \t");
  if (start == std::string_view::npos) {
    rest = {};
    return {};
  }
  rest.remove_prefix(start);
  const size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end);
  return word;
}

float parseCoordinate(std::string_view word, int line) {
  if (word.empty()) throw UsageError("line " + std::to_string(line) + ": a coordinate is missing");
  float value = 0.0f;
  auto [end, ec] = platform::fromChars(word.data(), word.data() + word.size(), value);
  if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value))
    throw UsageError("line " + std::to_string(line) + ": bad coordinate \"" + std::string(word) + "\"");
  return value;
}

}  // namespace

std::vector<ScriptEvent> parseInputScript(std::string_view source) {
  std::vector<ScriptEvent> events;
  int lineNumber = 0;
  uint64_t lastTick = 0;
  while (!source.empty() || lineNumber == 0) {
    ++lineNumber;
    const size_t newline = source.find('\n');
    std::string_view line = source.substr(0, newline);
    source = newline == std::string_view::npos ? std::string_view{} : source.substr(newline + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    auto fail = [&](const std::string& what) -> UsageError {
      return UsageError("line " + std::to_string(lineNumber) + ": " + what);
    };

    std::string_view rest = line;
    const std::string_view tickWord = nextWord(rest);
    if (tickWord.empty() || tickWord.front() == '#') {
      if (source.empty()) break;
      continue;
    }
    ScriptEvent e;
    e.line = lineNumber;
    auto [end, ec] = std::from_chars(tickWord.data(), tickWord.data() + tickWord.size(), e.tick);
    const bool wholeWord = end == tickWord.data() + tickWord.size();
    if (wholeWord && (ec == std::errc::result_out_of_range || (ec == std::errc{} && e.tick >= kRunTickLimit)))
      throw fail("tick " + std::string(tickWord) + " is past the last tick a run may have, " +
                 std::to_string(kRunTickLimit - 1) + " (24 hours at 60 ticks a second)");
    if (ec != std::errc{} || !wholeWord)
      throw fail("the line must start with a tick number, not \"" + std::string(tickWord) + "\"");
    if (e.tick < lastTick)
      throw fail("tick " + std::to_string(e.tick) + " comes after tick " + std::to_string(lastTick));
    lastTick = e.tick;

    const std::string_view verb = nextWord(rest);
    auto point = [&] {
      e.x = parseCoordinate(nextWord(rest), lineNumber);
      e.y = parseCoordinate(nextWord(rest), lineNumber);
      if (!nextWord(rest).empty()) throw fail("too many values after \"" + std::string(verb) + "\"");
    };
    if (verb == "down" || verb == "move" || verb == "up") {
      e.kind = verb == "down"   ? ScriptEvent::Kind::Down
               : verb == "move" ? ScriptEvent::Kind::Move
                                : ScriptEvent::Kind::Up;
      point();
    } else if (verb == "touch") {
      e.kind = ScriptEvent::Kind::Touch;
      const std::string_view phase = nextWord(rest);
      if (phase == "began")
        e.phase = platform::TouchPhase::Began;
      else if (phase == "moved")
        e.phase = platform::TouchPhase::Moved;
      else if (phase == "stationary")
        e.phase = platform::TouchPhase::Stationary;
      else if (phase == "ended")
        e.phase = platform::TouchPhase::Ended;
      else
        throw fail("unknown touch phase \"" + std::string(phase) + "\" (began, moved, stationary, ended)");
      point();
    } else if (verb == "click" || verb == "key") {
      e.kind = verb == "click" ? ScriptEvent::Kind::Click : ScriptEvent::Kind::Key;
      // Names may contain spaces ("Keypad Enter"): the rest of the line, trimmed.
      const size_t a = rest.find_first_not_of(" \t"), b = rest.find_last_not_of(" \t");
      if (a == std::string_view::npos) throw fail(std::string(verb) + " needs a name");
      e.text = std::string(rest.substr(a, b - a + 1));
    } else if (verb == "text" || verb == "compose") {
      e.kind = verb == "text" ? ScriptEvent::Kind::Text : ScriptEvent::Kind::Compose;
      if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      e.text = std::string(rest);
    } else if (verb.empty()) {
      throw fail("an event is missing after the tick");
    } else {
      throw fail("unknown event \"" + std::string(verb) + "\"");
    }
    events.push_back(std::move(e));
    if (source.empty()) break;
  }
  return events;
}

}  // namespace teeter
