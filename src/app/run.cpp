#include "app/run.h"

#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>
#include <random>
#include <set>
#include <tuple>

#include "app/autoplay.h"
#include "app/date_option.h"
#include "app/harness.h"
#include "app/input_script.h"
#include "app/options.h"
#include "app/preference_args.h"
#include "app/recorder.h"
#include "effects/reward_effects.h"
#include "foundation/profile.h"
#include "menu/blank_script.h"
#include "menu/main_script.h"
#include "menu/match_script.h"
#include "foundation/profile_keys.h"
#include "platform/controls.h"
#include "platform/graphics.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/log.h"
#include "platform/preferences.h"
#include "platform/profile_lock.h"
#ifdef __EMSCRIPTEN__
#include "platform/browser_loop_web.h"
#endif
#include "platform/resources.h"
#include "platform/settings.h"
#include "versus/duo_words.h"

namespace teeter {
namespace {

// The scene a run starts in when none is named: the boot scene, which moves on to the main menu.
constexpr const char* kFirstScene = kBootScene;
// How long a headless autoplayed run may last at most without --frames: half an hour of play.
constexpr uint64_t kAutoplayTickLimit = 60 * 60 * 30;

// --autoplay plays a versus match: in the match itself, or from the boot scene or the main
// menu through the versus button and matchmaking; or a challenge run, or the match of two
// people on one device, started in it.
bool autoplayStartsIn(const std::string& scene) {
  return scene == kFirstScene || scene == kMainMenuScene || scene == kVersusScene ||
         scene == kChallengeScene || scene == kDuoScene;
}

nlohmann::json vec3(platform::Vec3 v) { return nlohmann::json::array({v.x, v.y, v.z}); }

// What the object shows, for the parts it has: its sprite, its text, its colour's alpha, an
// image's fill and a button's clickable flag.
void addShownState(const platform::GameObject& o, nlohmann::json& entry) {
  const auto* image = o.getComponent<platform::Image>();
  const auto* spriteRenderer = o.getComponent<platform::SpriteRenderer>();
  platform::SpriteRef sprite = image ? image->sprite() : nullptr;
  if (!sprite && spriteRenderer) sprite = spriteRenderer->sprite();
  if (sprite) entry["sprite"] = sprite->path;
  if (const auto* field = o.getComponent<platform::InputField>())
    entry["text"] = field->text();
  else if (const auto* text = o.getComponent<platform::Text>())
    entry["text"] = text->text();
  if (const auto* graphic = o.getComponent<platform::Graphic>()) entry["alpha"] = graphic->alpha();
  if (image) entry["fill"] = image->fillAmount();
  if (const auto* button = o.getComponent<platform::Button>()) entry["enabled"] = button->interactable();
}

std::string readFile(const std::string& path) {
  // Only a regular file is read: a folder reads as empty, a device such as /dev/zero never ends
  // and a FIFO may wait for a writer forever.
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  if (std::filesystem::is_directory(status))
    throw UsageError("cannot read input script " + inQuotes(path) + ": it is a folder");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw UsageError("cannot read input script " + inQuotes(path) + ": it is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("cannot read input script " + inQuotes(path));
  // Read in pieces up to the bound, so that a file that grows while it is read is refused too.
  std::string text;
  std::array<char, 64 * 1024> piece;
  while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
    text.append(piece.data(), static_cast<size_t>(in.gcount()));
    if (text.size() > kScriptByteLimit)
      throw UsageError("cannot read input script " + inQuotes(path) + ": it is larger than " +
                       std::to_string(kScriptByteLimit >> 20) + " MiB");
  }
  if (in.bad()) throw UsageError("cannot read input script " + inQuotes(path));
  return text;
}

}  // namespace

bool profilePrepared(platform::Preferences& prefs) { return !prefs.getString(keys::kSignDate, "").empty(); }

void prepareProfile(platform::Preferences& prefs, const platform::LocalTime& now, uint64_t seed) {
  platform::Random draws(seed);
  initProfileOnMainMenuCreated(prefs, now);
  initProfileBeforeMainMenuFrame(prefs, draws, nullptr);
}

nlohmann::json dumpState(platform::Engine& engine) {
  nlohmann::json out;
  platform::Scene* scene = engine.scene();
  out["scene"] = scene ? scene->name() : "";
  out["tick"] = engine.tickCount();
  const platform::ScreenSize screen = platform::screenSize();
  out["screen"] = {{"width", screen.width}, {"height", screen.height}};
  const platform::SafeInsets insets = platform::safeInsets();
  out["safeArea"] = {
      {"top", insets.top}, {"right", insets.right}, {"bottom", insets.bottom}, {"left", insets.left}};
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& entry : platform::services().prefs().all())
    std::visit([&](const auto& v) { prefs[entry.key] = v; }, entry.value);
  out["prefs"] = prefs;
  nlohmann::json objects = nlohmann::json::array();
  if (scene) {
    scene->forEachObject([&](platform::GameObject& o) {
      if (!o.activeInHierarchy() || o.isDestroyed()) return;
      nlohmann::json entry = {{"name", o.name()},
                              {"path", o.path()},
                              {"position", vec3(o.position())},
                              {"scale", vec3(o.localScale())},
                              {"rotation", vec3(o.eulerAngles())}};
      addShownState(o, entry);
      objects.push_back(std::move(entry));
    });
  }
  out["objects"] = objects;
  return out;
}

