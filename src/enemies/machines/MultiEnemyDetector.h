// MultiEnemyDetector: the eye of a gun mount, a trigger volume on a child of the
// mount. It keeps the living bodies of the hunted side inside the volume and
// reports the nearest to the mount ("SetInitialTarget"), or the mount's own
// transform when none is left. Reports are debounced by one second of real time.
#pragma once
#include <cstdint>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class Collider;
}

namespace game {

class A_HitCollissions;

class MultiEnemyDetector : public platform::Component {
  HC_COMPONENT(MultiEnemyDetector, platform::Component)

  std::string targetTag = "Player";
  bool detectInsideVehicles = true;
  platform::Ref<platform::Transform> currentTarget;

  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  platform::Transform* GetNewTarget();
  void ResetDetections();

  // The bodies inside, in the order they came in.
  std::vector<platform::Transform*> Targets() const;
  bool Contains(const platform::Transform* body) const { return find(body) >= 0; }

 private:
  // A body inside the volume and the colliders of it that are inside: it
  // leaves when the last of them has left (a robot wears ten).
  struct Entry {
    platform::Ref<platform::Transform> body;
    std::vector<platform::Ref<platform::Collider>> colliders;
  };
  platform::Transform* entryFor(const A_HitCollissions& hit, bool onExit) const;
  bool onHuntedSide(const platform::Transform& body) const;
  bool staysTarget(const platform::Transform& body) const;
  platform::Transform* nearest();
  void sendNearest();
  void report();
  platform::Transform* parentTransform() const;
  int find(const platform::Transform* body) const;
  void clearEntries() { entries_.clear(); }

  std::vector<Entry> entries_;
  uint64_t sendTween_ = 0;
  uint64_t colliderTween_ = 0;
};

}  // namespace game
