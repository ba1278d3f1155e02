// SoundSensingFlags: the noise emitter of a body or machine; places noise tags
// from its templates (template names, instantiated at run time).
#pragma once
#include <string>
#include "enemies/AI_SensingAbility.h"
#include "platform/core/Component.h"
#include "platform/math/Vector.h"

namespace game {

class SoundBroadcastNotify;

class SoundSensingFlags : public platform::Component {
  HC_COMPONENT(SoundSensingFlags, platform::Component)
  std::string soundTagWalk;
  std::string soundTagRun;
  std::string soundTagSprint;
  std::string soundTagGunSound;
  std::string soundTagBulletHit;
  std::string soundTagDropBody;
  std::string soundTagDropObject;

  // Each returns the new tag, or null when the template is missing.
  SoundBroadcastNotify* PlaceTagFootstepWalk(platform::Vector3 position);
  SoundBroadcastNotify* PlaceTagFootstepRun(platform::Vector3 position);
  SoundBroadcastNotify* PlaceTagFootstepSprint(platform::Vector3 position);
  SoundBroadcastNotify* PlaceTagGunSound(platform::Vector3 position, float range);
  SoundBroadcastNotify* PlaceTagDropBody(platform::GameObject& droppedObj);
  SoundBroadcastNotify* PlaceTagDropObject(platform::GameObject& droppedObj);
  SoundBroadcastNotify* PlaceTag(platform::Vector3 position, const std::string& name,
                                 AI_SensingAbility::SoundAlert alertType, float soundRadius,
                                 float expireTime);
  void Fields(platform::FieldVisitor& v) override;
};

// A new noise tag from a template at a point (identity rotation), optionally
// parented; null when the template is missing or holds no noise tag.
SoundBroadcastNotify* SpawnNoiseTag(const std::string& templateName, platform::Vector3 position,
                                    platform::Transform* parent = nullptr);

}  // namespace game
