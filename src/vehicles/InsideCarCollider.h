// InsideCarCollider: a collider inside a vehicle and the door or compartment
// whose opening switches it.
#pragma once
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/physics/Collider.h"
#include "weapons/StorageLocation.h"

namespace game {

struct InsideCarCollider {
  platform::Ref<platform::Collider> collider;
  StorageLocation storeLocation = StorageLocation::DriverDoorL;
  void Fields(platform::FieldVisitor& v) {
    v("collider", collider);
    v("storeLocation", storeLocation);
  }
};

}  // namespace game
