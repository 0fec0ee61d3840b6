// The trigger on every gold pickup: the first piece found overlapping it takes it, and it pays
// once however many pieces touch it.
#pragma once

#include "platform/object.h"
#include "platform/physics.h"

namespace teeter {

class coldScript : public platform::Component {
 public:
  void onTriggerStay2D(platform::Collider2D& other) override;
};

}  // namespace teeter
