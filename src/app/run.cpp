#include "app/run.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <iostream>

#include "app/autoplay.h"
#include "app/harness.h"
#include "app/input_script.h"
#include "app/options.h"
#include "app/preference_args.h"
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
#ifdef __EMSCRIPTEN__
#include "platform/browser_loop_web.h"
#endif

namespace teeter {
namespace {

// The scene a run starts in when none is named: the boot scene, which moves on to the main menu.
constexpr const char* kFirstScene = kBootScene;
// How long a headless autoplayed run may last at most without --frames: half an hour of play.
constexpr uint64_t kAutoplayTickLimit = 60 * 60 * 30;

// --autoplay plays a versus match: in the match itself, or from the boot scene or the main
// menu through the versus button and matchmaking; or a challenge run, started in it.
bool autoplayStartsIn(const std::string& scene) {
  return scene == kFirstScene || scene == kMainMenuScene || scene == kVersusScene || scene == kChallengeScene;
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
    throw UsageError("cannot read input script \"" + path + "\": it is a folder");
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status))
    throw UsageError("cannot read input script \"" + path + "\": it is not a regular file");
  std::ifstream in(path, std::ios::binary);
  if (!in) throw UsageError("cannot read input script \"" + path + "\"");
  // Read in pieces up to the bound, so that a file that grows while it is read is refused too.
  std::string text;
  std::array<char, 64 * 1024> piece;
  while (in.read(piece.data(), piece.size()) || in.gcount() > 0) {
    text.append(piece.data(), static_cast<size_t>(in.gcount()));
    if (text.size() > kScriptByteLimit)
      throw UsageError("cannot read input script \"" + path + "\": it is larger than " +
                       std::to_string(kScriptByteLimit >> 20) + " MiB");
  }
  if (in.bad()) throw UsageError("cannot read input script \"" + path + "\"");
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

int runProgram(int argc, const char* const* argv) {
  Options options;
  std::vector<ScriptEvent> script;
  try {
    options = parseOptions(argc, argv);
    if (options.help) {
      std::cout << usageText();
      return 0;
    }
    if (options.frames && *options.frames > kRunTickLimit)
      throw UsageError("--frames may be at most " + std::to_string(kRunTickLimit) +
                       " (24 hours at 60 ticks a second), not " + std::to_string(*options.frames));
    if (!options.inputFile.empty()) script = parseInputScript(readFile(options.inputFile));
    registerGameComponents();
    const std::string first = options.scene.empty() ? kFirstScene : options.scene;
    if (!platform::Engine::sceneExists(first)) throw UsageError("unknown scene \"" + first + "\"");
    options.scene = first;
    if (options.autoplay && !autoplayStartsIn(first))
      throw UsageError("--autoplay plays a versus match, from " + std::string(kFirstScene) + ", " +
                       kMainMenuScene + " or " + kVersusScene + ", or a challenge run in " + kChallengeScene +
                       ", not \"" + first + "\"");
    validatePreferenceArgs(options.prefs);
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
    h.width = options.windowWidth;
    h.height = options.windowHeight;
    h.seed = options.seedGiven ? options.seed : 1;
    h.profileDir =
        options.profileDir.empty() ? platform::defaultProfileFolder().string() : options.profileDir;
    h.recordServices = false;
    Harness harness(h);
    if (options.date)
      platform::services().installClock(std::make_shared<platform::FixedClock>(*options.date));
    // The boot scene and the main menu prepare the profile themselves, on every visit; any other
    // named scene prepares only a profile that no visit has prepared yet, so that it is playable
    // on its own without undoing what an earlier run stored.
    const bool menuPrepares = options.scene == kFirstScene || options.scene == kMainMenuScene;
    const bool prepares = !options.bareProfile && !menuPrepares && !profilePrepared(harness.prefs());
    if (prepares) prepareProfile(harness.prefs(), platform::services().clock().now(), h.seed);
    applyPreferenceArgs(options.prefs, harness.prefs());
    harness.load(options.scene);

    std::optional<Autoplay> autoplay;
    if (options.autoplay) autoplay.emplace(h.seed);
    size_t next = 0;
    auto feed = [&](uint64_t tick) {
      while (next < script.size() && script[next].tick <= tick) harness.deliver(script[next++]);
      if (autoplay) autoplay->beforeTick(harness);
    };
    if (options.headless) {
      const uint64_t unscripted = autoplay ? kAutoplayTickLimit : 300;
      const uint64_t frames = options.frames.value_or(script.empty() ? unscripted : script.back().tick + 1);
      for (uint64_t t = 0; t < frames; ++t) {
        feed(t);
        if (autoplay && autoplay->finished() && !options.frames) break;
        harness.step();
      }
    } else {
#ifdef __EMSCRIPTEN__
      platform::setPageState([&harness] { return dumpState(harness.engine()).dump(); });
#endif
      harness.engine().runWindowed(options.frames.value_or(0), feed);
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
  } catch (const std::exception& e) {
    std::cerr << "teeter: " << e.what() << "\n";
    return 1;
  }
}

}  // namespace teeter
