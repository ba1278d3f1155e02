/*
 * Tints a graphic from a touch button's state by recomputing the colour in every LateUpdate, so a
 * colour set elsewhere on that graphic lasts only until then.
 */
#include "platform/input/TouchButtonColors.h"

#include "platform/core/GameObject.h"
#include "platform/input/TouchControls.h"
#include "platform/ui/Graphics.h"

namespace platform {

HC_REGISTER_COMPONENT(TouchButtonColors)

void TouchButtonColors::Fields(FieldVisitor& v) {
  v("button", button);
  v("target", target);
  v("neutralColor", neutralColor);
  v("pressedColor", pressedColor);
  v("toggledColor", toggledColor);
}

void TouchButtonColors::Awake() {
  // References already set are kept; only empty ones are looked up on this object.
  if (!button) button = GetComponent<TouchButton>();
  if (!target) target = GetComponent<Graphic>();
}

Color TouchButtonColors::currentColor() const {
  // Without a button the neutral colour applies.
  const TouchButton* b = button.get();
  if (b && b->pressed()) return pressedColor;
  if (b && b->toggleState()) return toggledColor;
  return neutralColor;
}

void TouchButtonColors::LateUpdate() {
  if (Graphic* g = target.get()) g->color = currentColor();
}

}  // namespace platform
