// Small components the bundled game scene uses to show the engine layer at
// work in the log: a heartbeat on a timer, animation receivers, a walker.
#pragma once
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace app {

// Logs "<label> beat <n>" every `interval` seconds of game time.
class Heartbeat : public platform::Component {
  HC_COMPONENT(Heartbeat, platform::Component)
  std::string label = "heartbeat";
  float interval = 1.0f;
  int beats = 0;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  float timer_ = 0;
};

}  // namespace app

namespace app {

// Receives the demo clips' events and starts a tween, so the bundled scene shows
// the animation and tween systems at work in the log.
class DemoAnimReceiver : public platform::Component {
  HC_COMPONENT(DemoAnimReceiver, platform::Component)
  static void Register(platform::TypeBuilder<DemoAnimReceiver>& t);
  void Start() override;
  int events = 0;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void Beat();
  void Footstep(int foot);
  void Value(float v);
  void Done(std::string what);
};

}  // namespace app

namespace app {

// Sends its object's navigation agent to `target` and logs when it arrives.
class DemoWalker : public platform::Component {
  HC_COMPONENT(DemoWalker, platform::Component)
  platform::Vector3 target;
  bool arrived = false;
  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace app
