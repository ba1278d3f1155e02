// Registration of the navigation geometry box.
#include "platform/nav/NavBox.h"
#include "platform/core/Fields.h"

namespace platform {
HC_REGISTER_COMPONENT(NavBox)

void NavBox::Fields(FieldVisitor& v) {
  v("center", center);
  v("size", size);
}
}  // namespace platform
