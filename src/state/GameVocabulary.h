// The names every part of the game shares: the layers and tags of
// assets/project.json, how the player is recognised, the messages sent by name
// from one component to another, the routines started by name, and the weapon
// kinds. Spellings are the
// game's own ("WeaponIsRemovedReciecer" included): stored scenes and clip
// events use them.
#pragma once
#include <cstdint>
#include <utility>

namespace platform {
class GameObject;
}

namespace game {

// Layers, by their number in assets/project.json.
namespace layer {
inline constexpr int Default = 0;
inline constexpr int TransparentFX = 1;
inline constexpr int IgnoreRaycast = 2;
inline constexpr int Water = 4;
inline constexpr int UI = 5;
inline constexpr int PlayerBody = 8;
inline constexpr int RobotBody = 9;
inline constexpr int Buildings = 10;
inline constexpr int StunVolume = 12;
inline constexpr int Vehicles = 14;
inline constexpr int LooseObject = 16;
inline constexpr int IgnorePlayer = 17;  // loose objects the player passes through for a while
inline constexpr int IgnoreRobots = 18;  // loose objects the robots pass through for a while
inline constexpr int Walker = 20;
inline constexpr int HologramLines = 23;

constexpr int Bit(int layerIndex) { return 1 << layerIndex; }
}  // namespace layer

// Every named layer with its name in the project file.
inline constexpr std::pair<const char*, int> kNamedLayers[] = {
    {"Default", layer::Default},         {"TransparentFX", layer::TransparentFX},
    {"Ignore Raycast", layer::IgnoreRaycast}, {"Water", layer::Water},
    {"UI", layer::UI},                   {"PlayerBody", layer::PlayerBody},
    {"RobotBody", layer::RobotBody},     {"Buildings", layer::Buildings},
    {"StunVolume", layer::StunVolume},   {"Vehicles", layer::Vehicles},
    {"LooseObject", layer::LooseObject}, {"IgnorePlayer", layer::IgnorePlayer},
    {"IgnoreRobots", layer::IgnoreRobots}, {"Walker", layer::Walker},
    {"HologramLines", layer::HologramLines},
};

// Tags, as assets/project.json lists them.
namespace tag {
inline constexpr const char* EnemyBot = "EnemyBot";
inline constexpr const char* Player = "Player";
inline constexpr const char* NeutralTag = "NeutralTag";
inline constexpr const char* DeadTag = "DeadTag";
inline constexpr const char* ObjectTag = "ObjectTag";
inline constexpr const char* AmmoSupply = "AmmoSupply";
inline constexpr const char* AI_Senses = "AI_Senses";
inline constexpr const char* VehicleTag = "VehicleTag";
inline constexpr const char* EffectStun = "EffectStun";
inline constexpr const char* JumpObstacle = "JumpObstacle";
inline constexpr const char* SurfaceSoft = "SurfaceSoft";
inline constexpr const char* SurfaceMedium = "SurfaceMedium";
inline constexpr const char* SurfaceHard = "SurfaceHard";
inline constexpr const char* Untagged = "Untagged";
inline constexpr const char* MainCamera = "MainCamera";

inline constexpr const char* kAll[] = {EnemyBot,     Player,      NeutralTag,    DeadTag,     ObjectTag,
                                       AmmoSupply,   AI_Senses,   VehicleTag,    EffectStun,  JumpObstacle,
                                       SurfaceSoft,  SurfaceMedium, SurfaceHard, Untagged,    MainCamera};
}  // namespace tag

// The player. Its body is the one on layer::PlayerBody (hits, drops, save
// points and areas test that); the object named kMainPlayerName is the one the
// save data keeps; other objects tagged tag::Player are the player's side.
inline constexpr const char* kMainPlayerName = "MainPlayer";
bool IsPlayerBody(const platform::GameObject& go);

// Messages one component sends to another by name (SendMessage), each with
// the handler name its receivers register.
namespace message {
inline constexpr const char* WeaponIsRemoved = "WeaponIsRemovedReciecer";
inline constexpr const char* UpdateWeapons = "UpdateWeaponsReciever";
inline constexpr const char* SetAbilities = "SetAbilitiesReciever";
inline constexpr const char* SetBulletTravelDistance = "SetBulletTravelDistance";
inline constexpr const char* HitPushBackAnim = "HitPushBackAnim";
inline constexpr const char* HitBodyPartsAnim = "HitBodyPartsAnimRoutine";
inline constexpr const char* BodyGroundHitAnim = "BodyGroundHitAnimRoutine";
// Sent by a vehicle's part damage model as its cabin or lights are destroyed.
inline constexpr const char* SetCabinOpen = "SetCabinOpen";
inline constexpr const char* SetFrontLightsNG = "SetFrontLightsNG";
inline constexpr const char* SetRearLightsNG = "SetRearLightsNG";
// A destroyed part's callback that turns a walker (or a robot) into a wreck.
inline constexpr const char* SetAsImmobile = "SetAsImmobile";
}  // namespace message

// Routines components start on themselves by name: each registers its routine
// under one of these and starts it with the same constant.
namespace routine {
inline constexpr const char* AddImpulseForce = "AddImpulseForce";
inline constexpr const char* AddToDropListForSavingRoutine = "AddToDropListForSavingRoutine";
inline constexpr const char* AddTorqueForce = "AddTorqueForce";
inline constexpr const char* AnimSoundJumpLandingDelay = "AnimSoundJumpLandingDelay";
inline constexpr const char* AnimatorOffDelay = "AnimatorOffDelay";
inline constexpr const char* BypassImmobilizationRoutine = "BypassImmobilizationRoutine";
inline constexpr const char* CheckForWeaponOnHandDelay = "CheckForWeaponOnHandDelay";
inline constexpr const char* CloseDoorLDelay = "CloseDoorLDelay";
inline constexpr const char* DelayNPCAgentEnable = "DelayNPCAgentEnable";
inline constexpr const char* DelayPButtonDeActivate = "DelayPButtonDeActivate";
inline constexpr const char* DelayPlayerControlEnable = "DelayPlayerControlEnable";
inline constexpr const char* DestroyDelayRoutine = "DestroyDelayRoutine";
inline constexpr const char* DestroyEffectDelay = "DestroyEffectDelay";
inline constexpr const char* DestroyWhenNoHit = "DestroyWhenNoHit";
inline constexpr const char* DestroyedTorsoRoutine = "DestroyedTorsoRoutine";
inline constexpr const char* DisableAnimationSync = "DisableAnimationSync";
inline constexpr const char* DisableRagdollPoseRoutine = "DisableRagdollPoseRoutine";
inline constexpr const char* DriveRoutine = "DriveRoutine";
inline constexpr const char* EjectDriverRoutine = "EjectDriverRoutine";
inline constexpr const char* EnableCollidersDelayRoutine = "EnableCollidersDelayRoutine";
inline constexpr const char* EnableCollidersRealtime = "EnableCollidersRealtime";
inline constexpr const char* EnableRagdollDelay = "EnableRagdollDelay";
inline constexpr const char* EnableThrowHitDamageRoutine = "EnableThrowHitDamageRoutine";
inline constexpr const char* EndRoutine = "EndRoutine";
inline constexpr const char* FallDownRagdollDelay = "FallDownRagdollDelay";
inline constexpr const char* FallHitColliderDisable = "FallHitColliderDisable";
inline constexpr const char* FinishEnter = "FinishEnter";
inline constexpr const char* FreezePositionRoutine = "FreezePositionRoutine";
inline constexpr const char* GetUpFromRagdollRoutine = "GetUpFromRagdollRoutine";
inline constexpr const char* GunShakeReset = "GunShakeReset";
inline constexpr const char* HitAnimFallBackRoutine = "HitAnimFallBackRoutine";
inline constexpr const char* HitFallBackfromJumpAnimDelay = "HitFallBackfromJumpAnimDelay";
inline constexpr const char* IgnoreAILayerRoutine = "IgnoreAILayerRoutine";
inline constexpr const char* IgnorePlayerLayerRoutine = "IgnorePlayerLayerRoutine";
inline constexpr const char* IgnorePlayerUntilKinematicRoutine = "IgnorePlayerUntilKinematicRoutine";
inline constexpr const char* Initialization = "Initialization";
inline constexpr const char* InitializationDelayRoutine = "InitializationDelayRoutine";
inline constexpr const char* Initialize = "Initialize";
inline constexpr const char* InitializeDelay = "InitializeDelay";
inline constexpr const char* KillLegLDelay = "KillLegLDelay";
inline constexpr const char* LegsImmobileReCheckRoutine = "LegsImmobileReCheckRoutine";
inline constexpr const char* LightsOffDelay = "LightsOffDelay";
inline constexpr const char* LightsOnDelay = "LightsOnDelay";
inline constexpr const char* LiveTorsoReset = "LiveTorsoReset";
inline constexpr const char* LoadInitialDataDelay = "LoadInitialDataDelay";
inline constexpr const char* LoadInitialWeaponsDelay = "LoadInitialWeaponsDelay";
inline constexpr const char* LoadLimbDropsDelay = "LoadLimbDropsDelay";
inline constexpr const char* LoadMainSceneRoutine = "LoadMainSceneRoutine";
inline constexpr const char* LoadWeaponDropsRoutine = "LoadWeaponDropsRoutine";
inline constexpr const char* LocalDeathDelay = "LocalDeathDelay";
inline constexpr const char* MoveEvadeTimer = "MoveEvadeTimer";
inline constexpr const char* PlayCrawlDragDelay = "PlayCrawlDragDelay";
inline constexpr const char* PlayDeathSoundDelay = "PlayDeathSoundDelay";
inline constexpr const char* PlayRestSoundDelay = "PlayRestSoundDelay";
inline constexpr const char* PlaySoundDelay = "PlaySoundDelay";
inline constexpr const char* RagdollOnLanding = "RagdollOnLanding";
inline constexpr const char* ReadyToWakeUpFromStunRoutine = "ReadyToWakeUpFromStunRoutine";
inline constexpr const char* ResetAnimatorSpeed = "ResetAnimatorSpeed";
inline constexpr const char* ResetAudioPitch = "ResetAudioPitch";
inline constexpr const char* RestoreLifeDelayRoutine = "RestoreLifeDelayRoutine";
inline constexpr const char* RestoreNextFrame = "RestoreNextFrame";
inline constexpr const char* SaveBodyLifeAndPosRoutine = "SaveBodyLifeAndPosRoutine";
inline constexpr const char* SaveDataCommitRoutine = "SaveDataCommitRoutine";
inline constexpr const char* SetAsInitialized = "SetAsInitialized";
inline constexpr const char* SetInitialization = "SetInitialization";
inline constexpr const char* SetLimbForReplacement = "SetLimbForReplacement";
inline constexpr const char* SetObjectTagDelay = "SetObjectTagDelay";
inline constexpr const char* SetTorsoAsDamageRoutine = "SetTorsoAsDamageRoutine";
inline constexpr const char* SettleAfterLoad = "SettleAfterLoad";
inline constexpr const char* ShootGunInterval = "ShootGunInterval";
inline constexpr const char* ShootRoutine = "ShootRoutine";
inline constexpr const char* ShowLimbsDelay = "ShowLimbsDelay";
inline constexpr const char* SprintInertiaToggle = "SprintInertiaToggle";
inline constexpr const char* StartActivation = "StartActivation";
inline constexpr const char* StartupHoldDelay = "StartupHoldDelay";
inline constexpr const char* TemporaryDisableControls = "TemporaryDisableControls";
inline constexpr const char* ToggleAimingButtonFalseDelay = "ToggleAimingButtonFalseDelay";
inline constexpr const char* UpdateStorageDelay = "UpdateStorageDelay";
inline constexpr const char* WakeUpCollidingBodiesRoutine = "WakeUpCollidingBodiesRoutine";
// The walker.
inline constexpr const char* EnableEmmissionMeshDelay = "EnableEmmissionMeshDelay";
inline constexpr const char* PlayBoostersEnd = "PlayBoostersEnd";
inline constexpr const char* PlayEngineSoundDelay = "PlayEngineSoundDelay";
inline constexpr const char* PlayFootstepDelay = "PlayFootstepDelay";
inline constexpr const char* PlayMotorGearDelay = "PlayMotorGearDelay";
inline constexpr const char* ResetDriverDelayRoutine = "ResetDriverDelayRoutine";
inline constexpr const char* StopEngineSoundDelay = "StopEngineSoundDelay";
inline constexpr const char* UnmuteDelay = "UnmuteDelay";
}  // namespace routine

// Weapon kinds, as stored in the weapon's `weaponType` field.
enum class WeaponKind : int { Unarmed = 0, Blade = 1, Pistol = 2, Rifle = 3, Heavy = 4 };  // Heavy: the robots' query only
enum class ShotKind : int { Single = 0, Automatic = 1 };
enum class ScopeKind : int { None = 0, Short = 1, Long = 2 };

}  // namespace game
