// SpBulletPlasmaBlackHole: the environment and the player's body are never
// taken; a prop is taken alone, anything else with its whole root.
#include "weapons/SpBulletPlasmaBlackHole.h"

#include "platform/anim/Animator.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/math/Mathf.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

// Contacts are sorted by the name of their root, and each root is handled at most once, with
// objectsInRadius as the record. What is taken goes to Swallow, which starts the tweens and
// schedules the destruction, so nothing has to track the victim afterwards. Meanwhile LateUpdate
// keeps narrowing the trigger, which shortens the reach for later contacts.
HC_REGISTER_COMPONENT(SpBulletPlasmaBlackHole)

namespace {
constexpr float kStartRadius = 2.5f;
constexpr float kShrinkRate = 1.3f;
bool holds(const std::string& s, const char* word) { return s.find(word) != std::string::npos; }
}  // namespace

void SpBulletPlasmaBlackHole::Register(TypeBuilder<SpBulletPlasmaBlackHole>& t) {
  t.handler(message::SetBulletTravelDistance, &SpBulletPlasmaBlackHole::SetBulletTravelDistance);
}

void SpBulletPlasmaBlackHole::Start() {
  hitTrigger = GetComponent<SphereCollider>();
  if (SphereCollider* s = hitTrigger.get()) s->setRadius(kStartRadius);
}

void SpBulletPlasmaBlackHole::LateUpdate() {
  // Each frame takes off a share of the current radius: at 0.02 s that is 2.6 percent, so 2.5
  // becomes 2.435. The clamp keeps a very long frame from driving the radius below zero.
  if (SphereCollider* s = hitTrigger.get())
    s->setRadius(s->radius() + (0 - s->radius()) * Mathf::Clamp01(Time::deltaTime() * kShrinkRate));
}

void SpBulletPlasmaBlackHole::OnTriggerEnter(Collider& other) {
  Transform& root = other.transform().root();
  const std::string& rootName = root.gameObject().name();
  if (holds(rootName, "Environment")) return;
  // A body with several colliders can enter once for each of them; without this check its tweens
  // would be started again every time.
  for (auto& seen : objectsInRadius)
    if (seen.get() == &root) return;
  objectsInRadius.emplace_back(&root);
  if (holds(rootName, "Props")) {
    Swallow(other.gameObject());
    return;
  }
  if (holds(rootName, kMainPlayerName) || IsPlayerBody(root.gameObject())) return;
  // Animation and navigation could otherwise go on moving the victim against the tweens.
  if (auto* animator = root.GetComponent<Animator>()) animator->setEnabled(false);
  if (auto* agent = root.GetComponent<NavAgent>()) agent->setEnabled(false);
  Swallow(root.gameObject());
}

// The victim has shrunk to nothing at 0.7 s, reaches the centre at 1 s and is destroyed at 1.2 s,
// which cuts the 2 s rotation short. The centre is read once, at the call.
void SpBulletPlasmaBlackHole::Swallow(GameObject& victim) {
  Tween::Scale(victim, Vector3::zero(), 0.7f);
  Tween::Move(victim, transform().position(), 1).setEase(Ease::InOutSine);
  float x = static_cast<float>(Random::Range(-360, 360));
  float y = static_cast<float>(Random::Range(-360, 360));
  float z = static_cast<float>(Random::Range(-360, 360));
  Tween::Rotate(victim, Vector3(x, y, z), 2);
  Destroy(victim, 1.2f);
}

void SpBulletPlasmaBlackHole::Fields(FieldVisitor& v) {
  v("objectsInRadius", objectsInRadius);
  v("hitTrigger", hitTrigger);
  v("bulletTravelDistance", bulletTravelDistance);
}

}  // namespace game
