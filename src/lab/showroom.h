// Development scene "Showroom": drops every car one after another onto a row of tables under
// real physics, for reviewing the art and the colliders.
#pragma once

#include "platform/object.h"

namespace teeter {

class showroomScript : public platform::Component {
 public:
  void start() override;
  void update() override;

  static constexpr int kCarCount = 36;
  static constexpr int kTicksBetweenDrops = 12;
  int dropped() const { return dropped_; }

 private:
  void dropNext();
  platform::GameObject* pool_ = nullptr;
  int dropped_ = 0;
  int ticksUntilDrop_ = 30;
};

}  // namespace teeter
