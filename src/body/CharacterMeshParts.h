// CharacterMeshParts: one limb model set, six part objects named by the set's
// object name (the model name) and the slot suffix.
#pragma once
#include <optional>
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class CharacterMeshParts : public platform::Component {
  HC_COMPONENT(CharacterMeshParts, platform::Component)
  platform::Ref<platform::GameObject> head;
  platform::Ref<platform::GameObject> torso;
  platform::Ref<platform::GameObject> armL;
  platform::Ref<platform::GameObject> armR;
  platform::Ref<platform::GameObject> legL;
  platform::Ref<platform::GameObject> legR;
  std::vector<platform::Ref<platform::GameObject>> glowEyes;
  bool glowEyesToHead = true;

  // The model name plus the slot's suffix; nothing outside 0..5.
  std::optional<std::string> GetPartID(int index) const;
  platform::GameObject* GetLimbPartObject(const std::string& partID) const;
  platform::GameObject* GetLimbPartObject(int index) const;
  platform::GameObject* GetLimbPartIndex(int index) const { return GetLimbPartObject(index); }
  void ActivateLimbPartID(const std::string& partID, bool enable);
  void ActivateAllParts(bool enable);
  void MoveGlowEyesToHead(platform::Transform& headTransform);

  void Awake() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  // The catalogue's own sets copy their parts' ability flags onto their hit colliders.
  void CopyAbilityFlagsToColliders();
};

}  // namespace game
