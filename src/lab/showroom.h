// Development scene "Showroom": drops every car one after another onto a row of tables under
// real physics, for reviewing the art and the colliders.
#pragma once

#include "platform/object.h"

namespace teeter {

class showroomScript : public platform::Component {
 public:
  void awake() override;
  void start() override;
  void update() override;

  // Scene objects, bound at creation.
  platform::ObjectRef pool;      // parent of the dropped cars
  platform::ObjectRef phyLayer;  // parent of the tables
  platform::ObjectRef progressRing;
  platform::ObjectRef caption;

  static constexpr int kTicksBetweenDrops = 12;
  int dropped() const { return dropped_; }

 private:
  void dropNext();
  int dropped_ = 0;
  int ticksUntilDrop_ = 30;
};

}  // namespace teeter
