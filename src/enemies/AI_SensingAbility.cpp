// Hearing: a noise tag raises an alert in the brain unless a louder live tag was heard.
#include "enemies/AI_SensingAbility.h"

#include "body/LifeSys.h"
#include "body/SoundBroadcastNotify.h"
#include "enemies/AI_Animations.h"
#include "enemies/AI_MainControl.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"

namespace game {

HC_REGISTER_COMPONENT(AI_SensingAbility)

void AI_SensingAbility::Awake() {
  if (platform::GameObject* parent = gameObject().parentObject()) {
    ai_agent = parent->GetComponent<AI_MainControl>();
    ai_anim = parent->GetComponent<AI_Animations>();
    lifeSystem = parent->GetComponent<LifeSys>();
  }
}

std::string AI_SensingAbility::GetBodyTag() const {
  platform::GameObject* parent = gameObject().parentObject();
  return parent ? parent->tag() : std::string();
}

bool AI_SensingAbility::IsHitNotReset() const {
  return attackHitCounter > 0 || (ai_anim && ai_anim->attackHitCounter > 0);
}

void AI_SensingAbility::SoundSenseReciever(SoundBroadcastNotify& soundTag) {
  if (!isActiveAndEnabled() || !enableHearing) return;
  if (lifeSystem && lifeSystem->isDead) return;
  if (ai_agent && ai_agent->currentState == AI_MainControl::AI_State::InPursuit) return;
  if (IsHitNotReset()) return;
  if (SoundBroadcastNotify* prev = previousSoundTag.get())
    if (!prev->gameObject().destroyPending() &&
        static_cast<int>(soundTag.alertType) < static_cast<int>(prev->alertType))
      return;
  previousSoundTag = &soundTag;
  if (ai_agent) ai_agent->SetAlertTarget(&soundTag.transform(), static_cast<int>(soundTag.alertType));
}

void AI_SensingAbility::Fields(platform::FieldVisitor& v) {
  v("enableHearing", enableHearing);
}

}  // namespace game
