// What keys and a gamepad mean to the game. Keys travel as SDL key names ("Left", "Return",
// "Escape"), with "Ctrl+" or "Alt+" in front while that modifier is held ("Ctrl+Q"); a gamepad's
// buttons and left stick travel as the keys they stand for, so scripts, recordings and the
// game see one kind of input.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

union SDL_Event;

namespace platform {

struct InputEvent;

// The handler a screen's controller declares (in its handler table) for going back, which
// Escape and a gamepad's B button call: it closes the open panel, or leaves the screen the way
// its back button does; the main menu's folds what is open and quits with nothing open. A
// screen that declares none ignores the key.
// Something shown over the screen that declares one (the video overlay) takes the key first.
inline constexpr const char* kBackHandler = "back";
// The handlers a paged screen declares for Left and Right (the shop turns its pages): on such a
// screen those keys go to them instead of moving the keys' focus.
inline constexpr const char* kPageLeftHandler = "pageLeft";
inline constexpr const char* kPageRightHandler = "pageRight";

enum class KeyAction { None, Back, Quit, Fullscreen, Left, Right, Turn, Drop };

// What a key press does: Escape goes back, Ctrl+Q quits, F11 or Alt+Return toggles fullscreen;
// in play Left and Right move the car, Up or Space turns it, Down or Return drops it.
KeyAction keyAction(std::string_view key);
// Every key name that does `action`.
std::span<const char* const> keysOf(KeyAction action);

// The key name without its modifiers ("Ctrl+Q" -> "Q").
std::string_view baseKeyName(std::string_view key);

// SDL's name for a key, with the held Ctrl or Alt in front.
std::string keyName(int sdlKeycode, int sdlModifiers);

// How the game names the key `key` stands for: SDL's spelling of it ("return" -> "Return",
// "a" -> "A"), after "Ctrl+" and then "Alt+" for the modifiers it holds, as keyName() writes
// them. Nothing when SDL knows no such key, or the name is a control character.
std::optional<std::string> keySpelling(std::string_view key);

// The key a gamepad button stands for, or nullptr: the d-pad for the arrows, A drops (Return),
// X and Y turn (Space), B goes back (Escape), Start and Back go back too.
const char* padButtonKey(int sdlControllerButton);

// The arrow the left stick holds at an x value (-32768..32767), or nullptr near the middle.
const char* stickKey(int axisValue);
// The arrow it holds at a y value (negative is up), or nullptr near the middle.
const char* stickKeyUpDown(int axisValue);

// The arrows the left stick holds between events, one for each axis.
struct StickKeys {
  const char* x = nullptr;
  const char* y = nullptr;
};

// Translates one gamepad event into key events; `held` remembers the arrows the stick holds.
// The stick's up and down give Up and Down only while `upAndDown` (out of play, where they move
// the focus: in play Up would turn the car and Down drop it); a held one is let go either way.
// Other events give nothing.
std::vector<InputEvent> padKeyEvents(const SDL_Event& event, StickKeys& held, bool upAndDown = true);

}  // namespace platform
