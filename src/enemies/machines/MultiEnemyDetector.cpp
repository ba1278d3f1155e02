/*
 * Groups the hit colliders inside the volume into one entry per body and chooses the closest valid
 * body as currentTarget. Enter and exit events maintain entries_; a new body, or the loss of the
 * current target, starts a delayed report, which prunes the list through nearest and messages the
 * parent. Both events find their entry through entryFor, so a change to its mapping affects
 * arrival and departure together. With no valid body left, currentTarget holds the parent
 * transform, so a non-null target does not by itself mean an enemy.
 */
#include "enemies/machines/MultiEnemyDetector.h"

#include <algorithm>
#include <limits>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "enemies/machines/MachineTargets.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(MultiEnemyDetector)

namespace {
constexpr int kRobotBodyLayer = 9;
constexpr float kReportDelay = 1;
}  // namespace

Transform* MultiEnemyDetector::parentTransform() const { return transform().parent(); }

int MultiEnemyDetector::find(const Transform* body) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (entries_[i].body.get() == body) return static_cast<int>(i);
  return -1;
}

std::vector<Transform*> MultiEnemyDetector::Targets() const {
  // Leaves out destroyed bodies only; those that no longer qualify stay listed until nearest
  // prunes them.
  std::vector<Transform*> out;
  for (auto& e : entries_)
    if (e.body) out.push_back(e.body.get());
  return out;
}

// A humanoid stands for its root body; another hit collider on a robot body
// stands for itself. On exit a hit collider of anything else stands for its root.
Transform* MultiEnemyDetector::entryFor(const A_HitCollissions& hit, bool onExit) const {
  Transform* root = hit.GetRootBodyObject();
  if (hit.isHumanoid) return root;
  if (root && root->gameObject().layer() == kRobotBodyLayer) return &hit.transform();
  return onExit ? root : nullptr;
}

// The body's root is of the hunted side, or is a driver seated in a vehicle of it.
bool MultiEnemyDetector::onHuntedSide(const Transform& body) const {
  if (body.CompareTag(targetTag)) return true;
  // An untagged body takes its side from the top of its hierarchy. One with some other tag is
  // refused, even inside a hunted vehicle.
  if (!detectInsideVehicles || !body.CompareTag(GameObject::kUntagged)) return false;
  return const_cast<Transform&>(body).root().CompareTag(targetTag);
}

// Whether an entry is still worth shooting: a robot that lives (not dead, torso
// alive) on the hunted side, or a live-switched hit collider of that side.
bool MultiEnemyDetector::staysTarget(const Transform& body) const {
  if (auto* hds = body.GetComponent<HumanoidDamageSys>()) {
    // A humanoid's entry is its root, so life is read from the torso; without a torso collider it
    // does not count as a target.
    const A_HitCollissions* torso = hds->colliderTorso.get();
    if (!torso || torso->lifeValue <= 0) return false;
    if (const LifeSys* life = body.GetComponent<LifeSys>(); life && life->isDead) return false;
    return onHuntedSide(body);
  }
  const auto* hit = body.GetComponent<A_HitCollissions>();
  if (!hit || !machines::HitColliderEnabled(*hit)) return false;
  Transform* root = hit->GetRootBodyObject();
  return root && root->CompareTag(targetTag);
}

// Searching also prunes: entries that are destroyed or fail staysTarget are dropped, and a dropped
// body returns only when one of its colliders enters again. The order is kept, and of two equally
// distant bodies the earlier entry wins.
Transform* MultiEnemyDetector::nearest() {
  std::vector<Entry> kept;
  Transform* best = nullptr;
  float bestDist = std::numeric_limits<float>::infinity();
  Vector3 here = transform().position();
  for (auto& e : entries_) {
    Transform* body = e.body.get();
    if (!body || !staysTarget(*body)) continue;
    float d = Vector3::Distance(here, body->position());
    if (d < bestDist) {
      bestDist = d;
      best = body;
    }
    kept.push_back(std::move(e));
  }
  entries_ = std::move(kept);
  return best;
}

void MultiEnemyDetector::report() {
  currentTarget = nearest();
  if (!currentTarget) {
    currentTarget = parentTransform();
    clearEntries();
  }
  if (GameObject* parent = gameObject().parentObject())
    parent->SendMessage("SetInitialTarget", Value(currentTarget.get()), SendMessageOptions::DontRequireReceiver);
}

// Each new entry restarts the second, so a crowd arriving together is answered once.
void MultiEnemyDetector::sendNearest() {
  // Bodies arriving at 0 and 0.6 seconds cause a single report at 1.6 seconds.
  if (sendTween_) Tween::Cancel(sendTween_);
  Ref<MultiEnemyDetector> self(this);
  sendTween_ = Tween::Value(gameObject(), 0.0f, 1.0f, kReportDelay)
                   .setIgnoreTimeScale(true)
                   .setOnComplete([self] {
                     if (!self) return;
                     // Cleared before reporting, so a finished tween's id is not cancelled later.
                     self->sendTween_ = 0;
                     self->report();
                   })
                   .id();
}

