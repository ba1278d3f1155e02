/*
 * Runs the crawler as a loop between code and animator. AttackTarget stores the target and
 * BurrowDown sets only the animator's flag; the burrow sound handlers then flip isburrowed, move
 * the collider and switch the mine trigger. Update does nothing while isburrowed holds, and
 * otherwise chases the target through GoToTarget until the life value in A_HitCollissions runs
 * out.
 */
#include "enemies/machines/AI_CrawlerBomb.h"

#include <algorithm>

#include "body/A_HitCollissions.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/fx/ParticleEmitter.h"
#include "platform/nav/NavAgent.h"
#include "platform/physics/Collider.h"
#include "state/GameVocabulary.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(AI_CrawlerBomb)

namespace {
constexpr float kSleepAfterStartup = 2;
// Local centres of the box collider: burrowing lowers it by 0.45, from 0.18 to -0.27.
constexpr Vector3 kUpCentre{0, 0.18f, 0};
constexpr Vector3 kBurrowedCentre{0, -0.27f, 0};
}  // namespace

// These strings are the names the methods are called by, as Start does with "StartupRoutine";
// rename both sides together.
void AI_CrawlerBomb::Register(TypeBuilder<AI_CrawlerBomb>& t) {
  t.handler("SetReadyToMove", &AI_CrawlerBomb::SetReadyToMove);
  t.handler("PlayBurrowUpSound", &AI_CrawlerBomb::PlayBurrowUpSound);
  t.handler("PlayBurrowDownSound", &AI_CrawlerBomb::PlayBurrowDownSound);
  t.handler("PlayFootstepSound", &AI_CrawlerBomb::PlayFootstepSound);
  t.handler("PlayShakeSound", &AI_CrawlerBomb::PlayShakeSound);
  t.handler("PlaySandDustEffects", &AI_CrawlerBomb::PlaySandDustEffects);
  t.routine("StartupRoutine", &AI_CrawlerBomb::StartupRoutine);
}

void AI_CrawlerBomb::Awake() {
  agent = GetComponent<NavAgent>();
  anim = GetComponent<Animator>();
  audio = GetComponent<AudioSource>();
  ahit = GetComponent<A_HitCollissions>();
  boxCollilder = GetComponent<BoxCollider>();
  if (agent) agent->stoppingDistance = stopDistance;
  if (isPetMode && landMineTrigger) landMineTrigger->SetActive(false);
}

void AI_CrawlerBomb::Start() {
  gameObject().setTag(tag::EnemyBot);
  // Hits and triggers find the bomb itself as the body.
  if (ahit) ahit->SetRootBodyObject(&transform());
  if (!isPetMode) BurrowDown(true);
  // The casts drop a fraction of a second: 4 stays 4, while 4.7 would become 4.
  StartRoutine("StartupRoutine", static_cast<float>(static_cast<int>(kStartupSeconds)));
}

// With 4 s passed in, initialized turns true at 4 s and the animator goes off at 6 s. Until then
// it animates even off screen, so the burrowed pose is reached unseen.
Routine AI_CrawlerBomb::StartupRoutine(float seconds) {
  if (anim) anim->cullingMode = AnimatorCullingMode::AlwaysAnimate;
  initialized = false;
  co_await Wait(seconds);
  initialized = true;
  co_await Wait(kSleepAfterStartup);
  if (Animator* a = anim.get()) {
    a->setEnabled(false);
    a->cullingMode = AnimatorCullingMode::CullUpdateTransforms;
  }
}

void AI_CrawlerBomb::AttackTarget(Transform* newTarget) {
  target = newTarget;
  BurrowDown(false);
}

void AI_CrawlerBomb::BurrowDown(bool burrow) {
  Animator* a = anim.get();
  if (!a) return;
  a->SetBool("IsBurrowDown", burrow);
  // The startup routine has switched the animator off, and a disabled animator would not act on
  // the flag.
  if (!burrow) a->setEnabled(true);
}

// Without an A_HitCollissions the bomb never counts as spent.
bool AI_CrawlerBomb::IsSpent() const { return ahit && ahit->lifeValue <= 0; }

