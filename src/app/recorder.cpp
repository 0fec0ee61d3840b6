/*
 * Writes a live session as an input script: first the lines that say how the run starts, then one
 * line per input event, and last the number of ticks. runProgram creates the recorder after the
 * preferences are applied and before the scene loads, passes it events through the engine's input
 * observer, and calls finish once the run is over.
 */
#include "app/recorder.h"

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include "app/harness.h"
#include "foundation/profile_keys.h"
#include "platform/input.h"
#include "platform/log.h"

namespace teeter {
namespace {

// Shortest text that reads back as the same float.
std::string number(float v) {
  char text[32];
  // 16777216 reads back wrongly with 6 or 7 digits and stops at 8. Nine digits are enough for any
  // float, so the loop always ends on an exact text.
  for (int digits = 6; digits <= 9; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, static_cast<double>(v));
    if (std::strtof(text, nullptr) == v) break;
  }
  return text;
}

// A cancelled touch is written as "ended", and so is a value outside the enum.
const char* phaseName(int phase) {
  switch (static_cast<platform::TouchPhase>(phase)) {
    case platform::TouchPhase::Began:
      return "began";
    case platform::TouchPhase::Moved:
      return "moved";
    case platform::TouchPhase::Stationary:
      return "stationary";
    case platform::TouchPhase::Ended:
    case platform::TouchPhase::Canceled:
      return "ended";
  }
  return "ended";
}

}  // namespace

std::vector<std::pair<std::string, std::string>> recordablePreferences(platform::Preferences& prefs) {
  std::vector<std::pair<std::string, std::string>> out;
  for (const auto& entry : prefs.all()) {
    // A replay passes these lines through validatePreferenceArgs, which throws on an unknown key
    // and would refuse the whole script.
    if (!profileKeyType(entry.key)) continue;
    std::string text;
    if (const auto* i = std::get_if<int32_t>(&entry.value))
      text = std::to_string(*i);
    else if (const auto* f = std::get_if<float>(&entry.value))
      text = number(*f);
    else
      text = std::get<std::string>(entry.value);
    if (text.find_first_of("\r\n") != std::string::npos) {
      platform::logWarning("the recording leaves out \"" + entry.key + "\": its text runs over lines");
      continue;
    }
    out.emplace_back(entry.key, std::move(text));
  }
  return out;
}

SessionRecorder::SessionRecorder(const std::string& path, const ScriptStart& start, Harness& harness)
    : path_(path), out_(path, std::ios::binary | std::ios::trunc), harness_(harness) {
  if (!out_) throw std::runtime_error("cannot write the recording \"" + path + "\"");
  out_ << "# A session of Teeter, recorded with --record. Replay it with\n"
       << "#   teeter --headless --profile NEW_FOLDER --input " << path << " --dump state.json\n";
  if (start.seed) out_ << "seed " << *start.seed << "\n";
  if (!start.scene.empty()) out_ << "scene " << start.scene << "\n";
  if (start.window) out_ << "window " << start.window->first << "x" << start.window->second << "\n";
  if (start.phoneScreen) out_ << "phone-screen\n";
  if (start.safeArea) {
    const auto [top, right, bottom, left] = *start.safeArea;
    out_ << "safe-area " << top << "," << right << "," << bottom << "," << left << "\n";
  }
  if (!start.date.empty()) out_ << "date " << start.date << "\n";
  for (const auto& [key, value] : start.prefs) out_ << "pref " << key << "=" << value << "\n";
  // Puts the start lines in the file now; later events may wait in the stream's buffer until
  // finish.
  out_.flush();
}

void SessionRecorder::record(uint64_t tick, const platform::InputEvent& e) {
  using Kind = platform::InputEvent::Kind;
  // KeyPlay marks the pointer events it makes from keys as derived. The keys themselves are
  // recorded, so writing both would play the move twice.
  if (e.derived) return;
  auto point = [&] {
    const platform::Vec2 r = harness_.toReference(e.position);
    return number(r.x) + " " + number(r.y);
  };
  out_ << tick << " ";
  switch (e.kind) {
    case Kind::Down:
      out_ << "down " << point();
      break;
    case Kind::Move:
      out_ << "move " << point();
      break;
    case Kind::Up:
      out_ << "up " << point();
      break;
    case Kind::Touch:
      out_ << "touch " << phaseName(e.touchPhase) << " " << point();
      break;
    case Kind::Text:
      out_ << "text " << e.text;
      break;
    case Kind::Compose:
      out_ << "compose " << e.text;
      break;
    case Kind::Key:
      out_ << "keydown " << e.text;
      break;
    case Kind::KeyUp:
      out_ << "keyup " << e.text;
      break;
  }
  out_ << "\n";
}

void SessionRecorder::finish(uint64_t ticks) {
  // runProgram takes this count as the replay's length unless --frames is given.
  out_ << "frames " << ticks << "\n";
  out_.flush();
  // A stream stays failed after an error, so this one check also covers every earlier write.
  if (!out_) platform::logError("cannot write the recording \"" + path_ + "\"");
}

}  // namespace teeter
