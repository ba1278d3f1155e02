/*
 * Runs one scripted object on a clock that begins in Start, which also places it at walkFrom.
 * Update makes a single attempt at taking a weapon once takeAt has passed, and from walkAt on
 * moves the object towards walkTo. The two steps do not depend on each other, so a take that finds
 * no weapon does not hold up the walk.
 */
#include "app/ArmoryDriver.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "weapons/WeaponStorage.h"
#include "weapons/WeaponType.h"

namespace app {

using namespace platform;

HC_REGISTER_COMPONENT(ArmoryDriver)

void ArmoryDriver::Start() {
  started_ = Time::time();
  transform().setPosition(walkFrom);
}

void ArmoryDriver::take() {
  // Set before the checks, so a missing rack or an empty slot uses up the one attempt instead of
  // being tried again each frame.
  hasTaken = true;
  game::WeaponStorage* storage = rack.get();
  if (!storage || takeSlot < 0 || takeSlot >= static_cast<int>(storage->positions.size()) ||
      !storage->positions[takeSlot])
    return;
  game::WeaponType* weapon = game::WeaponStorage::SlotWeapon(*storage->positions[takeSlot]);
  if (!weapon) return;
  // As the player's pick-up does it: the rack is told, then the weapon changes hands.
  weapon->SendWeaponRemovedMessage();
  weapon->transform().SetParent(&transform(), false);
  weapon->SetWeaponUser(&transform());
  Log::Info(gameObject().name() + " took " + weapon->GetCleanName() + " from " + storage->gameObject().name());
}

void ArmoryDriver::Update() {
  float t = Time::time() - started_;
  if (!hasTaken && t >= takeAt) take();
  if (t < walkAt) return;
  Vector3 p = Vector3::MoveTowards(transform().position(), walkTo, walkSpeed * Time::deltaTime());
  transform().setPosition(p);
}

void ArmoryDriver::Fields(FieldVisitor& v) {
  v("rack", rack);
  v("takeSlot", takeSlot);
  v("takeAt", takeAt);
  v("walkFrom", walkFrom);
  v("walkTo", walkTo);
  v("walkAt", walkAt);
  v("walkSpeed", walkSpeed);
  v("hasTaken", hasTaken);
}

}  // namespace app
