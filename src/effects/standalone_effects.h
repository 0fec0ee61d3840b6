// Two self-contained forms of the reward effects, as components of their own. No screen uses
// them; the screens carry RewardEffects instead. Their start and update hooks do nothing.
#pragma once

#include "platform/object.h"

namespace teeter {

class FontEffect : public platform::Component {
 public:
  // A rising amount attached under `trans` at world (0, 0), showing `money` with the sign of
  // `type`; it glides to `parentTrans` + (-20, -20) over 2 s, then its first image fades over
  // 0.5 s. It is left in place afterwards. Returns the number's object (nullptr when missing).
  platform::GameObject* createFontEffect(platform::GameObject* parentTrans, platform::GameObject* trans,
                                         int money, int type);
};

class ColdAnim : public platform::Component {
 public:
  // Seven coin icons added under `trans` at the screen centre spread out over 0.2 s; 0.5 s later
  // the first seven children of `trans` are removed. `trans` should be an empty container: its
  // first children are the ones spread and removed, whatever they are.
  void coldAnimEffect(platform::GameObject* parentTrans, platform::GameObject* trans);
};

}  // namespace teeter
