/*
 * Registers the component types of the game with the platform, each under a string name, so that
 * they can be created by that name. The platform's own types go first, then the game's, some one
 * by one here and others through the register function of their module. A flag lets repeated calls
 * return at once.
 */
#include "app/harness.h"
#include "challenge/challenge_script.h"
#include "challenge/cold_script.h"
#include "effects/effect_components.h"
#include "lab/ad_lab.h"
#include "lab/effects_lab.h"
#include "lab/showroom.h"
#include "menu/blank_script.h"
#include "menu/main_script.h"
#include "menu/match_script.h"
#include "menu/name_entry.h"
#include "platform/component_registry.h"
#include "platform/engine.h"
#include "rank/rank_script.h"
#include "services/ad_flow.h"
#include "shop/shop_script.h"
#include "stacking/aline_script.h"
#include "stacking/drop.h"
#include "versus/duo_scene.h"
#include "versus/game_scene.h"
#include "versus/jingya_scripts.h"

namespace teeter {

void registerGameComponents() {
  // The flag lasts as long as the process. The Harness constructor calls this function, so a
  // second Harness in the same process finds the types already registered and adds nothing.
  static bool done = false;
  if (done) return;
  done = true;
  platform::registerPlatformComponents();
  registerPieceComponents();
  registerEffectComponents();
  registerAdComponents();
  // The string repeats the class name letter for letter, lower-case start included; renaming a
  // class does not change the name it is registered under.
  platform::registerSimpleComponentType<alineScript>("alineScript");
  platform::registerSimpleComponentType<gameScene>("gameScene");
  platform::registerSimpleComponentType<duoScene>("duoScene");
  registerEmoteBubbles();
  platform::registerSimpleComponentType<challengeScript>("challengeScript");
  platform::registerSimpleComponentType<blankScript>("blankScript");
  platform::registerSimpleComponentType<mainScript>("mainScript");
  platform::registerSimpleComponentType<newMatchScript>("newMatchScript");
  platform::registerSimpleComponentType<matchScript>("matchScript");
  platform::registerSimpleComponentType<coldScript>("coldScript");
  registerNameComponents();
  registerRankComponents();
  registerShopComponents();
  // The development scenes' controllers: only the application knows them.
  platform::registerSimpleComponentType<showroomScript>("showroomScript");
  platform::registerSimpleComponentType<effectsLabScript>("effectsLabScript");
  platform::registerSimpleComponentType<adLabScript>("adLabScript");
}

}  // namespace teeter
