#include "platform/render/Light.h"

namespace platform {

HC_REGISTER_COMPONENT(Light)

}  // namespace platform
