/*
 * Picks which weapon icon to show from the HUD's aiming state. Start finds the HUD and this
 * object's own image; LateUpdate then clears the icons whenever that image is off, and otherwise
 * refreshes them at intervals.
 */
#include "player/hud/AttackButtonImages.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game {

HC_REGISTER_COMPONENT(AttackButtonImages)

static void Enable(const platform::Ref<platform::Image>& image, bool on) {
  if (image) image->setEnabled(on);
}

void AttackButtonImages::iconsOff() {
  Enable(fistImage, false);
  Enable(knifeImage, false);
  Enable(bulletImage, false);
}

void AttackButtonImages::Start() {
  screenButtons = transform().root().gameObject().GetComponent<OSD_toggleButtons>();
  iconsOff();
  mainImage = GetComponent<platform::Image>();
}

void AttackButtonImages::OnEnable() { iconsOff(); }

void AttackButtonImages::LateUpdate() {
  // Tested before the timer, so the icons vanish in the same frame as the main image, not up to
  // half a second later.
  if (!mainImage || !mainImage->enabled()) {
    iconsOff();
    return;
  }
  updateTimer += platform::Time::deltaTime();
  if (updateTimer < kInterval) return;
  updateTimer = 0;
  const OSD_toggleButtons* hud = screenButtons.get();
  if (!hud) return;
  // An armed, aiming vehicle takes precedence over the player's own weapon.
  if (hud->isInVehicle && hud->isVehicleAiming && hud->vehicleHasWeapon) {
    Enable(bulletImage, true);
  } else if (hud->isAiming) {
    // Type 0 shows the fist, 1 the knife and 2 or more the bullet, so at most one is on.
    Enable(fistImage, hud->weaponType == 0);
    Enable(knifeImage, hud->weaponType == 1);
    Enable(bulletImage, hud->weaponType > 1);
  }
}

void AttackButtonImages::Fields(platform::FieldVisitor& v) {
  v("fistImage", fistImage);
  v("knifeImage", knifeImage);
  v("bulletImage", bulletImage);
  v("updateTimer", updateTimer);
}

}  // namespace game
