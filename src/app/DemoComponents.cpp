#include "app/DemoComponents.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavAgent.h"
#include "platform/tween/Tween.h"

namespace app {

using namespace platform;

HC_REGISTER_COMPONENT(Heartbeat)
HC_REGISTER_COMPONENT(DemoAnimReceiver)
HC_REGISTER_COMPONENT(DemoWalker)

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

void DemoAnimReceiver::Register(TypeBuilder<DemoAnimReceiver>& t) {
  t.handler("AnimIdleBreath", &DemoAnimReceiver::Beat);
  t.handler("AnimFootstep", &DemoAnimReceiver::Footstep);
  t.handler("AnimJumpLift", &DemoAnimReceiver::Value);
  t.handler("AnimJumpLanding", &DemoAnimReceiver::Beat);
  t.handler("EnableMeleeCollisionHR", &DemoAnimReceiver::Value);
  t.handler("AnimAttackDone", &DemoAnimReceiver::Done);
}

void DemoAnimReceiver::Start() {
  if (auto* a = GetComponent<Animator>()) a->SetFloat("ForwardMove", 1);
  std::string who = gameObject().name();
  Tween::Scale(gameObject(), {1.5f, 1.5f, 1.5f}, 2.0f)
      .setEase(Ease::OutBack)
      .setOnComplete([who] { Log::Info(who + ": demo tween done"); });
}

void DemoAnimReceiver::Beat() {
  ++events;
  Log::Info(gameObject().name() + ": anim beat");
}
void DemoAnimReceiver::Footstep(int foot) {
  ++events;
  Log::Info(gameObject().name() + ": footstep " + std::to_string(foot));
}
void DemoAnimReceiver::Value(float v) {
  ++events;
  Log::Info(gameObject().name() + ": anim value " + std::to_string(v));
}
void DemoAnimReceiver::Done(std::string what) {
  ++events;
  Log::Info(gameObject().name() + ": attack done " + what);
}
void DemoAnimReceiver::Fields(FieldVisitor& v) { v("events", events); }

void DemoWalker::Start() {
  auto* agent = GetComponent<NavAgent>();
  bool ok = agent && agent->SetDestination(target);
  Log::Info(gameObject().name() + (ok ? ": walking" : ": cannot walk to its target"));
}

void DemoWalker::Update() {
  auto* agent = GetComponent<NavAgent>();
  if (arrived || !agent || !agent->hasPath()) return;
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
