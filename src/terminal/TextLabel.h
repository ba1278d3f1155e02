// A text label of the interface: the text a console or panel shows. It counts
// as showing while its object is active and the label is enabled. Screens fade
// it in and out through the alpha of its colour.
#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/math/Color.h"

namespace game {

class TextLabel : public platform::Component {
  HC_COMPONENT(TextLabel, platform::Component)
 public:
  std::string text;
  platform::Color color{1, 1, 1, 1};
  bool IsShowing() const { return isActiveAndEnabled(); }
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
