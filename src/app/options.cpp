/*
 * Turns the command line into an Options record and holds the text checks that callers elsewhere
 * share. parseOptions lets CLI11 collect the option values as raw text in Words, then converts the
 * ones that were given; flags go straight into Options. describe registers the options for both
 * parseOptions and usageText, so the help text and the parser cannot drift apart. Bad input is
 * reported by throwing UsageError. parseOptions never touches the output files: runProgram calls
 * checkWritable for them once the options have been accepted.
 */
#include "app/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <filesystem>

#include "app/date_option.h"
#include "foundation/table_bytes.h"

namespace teeter {
namespace {

// The whole text must be digits. from_chars takes no leading space or plus sign, and no minus for
// an unsigned type; it stops at the first other character, so "12x" leaves `end` short of the
// text's end and is refused. A number too large for 64 bits sets `ec` and gets the same message.
uint64_t parseUnsigned(const std::string& option, const std::string& text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
    throw UsageError(option + " needs a non-negative whole number, not " + inQuotes(text));
  return value;
}

// The words of the command line, each option's value as the parser found it.
struct Words {
  // Kept as text, even for numbers, so that parseOptions can tell an empty value from a missing
  // one and quote the player's own words in its errors.
  std::string scene, seed, profile, frames, screenshot, input, dump, record, window, safeArea, date;
  std::vector<std::string> prefs;
};

// The parser keeps references to the fields of `w` and `o` and fills them during app.parse, so
// both must outlive that call.
void describe(CLI::App& app, Words& w, Options& o) {
  // Every value option keeps the last of repeated uses, as a shell alias followed by an
  // explicit option expects.
  auto value = [&](const char* name, std::string& into, const char* type, const char* help) {
    app.add_option(name, into, help)->type_name(type)->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
  };
  app.add_flag("--headless", o.headless, "run without a window, as fast as possible");
  value("--scene", w.scene, "NAME",
        "start in scene NAME instead of the first scene; a profile the main menu has never prepared "
        "is prepared first");
  value("--seed", w.seed, "N",
        "seed of the random source (runs are repeatable per seed); without it "
        "the seed comes from the clock and is written to the log");
  value("--profile", w.profile, "DIR", "keep the player's profile in DIR");
  app.add_flag("--bare-profile", o.bareProfile,
               "leave the profile as it is, without the main menu's preparation");
  value("--frames", w.frames, "N", "stop after N ticks (60 ticks per second), at most 24 hours");
  value("--screenshot", w.screenshot, "FILE.png", "write the last frame as PNG when the run ends");
  value("--input", w.input, "FILE", "play the timed events of an input script");
  value("--record", w.record, "FILE", "write this session's input as an input script that --input replays");
  value("--dump", w.dump, "FILE", "write scene, preferences and objects as JSON when the run ends");
  value("--window", w.window, "WxH",
        "window (or headless frame) size in pixels; a window fits the display by default, a "
        "headless frame is 540x960");
  app.add_flag("--phone-screen", o.phoneScreen,
               "a headless run takes its whole frame as the phone's screen, as a phone would, instead of "
               "a 9:16 picture between bars; --window then sets the phone's screen");
  value("--safe-area", w.safeArea, "T,R,B,L",
        "with --phone-screen: the bands of the phone's screen that a notch or a home bar covers, in "
        "pixels from the top, right, bottom and left edges; the controls keep out of them");
  // expected(1) limits each --pref to one word; a vector option would otherwise go on taking the
  // words that follow. take_all keeps every use in order, where the other value options keep only
  // the last.
  app.add_option("--pref", w.prefs,
                 "write a preference before the first scene loads (repeatable); "
                 "the value stays in the profile")
      ->type_name("KEY=VALUE")
      ->expected(1)
      ->take_all();
  value("--date", w.date, "D",
        "the local clock shows D for the whole run: YYYY-MM-DD or YYYY-MM-DDTHH:MM:SS (midnight when "
        "the time is left out)");
  app.add_flag("--autoplay", o.autoplay,
               "play the player's side of a versus match like a finger would and take a reward on the "
               "result; from the boot scene or the main menu it presses the versus button, watches "
               "matchmaking, plays the match and comes back to the menu; in ChallengeScene it plays a "
               "challenge run to its record screen and reward; in DuoScene it plays both players' "
               "sides and goes back to the menu; a headless run without --frames ends there");
  app.add_flag("--version", o.version, "print the version and exit");
}

}  // namespace

// Walks the text one UTF-8 sequence at a time, so a valid multi-byte character is copied whole and
// stays readable, while a refused one is escaped byte by byte: C2 85 becomes \xc2\x85.
std::string inQuotes(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out = "\"";
  const auto escapeByte = [&](unsigned char byte) {
    out += "\\x";
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  };
  for (size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    const size_t length = utf8SequenceLength(text, i);
    // U+0080 to U+009F are C2 80 to C2 9F: a terminal may take them for the controls they name.
    const bool c1Control = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) < 0xA0;
    if (length == 0 || byte < 0x20 || byte == 0x7F || c1Control) {
      // A length of 0 marks a byte that starts no valid sequence. Counting it as 1 escapes just
      // that byte and moves on; without the max the loop would stay on it forever.
      for (size_t k = 0; k < std::max<size_t>(length, 1); ++k)
        escapeByte(static_cast<unsigned char>(text[i + k]));
      i += std::max<size_t>(length, 1);
      continue;
    }
    if (byte == '"' || byte == '\\') out += '\\';
    out.append(text.substr(i, length));
    i += length;
  }
  return out + "\"";
}

