#include "app/DemoComponents.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/SceneManager.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace app {

using namespace platform;

HC_REGISTER_COMPONENT(BootLoader)
HC_REGISTER_COMPONENT(Heartbeat)

void BootLoader::Register(TypeBuilder<BootLoader>& t) { t.routine("LoadDelay", &BootLoader::LoadDelay); }

void BootLoader::Start() { StartRoutine("LoadDelay", delay); }

Routine BootLoader::LoadDelay(float seconds) {
  co_await Wait(seconds);
  Log::Info(">>> Loading scene " + std::to_string(nextScene));
  SceneManager::LoadScene(nextScene);
}

void BootLoader::Fields(FieldVisitor& v) {
  v("nextScene", nextScene);
  v("delay", delay);
}

void Heartbeat::Update() {
  timer_ += Time::deltaTime();
  if (timer_ < interval) return;
  timer_ -= interval;
  ++beats;
  Vector3 p = transform().position();
  Log::Info(label + " beat " + std::to_string(beats) + " at (" + std::to_string(p.x) + ", " +
            std::to_string(p.y) + ", " + std::to_string(p.z) + ")");
}

void Heartbeat::Fields(FieldVisitor& v) {
  v("label", label);
  v("interval", interval);
  v("beats", beats);
}

}  // namespace app
