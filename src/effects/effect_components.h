// Component types of the presentation effects, by the names scene files use.
#pragma once

namespace teeter {

// Registers "FontEffect", "ColdAnim", "btnClickScaleScript", "quanEffect",
// "EditParticleSystemInspector" and "PageView".
void registerEffectComponents();

}  // namespace teeter
