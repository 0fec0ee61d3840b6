#include "app/options.h"

#include <charconv>

#include "app/date_option.h"

namespace teeter {
namespace {

uint64_t parseUnsigned(const std::string& option, const std::string& text) {
  uint64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size() || text.empty())
    throw UsageError(option + " needs a non-negative whole number, not \"" + text + "\"");
  return value;
}

}  // namespace

std::string usageText() {
  return "usage: teeter [options]\n"
         "  --headless           run without a window, as fast as possible\n"
         "  --scene NAME         start in scene NAME instead of the first scene; a profile the\n"
         "                       main menu has never prepared is prepared first\n"
         "  --seed N             seed of the random source (runs are repeatable per seed)\n"
         "  --profile DIR        keep the player's profile in DIR\n"
         "  --bare-profile       leave the profile as it is, without the main menu's preparation\n"
         "  --frames N           stop after N ticks (60 ticks per second), at most 24 hours\n"
         "  --screenshot FILE    write the last frame as PNG when the run ends\n"
         "  --input FILE         play the timed events of an input script\n"
         "  --dump FILE          write scene, preferences and objects as JSON when the run ends\n"
         "  --window WxH         window (or headless frame) size in pixels, default 540x960\n"
         "  --pref KEY=VALUE     write a preference before the first scene loads (repeatable)\n"
         "  --date D             the local clock shows D for the whole run: YYYY-MM-DD or\n"
         "                       YYYY-MM-DDTHH:MM:SS (midnight when the time is left out)\n"
         "  --autoplay           play the player's side of a versus match like a finger would\n"
         "                       and take a reward on the result; from the boot scene or the\n"
         "                       main menu it presses the versus button, watches matchmaking,\n"
         "                       plays the match and comes back to the menu; in ChallengeScene\n"
         "                       it plays a challenge run to its record screen and reward; a\n"
         "                       headless run without --frames ends there\n"
         "  --help               show this text\n";
}

Options parseOptions(int argc, const char* const* argv) {
  Options o;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) throw UsageError(arg + " needs a value");
      return argv[++i];
    };
    if (arg == "--help" || arg == "-h")
      o.help = true;
    else if (arg == "--headless")
      o.headless = true;
    else if (arg == "--scene")
      o.scene = value();
    else if (arg == "--seed") {
      o.seed = parseUnsigned(arg, value());
      o.seedGiven = true;
    } else if (arg == "--profile")
      o.profileDir = value();
    else if (arg == "--bare-profile")
      o.bareProfile = true;
    else if (arg == "--autoplay")
      o.autoplay = true;
    else if (arg == "--date")
      o.date = parseDateOption(value());
    else if (arg == "--frames")
      o.frames = parseUnsigned(arg, value());
    else if (arg == "--screenshot")
      o.screenshot = value();
    else if (arg == "--input")
      o.inputFile = value();
    else if (arg == "--dump")
      o.dumpFile = value();
    else if (arg == "--window") {
      const std::string size = value();
      const size_t x = size.find('x');
      if (x == std::string::npos) throw UsageError("--window needs WIDTHxHEIGHT, not \"" + size + "\"");
      const uint64_t w = parseUnsigned(arg, size.substr(0, x)), h = parseUnsigned(arg, size.substr(x + 1));
      if (w < 64 || h < 64 || w > 8192 || h > 8192)
        throw UsageError("--window size must be between 64 and 8192 pixels a side");
      o.windowWidth = static_cast<int>(w);
      o.windowHeight = static_cast<int>(h);
    } else if (arg == "--pref") {
      const std::string kv = value();
      const size_t eq = kv.find('=');
      if (eq == std::string::npos || eq == 0) throw UsageError("--pref needs KEY=VALUE, not \"" + kv + "\"");
      o.prefs.emplace_back(kv.substr(0, eq), kv.substr(eq + 1));
    } else {
      throw UsageError("unknown option \"" + arg + "\" (see --help)");
    }
  }
  return o;
}

}  // namespace teeter
