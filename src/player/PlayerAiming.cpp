// The aiming half of the player controller: the orbit camera input and the
// camera points by posture, the crosshair ray with the head view test and
// the crosshair colour, the fire step, the attack, reload and special-melee
// input, and the target info text.
#include <algorithm>
#include <cmath>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbAbilities.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/base/NumberText.h"
#include "platform/camera/OrbitRig.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "player/A_PlayerAnimations.h"
#include "player/PlayerNeighbours.h"
#include "player/ik/PlayerIKMechanics.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/MainCrosshair.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameVocabulary.h"
#include "weapons/AmmoStorage.h"
#include "weapons/WeaponType.h"
#include "world/camera/CamGuideControl.h"
#include "world/camera/CameraPPManager.h"

namespace game {

using namespace platform;

namespace {
// Turns camera input into aim and aim into shots. CameraStep feeds the orbit rig, turns the body
// while aiming and moves the camera points to suit the posture. RayCastCrosshair finds the aimed
// point, then stores whether the head has a clear view, the crosshair colour and the target text.
// AttackInputUpdate stores isAttacking from the HUD, and AttackInputFxUpdate fires on that flag
// and the stored view result, so it acts on whatever those two last wrote. The crosshair sprite
// under the main camera is the shared origin of the rays.
constexpr float kAimAhead = 80;
constexpr Color kRed{1, 0, 0, 1};
constexpr Color kMismatchYellow{1, 0.92156863f, 0.015686275f, 1};

// Null when no HUD is registered, so callers test it before use.
OSD_toggleButtons* hudOf() {
  GameObject* go = OSD_toggleButtons::thisObject.get();
  return go ? go->GetComponent<OSD_toggleButtons>() : nullptr;
}
MainCrosshair* crosshairOf(OSD_toggleButtons* o) { return o ? o->mainCrosshair.get() : nullptr; }
bool holds(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }
// Clamping t makes a long frame land on the goal instead of passing it.
Vector3 towards(Vector3 from, Vector3 to, float t) { return from + (to - from) * std::clamp(t, 0.f, 1.f); }
std::string trimEnd(std::string s, const char* chars) {
  while (!s.empty() && std::string(chars).find(s.back()) != std::string::npos) s.pop_back();
  return s;
}
}  // namespace

// Null without a main camera or a sprite beneath it; the methods here that use it each handle that
// case.
Transform* ZK_PlayerControls::CrosshairPoint() const {
  if (Camera* cam = mainCamera())
    if (auto* sprite = cam->GetComponentInChildren<SpriteRenderer>(true)) return &sprite->transform();
  return nullptr;
}

// ---- camera step ----

void ZK_PlayerControls::CameraStep(Vector2 input, float dt) {
  // A bias of 2 halves the camera input while scoped; a bias of 0 leaves it unscaled, which also
  // avoids dividing by zero.
  if (isScope && scopeCameraInputBias != 0) input = input / scopeCameraInputBias;
  if (OrbitRig* rig = freeLookCamera.get()) {
    rig->xAxis.inputAxisValue = input.x;
    rig->yAxis.inputAxisValue = input.y;
    // The animation driver passes this value on as CameraY.
    cineCamYvalue = rig->yAxis.value;
  }
  Transform* follow = camFollowPoint.get();
  Transform* look = camLookPoint.get();
  if (isAiming) {
    // The same offset serves twice: as the sideways shift of the camera points and, times 10, as
    // extra yaw in degrees. That is 7 degrees normally and 1.7 through a scope.
    cameraAimingOffsetX = isScope ? 0.17f : 0.7f;
    if (Camera* cam = mainCamera()) {
      Vector3 f = cam->transform().forward().normalized();
      // Only the yaw is taken from the camera, so looking up or down does not tip the body over.
      float yaw = Quaternion::LookRotation(f, transform().up()).eulerAngles().y;
      Quaternion target = Quaternion::Euler(0, yaw + cameraAimingOffsetX * 10, 0);
      // Uses unscaled time, so the body turns towards the aim at the same rate when the game is
      // slowed.
      float k = turnSpeed * turnSpeedMultiplier * Time::unscaledDeltaTime();
      transform().setRotation(Quaternion::Slerp(transform().rotation(), target, k));
    }
    float h = camFollowPointOrigY, k = camLookPointOrigY;
    // Prone is tested before crouching and wins if both flags are set.
    if (isProning) {
      h = proneCamFollowYPos;
      k = proneCamLookYPos;
    } else if (isCrouching) {
      h = crouchCamFollowYPos;
      k = crouchCamLookYPos;
    }
    if (follow) {
      // Stored in a field because ShootingCamShake measures its offset from this point. The
      // point's own z is kept.
      yCamFollowPoint = {cameraAimingOffsetX, h, follow->localPosition().z};
      follow->setLocalPosition(towards(follow->localPosition(), yCamFollowPoint, dt * 8));
    }
    if (look) {
      Vector3 to{cameraAimingOffsetX, k, look->localPosition().z};
      look->setLocalPosition(towards(look->localPosition(), to, dt * 8));
    }
    return;
  }
  const CamGuideControl* guide = cppmManager ? cppmManager->playerCamGuide.get() : nullptr;
  // While the guide follows the torso, the standing heights are used even when crouched or prone.
  bool followTorso = guide && guide->followTorso;
  float h = camFollowPointOrigY, k = camLookPointOrigY;
  OSD_toggleButtons* o = hudOf();
  if (isCrouching && !followTorso) {
    h = crouchCamFollowYPos;
    k = crouchCamLookYPos;
  } else if (isProning && !followTorso) {
    h = proneCamFollowYPos;
    k = proneCamLookYPos;
    if (o) o->EnableCrouchButton(false);
  } else if (o && !isCarryObject && !(lifeSys && lifeSys->isRagdollPose)) {
    o->EnableCrouchButton(true);
  }
  // Without aiming, the sideways shift returns to 0, at half the rate used for aiming.
  if (follow) follow->setLocalPosition(towards(follow->localPosition(), {0, h, follow->localPosition().z}, dt * 4));
  if (look) look->setLocalPosition(towards(look->localPosition(), {0, k, look->localPosition().z}, dt * 4));
}

// ---- crosshair ray ----

Vector3 ZK_PlayerControls::GetRayCastCrosshairHitPoint() const {
  Transform* cross = CrosshairPoint();
  // With no crosshair, or a ray that hits nothing, a point 80 units ahead stands in, so callers
  // still get a usable target.
  if (!cross) return transform().position() + transform().forward() * kAimAhead;
  RaycastHit hit;
  if (Physics::Raycast(cross->position(), cross->forward(), hit, INFINITY, crosshairRaycastLayers)) return hit.point;
  return cross->position() + cross->forward() * kAimAhead;
}

// A negative hitDistance means nothing was hit, which counts as clear. A hit within 1.8 blocks the
// view. Beyond that the view is clear, but it is a mismatch if the target is nearer than 1.8 or
// the hit falls 2 or more short of it. For a target at 9, a hit at 5 is a mismatch and a hit at 8
// is not.
bool ZK_PlayerControls::HeadViewAnswer(Vector3 origin, Vector3 target, float hitDistance, bool& mismatch) {
  mismatch = false;
  if (hitDistance < 0) return true;
  if (hitDistance <= 1.8f) return false;
  float targetDistance = Vector3::Distance(origin, target);
  mismatch = !(targetDistance >= 1.8f && hitDistance > targetDistance - 2);
  return true;
}

bool ZK_PlayerControls::IsHeadViewClear(Vector3 target, bool& mismatch) const {
  A_HitCollissions* head = damageSys ? damageSys->colliderHead.get() : nullptr;
  // Without a head collider, the player's own transform serves as the starting point.
  Transform& h = head ? head->transform() : transform();
  Vector3 origin = h.position() + h.right() * 0.125f;
  // A heavy weapon starts the test 0.25 further forward and, unless prone, 1 lower.
  if (heavyWeapon()) {
    origin = origin + transform().forward() * 0.25f;
    if (!isProning) origin.y -= 1;
  }
  Vector3 dir = target - origin;
  RaycastHit hit;
  // Clearing this bit keeps loose objects from counting as obstacles.
  int mask = crosshairRaycastLayers & ~layer::Bit(layer::LooseObject);
  // The ray reaches 10 units, so an obstacle further away does not count. A target exactly at the
  // origin has no direction and is treated as no hit.
  bool hitSomething = dir.sqrMagnitude() > 0 && Physics::Raycast(origin, dir.normalized(), hit, 10, mask);
  return HeadViewAnswer(origin, target, hitSomething ? hit.distance : -1, mismatch);
}

// Casts from the crosshair, then passes the point found to the weapon, the arm IK and the head
// view test. Without a crosshair it returns at once, and the stored view result and colour keep
// their last values.
void ZK_PlayerControls::RayCastCrosshair() {
  Transform* cross = CrosshairPoint();
  if (!cross) return;
  OSD_toggleButtons* o = hudOf();
  MainCrosshair* mc = crosshairOf(o);
  bool xray = neighbour::GetBool(gameObject(), "PlayerPowerUps", "isXrayEnabled", false);
  RaycastHit hit;
  Vector3 target;
  if (Physics::Raycast(cross->position(), cross->forward(), hit, INFINITY, xray ? xrayRaycastLayers : crosshairRaycastLayers)) {
    Collider* c = hit.collider.get();
    targetInfoText.clear();
    if (c && neighbour::GetBool(gameObject(), "PlayerPowerUps", "targetInfoAbility", false))
      targetInfoText = GetTargetInfo(c->gameObject());
    // Only an object with a hit collision component marks the crosshair as on target; walls and
    // scenery still supply the aim point.
    if (mc) mc->ShowCrosshairHasTarget(c && c->GetComponent<A_HitCollissions>());
    target = hit.point;
  } else {
    if (mc) mc->ShowCrosshairHasTarget(false);
    targetInfoText.clear();
    target = cross->position() + cross->forward() * kAimAhead;
  }
  if (mc) mc->SetInfoText(targetInfoText);
  PlayerWeapons* pw = GetComponent<PlayerWeapons>();
  bool ready = pw && pw->isReadyToFire;
  // The weapon and IK follow the target only while aiming with a weapon that is ready; otherwise
  // the weapon's look target is reset.
  if (pw && isAiming && ready) {
    pw->WeaponLookTarget(target);
    if (auto* ik = GetComponent<PlayerIKMechanics>()) ik->AimLook(target);
  } else if (pw) {
    pw->WeaponLookTargetReset();
  }
  // Needs the target chosen above, and fills isViewMismatch through the reference.
  isHeadViewClear = IsHeadViewClear(target, isViewMismatch);
  Color colour = o ? o->crossHairDefaultColor : Color{1, 1, 1, 1};
  // The order sets the priority: a blocked view or an unready weapon shows red, then a mismatch
  // shows yellow, then the HUD default applies. The scope blind effect is left as it is when the
  // weapon is merely not ready, and a detached head keeps it from being lifted.
  if (!isHeadViewClear) {
    colour = kRed;
    if (isScope) neighbour::Call(gameObject(), "ScopeBlindEffect", Value(true));
  } else if (!ready) {
    colour = kRed;
  } else {
    if (isViewMismatch) colour = kMismatchYellow;
    if (isScope && !(damageSys && damageSys->isHeadDetached)) neighbour::Call(gameObject(), "ScopeBlindEffect", Value(false));
  }
  crosshairColor = colour;
  if (mc) mc->SetCrosshairColor(colour);
}

// ---- fire step (physics step) ----

void ZK_PlayerControls::CrosshairShootShake(float xShake, float yShake) {
  // Sets the rotation from the rest angle rather than adding to the current one, so shakes do not
  // pile up. A shake of 0.01 on each axis turns it by 2 degrees, and CrossHairShootingUpdate eases
  // it back.
  if (Transform* cross = CrosshairPoint())
    cross->setLocalRotation(Quaternion::Euler(crosshairXRot - 200 * yShake, 200 * xShake, 0));
}

void ZK_PlayerControls::ShootingCamShake(float xShake, float yShake) {
  // Offsets the saved aiming point, not the current position, so repeated shots cannot walk the
  // camera away.
  if (Transform* follow = camFollowPoint.get()) follow->setLocalPosition(yCamFollowPoint - Vector3(xShake, yShake, 0));
}

// Eases the crosshair back to its rest rotation and home position, covering four times dt of the
// remaining gap in each call.
void ZK_PlayerControls::CrossHairShootingUpdate(float dt) {
  Transform* cross = CrosshairPoint();
  if (!cross) return;
  Quaternion rest = Quaternion::Euler(crosshairXRot, 0, 0);
  cross->setLocalRotation(Quaternion::Lerp(cross->localRotation(), rest, dt * 4));
  Vector3 home{0, crossHairOriginLocalYadjust + 0.0069f, crossHairOriginLocalZadjust + 0.113f};
  cross->setLocalPosition(towards(cross->localPosition(), home, dt * 4));
}

void ZK_PlayerControls::AttackInputFxUpdate(float dt) {
  // The position is put home before the early returns, so it is restored even when not aiming or
  // without a gun.
  if (Transform* cross = CrosshairPoint())
    cross->setLocalPosition({0, crossHairOriginLocalYadjust + 0.0069f, crossHairOriginLocalZadjust + 0.113f});
  if (!isAiming || weaponType <= 1) return;
  PlayerWeapons* pw = GetComponent<PlayerWeapons>();
  if (!pw) return;
  if (isAttacking) {
    Vector3 point = GetRayCastCrosshairHitPoint();
    // A blocked view or an unready weapon is handled like a released trigger: the shot is reset
    // and the firing flag cleared.
    if (isHeadViewClear && pw->isReadyToFire) {
      WeaponType* inHand = pw->GetWeaponOnHand();
      // With the trigger held, the crosshair recovers between shots only for a weapon that reports
      // this flag; for others, recovery waits until the attack ends.
      if (inHand && inHand->GetShootOnceTrigger()) CrossHairShootingUpdate(dt);
      pw->ShootGun(point);
      isWeaponFiring = pw->isWeaponFiring;
      return;
    }
    pw->ShootReset();
    isWeaponFiring = false;
    return;
  }
  CrossHairShootingUpdate(dt);
  pw->ShootReset();
  isWeaponFiring = false;
}

// ---- attack and special-melee input (frame step) ----

void ZK_PlayerControls::AttackInputUpdate() {
  PlayerWeapons* pw = GetComponent<PlayerWeapons>();
  if (!isAiming) {
    if (pw) {
      pw->HideAmmoStatus();
      pw->ShootReset();
    }
    return;
  }
  OSD_toggleButtons* o = hudOf();
  // Without a HUD there is no shoot button to read, so this becomes false.
  isAttacking = o && o->isShooting;
  // Weapon types up to 1 attack through an animation and have no ammo to show; the fire step skips
  // them by the same limit.
  if (weaponType <= 1) {
    if (playerAnimations) playerAnimations->AttackAnimation(isAttacking);
    if (pw) pw->HideAmmoStatus();
    return;
  }
  if (!pw) return;
  pw->ShowAmmoStatus();
  // Reloading is refused while the attack is held.
  if (!isAttacking && P2_Pressed) pw->ReloadGun();
}

void ZK_PlayerControls::SPMeleeUpdate() {
  OSD_toggleButtons* o = hudOf();
  if (!o) return;
  PlayerWeapons* pw = GetComponent<PlayerWeapons>();
  // Starting requires aiming but releasing does not, so a melee begun while aiming still ends if
  // the aim is dropped first.
  if (o->GetP1ButtonPressed() && isAiming) {
    neighbour::Call(gameObject(), "AimLookReset");
    isSPMelee = true;
    if (pw) pw->SPMeleeStart();
  } else if (o->GetP1ButtonRelease()) {
    if (pw) pw->SPMeleeEnd();
    // isSPMelee stays set for 0.4 seconds of real time after release, which keeps the animation
    // driver's aim layer fading out. The callback tests the reference because the player may be
    // gone by then.
    Ref<ZK_PlayerControls> self = this;
    Tween::Value(gameObject(), 0.f, 1.f, 0.4f).setIgnoreTimeScale(true).setOnComplete([self] {
      if (self) self->isSPMelee = false;
    });
  }
}

// ---- target info ----

std::string ZK_PlayerControls::GetTargetInfo(GameObject& object) const {
  // An empty text hides the info while attacking.
  if (isAttacking) return {};
  auto* ot = object.GetComponent<ObjectTypeScript>();
  if (!ot) return {};
  auto* hc = object.GetComponent<A_HitCollissions>();
  std::string life = hc ? "\nLife: " + std::to_string(hc->lifeValue) + "/" + std::to_string(hc->maxLifeValue) : "";
  if (holds(ot->objectType, "Limb")) {
    std::string details, abilities;
    auto* body = object.transform().root().GetComponent<HumanoidDamageSys>();
    // A limb on a body with a limb manager asks that manager by limb type; otherwise the limb's
    // own abilities component is used, if it has one.
    if (body && body->limbsParts) abilities = body->limbsParts->GetEnabledAbilities(details, ot->objectType, "\n\t\t");
    else if (auto* la = hc ? hc->GetComponent<LimbAbilities>() : nullptr) abilities = la->GetAllEnabledAbilities(details, "\n\t\t");
    // Cuts the leading separator so the first ability follows the label directly: a newline, two
    // tabs and Jump become Jump. The npos tests matter because substr throws when the start lies
    // past the end.
    size_t start = abilities.find_first_not_of('\n');
    abilities = start == std::string::npos ? "" : abilities.substr(start);
    start = abilities.find_first_not_of('\t');
    abilities = start == std::string::npos ? "" : abilities.substr(start);
    return ot->objectName + life + (abilities.empty() ? "" : "\nAbility:" + abilities);
  }
  std::string description = "\n" + ot->description;
  auto* w = object.GetComponent<WeaponType>();
  if (w && w->weaponType > WeaponKind::Blade) {
    // The ammo count goes in before the first slash: Pistol/Light becomes Pistol, the count, then
    // /Light. Without a slash the count goes at the end.
    std::string first = ot->description.substr(0, ot->description.find('/'));
    std::string rest = ot->description.find('/') == std::string::npos ? "" : ot->description.substr(ot->description.find('/'));
    // Plasma charge is shown as a percentage, so 0.5 reads as 50; other weapons show rounds left
    // over magazine size.
    std::string count = w->isPlasma ? "(" + base::FormatFloat(w->remainingBullets * 100) + "%)"
                                    : "(" + base::FormatFloat(w->remainingBullets) + "/" + std::to_string(w->magCapacity) + ")";
    description = "\n" + first + count + rest;
  }
  std::string text = ot->objectName + description + life;
  bool supply = holds(ot->objectType, "AmmoSupply") || holds(ot->objectType, "AmmoMag");
  Transform* parent = object.transform().parent();
  AmmoStorage* box = parent ? parent->GetComponent<AmmoStorage>() : nullptr;
  if (supply && ot->objectName == "All Ammo" && box) {
    std::string list;
    int listed = 0;
    for (auto& pack : box->ammoMagPacks) {
      if (!pack || pack->gameObject().name() == "Mag_All") continue;
      auto* pot = pack->GetComponent<ObjectTypeScript>();
      if (!pot) continue;
      // The first word of the pack's name is the key for the stored count. A name without a space
      // is used whole, since substr accepts npos as a length.
      std::string word = pot->objectName.substr(0, pot->objectName.find(' '));
      list += word + "(" + std::to_string(box->GetStoredAmmo(word)) + "), ";
      ++listed;
      // Breaks the line after the 4th entry and then after every third: the 7th, the 10th and so
      // on.
      if (listed == 4 || (listed > 4 && (listed - 4) % 3 == 0)) list += "\n";
    }
    // Removes the separator, and any line break, left after the last entry.
    text += trimEnd(list, "\n ,");
  }
  return text;
}

}  // namespace game
