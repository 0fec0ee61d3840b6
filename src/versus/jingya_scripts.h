// The emote bubbles: a template's own component reads the kind its controller wrote to the
// profile just before creating it, shows that emote's image, plays the kind's timeline and
// removes the bubble. `jingyaExpressScript` is the player's bubble ("Prefabs/expressionImgLeft"),
// `jingyaOppentScript` the computer's ("Prefabs/expressionImgRight"). The bubbles of two people
// on one device, `jingyaLeftScript` and `jingyaRightScript`, are told their kind by the menu
// that creates them, so that sending one writes nothing. They differ only by the rows below.
//
// The bubble's children "bg" (the bubble) and "express1" to "express3" (the three images) are
// set in the template.
#pragma once

#include "foundation/profile_keys.h"
#include "platform/object.h"

namespace teeter {

// What tells the two sides apart.
struct BubbleSide {
  const char* kindKey = "";      // the profile key the kind is read from
  float holdSeconds = 0.8f;      // from the start of the last motion to the shrink
  float endWaitSeconds = 0.25f;  // from the shrink to the end
  float laughTurnY = 0.0f;       // kind 1 turns to (0, laughTurnY, a): 180 keeps a mirrored image
  float cryShiftX = 0.33f;       // kind 3's image is put this far right of the bubble, units
  bool restoresMenu = true;      // the end brings the emote menu button that sent it back
};

inline constexpr BubbleSide kPlayerBubble{.kindKey = keys::kExpressIndex1};
inline constexpr BubbleSide kOppentBubble{.kindKey = keys::kExpressIndex2,
                                          .holdSeconds = 1.5f,
                                          .endWaitSeconds = 0.5f,
                                          .laughTurnY = 180.0f,
                                          .cryShiftX = -0.33f,
                                          .restoresMenu = false};
// Two people's bubbles last as the player's; the right-hand one is drawn mirrored.
inline constexpr BubbleSide kLeftPersonBubble{};
inline constexpr BubbleSide kRightPersonBubble{.laughTurnY = 180.0f, .cryShiftX = -0.33f};

class EmoteMenu;

// The interface was laid out in front of the main camera, 10 units away; the emotes' offsets
// are given in world units of that plane. Screen pixels of `units` there.
float canvasUnits(const platform::Scene& scene, float units);

class EmoteBubble : public platform::Component {
 public:
  explicit EmoteBubble(const BubbleSide& side) : side_(side) {}

  platform::ObjectRef express1;
  platform::ObjectRef express2;
  platform::ObjectRef express3;
  platform::ObjectRef bg;
  // The kind shown, read from the profile when the bubble is created; 3 until then.
  int index = 3;

  // Hides the three images and the bubble; a side with a profile key reads the kind from it
  // and shows its image at scale 0.
  void awake() override;
  // Shows the image of `kind` at scale 0, before the bubble's first frame.
  void showKind(int kind);
  // The menu whose button comes back when the bubble ends, while `owner` (its controller's
  // object) is there.
  void returnTo(EmoteMenu& menu, platform::ObjectRef owner);
  // Plays the kind's timeline; a kind other than 1, 2 or 3 plays nothing.
  void start() override;

 private:
  platform::GameObject* image() const;
  void end();

  const BubbleSide& side_;
  EmoteMenu* menu_ = nullptr;
  platform::ObjectRef menuOwner_;
};

class jingyaExpressScript : public EmoteBubble {
 public:
  jingyaExpressScript() : EmoteBubble(kPlayerBubble) {}
};

class jingyaOppentScript : public EmoteBubble {
 public:
  jingyaOppentScript() : EmoteBubble(kOppentBubble) {}
};

class jingyaLeftScript : public EmoteBubble {
 public:
  jingyaLeftScript() : EmoteBubble(kLeftPersonBubble) {}
};

class jingyaRightScript : public EmoteBubble {
 public:
  jingyaRightScript() : EmoteBubble(kRightPersonBubble) {}
};

// Registers the four bubble components.
void registerEmoteBubbles();

}  // namespace teeter
