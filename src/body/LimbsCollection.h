// LimbsCollection: the scene's one catalogue of limb model sets, on the object
// "0A_LimbsCollection". Lookups by part ID scan every set; the last match wins.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace game {

class CharacterMeshParts;
class ObjectTypeScript;
class A_HitCollissions;
class LimbAbilities;

struct LimbData {
  ObjectTypeScript* objType = nullptr;
  A_HitCollissions* hitCollData = nullptr;
  LimbAbilities* limbAbilities = nullptr;
};

class LimbsCollection : public platform::Component {
  HC_COMPONENT(LimbsCollection, platform::Component)
  static inline int lifeValueRedline = 200;
  static inline int lifeValueRedlineCritical = 100;
  static inline platform::Ref<LimbsCollection> collection;

  std::vector<platform::Ref<CharacterMeshParts>> charLimbCollection;
  std::string dummyBodyPrefab;  // template

  void Awake() override;
  // The catalogue part of a part ID; null when no set matches or the set lacks it.
  platform::GameObject* FindCatalogPart(const std::string& partID) const;
  LimbData GetLimbData(const std::string& partID) const;
  // A fresh copy of the catalogue part at its position with no rotation.
  platform::GameObject* GetLimb(const std::string& partID, LimbAbilities** limbAbility = nullptr) const;
  // As GetLimb, with its collider on and a falling rigid body.
  platform::GameObject* GetLimbWithMeshCollider(const std::string& partID,
                                                LimbAbilities** limbAbility = nullptr) const;
  std::string GetLimbName(const std::string& partID) const;
  void GetLimbLifeValues(const std::string& partID, int& lifeValue, int& lifeMax) const;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
