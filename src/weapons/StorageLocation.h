// The door or side compartment of a vehicle that opens onto a storage.
#pragma once

namespace game {

enum class StorageLocation { DriverDoorL = 0, PassengerDoorR = 1, RearDoor = 2, StorageLeft = 3, StorageRight = 4 };

}  // namespace game
