// The brain's fetching, run in the physics step: an unarmed robot goes for the
// loose gun with the shortest path; a robot whose gun ran dry goes for a
// magazine of its ammo code or an ammunition store.
#include <cmath>
#include <limits>

#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "enemies/AI_Weapons.h"
#include "interaction/ObjectCrate.h"
#include "interaction/ObjectTypeScript.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/core/Time.h"
#include "platform/nav/NavAgent.h"
#include "platform/nav/NavObstacle.h"
#include "platform/physics/Collider.h"
#include "platform/render/Renderer.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"
#include "weapons/AmmoStorage.h"
#include "weapons/WeaponType.h"

namespace game {

using platform::Ref;
using platform::Transform;
using platform::Vector3;

namespace {
constexpr float kFetchInterval = 1;
constexpr float kFetchStopDistance = 1.5f;
constexpr int kLowCarry = 20;  // a gun picked up with this much carried or less sends the robot for more
constexpr const char* kAmmoSupplyTag = "AmmoSupply";

bool isMagazine(const Transform* t) {
  const auto* ot = t ? t->GetComponent<ObjectTypeScript>() : nullptr;
  return ot && ot->objectType.find("AmmoMag") != std::string::npos;
}

// A gun no hand, rack or body holds: a loose world object.
bool isLooseGun(const Transform* t) {
  if (!t || t->gameObject().layer() != layer::LooseObject) return false;
  const auto* w = t->GetComponent<WeaponType>();
  return w && !w->GetWeaponUser();
}

void faceHorizontally(Transform& self, Vector3 point) {
  Vector3 d = point - self.position();
  d.y = 0;
  if (d.sqrMagnitude() > 1e-8f) self.setRotation(platform::Quaternion::LookRotation(d));
}
}  // namespace

void AI_MainControl::agentHandBack(float stopping) {
  platform::NavAgent* agent = navAgent.get();
  if (!agent || !agent->enabled()) return;
  agent->setStopped(true);
  agent->ResetPath();
  agent->updateRotation = true;
  agent->stoppingDistance = stopping;
}

bool AI_MainControl::IsObjectGrounded(const Transform* object) const {
  if (!object) return false;
  float height = object->position().y;
  if (const auto* r = object->GetComponent<platform::Renderer>()) height = r->bounds().center.y;
  if (const auto* ot = object->GetComponent<ObjectTypeScript>())
    if (const Transform* marker = ot->uiMarkerOrigin.get()) height = marker->position().y;
  return height - transform().position().y < 0.35f;
}

// --- weapons ------------------------------------------------------------------------

void AI_MainControl::WeaponProcurementUpdate() {
  const WeaponKind held = aiWeapons ? aiWeapons->currentWeapon : WeaponKind::Unarmed;
  if (held <= WeaponKind::Unarmed) {
    findWeaponUpdateTimer += platform::Time::deltaTime();
    if (findWeaponUpdateTimer < kFetchInterval) return;
    findWeaponUpdateTimer = 0;
    if (!foundWeapon) {
      foundWeapon = FindClosestFreeWeapon();
      if (foundWeapon) {
        platform::Log::Info("Agent Reset for Weapon Procurement");
        isAiming = false;
        agentHandBack(kFetchStopDistance);
      }
    }
    Transform* gun = foundWeapon.get();
    if (!gun) return;
    isAiming = false;
    if (gun->gameObject().layer() != layer::LooseObject) {
      foundWeapon = nullptr;
      return;
    }
    bool reached = false;
    if (!GoToTarget(gun->position(), sprintRun ? sprintSpeed : runSpeed, reached)) return;
    if (reached) {
      faceHorizontally(transform(), gun->position());
      if (aiAnimations) aiAnimations->PickUpAnimation(IsObjectGrounded(gun));
      StartRoutine(TakeWeaponDelayRoutine(0.3f));
      if (aiWeapons) aiWeapons->ShootReset();
      aimingHoldTimer = shootingHoldTimer = 0;
    }
    LookToTargetLerpBasic(gun->position());
    return;
  }
  if (foundWeapon) {
    agentHandBack(navAgent ? navAgent->stoppingDistance : stopDistance);
    foundWeapon = nullptr;
  }
}

// The gun may have been taken, racked or destroyed in the meantime: only a
// gun still lying loose is picked up. Whether the robot goes for ammunition is
// decided on what the pick-up left in its carry.
platform::Routine AI_MainControl::TakeWeaponDelayRoutine(float delay) {
  co_await platform::Wait(delay);
  Transform* gun = foundWeapon.get();
  if (aiWeapons && isLooseGun(gun) && aiWeapons->currentWeapon == WeaponKind::Unarmed) {
    aiWeapons->PickUpWeapon(gun);
    if (aiWeapons->carryAmmo <= kLowCarry) {
      ammoProcurement = true;
      isGunAmmoDepleted = true;
    } else {
      isGunAmmoDepleted = false;
    }
  }
  foundWeapon = nullptr;
  agentHandBack(stopDistance);
}

void AI_MainControl::searchCandidate(Transform& candidate, float& shortest, Transform*& best) {
  auto hasBullets = [](const Transform& t) {
    const auto* w = t.GetComponent<WeaponType>();
    return w && w->remainingBullets > 0;
  };
  if (auto* obstacle = candidate.root().GetComponent<platform::NavObstacle>()) {
    // The gun's own carving would cut it off the mesh: switch it off for a
    // while and judge the path a second later.
    obstacle->setCarving(false);
    platform::GameObject& owner = obstacle->gameObject();
    platform::Tween::Cancel(owner);
    Ref<platform::NavObstacle> obs = obstacle;
    platform::Tween::Value(owner, 0, 1, 3).setOnComplete([obs] {
      if (obs) obs->setCarving(true);
    });
    Ref<AI_MainControl> self = this;
    Ref<Transform> gun = &candidate;
    platform::Tween::Value(owner, 0, 1, 1).setOnComplete([self, gun, hasBullets] {
      if (!self || !gun) return;
      float length = 0;
      if (self->NavmeshCheckPath(gun->position(), length) && length < self->weaponSearchShortest && hasBullets(*gun)) {
        self->foundWeapon = gun.get();
        self->weaponSearchShortest = length;
      }
    });
    return;
  }
  float length = 0;
  if (NavmeshCheckPath(candidate.position(), length) && length < shortest && hasBullets(candidate)) {
    best = &candidate;
    shortest = length;
  }
}

Transform* AI_MainControl::FindClosestFreeWeapon() {
  weaponSearchShortest = std::numeric_limits<float>::infinity();
  Transform* best = nullptr;
  const WeaponType* dropped = aiWeapons ? aiWeapons->droppedWeapon.get() : nullptr;
  for (platform::GameObject* go : platform::GameObject::FindGameObjectsWithTag(tag::ObjectTag)) {
    if (go->layer() != layer::LooseObject) continue;
    if (platform::Vector3::Distance(go->transform().position(), transform().position()) > procurementRadius) continue;
    const auto* w = go->GetComponent<WeaponType>();
    if (!w || w->weaponType <= WeaponKind::Blade || w == dropped) continue;
    const auto* collider = go->GetComponent<platform::Collider>();
    if (!collider || !collider->enabled()) continue;
    searchCandidate(go->transform(), weaponSearchShortest, best);
  }
  return best;
}

// --- ammunition ---------------------------------------------------------------------

void AI_MainControl::AmmoProcurementUpdate() {
  if (!aiWeapons || aiWeapons->currentWeapon < WeaponKind::Pistol) return;
  getAmmoTimer += platform::Time::deltaTime();
  if (getAmmoTimer < kFetchInterval) return;
  getAmmoTimer = 0;
  // A heavy gun is never reloaded: it is dropped and the step ends, since the
  // robot no longer holds a gun to fetch for.
  if (WeaponType* gun = aiWeapons->currentWeaponType.get(); gun && gun->isHeavyWeapon) {
    aiWeapons->DropGunHandWeapon();
    return;
  }
  Transform* supply = ammoSupply.get();
  if (!supply) ammoSupply = supply = FindClosestAmmoSupply(false);
  if (!supply) {
    if (aiWeapons->carryAmmo == 0) aiWeapons->DropGunHandWeapon();
    return;
  }
  isAiming = false;
  if (platform::NavAgent* agent = navAgent.get()) {
    agent->updateRotation = true;
    agent->stoppingDistance = kFetchStopDistance;
  }
  bool reached = false;
  if (!GoToTarget(supply->position(), sprintRun ? sprintSpeed : runSpeed, reached)) return;
  isAiming = false;
  if (reached) {
    if (aiAnimations) aiAnimations->PickUpAnimation(true);
    StartRoutine(TakeAmmoClipDelayRoutine(0.4f));
  }
}

Transform* AI_MainControl::FindClosestAmmoSupply(bool clipOnly) {
  if (!aiWeapons) return nullptr;
  const std::string code = aiWeapons->GetCurrentAmmoName();
  if (code.empty()) return nullptr;
  const Vector3 self = transform().position();
  float shortest = std::numeric_limits<float>::infinity();
  Transform* best = nullptr;
  for (platform::GameObject* go : platform::GameObject::FindGameObjectsWithTag(tag::ObjectTag)) {
    if (Vector3::Distance(go->transform().position(), self) > procurementRadius) continue;
    const auto* ot = go->GetComponent<ObjectTypeScript>();
    if (!ot || ot->objectName.find(code) == std::string::npos || ot->objectType.find("AmmoMag") == std::string::npos)
      continue;
    float length = 0;
    if (NavmeshCheckPath(go->transform().position(), length) && length < shortest) {
      shortest = length;
      best = &go->transform();
    }
  }
  if (!clipOnly) {
    for (platform::GameObject* go : platform::GameObject::FindGameObjectsWithTag(kAmmoSupplyTag)) {
      if (Vector3::Distance(go->transform().position(), self) > procurementRadius) continue;
      const auto* store = go->GetComponent<AmmoStorage>();
      float length = 0;
      if (store && store->GetStoredAmmo(code) > 0 && NavmeshCheckPath(go->transform().position(), length) &&
          length < shortest) {
        shortest = length;
        best = &go->transform();
      }
    }
  }
  if (isMagazine(best)) isAmmoFoundIsClip = true;
  return best;
}

platform::Routine AI_MainControl::TakeAmmoClipDelayRoutine(float delay) {
  Ref<Transform> supply = ammoSupply;
  // A store is a crate: it opens as the robot reaches in. A box without one
  // just hands out its ammunition.
  if (supply && !isMagazine(supply.get()))
    if (auto* crate = supply->GetComponent<ObjectCrate>()) crate->OpenCrate();
  co_await platform::Wait(delay);
  if (!navAgent || !navAgent->enabled()) co_return;
  // The gun may have been dropped or lost while the robot reached in.
  AI_Weapons* weapons = aiWeapons.get();
  const bool armed = weapons && weapons->currentWeaponType;
  if (supply && armed && isMagazine(supply.get())) {
    Destroy(supply->gameObject());
    ammoSupply = nullptr;
    weapons->AddClipAmmo();
    if (weapons->IsAmmoMaxCapacity()) StartRoutine(ResetAmmoProcurementDelayRoutine(1));
    else StartRoutine(CheckForAmmoClipsDelayRoutine(0.1f));
  } else if (supply && armed) {
    if (auto* store = supply->GetComponent<AmmoStorage>()) {
      const std::string code = weapons->GetCurrentAmmoName();
      // Only what the carry still holds: a robot still at the store when the
      // next step comes round would otherwise take a second full carry.
      const int room = weapons->GetAmmoCarryCapacity() - weapons->carryAmmo;
      const int n = room > 0 ? store->TakeAmmo(code, room) : 0;
      weapons->AddCarryAmmo(n);
      if (n > 0) StartRoutine(ResetAmmoProcurementDelayRoutine(1));
      if (store->GetStoredAmmo(code) <= 0) ammoSupply = nullptr;
    }
  } else {
    ammoSupply = nullptr;
  }
  agentHandBack(stopDistance);
}

platform::Routine AI_MainControl::CheckForAmmoClipsDelayRoutine(float delay) {
  co_await platform::Wait(delay);
  ammoSupply = FindClosestAmmoSupply(true);
  if (!ammoSupply) isGunAmmoDepleted = isAmmoFoundIsClip = false;
}

platform::Routine AI_MainControl::ResetAmmoProcurementDelayRoutine(float delay) {
  co_await platform::Wait(delay);
  isGunAmmoDepleted = isAmmoFoundIsClip = false;
}

}  // namespace game
