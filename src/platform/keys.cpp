/*
 * Turns gamepad input into key names and key names into game actions. padKeyEvents() takes one SDL
 * event: a button goes through padButtonKey(), left stick motion through stickKey() or
 * stickKeyUpDown() and then stickMoved(), which compares the arrow with the one held and emits
 * only changes. keyAction() searches the lists that keysOf() returns, so both directions read the
 * same tables. The stick's memory lives in the caller's StickKeys, which must be passed again with
 * the gamepad's next event.
 */
#include "platform/keys.h"

#include <SDL.h>

#include <cstdlib>
#include <cstring>

#include "platform/engine.h"

namespace platform {
namespace {

// A stick pushed past a third of its travel holds an arrow; it lets go under a quarter, so a
// thumb resting near the edge does not flicker between held and free.
constexpr int kStickPress = 32768 / 3;
// In whole numbers, a reading of 10922 presses an arrow, and a held one stays until the reading
// falls below 8192.
constexpr int kStickRelease = 32768 / 4;

// Compares the text, since equal literals in different functions need not share an address; two
// nulls match, a single null does not.
bool sameKey(const char* a, const char* b) { return a == b || (a && b && std::strcmp(a, b) == 0); }

}  // namespace

// Returns a view into the caller's characters. Ctrl+ is stripped before Alt+, the order keyName()
// writes, and a prefix with nothing after it stays: "Ctrl++" gives "+", "Ctrl+" comes back whole.
std::string_view baseKeyName(std::string_view key) {
  for (std::string_view prefix : {"Ctrl+", "Alt+"})
    while (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix)
      key.remove_prefix(prefix.size());
  return key;
}

namespace {

constexpr const char* kBackKeys[] = {"Escape"};
constexpr const char* kQuitKeys[] = {"Ctrl+Q"};
constexpr const char* kFullscreenKeys[] = {"F11", "Alt+Return", "Alt+Keypad Enter"};
constexpr const char* kLeftKeys[] = {"Left"};
constexpr const char* kRightKeys[] = {"Right"};
constexpr const char* kTurnKeys[] = {"Up", "Space"};
constexpr const char* kDropKeys[] = {"Down", "Return", "Keypad Enter"};

}  // namespace

// The spans point at static arrays, so they stay valid for the whole run; None gives an empty one.
std::span<const char* const> keysOf(KeyAction action) {
  switch (action) {
    case KeyAction::Back:
      return kBackKeys;
    case KeyAction::Quit:
      return kQuitKeys;
    case KeyAction::Fullscreen:
      return kFullscreenKeys;
    case KeyAction::Left:
      return kLeftKeys;
    case KeyAction::Right:
      return kRightKeys;
    case KeyAction::Turn:
      return kTurnKeys;
    case KeyAction::Drop:
      return kDropKeys;
    case KeyAction::None:
      break;
  }
  return {};
}

// The whole name must match, case and modifiers included: "Ctrl+Q" quits, while "Q" or "Ctrl+Left"
// gives None.
KeyAction keyAction(std::string_view key) {
  for (KeyAction a : {KeyAction::Back, KeyAction::Quit, KeyAction::Fullscreen, KeyAction::Left,
                      KeyAction::Right, KeyAction::Turn, KeyAction::Drop})
    for (const char* k : keysOf(a))
      if (key == k) return a;
  return KeyAction::None;
}

std::string keyName(int sdlKeycode, int sdlModifiers) {
  std::string name;
  if (sdlModifiers & KMOD_CTRL) name += "Ctrl+";
  if (sdlModifiers & KMOD_ALT) name += "Alt+";
  return name + SDL_GetKeyName(static_cast<SDL_Keycode>(sdlKeycode));
}

std::optional<std::string> keySpelling(std::string_view key) {
  const auto startsWith = [&key](std::string_view prefix) {
    // The size test leaves at least one character for the key itself and keeps the comparison
    // inside the view.
    return key.size() > prefix.size() && SDL_strncasecmp(key.data(), prefix.data(), prefix.size()) == 0;
  };
  bool ctrl = false, alt = false;
  // Modifiers may come in either order, any letter case and repeated: "alt+ctrl+q" ends as
  // "Ctrl+Alt+Q".
  while (true) {
    if (startsWith("Ctrl+")) {
      ctrl = true;
      key.remove_prefix(5);
    } else if (startsWith("Alt+")) {
      alt = true;
      key.remove_prefix(4);
    } else {
      break;
    }
  }
  // SDL reads a single character as the key that types it, a control character included.
  for (const char c : key)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return std::nullopt;
  const SDL_Keycode code = SDL_GetKeyFromName(std::string(key).c_str());
  if (code == SDLK_UNKNOWN) return std::nullopt;
  std::string spelled = SDL_GetKeyName(code);
  if (spelled.empty()) return std::nullopt;
  return std::string(ctrl ? "Ctrl+" : "") + (alt ? "Alt+" : "") + spelled;
}

const char* padButtonKey(int button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
      return "Left";
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
      return "Right";
    case SDL_CONTROLLER_BUTTON_DPAD_UP:
    case SDL_CONTROLLER_BUTTON_X:
    case SDL_CONTROLLER_BUTTON_Y:
      return button == SDL_CONTROLLER_BUTTON_DPAD_UP ? "Up" : "Space";
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
      return "Down";
    case SDL_CONTROLLER_BUTTON_A:
      return "Return";
    case SDL_CONTROLLER_BUTTON_B:
    case SDL_CONTROLLER_BUTTON_BACK:
    case SDL_CONTROLLER_BUTTON_START:
      return "Escape";
    default:
      return nullptr;
  }
}

const char* stickKey(int value) {
  if (value <= -kStickPress) return "Left";
  if (value >= kStickPress) return "Right";
  return nullptr;
}

const char* stickKeyUpDown(int value) {
  if (value <= -kStickPress) return "Up";
  if (value >= kStickPress) return "Down";
  return nullptr;
}

namespace {

// The stick moved along one axis: the arrow it held is let go and the one it holds now pressed.
void stickMoved(std::vector<InputEvent>& out, const char* now, int value, const char*& held, bool press) {
  // Between the release and the press thresholds the stick keeps what it holds.
  if (!now && held && std::abs(value) >= kStickRelease) now = held;
  // Must come after the threshold test, which could otherwise bring the held arrow back and stop
  // its release.
  if (!press) now = nullptr;
  if (sameKey(now, held)) return;
  // The release goes first: a swing from Right to Left within one event gives KeyUp Right, then
  // Key Left.
  if (held) out.push_back({InputEvent::Kind::KeyUp, {}, 0, held});
  if (now) out.push_back({InputEvent::Kind::Key, {}, 0, now});
  held = now;
}

}  // namespace

std::vector<InputEvent> padKeyEvents(const SDL_Event& e, StickKeys& held, bool upAndDown) {
  std::vector<InputEvent> out;
  if (e.type == SDL_CONTROLLERBUTTONDOWN || e.type == SDL_CONTROLLERBUTTONUP) {
    // Buttons that stand for no key give no event, and `held` is untouched, as it tracks the stick
    // alone.
    if (const char* key = padButtonKey(e.cbutton.button))
      out.push_back(
          {e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Kind::Key : InputEvent::Kind::KeyUp, {}, 0, key});
  } else if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
    stickMoved(out, stickKey(e.caxis.value), e.caxis.value, held.x, true);
  } else if (e.type == SDL_CONTROLLERAXISMOTION && e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
    stickMoved(out, stickKeyUpDown(e.caxis.value), e.caxis.value, held.y, upAndDown);
  }
  return out;
}

}  // namespace platform
