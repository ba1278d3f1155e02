// Small components that show the engine layer at work in the log: a heartbeat
// on a timer (the scene format's example template) and a navigation walker.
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
