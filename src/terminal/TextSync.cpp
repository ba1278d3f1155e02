/*
 * Both components copy values in LateUpdate from a source to a label, and do nothing while either
 * reference is missing.
 */
#include "terminal/TextSync.h"

#include "platform/core/Fields.h"

namespace game {

HC_REGISTER_COMPONENT(TextColorSync)
HC_REGISTER_COMPONENT(TextShadowSync)

void TextColorSync::Fields(platform::FieldVisitor& v) {
  v("image", image);
  v("text", text);
  v("syncAlphaOnly", syncAlphaOnly);
  v("defaultAlpha", defaultAlpha);
}

void TextColorSync::Start() {
  if (text) defaultAlpha = text->color.a;
}

void TextColorSync::LateUpdate() {
  if (!image || !text) return;
  if (syncAlphaOnly) {
    // Alpha is switched, not scaled: with a default of 0.8, an image at 0.3 gives 0.8 and one at 0
    // hides the text.
    text->color.a = image->color.a != 0 ? defaultAlpha : 0;
    return;
  }
  text->color = image->color;
}

void TextShadowSync::Fields(platform::FieldVisitor& v) {
  v("sourceText", sourceText);
  v("shadowText", shadowText);
}

void TextShadowSync::LateUpdate() {
  if (!sourceText || !shadowText) return;
  if (shadowText->text != sourceText->text) shadowText->text = sourceText->text;
  shadowText->color.a = sourceText->color.a;
}

}  // namespace game
