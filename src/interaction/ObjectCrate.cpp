/*
 * Opens and closes a crate by switching the colliders of its contents, flipping isClosed and then
 * playing a clip with its sound. Start caches the animation and audio components and brings the
 * colliders in line with the current isClosed, without playing anything. OpenCrate and CloseCrate
 * return at once when the crate is already in the wanted state, so a repeated call does not replay
 * the clip. LateUpdate calls CloseCrate while an open crate's own rigidbody is non-kinematic.
 */
#include "interaction/ObjectCrate.h"

#include "platform/anim/Animation.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "state/GameVocabulary.h"
#include "state/ZK_GameData.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(ObjectCrate)

void ObjectCrate::Start() {
  anim = GetComponent<Animation>();
  audioSource = GetComponent<AudioSource>();
  EnableContentColliders(!isClosed);
}

void ObjectCrate::EnableContentColliders(bool enable) {
  for (Collider* c : GetComponentsInChildren<Collider>(true)) {
    GameObject& go = c->gameObject();
    if (&go == &gameObject() || go.layer() != layer::LooseObject) continue;
    // Lid colliders keep their state, so the lid is not switched off together with the contents
    // when the crate shuts.
    if (go.name().find("Lid") != std::string::npos) continue;
    // The carry handle is reachable only while the lid is shut.
    c->setEnabled(go.name() == "ObjectCarry" ? !enable : enable);
  }
}

void ObjectCrate::play(const std::string& clip, const std::string& sound) {
  if (anim) anim->Play(clip);
  if (ZK_GameData::isSoundOn && audioSource) {
    audioSource->pitch = 1;
    if (!sound.empty()) audioSource->PlayOneShot(sound);
  }
}

void ObjectCrate::OpenCrate() {
  if (!isClosed) return;
  EnableContentColliders(true);
  isClosed = false;
  play(openAnim, openSound);
}

void ObjectCrate::CloseCrate() {
  if (isClosed) return;
  EnableContentColliders(false);
  isClosed = true;
  play(closeAnim, closeSound);
}

void ObjectCrate::LateUpdate() {
  auto* rb = GetComponent<Rigidbody>();
  if (rb && !rb->isKinematic() && !isClosed) CloseCrate();
}

void ObjectCrate::Fields(FieldVisitor& v) {
  v("isClosed", isClosed);
  v("openAnim", openAnim);
  v("closeAnim", closeAnim);
  v("openSound", openSound);
  v("closeSound", closeSound);
}

}  // namespace game
