/*
 * Reads an input script line by line into start settings and a list of timed events, and stops at
 * the first bad line with a UsageError that carries its number. The first word decides the route:
 * a number makes the line an event, another word is offered to readStartLine. The small helpers
 * cut words off the front of a string_view, so each call continues where the last one stopped.
 * Those views point into the source text; whatever is kept is copied into strings, so the result
 * does not depend on the source afterwards.
 */
#include "app/input_script.h"

#include <charconv>
#include <cmath>
#include <functional>

#include "app/options.h"
#include "platform/from_chars.h"
#include "platform/keys.h"

namespace teeter {
namespace {

// Cuts the first word off `rest` and leaves the blank after it in place: "12 text hi" yields "12"
// and leaves " text hi". An empty result means nothing but blanks was left.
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

// The next word, or nothing when the line goes on with a comment.
std::string_view nextValue(std::string_view& rest) {
  std::string_view word = nextWord(rest);
  if (!word.empty() && word.front() == '#') {
    rest = {};
    return {};
  }
  return word;
}

// The rest of the line trimmed, up to a comment: a word starting with "#" after the first
// (a name may itself start with "#": the key "#").
std::string_view restUpToComment(std::string_view rest) {
  const size_t a = rest.find_first_not_of(" \t");
  if (a == std::string_view::npos) return {};
  rest.remove_prefix(a);
  // Starts at 1 so that a leading "#" counts as part of the name. A "#" ends the value only after
  // a blank: "Return # go" becomes "Return", while "a#b" stays whole.
  for (size_t i = 1; i < rest.size(); ++i)
    if (rest[i] == '#' && (rest[i - 1] == ' ' || rest[i - 1] == '\t')) {
      rest = rest.substr(0, i);
      break;
    }
  const size_t b = rest.find_last_not_of(" \t");
  return rest.substr(0, b + 1);
}

float parseCoordinate(std::string_view word, int line) {
  if (word.empty()) throw UsageError("line " + std::to_string(line) + ": a coordinate is missing");
  float value = 0.0f;
  auto [end, ec] = platform::fromChars(word.data(), word.data() + word.size(), value);
  // The number must fill the whole word, so "12px" is refused, and so are infinity and NaN, which
  // the number parser may accept.
  if (ec != std::errc{} || end != word.data() + word.size() || !std::isfinite(value))
    throw UsageError("line " + std::to_string(line) + ": bad coordinate " + inQuotes(word));
  return value;
}

// Reads plain decimal digits only: an empty word, a sign, a trailing letter or a number beyond 64
// bits gives nothing.
std::optional<uint64_t> wholeNumber(std::string_view word) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (word.empty() || ec != std::errc{} || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// A start line ("seed 12"); returns false when `word` names no start setting.
bool readStartLine(std::string_view word, std::string_view rest, ScriptStart& start,
                   const std::function<UsageError(const std::string&)>& fail) {
  std::string_view value = restUpToComment(rest);
  // restUpToComment keeps a leading "#" for the sake of key names. No start setting begins with
  // one, so "seed # later" counts as having no value.
  if (!value.empty() && value.front() == '#') value = {};
  auto needsValue = [&] {
    if (value.empty()) throw fail(std::string(word) + " needs a value");
  };
  if (word == "seed" || word == "frames") {
    needsValue();
    const std::optional<uint64_t> n = wholeNumber(value);
    if (!n) throw fail(std::string(word) + " needs a whole number, not " + inQuotes(value));
    // Exactly 5184000 frames are allowed although the last tick is 5183999, because ticks count
    // from 0.
    if (word == "frames" && *n > kRunTickLimit)
      throw fail("frames may be at most " + std::to_string(kRunTickLimit) +
                 " (24 hours at 60 ticks a second)");
    (word == "seed" ? start.seed : start.frames) = *n;
  } else if (word == "scene" || word == "date") {
    needsValue();
    (word == "scene" ? start.scene : start.date) = std::string(value);
  } else if (word == "window") {
    needsValue();
    const size_t x = value.find('x');
    // For "540x960" the x is at index 3, giving "540" and "960". Without an x the height stays
    // empty and the line is refused below.
    const std::optional<uint64_t> w = wholeNumber(value.substr(0, x));
    const std::optional<uint64_t> h =
        x == std::string_view::npos ? std::nullopt : wholeNumber(value.substr(x + 1));
    // The limits are checked on the 64-bit values, so the casts to int below cannot cut anything
    // off.
    if (!w || !h || *w < 64 || *h < 64 || *w > 8192 || *h > 8192)
      throw fail("window needs WIDTHxHEIGHT, 64 to 8192 pixels a side, not " + inQuotes(value));
    start.window = std::make_pair(static_cast<int>(*w), static_cast<int>(*h));
  } else if (word == "phone-screen") {
    if (!value.empty()) throw fail("phone-screen takes no value, not " + inQuotes(value));
    start.phoneScreen = true;
  } else if (word == "safe-area") {
    needsValue();
    // parseSafeArea knows nothing of script lines; its message is caught and thrown again with the
    // line number in front.
    try {
      start.safeArea = parseSafeArea("safe-area", std::string(value));
    } catch (const UsageError& e) {
      throw fail(e.what());
    }
  } else if (word == "pref") {
    // The value is the rest of the line as it stands: a stored text may hold "#" or spaces.
    const size_t a = rest.find_first_not_of(" \t");
    const std::string_view setting = a == std::string_view::npos ? std::string_view{} : rest.substr(a);
    if (setting.empty()) throw fail("pref needs a value");
    // The first "=" divides key from value, so "a=b=c" stores "b=c" under "a". The value may be
    // empty, the key may not. Repeated pref lines are all kept in order, whereas other settings
    // keep their last value.
    const size_t eq = setting.find('=');
    if (eq == std::string_view::npos || eq == 0) throw fail("pref needs KEY=VALUE, not " + inQuotes(setting));
    start.prefs.emplace_back(std::string(setting.substr(0, eq)), std::string(setting.substr(eq + 1)));
  } else {
    return false;
  }
  return true;
}

}  // namespace

InputScript parseScript(std::string_view source) {
  InputScript script;
  std::vector<ScriptEvent>& events = script.events;
  int lineNumber = 0;
  uint64_t lastTick = 0;
  // The second condition lets an empty source through once; its single line is blank, and the loop
  // ends there. A newline at the very end does not open a further line.
  while (!source.empty() || lineNumber == 0) {
    ++lineNumber;
    const size_t newline = source.find('\n');
    std::string_view line = source.substr(0, newline);
    source = newline == std::string_view::npos ? std::string_view{} : source.substr(newline + 1);
    // Accepts files with Windows line ends, whose "\r" would otherwise end up in names and typed
    // text.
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
    // A number too large for 64 bits still consumes all its digits, so it is reported here as past
    // the last tick and not below as a word that is no number.
    if (wholeWord && (ec == std::errc::result_out_of_range || (ec == std::errc{} && e.tick >= kRunTickLimit)))
      throw fail("tick " + std::string(tickWord) + " is past the last tick a run may have, " +
                 std::to_string(kRunTickLimit - 1) + " (24 hours at 60 ticks a second)");
    if (ec != std::errc{} || !wholeWord) {
      // Start lines may stand anywhere, also between events, and leave lastTick as it is.
      if (readStartLine(tickWord, rest, script.start, fail)) {
        if (source.empty()) break;
        continue;
      }
      throw fail("the line must start with a tick number, not " + inQuotes(tickWord));
    }
    // Equal ticks are fine: such events stay in the order they were written.
    if (e.tick < lastTick)
      throw fail("tick " + std::to_string(e.tick) + " comes after tick " + std::to_string(lastTick));
    lastTick = e.tick;

    const std::string_view verb = nextValue(rest);
    auto point = [&] {
      e.x = parseCoordinate(nextValue(rest), lineNumber);
      e.y = parseCoordinate(nextValue(rest), lineNumber);
      // Must come after both coordinates are read. A comment may follow them, since nextValue
      // returns nothing for it, but a third value is refused.
      if (!nextValue(rest).empty()) throw fail("too many values after " + inQuotes(verb));
    };
    if (verb == "down" || verb == "move" || verb == "up") {
      e.kind = verb == "down"   ? ScriptEvent::Kind::Down
               : verb == "move" ? ScriptEvent::Kind::Move
                                : ScriptEvent::Kind::Up;
      point();
    } else if (verb == "touch") {
      e.kind = ScriptEvent::Kind::Touch;
      const std::string_view phase = nextValue(rest);
      if (phase == "began")
        e.phase = platform::TouchPhase::Began;
      else if (phase == "moved")
        e.phase = platform::TouchPhase::Moved;
      else if (phase == "stationary")
        e.phase = platform::TouchPhase::Stationary;
      else if (phase == "ended")
        e.phase = platform::TouchPhase::Ended;
      else
        throw fail("unknown touch phase " + inQuotes(phase) + " (began, moved, stationary, ended)");
      point();
    } else if (verb == "click" || verb == "key" || verb == "keydown" || verb == "keyup") {
      e.kind = verb == "click"     ? ScriptEvent::Kind::Click
               : verb == "key"     ? ScriptEvent::Kind::Key
               : verb == "keydown" ? ScriptEvent::Kind::KeyDown
                                   : ScriptEvent::Kind::KeyUp;
      // Names may contain spaces ("Keypad Enter"): the rest of the line, trimmed.
      const std::string_view name = restUpToComment(rest);
      if (name.empty()) throw fail(std::string(verb) + " needs a name");
      e.text = std::string(name);
      if (e.kind != ScriptEvent::Kind::Click) {
        // The game tells keys apart by their names as SDL spells them: any other name would
        // press nothing.
        const std::optional<std::string> spelled = platform::keySpelling(name);
        if (!spelled)
          throw fail("unknown key " + inQuotes(name) + " (SDL key names: Return, Backspace, Left, ...)");
        // A known key in another spelling is refused with the right one named, not quietly
        // corrected. Click names get no such check, because whether an object exists depends on
        // the scene at that tick.
        if (*spelled != name) throw fail("the key " + inQuotes(name) + " is written " + inQuotes(*spelled));
      }
    } else if (verb == "text" || verb == "compose") {
      e.kind = verb == "text" ? ScriptEvent::Kind::Text : ScriptEvent::Kind::Compose;
      // Removes just the one blank that separates the verb from its text; further blanks and "#"
      // are typed as they stand. "5 text  hi" with two blanks types " hi", and an empty text is
      // allowed.
      if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
      e.text = std::string(rest);
    } else if (verb.empty()) {
      throw fail("an event is missing after the tick");
    } else {
      throw fail("unknown event " + inQuotes(verb));
    }
    events.push_back(std::move(e));
    if (source.empty()) break;
  }
  return script;
}

// Start lines are still parsed, so a malformed one throws here too; their settings are then
// dropped.
std::vector<ScriptEvent> parseInputScript(std::string_view source) { return parseScript(source).events; }

}  // namespace teeter
