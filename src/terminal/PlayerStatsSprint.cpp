// The stats manager's sprint meter and its boost bar on the HUD.
#include "body/LifeSys.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "player/A_PlayerAnimations.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerWeapons.h"
#include "state/GameDataScript.h"
#include "terminal/PlayerStatsManager.h"

namespace game {

namespace {
// A meter in cooldown gets this colour whatever its value; the low colour applies only outside a
// cooldown.
constexpr platform::Color kOverheated{1, 0, 0, 1};
constexpr platform::Color kLow{1, 0.5f, 0, 1};
// Strictly below this counts as low: with 3, a meter at 2 turns orange and one at 3 keeps the
// default colour.
constexpr int kLowUnits = 3;
}  // namespace

void PlayerStatsManager::ShowOverheatingEffect(bool show) {
  if (!overheatingEffect) return;
  if (show) overheatingEffect->Play();
  else overheatingEffect->Stop();
}

// Decides whether the sprint is granted this frame, draws the meter, then drains or refills it by
// one unit per second. With a maximum of 10, ten seconds of sprinting empty it and about ten more
// fill it again.
void PlayerStatsManager::SprintMechanicUpdate() {
  platform::GameObject& body = playerBody ? *playerBody : gameObject();
  const LifeSys* life = body.GetComponent<LifeSys>();
  // A dead or ragdoll body leaves here, so the meter and isSprinting keep their last values.
  if (life && (life->isDead || life->isRagdollPose)) return;
  auto* controls = body.GetComponent<ZK_PlayerControls>();
  platform::GameObject* hudObject = OSD_toggleButtons::thisObject.get();
  auto* hud = hudObject ? hudObject->GetComponent<OSD_toggleButtons>() : nullptr;
  if (!controls || !hud) return;

  // Asking to sprint while crouched requests standing up first. The grant below reads
  // controls->isCrouching again, so the sprint waits until that flag is clear.
  if (controls->isCrouching && hud->isSprinting) {
    if (auto* anim = body.GetComponent<A_PlayerAnimations>()) anim->SetForwardMoveBypass(1.5f, 0.3f);
    hud->ToggleCrouching(false);
  }
  const auto* weapons = body.GetComponent<PlayerWeapons>();
  const bool heavy = weapons ? weapons->isHeavyWeapon : hud->isHeavyWeaponType;
  // The cooldown flag blocks the grant until the meter is full again, not merely above zero.
  const bool granted = hud->isSprinting && !controls->isProning && !boostOverheatCooldown &&
                       controls->isPlayerGrounded && !controls->IsTorsoGrounded() && !controls->isCrouching &&
                       !heavy && !hud->isGameTerminalOn && !controls->isCarryObject &&
                       !controls->isDriving;
  controls->isSprinting = granted;

  // A full meter is shown only during a sprint; a partly filled one stays visible while it
  // recovers.
  if (sprintValue >= sprintValueMax) {
    if (granted) hud->ShowBoostStatusInfo(sprintValueMax, sprintValueMax);
    else hud->HideBoostInfo();
  } else {
    hud->ShowBoostStatusInfo(sprintValue, sprintValueMax);
    if (boostOverheatCooldown) hud->SetStatusInfoColor(kOverheated, false);
    else if (sprintValue < kLowUnits) hud->SetStatusInfoColor(kLow, false);
    else hud->SetStatusInfoDefaultColor();
  }

  // The meter runs on real time: a paused game holds it where it is.
  if (GameDataScript::isGamePaused) return;
  sprintUpdateTimer += platform::Time::unscaledDeltaTime();
  // Runs before the one-second gate, so a sprint on an empty meter overheats at once instead of at
  // the next tick.
  if (granted && sprintValue <= 0) {
    boostOverheatCooldown = true;
    ShowOverheatingEffect(true);
  }
  if (sprintUpdateTimer < 1) return;
  // Drain and refill share this timer, and time beyond the full second is dropped.
  sprintUpdateTimer = 0;
  if (granted) {
    if (sprintValue > 0) --sprintValue;
  } else if (sprintValue < sprintValueMax && ++sprintValue >= sprintValueMax) {
    boostOverheatCooldown = false;
    ShowOverheatingEffect(false);
  }
}

}  // namespace game