namespace {

// Every scene the resource store holds, by name, sorted.
std::vector<std::string> knownScenes() {
  std::set<std::string> names;
  std::error_code ec;
  for (const auto& root : platform::resourceRoots())
    for (const auto& entry : std::filesystem::directory_iterator(root / "Scenes", ec))
      if (entry.path().extension() == ".json") names.insert(entry.path().stem().string());
  return {names.begin(), names.end()};
}

// A seed for a run that names none: the clock's nanoseconds mixed with the system's entropy,
// so that two starts in the same instant still differ.
uint64_t seedFromClock() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  uint64_t seed = static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count());
  seed ^= static_cast<uint64_t>(std::random_device{}()) << 32;
  // Kept below 2^53 so that any tool reading the log as a number keeps it whole.
  return seed & ((1ull << 53) - 1);
}

// A moment as --date takes it.
std::string dateText(const platform::LocalTime& t) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return text;
}

// Where a window stood at the end of the last run, from the profile's settings.
std::optional<platform::WindowGeometry> rememberedWindow(const platform::Settings& s) {
  const int width = s.getInt("window.width"), height = s.getInt("window.height");
  if (width < 64 || height < 64 || width > 16384 || height > 16384) return std::nullopt;
  return platform::WindowGeometry{{s.getInt("window.x"), s.getInt("window.y"), width, height},
                                  s.getBool("window.maximized")};
}

// The insets a phone screen is given: only a phone's screen has them (the browser's page, or a
// headless --phone-screen frame), and they leave at least half of each side to the game.
void checkSafeArea(const Options& options) {
#ifndef __EMSCRIPTEN__
  if (!options.phoneScreen)
    throw UsageError("--safe-area needs --phone-screen: only a phone's screen has a notch");
#endif
  const auto [width, height] = options.window.value_or(std::pair{540, 960});
  const auto [top, right, bottom, left] = *options.safeArea;
  if (2 * (top + bottom) > height || 2 * (left + right) > width)
    throw UsageError("--safe-area leaves less than half of the " + std::to_string(width) + "x" +
                     std::to_string(height) + " screen");
}

void rememberWindow(const std::string& profileDir, const platform::WindowGeometry& g) {
  platform::writeProfileSettings(profileDir, {{"window",
                                               {{"x", g.normal.x},
                                                {"y", g.normal.y},
                                                {"width", g.normal.width},
                                                {"height", g.normal.height},
                                                {"maximized", g.maximized}}}});
}

}  // namespace

