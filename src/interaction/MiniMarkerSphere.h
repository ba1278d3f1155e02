// What the player's two mini-marker spheres (object markers and stun timers)
// do alike: the neighbours found at start, the camera a marker is drawn with,
// the screen placement of a marker widget, the re-collection of everything
// inside the sphere, and the clearing on entering or leaving a vehicle and
// while looking through a scope.
#pragma once
#include <cstdint>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/math/Vector.h"

namespace platform {
class Camera;
class Collider;
class GameObject;
class SphereCollider;
}

namespace game {

class OSD_toggleButtons;
class ZK_PlayerControls;

class MiniMarkerSphere : public platform::Component {
  HC_COMPONENT(MiniMarkerSphere, platform::Component)

 protected:
  // One marker widget; the entries of both spheres hold one.
  struct MarkerWidget {
    platform::Ref<platform::GameObject> markerUI;
    // Hides and destroys the widget.
    void Disable();
  };

  platform::Ref<ZK_PlayerControls> playerControl;  // on the parent
  platform::Ref<OSD_toggleButtons> screenUI;
  platform::Ref<platform::SphereCollider> sCollider;
  float colliderRadius = 0;
  bool drivingReset = false;  // the markers were cleared for the current drive
  uint64_t recollectTween = 0;

  // Hides every widget, empties the set and collects anew after 2 s.
  virtual void ClearAllMarkers() = 0;
  // Shrinks the sphere to nothing and, after `delay` s of scaled time, back to
  // its radius, so everything inside enters anew.
  void ResetColliderRoutine(float delay);
  // A new widget copied from the HUD's template, or none without a HUD.
  platform::GameObject* NewWidget() const;
  // Clears every marker on the first frame of driving, the first after it,
  // and every frame through a scope.
  void ClearWhenDue();
  // The vehicle camera while driving, else the main camera.
  platform::Camera* ActiveCamera() const;
  // Shows the widget at the world point's place on the HUD canvas when the
  // point is in front of the camera; hides it when behind.
  void Place(platform::GameObject& widget, platform::Vector3 world, const platform::Camera* cam) const;

  // Disables and removes the first entry that `matches`; whether one did.
  template <class List, class Match>
  static bool DropFirst(List& list, Match matches) {
    for (auto it = list.begin(); it != list.end(); ++it)
      if (matches(*it)) {
        it->Disable();
        list.erase(it);
        return true;
      }
    return false;
  }
  template <class List>
  void DropAll(List& list) {
    if (list.empty()) return;
    ResetColliderRoutine(2);
    for (auto& entry : list) entry.Disable();
    list.clear();
  }

  void Start() override;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