void AI_CrawlerBomb::Update() {
  if (isburrowed) return;
  if (IsSpent()) {
    if (anim) anim->setEnabled(false);
    if (audio) audio->setEnabled(false);
    // A spent bomb stays where it blew.
    if (NavAgent* a = agent.get(); a && a->enabled()) {
      a->setStopped(true);
      a->ResetPath();
    }
    return;
  }
  if (anim && agent) anim->SetFloat("ForwardMove", agent->velocity().magnitude());
  if (Transform* t = target.get()) {
    bool reached = false;
    GoToTarget(t->position(), isPetMode ? walkSpeed : gallopSpeed, reached);
  }
}

bool AI_CrawlerBomb::GoToTarget(Vector3 position, float speed, bool& hasReached) {
  hasReached = false;
  NavAgent* a = agent.get();
  if (!isReadyToMove || !a || !a->SetDestination(position)) return false;
  a->setStopped(false);
  float distance = Vector3::Distance(transform().position(), position);
  // Beyond 9 units it gallops whatever speed was asked: a pet 12 units away runs at 8, and at 6
  // units walks at 4.
  a->speed = distance > kGallopBeyond ? gallopSpeed : speed;
  // Arrival needs both a near standstill, under 0.1 units per second, and the stopping distance;
  // passing through at speed does not count.
  hasReached = a->velocity().sqrMagnitude() < 0.01f && distance <= a->stoppingDistance;
  return true;
}

void AI_CrawlerBomb::oneShot(const std::string& clip, float volume) {
  if (audio && !clip.empty()) audio->PlayOneShot(clip, volume);
}

void AI_CrawlerBomb::sandDust() {
  // The initialized test keeps the first burrow at scene start from raising dust.
  if (initialized && sandDustEffect) sandDustEffect->Play();
}

void AI_CrawlerBomb::PlayBurrowUpSound() {
  sandDust();
  oneShot(burrowUpSound, 0.6f);
  // Cleared here and not in BurrowDown, so the chase waits until the animation has brought the
  // crawler up.
  isburrowed = false;
  if (boxCollilder) boxCollilder->setCenter(kUpCentre);
  if (!isPetMode && landMineTrigger) landMineTrigger->SetActive(true);
}

void AI_CrawlerBomb::PlayBurrowDownSound() {
  sandDust();
  oneShot(burrowDownSound, 0.6f);
  isburrowed = true;
  if (boxCollilder) boxCollilder->setCenter(kBurrowedCentre);
  if (!isPetMode && landMineTrigger) landMineTrigger->SetActive(false);
}

void AI_CrawlerBomb::PlayFootstepSound() {
  // Volume follows speed: 2 of 8 gives 0.25, a full gallop is capped at 0.6 and standing gives
  // 0.05. A gallopSpeed of zero skips the division.
  float share = agent && gallopSpeed > 0 ? agent->velocity().magnitude() / gallopSpeed : 0;
  oneShot(footStepSound, std::clamp(share, 0.05f, 0.6f));
}

void AI_CrawlerBomb::PlayShakeSound() { oneShot(shakeSound, 0.6f); }

void AI_CrawlerBomb::PlaySandDustEffects() { sandDust(); }

void AI_CrawlerBomb::Fields(FieldVisitor& v) {
  v("isPetMode", isPetMode);
  v("walkSpeed", walkSpeed);
  v("gallopSpeed", gallopSpeed);
  v("stopDistance", stopDistance);
  v("footStepSound", footStepSound);
  v("shakeSound", shakeSound);
  v("burrowUpSound", burrowUpSound);
  v("burrowDownSound", burrowDownSound);
  v("sandDustEffect", sandDustEffect);
  v("landMineTrigger", landMineTrigger);
}

void AI_CrawlerBomb::RuntimeState(FieldVisitor& v) const {
  Ref<Transform> t = target;
  v("target", t);
  bool b = isburrowed, r = isReadyToMove, i = initialized;
  v("isburrowed", b);
  v("isReadyToMove", r);
  v("initialized", i);
}

}  // namespace game