void MultiEnemyDetector::OnTriggerEnter(Collider& other) {
  auto* hit = other.GetComponent<A_HitCollissions>();
  if (!hit || hit->lifeValue <= 0) return;
  Transform* root = hit->GetRootBodyObject();
  if (!root) return;
  bool hunted = root->CompareTag(targetTag) ||
                (detectInsideVehicles && root->CompareTag(GameObject::kUntagged) &&
                 other.transform().root().CompareTag(targetTag));
  if (!hunted) return;
  Transform* body = entryFor(*hit, false);
  if (!body) return;
  int i = find(body);
  bool fresh = i < 0;
  if (fresh) {
    entries_.push_back({Ref<Transform>(body), {}});
    i = static_cast<int>(entries_.size()) - 1;
  }
  auto& cols = entries_[static_cast<size_t>(i)].colliders;
  // Holds one handle per collider, because an exit erases just one; a duplicate would keep the
  // body listed after it left.
  if (std::find(cols.begin(), cols.end(), Ref<Collider>(&other)) == cols.end()) cols.emplace_back(&other);
  // Further limbs of a known body do not restart the delay, so a robot walking in cannot keep
  // postponing its own report.
  if (fresh) sendNearest();
}

void MultiEnemyDetector::OnTriggerExit(Collider& other) {
  auto* hit = other.GetComponent<A_HitCollissions>();
  if (!hit) return;
  Transform* body = entryFor(*hit, true);
  int i = find(body);
  // A null body could match an entry whose own body was destroyed, so the index alone is not
  // enough.
  if (!body || i < 0) return;
  auto& cols = entries_[static_cast<size_t>(i)].colliders;
  auto it = std::find(cols.begin(), cols.end(), Ref<Collider>(&other));
  // Exits of colliders that were never recorded, or were cleared since, end here.
  if (it == cols.end()) return;
  cols.erase(it);
  // Drop the dead handles of colliders destroyed while inside.
  std::erase_if(cols, [](const Ref<Collider>& c) { return !c; });
  if (!cols.empty()) return;
  // Erased before a new target is sought, so the body that just left cannot be picked again.
  entries_.erase(entries_.begin() + i);
  if (currentTarget.get() != body) return;
  // A null target sends GetNewTarget straight to nearest instead of having it judge the departed
  // body.
  currentTarget = nullptr;
  currentTarget = GetNewTarget();
  if (!currentTarget) {
    currentTarget = parentTransform();
    clearEntries();
  }
  sendNearest();
}

// Searches afresh when there is no target, when the target has a live hit collider, or when it
// lacks targetTag. A tagged root without a hit collider of its own is kept, even if another body
// has come nearer.
Transform* MultiEnemyDetector::GetNewTarget() {
  Transform* cur = currentTarget.get();
  if (!cur) {
    currentTarget = nearest();
  } else {
    const auto* hit = cur->GetComponent<A_HitCollissions>();
    bool liveCollider = hit && machines::HitColliderEnabled(*hit) && hit->lifeValue >= 1;
    if (liveCollider || !cur->CompareTag(targetTag)) currentTarget = nearest();
  }
  return currentTarget.get();
}

void MultiEnemyDetector::ResetDetections() {
  currentTarget = parentTransform();
  if (GameObject* parent = gameObject().parentObject())
    parent->SendMessage("SetInitialTarget", Value(currentTarget.get()), SendMessageOptions::DontRequireReceiver);
  clearEntries();
  // The parent has just been told there is no target; a report still pending would follow that
  // with a second message.
  if (sendTween_) Tween::Cancel(sendTween_);
  sendTween_ = 0;
  // Switching the volume off and on again makes the bodies inside enter anew.
  auto* col = GetComponent<Collider>();
  if (!col) return;
  col->setEnabled(false);
  // A repeated reset restarts the wait, so the volume stays off for a full second after the last
  // call.
  if (colliderTween_) Tween::Cancel(colliderTween_);
  Ref<Collider> c(col);
  colliderTween_ = Tween::Value(gameObject(), 0.0f, 1.0f, kReportDelay)
                       .setIgnoreTimeScale(true)
                       .setOnComplete([c] {
                         if (c) c->setEnabled(true);
                       })
                       .id();
}

void MultiEnemyDetector::OnDestroy() { entries_.clear(); }

void MultiEnemyDetector::Fields(FieldVisitor& v) {
  v("targetTag", targetTag);
  v("detectInsideVehicles", detectInsideVehicles);
}

void MultiEnemyDetector::RuntimeState(FieldVisitor& v) const {
  Ref<Transform> cur = currentTarget;
  v("currentTarget", cur);
  int count = static_cast<int>(entries_.size());
  v("targets", count);
}

}  // namespace game
