// SpBulletShellExplosion: a shell's blast, a sphere growing from nothing to its
// full radius. Every hit collider it reaches takes the damage of its distance
// level; near bodies are knocked down and thrown, loose objects thrown.
#pragma once
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"

namespace platform {
class AudioSource;
class Rigidbody;
class SphereCollider;
}  // namespace platform

namespace game {

class SpBulletShellExplosion : public platform::Component {
  HC_COMPONENT(SpBulletShellExplosion, platform::Component)

  float maxHitRadius = 10;
  std::vector<float> radiusLevels;  // distance bounds of the damage levels
  std::vector<int> damageLevels;
  std::vector<platform::Ref<platform::Transform>> objectsInRadius;  // roots already handled
  platform::Ref<platform::SphereCollider> hitTrigger;
  platform::Ref<platform::AudioSource> audioSource;
  float bulletTravelDistance = 0;

  static void Register(platform::TypeBuilder<SpBulletShellExplosion>& t);
  void Awake() override;
  void Start() override;
  void LateUpdate() override;
  void OnTriggerEnter(platform::Collider& other) override;
  void Fields(platform::FieldVisitor& v) override;

  void SetBulletTravelDistance(float distance) { bulletTravelDistance = distance; }
  // The damage of a part `distance` away (none without damage levels).
  int DamageAtDistance(float distance) const;
  // Thrown away from the blast and up; far bodies get half the scale.
  void ThrowBody(platform::Rigidbody& body, float scale);

  platform::Routine PlaySoundDelay(float seconds);

 private:
  bool firstMeeting(platform::Transform* root);
  void handleRoot(platform::Transform& root);
};

}  // namespace game
