// Registration of the test event recorder.
#include "PhysicsFixture.h"

namespace platform::testing {
HC_REGISTER_COMPONENT(EventRecorder)
}
