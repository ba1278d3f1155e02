// VehicleImpacts and VehicleWallCollisions.
#include "vehicles/VehicleImpacts.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/data/SceneData.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"

namespace game {

using namespace platform;

// Connects vehicle contacts to effects in two separate ways. VehicleImpacts listens to the parent
// controller between OnEnable and OnDisable and spawns the template chosen for each kind of
// impact. VehicleWallCollisions needs no controller: its own trigger contacts set a trigger on an
// animator found at Start.
HC_REGISTER_COMPONENT(VehicleImpacts)
HC_REGISTER_COMPONENT(VehicleWallCollisions)

void VehicleImpacts::OnEnable() {
  VehicleController* c = GetComponentInParent<VehicleController>();
  if (!c) return;
  controller_ = c;
  // The listener holds a Ref instead of a bare pointer, so an event that arrives when the
  // component is gone is ignored.
  Ref<VehicleImpacts> self(this);
  listener_ = c->AddImpactListener([self](VehicleImpact kind, Vector3 at) {
    VehicleImpacts* me = self.get();
    if (!me) return;
    switch (kind) {
      case VehicleImpact::Soft: me->PlaySoftImpactEffect(at); break;
      case VehicleImpact::Hard: me->PlayHardImpactEffect(at); break;
      case VehicleImpact::Drag: me->PlayDragEffect(at); break;
    }
  });
}

void VehicleImpacts::OnDisable() {
  // The id from OnEnable is what identifies the listener, so it is used before being cleared. If
  // no controller was found, there is nothing to remove.
  if (VehicleController* c = controller_.get()) c->RemoveImpactListener(listener_);
  controller_ = nullptr;
  listener_ = 0;
}

void VehicleImpacts::spawn(const std::string& effect, Vector3 at) {
  // An effect left empty or naming no known template is skipped, which lets a vehicle go without
  // some of its sparks.
  if (effect.empty() || !TemplateExists(effect)) return;
  InstantiateTemplate(effect, at, Quaternion::identity());
}

void VehicleImpacts::PlaySoftImpactEffect(Vector3 position) { spawn(impactSoftSparkEffect, position); }
void VehicleImpacts::PlayHardImpactEffect(Vector3 position) { spawn(impactHardSparkEffect, position); }
void VehicleImpacts::PlayDragEffect(Vector3 position) { spawn(dragSparkEffect, position); }

void VehicleImpacts::Fields(FieldVisitor& v) {
  v("impactSoftSparkEffect", impactSoftSparkEffect);
  v("impactHardSparkEffect", impactHardSparkEffect);
  v("dragSparkEffect", dragSparkEffect);
}

void VehicleWallCollisions::Start() { animator_ = GetComponentInParent<Animator>(); }

void VehicleWallCollisions::OnTriggerStay(Collider& other) {
  // Other layers are ignored. On layer 0 the trigger is set again on each stay call, not just on
  // first contact.
  if (other.gameObject().layer() != 0) return;
  if (Animator* a = animator_.get()) a->SetTrigger(animTriggerName);
  Log::Debug("VehicleWallCollisions on " + gameObject().name());
}

void VehicleWallCollisions::Fields(FieldVisitor& v) { v("animTriggerName", animTriggerName); }

}  // namespace game
