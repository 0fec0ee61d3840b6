// Component types of the presentation effects, by the names scene files use.
#pragma once

namespace teeter {

// Registers "FontEffect" and "ColdAnim".
void registerEffectComponents();

}  // namespace teeter
