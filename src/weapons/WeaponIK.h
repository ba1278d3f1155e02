// WeaponIK: puts the player's hands on a heavy gun while it is the active
// weapon of the player's body; a robot holding the same gun is left alone.
// The hands are moved by the holder's PlayerIKMechanics, remembered from the
// first frame it is used until the hands are given back.
#pragma once
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "player/ik/PlayerIKMechanics.h"

namespace game {

class WeaponIK : public platform::Component {
  HC_COMPONENT(WeaponIK, platform::Component)

  bool enable = false;
  platform::Ref<platform::Transform> weaponUser;
  bool isActiveWeapon = false;

  void Update() override;
  void Fields(platform::FieldVisitor& v) override;

  void ReceiveWeaponUser(platform::Transform* holder) { weaponUser = holder; }
  void ReceiveActiveWeapon(bool active) { isActiveWeapon = active; }

  // What this frame asks of the holder's hands.
  enum class HandWork { None, HoldHeavyGun, ResetBothHands, ResetRightHand };
  HandWork NextHandWork() const;
  bool HasPlayerRig() const { return static_cast<bool>(playerIK); }

  platform::Ref<PlayerIKMechanics> playerIK;  // the holder's, while it has the hands
};

}  // namespace game
