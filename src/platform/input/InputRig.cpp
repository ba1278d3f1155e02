/*
 * Decides whether a rig counts as on, from its enabled flag and object activity.
 */
#include "platform/input/InputRig.h"

#include "platform/core/GameObject.h"

namespace platform {

HC_REGISTER_COMPONENT(InputRig)

bool InputRig::isOn() const {
  if (!enabled()) return false;
  return !switchOffWhenInactive || gameObject().activeInHierarchy();
}

}  // namespace platform
