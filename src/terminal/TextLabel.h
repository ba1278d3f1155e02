// A text label of the interface: the text a console or panel shows. It counts
// as showing while its object is active and the label is enabled.
#pragma once
#include <string>

#include "platform/core/Component.h"

namespace game {

class TextLabel : public platform::Component {
  HC_COMPONENT(TextLabel, platform::Component)
 public:
  std::string text;
  bool IsShowing() const { return isActiveAndEnabled(); }
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
