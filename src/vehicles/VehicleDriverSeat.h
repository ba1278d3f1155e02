// What the wheeled-vehicle and walker controllers do alike with their driver:
// the life test, the body a driver gets back on leaving, the vehicle's tag,
// marker and saved pose on a change of driver, and the engine's noise tag.
#pragma once
#include <string>

namespace platform {
class Component;
class GameObject;
}

namespace game {

class SoundSensingFlags;

namespace driver_seat {

inline constexpr float kAliveDriverMass = 33;
inline constexpr float kEngineTagSeconds = 0.75f;
inline constexpr float kEngineTagLifetime = 2;

// A driver without a life record counts as alive unless tagged dead.
bool IsAlive(const platform::GameObject* driver);
// The leaving driver's rigid body comes back: held upright and kinematic
// while alive, free for a dead one to fall.
void GiveBackBody(platform::GameObject& driver, bool alive);
// The vehicle takes the driver's side (tag and map marker) or goes back to
// "VehicleTag", and a saver on it stores the pose.
void MarkDriver(platform::Component& vehicle, platform::GameObject* driver);
// Every 0.75 s of scaled time, "SoundTagEngine-" plus the vehicle's name.
void PlaceEngineTag(platform::Component& vehicle, SoundSensingFlags* flags, float& timer, float radius);

}  // namespace driver_seat
}  // namespace game
