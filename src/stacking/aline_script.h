// The guide line under the hovering piece: a sliced sprite sized by the field.
#pragma once

#include "platform/object.h"

namespace teeter {

class alineScript : public platform::Component {
 public:
  // Sets the drawn size of the object's sprite renderer, world units.
  void changeSize(float width, float height);
};

}  // namespace teeter
