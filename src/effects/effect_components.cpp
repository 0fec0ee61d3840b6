/*
 * Ties scene type names to the classes that implement them. Five need no more than the simple
 * registration, while the page view registers its own factory because that factory also reads
 * scene fields into the new component.
 */
#include "effects/effect_components.h"

#include "effects/button_press.h"
#include "effects/halo_effect.h"
#include "effects/page_view.h"
#include "effects/particle_replay.h"
#include "effects/standalone_effects.h"
#include "platform/component_registry.h"

namespace teeter {

void registerEffectComponents() {
  platform::registerSimpleComponentType<FontEffect>("FontEffect");
  platform::registerSimpleComponentType<ColdAnim>("ColdAnim");
  platform::registerSimpleComponentType<btnClickScaleScript>("btnClickScaleScript");
  platform::registerSimpleComponentType<quanEffect>("quanEffect");
  platform::registerSimpleComponentType<EditParticleSystemInspector>("EditParticleSystemInspector");
  registerPageView();
}

}  // namespace teeter