// `w` and `o` only give describe something to bind to; nothing is parsed here and their values are
// dropped.
std::string usageText() {
  CLI::App app{"Teeter, a car-stacking game: slide the car, turn it, drop it on the tower.", "teeter"};
  app.set_help_flag("-h,--help", "show this text and exit");
  Words w;
  Options o;
  describe(app, w, o);
  app.footer(
      "Keys: Left/Right move the car, Up or Space turns it, Down or Return drops it, Escape goes "
      "back, F11 or Alt+Return toggles fullscreen, Ctrl+Q quits.");
  return app.help();
}

// Splits at the first lower-case x: "540x960" gives "540" and "960". A second x stays in the
// height and makes parseUnsigned refuse it, as it does an empty side.
std::pair<int, int> parseWindowSize(const std::string& option, const std::string& size) {
  const size_t x = size.find('x');
  if (x == std::string::npos) throw UsageError(option + " needs WIDTHxHEIGHT, not " + inQuotes(size));
  const uint64_t w = parseUnsigned(option, size.substr(0, x)), h = parseUnsigned(option, size.substr(x + 1));
  // Checked while still 64 bits wide, so a huge number cannot wrap into the range when it is
  // narrowed to int.
  if (w < 64 || h < 64 || w > 8192 || h > 8192)
    throw UsageError(option + " size must be between 64 and 8192 pixels a side");
  return {static_cast<int>(w), static_cast<int>(h)};
}

std::array<int, 4> parseSafeArea(const std::string& option, const std::string& text) {
  std::array<int, 4> insets{};
  size_t from = 0;
  for (size_t i = 0; i < insets.size(); ++i) {
    const size_t comma = text.find(',', from);
    // The first three numbers need a comma after them and the fourth must have none. "10,0,20"
    // fails at the third number, "1,2,3,4,5" at the fourth.
    if ((i + 1 < insets.size()) == (comma == std::string::npos))
      throw UsageError(option + " needs TOP,RIGHT,BOTTOM,LEFT, not " + inQuotes(text));
    // For the last number `comma` is npos; the count is then far past the end and substr stops at
    // the end of the text.
    const uint64_t inset = parseUnsigned(option, text.substr(from, comma - from));
    if (inset > 2048) throw UsageError(option + " insets must be between 0 and 2048 pixels");
    insets[i] = static_cast<int>(inset);
    from = comma + 1;
  }
  return insets;
}

void checkWritable(const std::string& option, const std::string& path) {
  namespace fs = std::filesystem;
  std::error_code ec;
  if (fs::is_directory(path, ec))
    throw UsageError("cannot write " + option + " " + inQuotes(path) + ": it is a folder");
  // Asked before the open, which creates a missing file; afterwards there would be no telling
  // whether the file was the player's or ours to remove.
  const bool existed = fs::exists(fs::symlink_status(path, ec));
  // Opening for appending creates nothing but the file itself and changes no byte of one that
  // exists; as root a permission check alone would pass everything.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC | O_NONBLOCK, 0644);
  // O_NONBLOCK makes a FIFO without a reader fail here at once instead of holding up the start.
  if (fd < 0) throw UsageError("cannot write " + option + " " + inQuotes(path) + ": " + std::strerror(errno));
  ::close(fd);
  if (!existed) fs::remove(path, ec);
}

