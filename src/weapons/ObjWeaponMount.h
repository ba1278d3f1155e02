// ObjWeaponMount: a fixed object that a single weapon sits on (a wall hook, a
// display stand).
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class ObjectTypeScript;
class WeaponType;

class ObjWeaponMount : public platform::Component {
  HC_COMPONENT(ObjWeaponMount, platform::Component)

  platform::Ref<ObjectTypeScript> objectType;

  static void Register(platform::TypeBuilder<ObjWeaponMount>& t);
  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;

  void PlaceWeapon(WeaponType* weapon, bool enableCollider);
  void WeaponIsRemovedReciecer(WeaponType* gun);
};

}  // namespace game
