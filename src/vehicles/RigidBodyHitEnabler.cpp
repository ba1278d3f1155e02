// RigidBodyHitEnabler: the 2 s real-time rest check and the body's removal
// and restoration.
#include "vehicles/RigidBodyHitEnabler.h"

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleEngineAudio.h"
#include "state/GameDataScript.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleSaveState.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(RigidBodyHitEnabler)

void RigidBodyHitEnabler::Register(TypeBuilder<RigidBodyHitEnabler>& t) {
  t.routine(routine::RestoreNextFrame, &RigidBodyHitEnabler::RestoreNextFrame);
}

void RigidBodyHitEnabler::Awake() {
  // Taken before ChangeDrag or an engine start can alter the drags, so RestoreRigidBody has the
  // first values. Without a body here, the defaults stay.
  if (auto* rb = GetComponent<Rigidbody>()) rB_massDragAngularDrag = {rb->mass(), rb->drag(), rb->angularDrag()};
}

// A body gets the full interval after enabling, for instance to roll out once StartEngine(false)
// has switched this component on.
void RigidBodyHitEnabler::OnEnable() { updateTimer = 0; }

Rigidbody* RigidBodyHitEnabler::liveBody() const {
  Rigidbody* rb = GetComponent<Rigidbody>();
  // Destroy takes effect at the end of the frame, so the lookup can still find a body that was
  // just removed; comparing it with removed_ hides it.
  return rb && rb != removed_.get() ? rb : nullptr;
}

void RigidBodyHitEnabler::Update() {
  // Real time, so a slowed-down game still puts resting bodies to sleep.
  updateTimer += Time::unscaledDeltaTime();
  if (updateTimer < kCheckSeconds) return;
  updateTimer = 0;
  restCheck();
}

void RigidBodyHitEnabler::restCheck() {
  Rigidbody* rb = liveBody();
  // A body already asleep stops here, which also keeps its pose from being saved again at each
  // check.
  if (!rb || rb->isKinematic()) return;
  if (rb->velocity().magnitude() >= kRestSpeed) return;
  rb->setIsKinematic(true);
  rb->setCollisionDetectionMode(CollisionDetectionMode::Discrete);
  // Lifts the freezes that StartEngine puts on a stopped vehicle with adjustable suspension; a
  // kinematic body holds still without them.
  rb->setConstraints(ConstraintsNone);
  // The first rest after the start is where the scene put the body: nothing to save.
  if (auto* save = GetComponent<VehicleSaveState>(); save && initialize) save->SaveTransform();
  initialize = true;
}

void RigidBodyHitEnabler::RemoveRigidBody() {
  Rigidbody* rb = liveBody();
  if (!rb) return;
  // Keeps the body from moving under physics for the rest of the frame, until the destruction
  // takes effect.
  rb->setIsKinematic(true);
  removed_ = rb;
  Destroy(rb);
}

void RigidBodyHitEnabler::RestoreRigidBody() {
  setEnabled(true);
  // A body removed this frame is still there until the frame ends.
  if (removed_ && GetComponent<Rigidbody>() == removed_.get()) {
    // Settings written to the dying body would be lost with it. The routine calls this method
    // again a frame later, when the old body is gone and a new one can be added.
    StartRoutine(routine::RestoreNextFrame);
    return;
  }
  Rigidbody* rb = GetComponent<Rigidbody>();
  // A body that was not removed is reused and gets the same reset, which overrides any drags set
  // through ChangeDrag.
  if (!rb) rb = gameObject().AddComponent<Rigidbody>();
  rb->setIsKinematic(false);
  rb->setCollisionDetectionMode(GameDataScript::activeCollisionType);
  rb->setMass(rB_massDragAngularDrag.x);
  rb->setDrag(rB_massDragAngularDrag.y);
  rb->setAngularDrag(rB_massDragAngularDrag.z);
}

Routine RigidBodyHitEnabler::RestoreNextFrame() {
  co_await NextFrame();
  RestoreRigidBody();
}

void RigidBodyHitEnabler::ChangeDrag(float drag, float angularDrag) {
  if (Rigidbody* rb = liveBody()) {
    rb->setDrag(drag);
    rb->setAngularDrag(angularDrag);
  }
}

void RigidBodyHitEnabler::EnableHitSoundsForInactiveVehicles() {
  auto* controller = GetComponent<VehicleController>();
  auto* audio = GetComponent<VehicleEngineAudio>();
  // A running engine is left alone, because the lines below would silence its source.
  if (!controller || !audio || controller->engineRunning) return;
  audio->setEnabled(true);
  audio->engineSourceEnabled = false;
}

void RigidBodyHitEnabler::Fields(FieldVisitor& v) {
  v("rB_massDragAngularDrag", rB_massDragAngularDrag);
  v("updateTimer", updateTimer);
  v("initialize", initialize);
}

void RigidBodyHitEnabler::RuntimeState(FieldVisitor& v) const {
  bool kinematic = false;
  // False stands both for a moving body and for having none.
  if (Rigidbody* rb = liveBody()) kinematic = rb->isKinematic();
  v("bodyKinematic", kinematic);
}

}  // namespace game
