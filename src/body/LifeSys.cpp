// Marker colours by side and the one-way switch to dead.
#include "body/LifeSys.h"

#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "state/GameVocabulary.h"

namespace game {

HC_REGISTER_COMPONENT(LifeSys)

void LifeSys::Awake() {
  platform::GameObject& root = gameObject();
  if (root.CompareTag(tag::EnemyBot))
    mapMarkerColor = mapMarkerColorEnemy;
  else if (root.CompareTag(tag::Player) && root.name().find(kMainPlayerName) == std::string::npos)
    mapMarkerColor = mapMarkerColorAlly01;
  if (isDead) mapMarkerColor = mapMarkerColorDead;
  normalCoreTemp_ = coreTemperature;
}

void LifeSys::SetAsDead() {
  isDead = true;
  mapMarkerColor = mapMarkerColorDead;
  transform().SetParent(nullptr, true);
}

void LifeSys::Fields(platform::FieldVisitor& v) {
  v("coreTemperature", coreTemperature);
  v("isCrouching", isCrouching);
  v("isProning", isProning);
  v("isRagdollPose", isRagdollPose);
  v("isStunned", isStunned);
  v("isDead", isDead);
  v("mapMarkerColor", mapMarkerColor);
}

}  // namespace game
