// ObjectMiniMarkers: on a child of the player, a sphere trigger that puts a
// small marker over every loose interactable object coming into range, for a
// few seconds, and collects anew while the player holds action button 1.
#pragma once
#include <vector>
#include "platform/core/Ref.h"
#include "interaction/MiniMarkerSphere.h"

namespace game {

class ObjectMiniMarkers : public MiniMarkerSphere {
  HC_COMPONENT(ObjectMiniMarkers, MiniMarkerSphere)

  struct MiniMarkerSub : MarkerWidget {
    platform::Ref<platform::GameObject> obj;
  };

  float timeOutSec = 3;
  float timeOutCounter = 0;
  std::vector<MiniMarkerSub> markerList;

  void ClearAllMarkers() override;

  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void OnTriggerExit(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<ObjectMiniMarkers>& t);
};

}  // namespace game
