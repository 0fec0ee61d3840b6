// The boot scene's only component: it hands over to the main menu a tenth of a second after the
// game starts. The data tables are not loaded here; each loads on its first lookup.
#pragma once

#include "platform/object.h"

namespace teeter {

inline constexpr const char* kBootScene = "BootScene";
inline constexpr float kBootSeconds = 0.1f;

class blankScript : public platform::Component {
 public:
  void awake() override;
  void start() override;
  void enterMain();
};

}  // namespace teeter