int runProgram(int argc, const char* const* argv) {
  Options options;
  InputScript script;
  try {
    options = parseOptions(argc, argv);
    if (options.help) {
      std::cout << usageText();
      return 0;
    }
    if (options.version) {
      std::cout << "teeter " << TEETER_VERSION << "\n";
      return 0;
    }
    if (options.frames && *options.frames > kRunTickLimit)
      throw UsageError("--frames may be at most " + std::to_string(kRunTickLimit) +
                       " (24 hours at 60 ticks a second), not " + std::to_string(*options.frames));
    if (!options.inputFile.empty()) {
      script = parseScript(readFile(options.inputFile));
      // A script says how its run starts (a recorded session does); the command line wins.
      if (options.scene.empty()) options.scene = script.start.scene;
      if (!options.seedGiven && script.start.seed) {
        options.seed = *script.start.seed;
        options.seedGiven = true;
      }
      if (!options.window) options.window = script.start.window;
      // A session recorded on a phone's whole screen replays on the same screen.
      if (script.start.phoneScreen && options.headless) options.phoneScreen = true;
      if (!options.safeArea) options.safeArea = script.start.safeArea;
      if (!options.date && !script.start.date.empty()) options.date = parseDateOption(script.start.date);
      if (!options.frames) options.frames = script.start.frames;
      PreferenceArgs prefs = script.start.prefs;
      prefs.insert(prefs.end(), options.prefs.begin(), options.prefs.end());
      options.prefs = std::move(prefs);
    }
    registerGameComponents();
    const std::string first = options.scene.empty() ? kFirstScene : options.scene;
    if (!platform::Engine::sceneExists(first)) {
      std::string list;
      for (const std::string& name : knownScenes()) list += (list.empty() ? "" : ", ") + name;
      throw UsageError("unknown scene " + inQuotes(first) + " (the scenes are " + list + ")");
    }
    options.scene = first;
    if (options.autoplay && !autoplayStartsIn(first))
      throw UsageError("--autoplay plays a versus match, from " + std::string(kFirstScene) + ", " +
                       kMainMenuScene + " or " + kVersusScene + ", a challenge run in " + kChallengeScene +
                       " or both sides of a match in " + kDuoScene + ", not " + inQuotes(first));
    if (options.phoneScreen && !options.headless)
      throw UsageError("--phone-screen shapes a --headless frame; a window always shows the game at 9:16");
    if (options.safeArea) checkSafeArea(options);
    validatePreferenceArgs(options.prefs);
    // Refused now rather than after a long run.
    if (!options.screenshot.empty()) checkWritable("--screenshot", options.screenshot);
    if (!options.dumpFile.empty()) checkWritable("--dump", options.dumpFile);
    if (!options.recordFile.empty()) checkWritable("--record", options.recordFile);
  } catch (const UsageError& e) {
    std::cerr << "teeter: " << e.what() << "\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "teeter: " << e.what() << "\n";
    return 2;
  }

  try {
    HarnessOptions h;
    h.headless = options.headless;
    h.seed = options.seedGiven ? options.seed : seedFromClock();
    h.profileDir =
        options.profileDir.empty() ? platform::defaultProfileFolder().string() : options.profileDir;
#ifndef __EMSCRIPTEN__
    // Held until the run has written its last byte (the window's place, the analytics flushed
    // as the harness goes); taken before anything reads or writes the profile. A page has one
    // profile per address and settles its tabs itself.
    const platform::ProfileLock profileLock = platform::lockProfileFolder(h.profileDir);
#endif
    h.recordServices = false;
    h.phoneScreen = options.phoneScreen;
    if (options.safeArea) {
      const auto [top, right, bottom, left] = *options.safeArea;
      h.safeInsets = {.top = top, .right = right, .bottom = bottom, .left = left};
    }
    std::optional<platform::WindowGeometry> remembered;
    if (options.window) {
      std::tie(h.width, h.height) = *options.window;
    } else if (!options.headless && (remembered = rememberedWindow(platform::loadSettings(h.profileDir)))) {
      h.width = remembered->normal.width;
      h.height = remembered->normal.height;
      h.windowPosition = std::make_pair(remembered->normal.x, remembered->normal.y);
      h.maximized = remembered->maximized;
    } else {
      h.fitDisplay = !options.headless;
    }
    std::unique_ptr<Harness> made;
    try {
      made = std::make_unique<Harness>(h);
    } catch (const platform::NoDisplayError& e) {
      std::cerr << "teeter: " << e.what() << "\n";
      return 2;
    }
    Harness& harness = *made;
    // A recorded session keeps the clock at its start, so that its replay sees the same time.
    if (!options.recordFile.empty() && !options.date) options.date = platform::SystemClock().now();
    if (options.date)
      platform::services().installClock(std::make_shared<platform::FixedClock>(*options.date));
    // The boot scene and the main menu prepare the profile themselves, on every visit; any other
    // named scene prepares only a profile that no visit has prepared yet, so that it is playable
    // on its own without undoing what an earlier run stored.
    const bool menuPrepares = options.scene == kFirstScene || options.scene == kMainMenuScene;
    const bool prepares = !options.bareProfile && !menuPrepares && !profilePrepared(harness.prefs());
    if (prepares) prepareProfile(harness.prefs(), platform::services().clock().now(), h.seed);
    applyPreferenceArgs(options.prefs, harness.prefs());

    std::optional<SessionRecorder> recorder;
    if (!options.recordFile.empty()) {
      const platform::ScreenSize picture = platform::screenSize();
      ScriptStart start{.seed = h.seed,
                        .scene = options.scene,
                        .window = std::make_pair(picture.width, picture.height),
                        .phoneScreen = options.phoneScreen,
                        .safeArea = options.safeArea,
                        .date = dateText(*options.date),
                        .prefs = recordablePreferences(harness.prefs())};
      recorder.emplace(options.recordFile, start, harness);
      harness.engine().setInputObserver(
          [&](uint64_t tick, const platform::InputEvent& e) { recorder->record(tick, e); });
    }
    harness.load(options.scene);
    platform::logInfo("seed " + std::to_string(h.seed) + (options.seedGiven ? "" : " from the clock") +
                      ": --seed " + std::to_string(h.seed) + " plays the same cars again");

    std::optional<Autoplay> autoplay;
    if (options.autoplay) autoplay.emplace(h.seed);
    size_t next = 0;
    auto feed = [&](uint64_t tick) {
      while (next < script.events.size() && script.events[next].tick <= tick)
        harness.deliver(script.events[next++]);
      if (autoplay) autoplay->beforeTick(harness);
    };
    if (options.headless) {
      const uint64_t unscripted = autoplay ? kAutoplayTickLimit : 300;
      const uint64_t frames =
          options.frames.value_or(script.events.empty() ? unscripted : script.events.back().tick + 1);
      for (uint64_t t = 0; t < frames && !harness.engine().quitRequested(); ++t) {
        feed(t);
        if (autoplay && autoplay->finished() && !options.frames) break;
        harness.step();
      }
    } else {
#ifdef __EMSCRIPTEN__
      platform::setPageState([&harness] { return dumpState(harness.engine()).dump(); });
#endif
      harness.engine().runWindowed(options.frames, [&](uint64_t tick) {
        feed(tick);
        harness.prepareTick();
      });
      if (auto geometry = harness.engine().windowGeometry()) rememberWindow(h.profileDir, *geometry);
    }
    if (recorder) {
      recorder->finish(harness.engine().tickCount());
      harness.engine().setInputObserver(nullptr);
      std::cout << "session recorded in " << options.recordFile << "\n";
    }

    if (autoplay) std::cout << autoplay->summary() << "\n";
    int status = 0;
    if (!options.screenshot.empty()) {
      harness.engine().render();
      if (harness.engine().saveScreenshot(options.screenshot)) {
        std::cout << "screenshot written to " << options.screenshot << "\n";
      } else {
        status = 1;
      }
    }
    if (!options.dumpFile.empty()) {
      std::ofstream out(options.dumpFile);
      // Stored texts may hold any bytes; invalid UTF-8 is written as U+FFFD rather than failing.
      out << dumpState(harness.engine()).dump(2, ' ', false, nlohmann::json::error_handler_t::replace)
          << "\n";
      if (!out) {
        std::cerr << "teeter: cannot write dump \"" << options.dumpFile << "\"\n";
        status = 1;
      }
    }
    return status;
  } catch (const platform::ProfileInUseError& e) {
    std::cerr << "teeter: " << e.what() << "\n";
    return 3;
  } catch (const std::exception& e) {
    std::cerr << "teeter: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace teeter
