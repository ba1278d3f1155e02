// VehicleDamageSys: the life model of an object built from separately
// destructible parts (vehicles, the walker, large objects, the crawler). Damage
// comes in through the parts' hit colliders; after every frame the model
// destroys the parts whose life reached 0 and tells the object's components.
#pragma once
#include <string>
#include <vector>
#include "platform/core/Component.h"
#include "state/GameVocabulary.h"
#include "vehicles/DestructibleBodyPart.h"

namespace game {

class VehicleDamageSys : public platform::Component {
  HC_COMPONENT(VehicleDamageSys, platform::Component)

  static constexpr float kInitializationSeconds = 3.0f;

  std::vector<DestructibleBodyPart> destructibleParts;  // order = part life list order
  std::string destroyedEffect;     // template
  std::string glassDestroyEffect;  // template
  bool isInitializing = true;
  bool hasDamage = false;

  // Each part's life joined by ",".
  std::string GetLifeValuesString() const;
  // Reads a part life list; a missing, empty or malformed field leaves its part as it is.
  void SetLifeValues(const std::string& savedValues);
  bool HasDamage();
  float GetLifePercentage() const;
  bool RepairAllParts(int repairValue, const std::string& repairEffect);
  void ReCheckSendDestroyMessages();
  void SetColliderTags(const std::string& tagName);
  void HideAllDestructibleBodyParts();
  void SetInitialization(float delay);

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<VehicleDamageSys>& t);

  platform::Routine SetInitializationRoutine(float delay);

 private:
  void destroyPart(DestructibleBodyPart& part);
  void sendPartMessages(const DestructibleBodyPart& part);
  void spawnDestroyEffect(const DestructibleBodyPart& part) const;
};

}  // namespace game
