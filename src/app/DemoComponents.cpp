/*
 * Heartbeat adds up frame time and logs a numbered beat with its position. DemoWalker hands its
 * target to the NavAgent on the same object in Start, then polls that agent in Update until it has
 * come to rest.
 */
#include "app/DemoComponents.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"

namespace app {

using namespace platform;

HC_REGISTER_COMPONENT(Heartbeat)
HC_REGISTER_COMPONENT(DemoWalker)

void Heartbeat::Update() {
  timer_ += Time::deltaTime();
  if (timer_ < interval) return;
  // Subtracting keeps the overshoot, so beats do not drift: with an interval of 1, a timer of 1.02
  // carries 0.02 over.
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

void DemoWalker::Start() {
  auto* agent = GetComponent<NavAgent>();
  bool ok = agent && agent->SetDestination(target);
  Log::Info(gameObject().name() + (ok ? ": walking" : ": cannot walk to its target"));
}

void DemoWalker::Update() {
  auto* agent = GetComponent<NavAgent>();
  if (arrived || !agent || !agent->hasPath()) return;
  // Both tests must hold, so passing close by at speed does not count as arriving.
  if (agent->remainingDistance() <= agent->stoppingDistance + 0.05f && agent->velocity().magnitude() < 0.1f) {
    arrived = true;
    Vector3 p = transform().position();
    Log::Info(gameObject().name() + ": arrived at (" + std::to_string(p.x) + ", " + std::to_string(p.z) + ")");
  }
}

void DemoWalker::Fields(FieldVisitor& v) {
  v("target", target);
  v("arrived", arrived);
}

}  // namespace app
