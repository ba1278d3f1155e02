// Trigger overlaps and collision contacts after each step, and their calls to
// the components of both objects. Pairs are kept in creation order of the two
// colliders, so calls come in a stable order.
#include <algorithm>
#include <cstring>
#include "platform/core/GameObject.h"
#include "platform/core/ProjectSettings.h"
#include "platform/physics/CharacterMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/internal/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace platform::detail {

namespace {

constexpr float kContactOffset = 0.01f;  // touching when this close

PairKey KeyOf(const Collider& a, const Collider& b) {
  uint64_t x = a.creationSeq(), y = b.creationSeq();
  return x < y ? PairKey{x, y} : PairKey{y, x};
}

bool SameOwner(const ColliderImpl& a, const ColliderImpl& b) {
  if (&a.owner->gameObject() == &b.owner->gameObject()) return true;
  return a.body && a.body == b.body;
}

bool LayersMeet(const ColliderImpl& a, const ColliderImpl& b) {
  return ProjectSettings::current().layersCollide(a.owner->gameObject().layer(), b.owner->gameObject().layer());
}

// The objects whose components hear about a collider: its own and its body's.
// Only components whose type overrides one of `hooks` are called.
template <class F>
void ForEachReceiver(Collider& c, uint32_t hooks, F&& call) {
  GameObject* objects[2] = {&c.gameObject(), nullptr};
  if (Rigidbody* rb = c.attachedRigidbody(); rb && &rb->gameObject() != objects[0]) objects[1] = &rb->gameObject();
  for (GameObject* go : objects) {
    if (!go || go->destroyPending() || !go->activeInHierarchy() || !go->mayReceive(hooks)) continue;
    // Held by handle: a call may destroy or add components. Most objects have
    // a few, kept on the stack: this runs for both sides of every pair every step.
    constexpr size_t kOnStack = 16;
    Ref<Component> few[kOnStack];
    std::vector<Ref<Component>> many;
    const auto& list = go->components();
    const size_t n = list.size();
    if (n > kOnStack) many.reserve(n);
    for (size_t i = 0; i < n; ++i) {
      if (n > kOnStack) many.emplace_back(list[i].get());
      else few[i] = Ref<Component>(list[i].get());
    }
    Ref<Component>* refs = n > kOnStack ? many.data() : few;
    for (size_t i = 0; i < n; ++i) {
      Component* comp = refs[i].get();
      if (comp && comp->awoken() && (comp->type().hooks & hooks)) call(*comp);
    }
  }
}

struct OverlapCallback : btCollisionWorld::ContactResultCallback {
  const btCollisionObject* other;
  std::vector<int> childIndices;
  bool any = false;
  btScalar addSingleResult(btManifoldPoint&, const btCollisionObjectWrapper* w0, int, int i0,
                           const btCollisionObjectWrapper*, int, int i1) override {
    any = true;
    childIndices.push_back(w0->getCollisionObject() == other ? i0 : i1);
    return 0;
  }
};

struct Candidates : btBroadphaseAabbCallback {
  std::vector<btCollisionObject*> found;
  bool process(const btBroadphaseProxy* p) override {
    found.push_back(static_cast<btCollisionObject*>(p->m_clientObject));
    return true;
  }
};

void ReadPose(const btTransform& t, float out[12]) {
  const btMatrix3x3& m = t.getBasis();
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) out[r * 3 + k] = m[r][k];
  for (int k = 0; k < 3; ++k) out[9 + k] = t.getOrigin()[k];
}

// Bit for bit, so a memo is only ever reused for the very same inputs.
bool SamePose(const float a[12], const btTransform& t) {
  float b[12];
  ReadPose(t, b);
  return std::memcmp(a, b, sizeof b) == 0;
}

// Bullet's narrow phase of a trigger against one candidate, or its memo when
// neither object moved or got a new shape since it was taken.
const OverlapMemo& NarrowPhase(WorldImpl& w, ColliderImpl& t, btCollisionObject* o, const ObjectTag& tag) {
  OverlapMemo& m = w.overlapMemo[OverlapKey{&t, o}];
  const btTransform& poseT = t.object->getWorldTransform();
  const btTransform& poseO = o->getWorldTransform();
  const bool kept = m.pass != 0 && m.revs[0] == t.tag.shapeRev && m.revs[1] == tag.shapeRev &&
                    SamePose(m.poses[0], poseT) && SamePose(m.poses[1], poseO);
  m.pass = w.overlapPass;
  if (kept) return m;
  OverlapCallback cb;
  cb.other = o;
  w.world.contactPairTest(t.object.get(), o, cb);
  ReadPose(poseT, m.poses[0]);
  ReadPose(poseO, m.poses[1]);
  m.revs[0] = t.tag.shapeRev;
  m.revs[1] = tag.shapeRev;
  m.any = cb.any;
  m.childIndices = std::move(cb.childIndices);
  return m;
}

