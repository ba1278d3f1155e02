// LandMine: once only; the mine's own body and parts never set it off (its
// hit collider overlaps its trigger from the start).
#include "weapons/LandMine.h"

#include "body/A_HitCollissions.h"
#include "body/SoundBroadcastNotify.h"
#include "body/SoundSensingFlags.h"
#include "platform/core/Fields.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Waits for a hit part from outside the mine, raises the mine body for triggerDelay seconds, then
// deals that body a heavy melee hit. OnTriggerEnter starts a tween whose updates move the body and
// whose completion calls blast.
HC_REGISTER_COMPONENT(LandMine)

namespace {
constexpr float kPopUp = 0.2f;
constexpr int kBlastHit = 999;
}  // namespace

Transform* LandMine::MineBody() const { return transform().parent(); }

void LandMine::MoveMineUp(float y) {
  if (Transform* body = MineBody()) {
    Vector3 p = body->position();
    body->setPosition(Vector3(p.x, y, p.z));
  }
}

void LandMine::OnTriggerEnter(Collider& other) {
  if (isTriggered) return;
  auto* part = other.GetComponent<A_HitCollissions>();
  if (!part) return;
  Transform* body = MineBody();
  if (body && other.transform().IsChildOf(*body)) return;
  // Set only after both tests, so neither the mine's own parts nor colliders without a hit part
  // use up the single trigger.
  isTriggered = true;
  Transform* toucher = part->GetRootBodyObject();
  // Copied as text because the toucher may be gone when the tween completes.
  std::string senderTag = toucher ? toucher->gameObject().tag() : std::string(tag::Untagged);
  // Taken once, so the tween's offsets do not pile up: a body at 1.0 ends at 1.0 + 0.2 = 1.2.
  float startY = body ? body->position().y : transform().position().y;
  Ref<LandMine> self = this;
  Tween::Value(gameObject(), 0.0f, kPopUp, triggerDelay)
      .setOnUpdate([self, startY](float v) {
        if (self && self->animateMoveUp) self->MoveMineUp(startY + v);
      })
      .setOnComplete([self, senderTag] {
        if (self) self->blast(senderTag);
      });
}

void LandMine::blast(const std::string& senderTag) {
  Transform* body = MineBody();
  if (!body || body->gameObject().destroyPending()) return;
  // Read before the hit, which may destroy the body and this trigger with it.
  Vector3 at = transform().position();
  if (auto* hit = body->GetComponent<A_HitCollissions>()) hit->MeleeHit(kBlastHit);
  if (!soundTagExplosion.empty())
    if (SoundBroadcastNotify* noise = SpawnNoiseTag(soundTagExplosion, at)) noise->senderTag = senderTag;
}

void LandMine::Fields(FieldVisitor& v) {
  v("triggerDelay", triggerDelay);
  v("soundTagExplosion", soundTagExplosion);
  v("animateMoveUp", animateMoveUp);
  v("isTriggered", isTriggered);
}

}  // namespace game
