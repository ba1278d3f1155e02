// Noise tag timing and broadcast to the robots' sensing objects.
#include "body/SoundBroadcastNotify.h"

#include "platform/core/Fields.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(SoundBroadcastNotify)

void SoundBroadcastNotify::LateUpdate() {
  // Summed in double so that whole frames add up to whole intervals.
  double dt = Time::deltaTime();
  age_ += dt;
  expireTimeCounter = static_cast<float>(age_);
  remainingTime = expireTimeSec - expireTimeCounter;
  if (age_ >= expireTimeSec) {
    if (!gameObject().destroyPending()) Destroy(gameObject());
    return;
  }
  sinceBroadcast_ += dt;
  updateTimer = static_cast<float>(sinceBroadcast_);
  if (sinceBroadcast_ >= kBroadcastInterval) {
    sinceBroadcast_ = 0;
    updateTimer = 0;
    Broadcast();
  }
}

void SoundBroadcastNotify::Broadcast() {
  if (!searched_) {
    // Looked up once: robots made later are not told by this tag.
    searched_ = true;
    for (GameObject* g : GameObject::FindGameObjectsWithTag(tag::AI_Senses)) aiSensesFound.emplace_back(g);
  }
  Vector3 here = transform().position();
  for (auto& ref : aiSensesFound) {
    GameObject* senses = ref.get();
    if (!senses) continue;
    if (Vector3::Distance(senses->transform().position(), here) > soundRadius) continue;
    GameObject* body = senses->parentObject();
    if (body && body->tag() == senderTag) continue;
    if (auto* s = senses->GetComponent<AI_SensingAbility>()) s->SoundSenseReciever(*this);
  }
}

void SoundBroadcastNotify::Fields(FieldVisitor& v) {
  v("alertType", alertType);
  v("soundRadius", soundRadius);
  v("expireTimeSec", expireTimeSec);
  v("senderTag", senderTag);
}

}  // namespace game
