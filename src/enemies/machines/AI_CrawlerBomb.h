// AI_CrawlerBomb: a small crawler that lies burrowed like a mine. A body of its
// target side stepping into its mine trigger wakes it; it unburrows and
// gallops after that body, its mine volume live while it is up, until it blows.
// In pet mode it never burrows, carries no live mine and just follows.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/core/Transform.h"
#include "platform/math/Vector.h"

namespace platform {
class Animator;
class AudioSource;
class BoxCollider;
class NavAgent;
class ParticleEmitter;
}  // namespace platform

namespace game {

class A_HitCollissions;

class AI_CrawlerBomb : public platform::Component {
  HC_COMPONENT(AI_CrawlerBomb, platform::Component)

  static constexpr float kStartupSeconds = 4;
  static constexpr float kGallopBeyond = 9;

  bool isPetMode = true;
  float walkSpeed = 4;
  float gallopSpeed = 8;
  float stopDistance = 0.2f;
  std::string footStepSound, shakeSound, burrowUpSound, burrowDownSound;
  platform::Ref<platform::ParticleEmitter> sandDustEffect;
  platform::Ref<platform::GameObject> landMineTrigger;

  platform::Ref<platform::NavAgent> agent;
  platform::Ref<platform::Animator> anim;
  platform::Ref<platform::AudioSource> audio;
  platform::Ref<A_HitCollissions> ahit;
  platform::Ref<platform::BoxCollider> boxCollilder;

  platform::Ref<platform::Transform> target;
  bool isburrowed = false;
  bool isReadyToMove = true;
  bool initialized = false;

  static void Register(platform::TypeBuilder<AI_CrawlerBomb>& t);
  void Awake() override;
  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;

  void AttackTarget(platform::Transform* newTarget);
  void SetReadyToMove(bool ready) { isReadyToMove = ready; }
  void BurrowDown(bool burrow);
  bool GoToTarget(platform::Vector3 position, float speed, bool& hasReached);
  bool IsSpent() const;

  void PlayBurrowUpSound();
  void PlayBurrowDownSound();
  void PlayFootstepSound();
  void PlayShakeSound();
  void PlaySandDustEffects();

  platform::Routine StartupRoutine(float seconds);

 private:
  void oneShot(const std::string& clip, float volume);
  void sandDust();
};

}  // namespace game