std::map<PairKey, TriggerPair> CurrentOverlaps(WorldImpl& w) {
  std::map<PairKey, TriggerPair> now;
  ++w.overlapPass;
  Candidates cands;
  for (size_t i = 0; i < w.colliders.size(); ++i) {
    if (!(w.colliderKinds[i] & LooseTrigger)) continue;
    ColliderImpl* t = w.colliders[i];
    btVector3 lo, hi;
    t->object->getCollisionShape()->getAabb(t->object->getWorldTransform(), lo, hi);
    cands.found.clear();
    w.broadphase.aabbTest(lo, hi, cands);
    for (btCollisionObject* o : cands.found) {
      if (o == t->object.get()) continue;
      auto* tag = static_cast<ObjectTag*>(o->getUserPointer());
      if (!tag) continue;
      if (tag->collider) {
        ColliderImpl& c = *tag->collider;
        if (c.empty) continue;
        if (c.trigger && c.owner->creationSeq() < t->owner->creationSeq()) continue;  // seen from the other side
        if (SameOwner(*t, c) || !LayersMeet(*t, c)) continue;
        if (NarrowPhase(w, *t, o, *tag).any)
          now[KeyOf(*t->owner, *c.owner)] = {Ref<Collider>(t->owner), Ref<Collider>(c.owner)};
      } else if (tag->body) {
        if (t->body == tag->body) continue;
        for (int idx : NarrowPhase(w, *t, o, *tag).childIndices) {
          ColliderImpl* c = ColliderOf(o, idx);
          if (!c || c->empty || SameOwner(*t, *c) || !LayersMeet(*t, *c)) continue;
          now[KeyOf(*t->owner, *c->owner)] = {Ref<Collider>(t->owner), Ref<Collider>(c->owner)};
        }
      }
    }
  }
  // Memos of pairs no longer near each other go; a new pair is tested afresh.
  for (auto it = w.overlapMemo.begin(); it != w.overlapMemo.end();)
    it = it->second.pass == w.overlapPass ? std::next(it) : w.overlapMemo.erase(it);
  return now;
}

Vector3 VelocityOf(const ColliderImpl& c) {
  if (!c.body || !c.body->body) return Vector3::zero();
  return c.body->kinematic ? FromBt(c.body->body->getLinearVelocity()) : c.body->preVelocity;
}

// `previous` gives up the entries of pairs that are still resting.
std::map<PairKey, ContactPair> CurrentContacts(WorldImpl& w, std::map<PairKey, ContactPair>& previous) {
  std::map<PairKey, ContactPair> now;
  int n = w.dispatcher.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
    // Resting pairs (nothing awake) keep their contact but get no stay calls.
    const bool resting = !m->getBody0()->isActive() && !m->getBody1()->isActive();
    if (resting && m->getNumContacts() > 0) {
      const btManifoldPoint& pt = m->getContactPoint(0);
      ColliderImpl* ca = ColliderOf(m->getBody0(), pt.m_index0);
      ColliderImpl* cb = ColliderOf(m->getBody1(), pt.m_index1);
      if (ca && cb) {
        auto it = previous.find(KeyOf(*ca->owner, *cb->owner));
        if (it != previous.end() && it->second.resting) {
          auto node = previous.extract(it);
          node.mapped().carried = true;
          now.insert(std::move(node));
          continue;
        }
      }
    }
    for (int k = 0; k < m->getNumContacts(); ++k) {
      const btManifoldPoint& pt = m->getContactPoint(k);
      if (pt.getDistance() > kContactOffset) continue;
      ColliderImpl* ca = ColliderOf(m->getBody0(), pt.m_index0);
      ColliderImpl* cb = ColliderOf(m->getBody1(), pt.m_index1);
      if (!ca || !cb || ca->mover || cb->mover || ca->trigger || cb->trigger) continue;
      bool swap = ca->owner->creationSeq() > cb->owner->creationSeq();
      ColliderImpl* a = swap ? cb : ca;
      ColliderImpl* b = swap ? ca : cb;
      ContactPair& p = now[KeyOf(*a->owner, *b->owner)];
      p.resting = resting && (p.points.empty() || p.resting);
      if (!p.a) {
        p.a = Ref<Collider>(a->owner);
        p.b = Ref<Collider>(b->owner);
        p.velocityA = VelocityOf(*a);
        p.velocityB = VelocityOf(*b);
      }
      // Bullet's normal points from body 1 to body 0.
      Vector3 n0 = FromBt(pt.m_normalWorldOnB);
      Vector3 normalOnA = swap ? -n0 : n0;
      Vector3 point = FromBt((pt.getPositionWorldOnA() + pt.getPositionWorldOnB()) * 0.5f);
      p.points.push_back({point, normalOnA, pt.getDistance()});
      p.impulseOnA += normalOnA * pt.getAppliedImpulse();
    }
  }
  return now;
}

