// The player's entry, exit and pull-up clips call these: they seat the player,
// hand it to the vehicle's controller, switch the control layout and take it
// out again.
#include <cmath>

#include "body/HumanoidDamageSys.h"
#include "interaction/InteractionLinks.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/PlayerInteractions.h"
#include "platform/anim/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Rigidbody.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ZK_PlayerControls.h"
#include "player/abilities/PlayerPowerUps.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/sound/PlayerSoundEffects.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameVocabulary.h"
#include "vehicles/VehicleCFInput.h"
#include "vehicles/VehicleHitAndRunCollissions.h"
#include "vehicles/VehicleObjectTransporter.h"
#include "vehicles/walker/VehiclePedCFinput.h"

namespace game {

using namespace platform;

namespace {
// Takes the player into a vehicle, out of it, and through pulling an overturned one upright, one
// clip event at a time. Entry has two stages: a reposition handler marks the player as driving,
// sets it as driver and places it at an entrance, then a start handler parents it to the seat and
// starts the engine. The exit handlers reverse this through PlayerGetOutVehicleUnParent. These
// steps use the vehicle that Dispatch cached earlier, and most do nothing without one. Pulling up
// slows the animator first, then applies the force, restores the speed and checks shortly
// afterwards whether the arms come off.
constexpr int kLeftArm = 2, kRightArm = 3;
constexpr int kBothSidesVehicle = 2;  // a wheeled vehicle entered from either side

// The player's capsule mover and navigation obstacle, both off while inside.
void setMoverCollision(GameObject& player, bool on) {
  // Used alone while the player is still climbing in, when only the mover's collisions need to be
  // off.
  if (auto* mover = player.GetComponent<CharacterMover>()) mover->setDetectCollisions(on);
}
// Adds the navigation obstacle to the mover. Turned off on sitting down and on again when leaving,
// so the two must stay paired.
void setBodyPresence(GameObject& player, bool on) {
  setMoverCollision(player, on);
  if (auto* obstacle = player.GetComponent<NavObstacle>()) obstacle->setEnabled(on);
}
}  // namespace

// The names have to match the clip events letter for letter, including the spelling of
// "RePosistionPlayerLadderOnVehicle".
void PlayerInteractions::RegisterVehicleHandlers(TypeBuilder<PlayerInteractions>& t) {
  t.handler("RePositionPlayerOnVehicleChair", &PlayerInteractions::RePositionPlayerOnVehicleChair);
  t.handler("RePositionPlayerDriverOnVehicle", &PlayerInteractions::RePositionPlayerDriverOnVehicle);
  t.handler("RePositionPlayerPassengerOnVehicle", &PlayerInteractions::RePositionPlayerPassengerOnVehicle);
  t.handler("StartDriveMode", &PlayerInteractions::StartDriveMode);
  t.handler("RePosistionPlayerLadderOnVehicle", &PlayerInteractions::RePosistionPlayerLadderOnVehicle);
  t.handler("StartWalkerPilotMode", &PlayerInteractions::StartWalkerPilotMode);
  t.handler("UnfollowTorso", &PlayerInteractions::UnfollowTorso);
  t.handler("IsExitingVehicle", &PlayerInteractions::IsExitingVehicle);
  t.handler("EndDriveMode", &PlayerInteractions::EndDriveMode);
  t.handler("EndDriveModeEject", &PlayerInteractions::EndDriveModeEject);
  t.handler("EndWalkerPilotMode", &PlayerInteractions::EndWalkerPilotMode);
  t.handler("CloseCarDoorOutside", &PlayerInteractions::CloseCarDoorOutside);
  t.handler("SlowDownAnimation", &PlayerInteractions::SlowDownAnimation);
  t.handler("SlowDownAnimationValue", &PlayerInteractions::SlowDownAnimationValue);
  t.handler("PullUpVehicle", &PlayerInteractions::PullUpVehicle);
}

// Copies position and rotation once, without parenting. A missing marker leaves the player where
// it stands.
void PlayerInteractions::placeAt(const Transform* at) {
  if (!at) return;
  transform().setPosition(at->position());
  transform().setRotation(at->rotation());
}

// First stage of entering a wheeled vehicle, shared by the chair and driver handlers. It does not
// parent the player; StartDriveMode does that later.
void PlayerInteractions::seatOnWheeledVehicle() {
  VehicleCFInput* car = cachedWheeledVehicle.get();
  if (!car) return;
  // A kinematic body is not moved by forces or contacts, so the vehicle holds still while the
  // player is being placed against it.
  if (auto* rb = car->GetComponent<Rigidbody>(); rb && !rb->isKinematic()) rb->setIsKinematic(true);
  if (ZK_PlayerControls* pc = playerControl.get()) pc->isDriving = true;
  setMoverCollision(gameObject(), false);
  car->SetDriver(&gameObject());
  const Transform* entrance = car->entranceDriverTransform.get();
  // Local x above 0 is the vehicle's right side. A player at local x 1.2 beside a type 2 vehicle
  // gets the passenger entrance and mirrored animations; at -1.2 the driver's entrance is kept.
  // The side must be read before placeAt moves the player.
  if (vehicleType == kBothSidesVehicle && car->transform().InverseTransformPoint(transform().position()).x > 0) {
    entrance = car->entrancePassengerTransform.get();
    if (A_PlayerAnimations* a = anim.get()) a->SetMirrorAnimations(2);
  }
  placeAt(entrance);
}

void PlayerInteractions::RePositionPlayerOnVehicleChair() {
  seatOnWheeledVehicle();
  if (VehicleCFInput* car = cachedWheeledVehicle.get()) car->OpenDoorL();
}

void PlayerInteractions::RePositionPlayerDriverOnVehicle(int openDoor) {
  seatOnWheeledVehicle();
  // Zero means open the door; other values leave it as it is, the reverse of what the parameter
  // name suggests.
  if (VehicleCFInput* car = cachedWheeledVehicle.get(); car && openDoor == 0) car->OpenDoorL();
}

void PlayerInteractions::RePositionPlayerPassengerOnVehicle() {
  // Moves the player only: it sets no driver, no driving flag and no collision state.
  if (VehicleCFInput* car = cachedWheeledVehicle.get()) placeAt(car->entrancePassengerTransform.get());
}

void PlayerInteractions::StartDriveMode() {
  VehicleCFInput* car = cachedWheeledVehicle.get();
  if (!car) return;
  // A player who came in from the right ends on the driver's side.
  if (vehicleType == kBothSidesVehicle) placeAt(car->entranceDriverTransform.get());
  // The door closes and the player is seated before the engine starts, so the vehicle is not
  // running with the player still outside.
  car->CloseDoorL();
  PlayerGetInVehicleParent();
  car->StartEngine(true);
}

// Common to both vehicle kinds. Removing the player tag keeps searches by that tag from finding a
// seated player; PlayerGetOutVehicleUnParent puts the tag, parent and collisions back.
void PlayerInteractions::sitIn(Transform* parent) {
  if (ZK_PlayerControls* pc = playerControl.get()) pc->isDriving = true;
  transform().SetParent(parent);
  gameObject().setTag(tag::Untagged);
  setBodyPresence(gameObject(), false);
}

void PlayerInteractions::PlayerGetInVehicleParent() {
  VehicleCFInput* car = cachedWheeledVehicle.get();
  if (!car) return;
  // Riding in a bed until now: the bed lets go first.
  if (Transform* parent = transform().parent())
    if (auto* bed = parent->gameObject().GetComponentInChildren<VehicleObjectTransporter>(true))
      bed->RemoveFromList(gameObject(), false);
  // The bed has to be looked up before this point, because sitIn replaces the parent it is found
  // through. A vehicle without a seat marker carries the player on its own transform.
  Transform* seat = car->driverSeat.get();
  sitIn(seat ? seat : &car->transform());
  if (OSD_toggleButtons* hud = interactionhud::Hud()) hud->ShowVehicleControls();
}

void PlayerInteractions::PlayerGetInWalkerParent(Transform* parent) {
  sitIn(parent);
  if (OSD_toggleButtons* hud = interactionhud::Hud()) hud->ShowWalkerControls();
}

// The walker's counterpart of the first entry stage. It has a single entrance, and the camera
// follows the torso from here until UnfollowTorso is called.
void PlayerInteractions::RePosistionPlayerLadderOnVehicle() {
  VehiclePedCFinput* walker = cachedWalkerVehicle.get();
  if (!walker) return;
  if (ZK_PlayerControls* pc = playerControl.get()) pc->isDriving = true;
  setMoverCollision(gameObject(), false);
  walker->SetDriver(&gameObject());
  placeAt(walker->entranceDriverTransform.get());
  neighbour::SetBool(gameObject(), "CameraPPManager", "followTorso", true);
}

void PlayerInteractions::StartWalkerPilotMode() {
  VehiclePedCFinput* walker = cachedWalkerVehicle.get();
  if (!walker) return;
  // Parents the player to the pilot position before the engine starts, the same order as for
  // wheeled vehicles.
  PlayerGetInWalkerParent(walker->GetPilotPosition());
  walker->StartEngine(true);
}

void PlayerInteractions::UnfollowTorso() {
  neighbour::SetBool(gameObject(), "CameraPPManager", "followTorso", false);
}

void PlayerInteractions::IsExitingVehicle() {
  // The wheeled vehicle is tried first, so a walker is marked only when no wheeled one is cached.
  if (VehicleCFInput* car = cachedWheeledVehicle.get()) car->isExiting = true;
  else if (VehiclePedCFinput* walker = cachedWalkerVehicle.get()) walker->isExiting = true;
}

// Undoes sitIn and gives back the character controls. It reads no cached vehicle, so the delayed
// call still frees the player if the vehicle has gone in the meantime.
void PlayerInteractions::PlayerGetOutVehicleUnParent() {
  transform().SetParent(nullptr);
  gameObject().setTag(tag::Player);
  setBodyPresence(gameObject(), true);
  if (ZK_PlayerControls* pc = playerControl.get()) pc->isDriving = false;
  if (OSD_toggleButtons* hud = interactionhud::Hud()) {
    hud->ShowCharacterControls();
    hud->ToggleWeaponButtons(0, false);
  }
  if (ZK_PlayerControls* pc = playerControl.get()) pc->ApplySmallGravity();
  Log::Info(">>> Unparent Vehicle");
}

// Keeps the player seated for the delay, then releases it as the immediate exit does.
Routine PlayerInteractions::PlayerGetOutVehicleUnParentDelay(float delay) {
  co_await Wait(delay);
  PlayerGetOutVehicleUnParent();
}

void PlayerInteractions::EndDriveMode() {
  VehicleCFInput* car = cachedWheeledVehicle.get();
  if (!car) return;
  car->OpenDoorL();
  car->StartEngine(false);
  PlayerGetOutVehicleUnParent();
  neighbour::Call(gameObject(), "SyncPlayerCameraToVehicleCam", Value(0.0f));
  // The driver is cleared last, once the player is unparented and the camera has been synced. The
  // cached vehicle stays, which lets CloseCarDoorOutside find it afterwards.
  car->SetDriver(nullptr);
}

void PlayerInteractions::EndDriveModeEject() {
  VehicleCFInput* car = cachedWheeledVehicle.get();
  if (!car) return;
  car->OpenDoorL();
  // The one difference from EndDriveMode: the vehicle's own eject call replaces the plain engine
  // stop.
  car->EndDriveModeEject(0.5f);
  PlayerGetOutVehicleUnParent();
  neighbour::Call(gameObject(), "SyncPlayerCameraToVehicleCam", Value(0.0f));
  car->SetDriver(nullptr);
}

void PlayerInteractions::EndWalkerPilotMode() {
  VehiclePedCFinput* walker = cachedWalkerVehicle.get();
  if (!walker) return;
  walker->OpenDoor();
  walker->StartEngine(false);
  // An immobile walker lets the player out at once. Otherwise the animation pauses and the player
  // stays attached for a delay of 1; the driver reset below uses 2, so it comes after the player
  // has left.
  if (walker->IsImmobile()) {
    PlayerGetOutVehicleUnParent();
  } else {
    if (A_PlayerAnimations* a = anim.get()) a->PausePlayerAnim(1);
    StartRoutine(PlayerGetOutVehicleUnParentDelay(1));
  }
  neighbour::Call(gameObject(), "SyncPlayerCameraToVehicleCam", Value(180.0f));
  walker->ResetDriverDelay(2);
}

void PlayerInteractions::CloseCarDoorOutside() {
  if (VehicleCFInput* car = cachedWheeledVehicle.get()) car->CloseDoorL();
}

// ---- pulling up an overturned vehicle ----

void PlayerInteractions::setAnimatorSpeed(float speed) {
  // Time dilation owns the animator's speed.
  if (Time::timeScale() != 1.0f) return;
  // Reached only when time runs at exactly normal speed. In other cases the request is dropped,
  // not saved, so the speed has to be set again later if it is still wanted.
  if (A_PlayerAnimations* a = anim.get())
    if (Animator* animator = a->anim.get()) animator->speed = speed;
}

// Covers each hit trigger under the vehicle. It runs when the pull begins and again just before
// the force is applied, as bodies nearby may have changed in between.
void PlayerInteractions::rearmHitAndRun() {
  if (VehicleCFInput* car = cachedWheeledVehicle.get())
    for (auto* trigger : car->GetComponentsInChildren<VehicleHitAndRunCollissions>(true))
      trigger->CheckForKinematicBodiesNow();
}

// The limit itself does not count: a mass of 2000 is not heavy, 2001 is. No vehicle or no rigid
// body also gives false.
bool PlayerInteractions::heavyVehicle() const {
  VehicleCFInput* car = cachedWheeledVehicle.get();
  auto* rb = car ? car->GetComponent<Rigidbody>() : nullptr;
  return rb && rb->mass() > kHeavyVehicleMass;
}

// Stretches the pull to suit the weight: at speed 0.2 one second of clip takes five seconds, at
// 0.4 it takes two and a half. PullUpVehicle sets the speed back to 1.
void PlayerInteractions::SlowDownAnimation() {
  rearmHitAndRun();
  bool heavy = heavyVehicle();
  if (auto* sounds = GetComponent<PlayerSoundEffects>()) sounds->PlayVehiclePullSound(heavy ? 0.4f : 0.5f);
  setAnimatorSpeed(heavy ? 0.2f : 0.4f);
}

void PlayerInteractions::SlowDownAnimationValue(float speed) { setAnimatorSpeed(speed); }

void PlayerInteractions::PullUpVehicle() {
  auto* body = GetComponent<HumanoidDamageSys>();
  bool leftOff = body && body->IsLimbDetached(kLeftArm);
  bool rightOff = body && body->IsLimbDetached(kRightArm);
  auto* sounds = GetComponent<PlayerSoundEffects>();
  // With both arms missing there is nothing to pull with, so the player gets a buzz and no force
  // is applied.
  if (leftOff && rightOff) {
    if (sounds) sounds->PlayPickUpBuzz();
    return;
  }
  // A wall closer than 1 moves the player back half a unit before the pull.
  if (auto* weapons = GetComponent<PlayerWeapons>(); weapons && weapons->RaycastWallTooClose(1))
    transform().setPosition(transform().position() - transform().forward() * 0.5f);
  // Measured after the step above. A selection 0.8 straight ahead is 1.3 away after that step, so
  // no second move follows; without the wall, the player moves back a full unit here.
  if (ObjectTypeScript* sel = objectToInteract.get();
      sel && (sel->transform().position() - transform().position()).magnitude() < 1)
    transform().setPosition(transform().position() - transform().forward() * 1.0f);
  // One missing arm halves the pull, from 2 to 1.
  float force = (leftOff || rightOff) ? 1.0f : 2.0f;
  rearmHitAndRun();
  // The upward force acts at the player's position, not at the centre of mass, so it turns the
  // vehicle as well as lifting it. Stepping back above therefore also shifts the point where it
  // acts.
  if (VehicleCFInput* car = cachedWheeledVehicle.get())
    car->ApplyForceAt(Vector3::up() * force, transform().position());
  StartRoutine(DetachArmsOnHeavyVehicles(0.3f));
  setAnimatorSpeed(1);
  if (sounds) sounds->StopVehiclePullSound();
}

// The wait gives the force time to spin the vehicle before its rotation is judged. The vehicle and
// its body are looked up after the wait, since either may be gone by then.
Routine PlayerInteractions::DetachArmsOnHeavyVehicles(float delay) {
  co_await Wait(delay);
  VehicleCFInput* car = cachedWheeledVehicle.get();
  auto* rb = car ? car->GetComponent<Rigidbody>() : nullptr;
  // Both limits must be exceeded: 2500 turning at 1.6 costs the arms, while 2500 at 1.5 or 1800 at
  // 3 does not.
  if (!rb || rb->mass() <= kHeavyVehicleMass || rb->angularVelocity().magnitude() <= kArmTearSpin) co_return;
  auto* body = GetComponent<HumanoidDamageSys>();
  if (!body) co_return;
  const auto* powers = GetComponent<PlayerPowerUps>();
  // Each arm is judged by its own damper, so one can be kept while the other is lost. A player
  // without the power-up component has no protection.
  if (!powers || !powers->HasLeftHandDampers()) body->DropLimbIndex(kLeftArm, false);
  if (!powers || !powers->HasRightHandDampers()) body->DropLimbIndex(kRightArm, false);
}

}  // namespace game
