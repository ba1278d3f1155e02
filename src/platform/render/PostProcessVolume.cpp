/*
 * Registers PostProcessVolume as a component; its state lives in the header.
 */
#include "platform/render/PostProcessVolume.h"

namespace platform {

HC_REGISTER_COMPONENT(PostProcessVolume)

}  // namespace platform