Collision SideOf(const ContactPair& p, bool forA) {
  Collision c;
  Collider* self = forA ? p.a.get() : p.b.get();
  Collider* other = forA ? p.b.get() : p.a.get();
  c.collider = Ref<Collider>(other);
  c.rigidbody = Ref<Rigidbody>(other->attachedRigidbody());
  c.relativeVelocity = forA ? p.velocityB - p.velocityA : p.velocityA - p.velocityB;
  c.impulse = forA ? p.impulseOnA : -p.impulseOnA;
  for (const auto& pt : p.points)
    c.contacts.push_back({pt.point, forA ? pt.normalOnA : -pt.normalOnA, pt.separation, Ref<Collider>(self),
                          Ref<Collider>(other)});
  return c;
}

enum class Phase { Enter, Stay, Exit };

bool Quiet(const TriggerPair&) { return false; }
bool Quiet(const ContactPair& p) { return p.resting; }
bool Carried(const TriggerPair&) { return false; }
bool Carried(const ContactPair& p) { return p.carried; }

void CallTrigger(Phase ph, const TriggerPair& p) {
  Collider* a = p.a.get();
  Collider* b = p.b.get();
  if (!a || !b) return;
  auto call = [ph](Collider& self, Collider& other) {
    ForEachReceiver(self, HookTrigger, [&](Component& comp) {
      if (ph == Phase::Enter) comp.OnTriggerEnter(other);
      else if (ph == Phase::Stay) comp.OnTriggerStay(other);
      else comp.OnTriggerExit(other);
    });
  };
  call(*a, *b);
  if (p.a && p.b && p.a->impl() && p.b->impl()) call(*p.b.get(), *p.a.get());
}

void CallCollision(Phase ph, const ContactPair& p) {
  if (!p.a || !p.b) return;
  for (bool forA : {true, false}) {
    if (!p.a || !p.b) return;
    Collision c = SideOf(p, forA);
    Collider& self = forA ? *p.a.get() : *p.b.get();
    ForEachReceiver(self, HookCollision, [&](Component& comp) {
      if (ph == Phase::Enter) comp.OnCollisionEnter(c);
      else if (ph == Phase::Stay) comp.OnCollisionStay(c);
      else comp.OnCollisionExit(c);
    });
  }
}

// Calls for one kind of pair; pairs whose colliders went away since the last
// step were already dropped without a call.
template <class Pair, class Call>
void Deliver(std::map<PairKey, Pair>& kept, std::map<PairKey, Pair> now, Call call) {
  std::vector<std::pair<Phase, Pair>> calls;
  for (auto& [key, pair] : kept)
    if (!now.count(key)) calls.push_back({Phase::Exit, pair});
  for (auto& [key, pair] : now) {
    bool known = Carried(pair) || kept.count(key) > 0;
    if (known && Quiet(pair)) continue;
    calls.push_back({known ? Phase::Stay : Phase::Enter, pair});
  }
  kept = std::move(now);
  for (auto& [phase, pair] : calls) {
    // A callback may have disabled one of the two: its pairs end without calls.
    if (!pair.a || !pair.b || !pair.a->impl() || !pair.b->impl()) continue;
    call(phase, pair);
  }
}

}  // namespace

// Pairs of colliders removed since the last delivery end without calls.
static void DropForgottenPairs(WorldImpl& w) {
  if (w.forgotten.empty()) return;
  std::sort(w.forgotten.begin(), w.forgotten.end());
  auto gone = [&w](uint64_t s) { return std::binary_search(w.forgotten.begin(), w.forgotten.end(), s); };
  auto drop = [&gone](auto& m) {
    for (auto it = m.begin(); it != m.end();)
      it = (gone(it->first.first) || gone(it->first.second)) ? m.erase(it) : std::next(it);
  };
  drop(w.triggers);
  drop(w.contacts);
  w.forgotten.clear();
}

void DeliverEvents(WorldImpl& w) {
  DropForgottenPairs(w);
  Deliver(w.triggers, CurrentOverlaps(w), CallTrigger);
  auto contacts = CurrentContacts(w, w.contacts);
  Deliver(w.contacts, std::move(contacts), CallCollision);
}

void ForgetPairs(WorldImpl& w, const Collider& c) { w.forgotten.push_back(c.creationSeq()); }

}  // namespace platform::detail
