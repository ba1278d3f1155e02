// LimbAbilities: the ability record a limb part carries (scene data).
#pragma once
#include <string>
#include "body/AbilityRecords.h"
#include "platform/core/Component.h"

namespace game {

class LimbAbilities : public platform::Component {
  HC_COMPONENT(LimbAbilities, platform::Component)
  StandardAbilities standardAbilities;
  FullSetAbilities fullSetAbilities;
  HeadAbilities headAbilities;

  // Head abilities count only on a head part.
  bool IsHeadRecord() const;
  bool GetAbilityEnabled(FullSetAbilities::AbilitiesType t) const {
    return fullSetAbilities.GetAbilityEnabled(t);
  }
  // Names of the enabled abilities, each preceded by `joinString`; `detailInfo`
  // lists name and description of each, leading line breaks trimmed.
  std::string GetAllEnabledAbilities(std::string& detailInfo, const std::string& joinString) const;
  void Fields(platform::FieldVisitor& v) override;
};

}  // namespace game
