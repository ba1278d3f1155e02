/*
 * Registers the label component and passes its text and colour to the field visitor.
 */
#include "terminal/TextLabel.h"

#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(TextLabel)

void TextLabel::Fields(platform::FieldVisitor& v) { 
  v("text", text);
  v("color", color);
}

}  // namespace game