// Runs in a fixed order: empty "--name=" words, the parser, leftover words, then the values.
// --help returns before leftovers and values are looked at, so it works beside a mistake in those.
Options parseOptions(int argc, const char* const* argv) {
  Options o;
  Words w;
  CLI::App app{"", "teeter"};
  app.set_help_flag("-h,--help");
  // Unknown words are collected for app.remaining() instead of making the parser throw, so that
  // the messages below can be worded here.
  app.allow_extras(true);
  describe(app, w, o);
  // "--scene=" would take the next word as its value.
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    // Matches only when the first "=" is also the last character: "--scene=" is caught, while
    // "--pref=KEY=" goes through, since a preference may be set to an empty text.
    if (arg.size() > 3 && arg.rfind("--", 0) == 0 && arg.back() == '=' && arg.find('=') == arg.size() - 1) {
      const std::string name = arg.substr(0, arg.size() - 1);
      if (!app.get_option_no_throw(name))
        throw UsageError("unknown option " + inQuotes(name) + " (see --help)");
      throw UsageError(name + " needs a value, not an empty one");
    }
  }
  // CallForHelp and ArgumentMismatch both derive from ParseError, so their handlers must stay
  // ahead of the general one.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    o.help = true;
    return o;
  } catch (const CLI::ArgumentMismatch& e) {
    // The parser names the option first: "--seed: 1 required N missing".
    const std::string what = e.what();
    throw UsageError(what.substr(0, what.find(':')) + " needs a value");
  } catch (const CLI::ParseError& e) {
    throw UsageError(e.what());
  }
  // The first leftover ends the parse. A leading dash makes it an unknown option, named without
  // its value: "--sed=12" is reported as "--sed".
  for (const std::string& extra : app.remaining()) {
    if (extra.rfind("-", 0) == 0)
      throw UsageError("unknown option " + inQuotes(extra.substr(0, extra.find('='))) + " (see --help)");
    throw UsageError("unexpected argument " + inQuotes(extra) + " (options start with --, see --help)");
  }
  // A value given but empty ("--scene ''", "--dump=") means a mistake, never a default.
  auto given = [&](const char* name, const std::string& v) {
    // `name` must be spelled as describe registers it, because count throws for a name the parser
    // does not know. An unused option returns false and leaves the default in Options alone.
    if (app.count(name) == 0) return false;
    if (v.empty()) throw UsageError(std::string(name) + " needs a value, not an empty one");
    return true;
  };
  if (given("--scene", w.scene)) o.scene = w.scene;
  if (given("--seed", w.seed)) {
    o.seed = parseUnsigned("--seed", w.seed);
    // Zero is a valid seed, so the value alone cannot show whether one was given; runProgram draws
    // a seed from the clock when this is false.
    o.seedGiven = true;
  }
  if (given("--profile", w.profile)) o.profileDir = w.profile;
  if (given("--frames", w.frames)) o.frames = parseUnsigned("--frames", w.frames);
  if (given("--screenshot", w.screenshot)) {
    std::string extension = std::filesystem::path(w.screenshot).extension().string();
    // Lower-casing lets "shot.PNG" pass. The unsigned char parameter matters: tolower is undefined
    // for the negative values a plain char may hold.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (extension != ".png")
      throw UsageError("--screenshot writes PNG: its name must end in .png, not " + inQuotes(w.screenshot));
    o.screenshot = w.screenshot;
  }
  if (given("--input", w.input)) o.inputFile = w.input;
  if (given("--dump", w.dump)) o.dumpFile = w.dump;
  if (given("--record", w.record)) o.recordFile = w.record;
  if (given("--window", w.window)) o.window = parseWindowSize("--window", w.window);
  if (given("--safe-area", w.safeArea)) o.safeArea = parseSafeArea("--safe-area", w.safeArea);
  if (given("--date", w.date)) o.date = parseDateOption(w.date);
  for (const std::string& kv : w.prefs) {
    // Only the first "=" separates, so "a=b=c" sets a to "b=c", and "a=" sets it to an empty text.
    // Whether the key exists and the value fits is left to validatePreferenceArgs.
    const size_t eq = kv.find('=');
    if (eq == std::string::npos || eq == 0) throw UsageError("--pref needs KEY=VALUE, not " + inQuotes(kv));
    o.prefs.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
  }
  return o;
}

}  // namespace teeter
