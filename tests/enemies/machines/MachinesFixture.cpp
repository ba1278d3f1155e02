/*
 * Registers the recording component here, outside the header that the tests share.
 */
#include "enemies/machines/MachinesFixture.h"

namespace machines_test {
HC_REGISTER_COMPONENT(TargetLog)
}
