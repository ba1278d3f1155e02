// Placing noise tags for footsteps, shots, drops and custom noises.
#include "body/SoundSensingFlags.h"

#include "body/SoundBroadcastNotify.h"
#include "platform/core/Fields.h"
#include "platform/core/Transform.h"
#include "platform/core/World.h"
#include "platform/data/SceneData.h"

namespace game {

using namespace platform;

// Turns noise events into scene objects. A placing method picks one of the component's template
// names and hands it to SpawnNoiseTag, which instantiates it, looks for a SoundBroadcastNotify on
// it and parents it on request. The tag then gets its sender or custom values and goes back to the
// caller. A failed spawn travels through as null, so callers must test the result.
HC_REGISTER_COMPONENT(SoundSensingFlags)

SoundBroadcastNotify* SpawnNoiseTag(const std::string& templateName, Vector3 position, Transform* parent) {
  if (templateName.empty() || !TemplateExists(templateName)) return nullptr;
  GameObject* go = InstantiateTemplate(templateName, position, Quaternion::identity());
  if (!go) return nullptr;
  auto* tag = go->GetComponent<SoundBroadcastNotify>();
  if (!tag) {
    // An instance without the component is removed again, so a wrong template leaves no stray
    // object in the scene.
    Destroy(go);
    return nullptr;
  }
  if (parent) go->transform().SetParent(parent, true);
  return tag;
}

namespace {
// Lets null pass through, so the placing methods can wrap the spawn call without a test of their
// own.
SoundBroadcastNotify* withSender(SoundBroadcastNotify* tag, const std::string& sender) {
  if (tag) tag->senderTag = sender;
  return tag;
}
}  // namespace

SoundBroadcastNotify* SoundSensingFlags::PlaceTagFootstepWalk(Vector3 position) {
  return withSender(SpawnNoiseTag(soundTagWalk, position), tag());
}

SoundBroadcastNotify* SoundSensingFlags::PlaceTagFootstepRun(Vector3 position) {
  return withSender(SpawnNoiseTag(soundTagRun, position), tag());
}

SoundBroadcastNotify* SoundSensingFlags::PlaceTagFootstepSprint(Vector3 position) {
  return withSender(SpawnNoiseTag(soundTagSprint, position), tag());
}

SoundBroadcastNotify* SoundSensingFlags::PlaceTagGunSound(Vector3 position, float range) {
  SoundBroadcastNotify* t = withSender(SpawnNoiseTag(soundTagGunSound, position), tag());
  // The caller's range replaces the radius that came with the template, so one template can serve
  // shots of different range.
  if (t) t->soundRadius = range;
  return t;
}

SoundBroadcastNotify* SoundSensingFlags::PlaceTagDropBody(GameObject& droppedObj) {
  return withSender(SpawnNoiseTag(soundTagDropBody, droppedObj.transform().position(), &droppedObj.transform()),
                    tag());
}

SoundBroadcastNotify* SoundSensingFlags::PlaceTagDropObject(GameObject& droppedObj) {
  return SpawnNoiseTag(soundTagDropObject, droppedObj.transform().position(), &droppedObj.transform());
}

SoundBroadcastNotify* SoundSensingFlags::PlaceTag(Vector3 position, const std::string& name,
                                                  AI_SensingAbility::SoundAlert alertType, float soundRadius,
                                                  float expireTime) {
  // The sprint template is only the base here: name, alert type, radius and expiry are overwritten
  // below, while the sender tag stays as spawned.
  SoundBroadcastNotify* t = SpawnNoiseTag(soundTagSprint, position);
  if (!t) return nullptr;
  t->gameObject().setName(name);
  t->alertType = alertType;
  t->soundRadius = soundRadius;
  t->expireTimeSec = expireTime;
  return t;
}

void SoundSensingFlags::Fields(FieldVisitor& v) {
  v("soundTagWalk", soundTagWalk);
  v("soundTagRun", soundTagRun);
  v("soundTagSprint", soundTagSprint);
  v("soundTagGunSound", soundTagGunSound);
  v("soundTagBulletHit", soundTagBulletHit);
  v("soundTagDropBody", soundTagDropBody);
  v("soundTagDropObject", soundTagDropObject);
}

}  // namespace game
