// The crawler droid's animation events: jumps, the slam's shockwave and the
// sounds and dust of its legs and burrows.
#include "enemies/machines/AI_CrawlerDroid.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/data/SceneData.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Physics.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

namespace {
constexpr float kSlamRayLength = 100;
}

// A missing audio source or an unnamed clip is silent, so the event handlers pass their clip
// fields on without checks.
void AI_CrawlerDroid::oneShot(const std::string& clip, float volume) {
  if (audioSource && !clip.empty()) audioSource->PlayOneShot(clip, volume);
}

float AI_CrawlerDroid::agentSpeed() const { return agent ? agent->velocity().magnitude() : 0; }

void AI_CrawlerDroid::SetJumpingStart() {
  // The agent stays off until SetJumpingEnd turns it on again, so a jump clip needs both events.
  if (agent) agent->setEnabled(false);
  oneShot(legMotorSound, 1);
  oneShot(footStepSound, 1);
}

void AI_CrawlerDroid::SetJumpingMechNoise() { PlayLegMotor(); }

void AI_CrawlerDroid::SetJumpingEnd() {
  if (agent) agent->setEnabled(true);
  PlayLegMotor();
}

// The shockwave starts on the ground below the droid, turned as its template is.
void AI_CrawlerDroid::GroundSlamEffect() {
  // With no ground within the ray's length on the two layers, the shockwave appears at the droid's
  // own position.
  Vector3 at = transform().position();
  RaycastHit hit;
  int mask = layer::Bit(layer::Default) | layer::Bit(layer::Buildings);
  if (Physics::Raycast(at, Vector3::down(), hit, kSlamRayLength, mask, QueryTriggerInteraction::Ignore))
    at = hit.point;
  if (!groundSlamEffect.empty() && TemplateExists(groundSlamEffect))
    if (GameObject* wave = InstantiateTemplate(groundSlamEffect)) wave->transform().setPosition(at);
  oneShot(footStepSound, 1);
}

void AI_CrawlerDroid::PlayLegMotor() {
  // Volume follows the share of walking speed: with walkSpeed 1, a speed of 0.3 plays at 0.3,
  // standing still at 0.05 and full speed at 0.4.
  float share = walkSpeed > 0 ? agentSpeed() / walkSpeed : 0;
  oneShot(legMotorSound, std::clamp(share, 0.05f, 0.4f));
}

void AI_CrawlerDroid::PlayFootstepSound() {
  float speed = agentSpeed();
  if (speed <= 0.1f) return;
  // A walkSpeed of zero gives full volume here, while PlayLegMotor drops to its minimum.
  float share = walkSpeed > 0 ? speed / walkSpeed : 1;
  oneShot(footStepSound, std::clamp(share, 0.05f, 1.0f));
}

void AI_CrawlerDroid::PlayTurningFootstepSound() {
  // The sign is dropped, so left and right turns sound alike: 0.01 plays at 0.2, 0.001 gives 0.02
  // and stays silent.
  float turn = std::fabs(angularMoveLerp * 20);
  if (turn <= 0.03f) return;
  oneShot(footStepSound, std::clamp(turn, 0.05f, 1.0f));
}

void AI_CrawlerDroid::PlayBurrowUpSound() {
  if (sandDustEffect) sandDustEffect->Play();
  oneShot(burrowUpSound, 1);
  oneShot(legMotorSound, 0.6f);
  // The flag flips when the clip reaches this event, together with the sound and dust.
  isburrowed = false;
}

void AI_CrawlerDroid::PlayBurrowDownSound() {
  if (sandDustEffect) sandDustEffect->Play();
  oneShot(burrowDownSound, 1);
  oneShot(legMotorSound, 0.6f);
  isburrowed = true;
}

void AI_CrawlerDroid::PlaySandDustEffects() {
  // Before initialization the event raises no dust; the two burrow events have no such gate.
  if (initialized && sandDustEffect) sandDustEffect->Play();
}

}  // namespace game
