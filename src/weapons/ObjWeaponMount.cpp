// ObjWeaponMount: the weapon is held still on the mount, posed by its kind.
#include "weapons/ObjWeaponMount.h"

#include "interaction/ObjectTypeScript.h"
#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "weapons/WeaponType.h"

namespace game {

using namespace platform;

// Fixes a weapon to the mount: PlaceWeapon takes away its physics body, makes it a child of the
// mount, poses it by kind and sets its tag, layer and colliders. Awake only looks up the
// ObjectTypeScript on the same object. The removal message just writes a log line, as the mount
// keeps no record of the weapon it holds.
HC_REGISTER_COMPONENT(ObjWeaponMount)

void ObjWeaponMount::Register(TypeBuilder<ObjWeaponMount>& t) {
  t.handler(message::WeaponIsRemoved, &ObjWeaponMount::WeaponIsRemovedReciecer);
}

void ObjWeaponMount::Awake() { objectType = GetComponent<ObjectTypeScript>(); }

void ObjWeaponMount::PlaceWeapon(WeaponType* weapon, bool enableCollider) {
  if (!weapon) return;
  if (auto* rb = weapon->GetComponent<Rigidbody>()) {
    // Made inert before Destroy, so the body cannot move the weapon should it outlive this call.
    rb->setIsKinematic(true);
    rb->setUseGravity(false);
    Destroy(rb);
  }
  Transform& t = weapon->transform();
  t.SetParent(&transform(), false);
  // Set after parenting, since these poses are local to the mount: a pistol sits 0.6 along its z
  // axis, turned half round.
  if (weapon->weaponType == WeaponKind::Pistol) {
    t.setLocalPosition({0, 0, 0.6f});
    t.setLocalRotation(Quaternion::Euler(0, 180, 0));
  } else if (weapon->weaponType == WeaponKind::Blade) {
    t.setLocalPosition({0, 0.1f, 0.6f});
    t.setLocalRotation(Quaternion::Euler(0, -90, 90));
  } else {
    t.setLocalPosition(Vector3::zero());
    t.setLocalRotation(Quaternion::identity());
  }
  weapon->gameObject().setTag(tag::ObjectTag);
  weapon->gameObject().setLayer(layer::LooseObject);
  weapon->EnableColliders(enableCollider);
}

void ObjWeaponMount::WeaponIsRemovedReciecer(WeaponType*) { Log::Info("WeaponIsRemovedReciecer "); }

void ObjWeaponMount::Fields(FieldVisitor& v) { v("objectType", objectType); }

}  // namespace game
