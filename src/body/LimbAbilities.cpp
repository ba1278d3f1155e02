// The per-limb ability listing used by the limb info texts.
#include "body/LimbAbilities.h"

#include "platform/core/Fields.h"
#include "platform/core/GameObject.h"

namespace game {

HC_REGISTER_COMPONENT(LimbAbilities)

bool LimbAbilities::IsHeadRecord() const {
  return gameObject().name().find("_Head") != std::string::npos;
}

std::string LimbAbilities::GetAllEnabledAbilities(std::string& detailInfo,
                                                  const std::string& joinString) const {
  std::string names;
  detailInfo.clear();
  auto add = [&](const AbilityDetails& d) {
    if (!d.enable) return;
    names += joinString + d.name;
    detailInfo += "\n\t" + d.name + "\n\t - " + d.description;
  };
  if (IsHeadRecord())
    for (int i = 0; i < HeadAbilities::kCount; ++i)
      add(headAbilities.GetAbilityDetails(static_cast<HeadAbilities::AbilitiesType>(i)));
  for (int i = 0; i < FullSetAbilities::kCount; ++i)
    add(fullSetAbilities.GetAbilityDetails(static_cast<FullSetAbilities::AbilitiesType>(i)));
  size_t first = detailInfo.find_first_not_of('\n');
  detailInfo = first == std::string::npos ? std::string() : detailInfo.substr(first);
  return names;
}

void LimbAbilities::Fields(platform::FieldVisitor& v) {
  v("standardAbilities", standardAbilities);
  v("fullSetAbilities", fullSetAbilities);
  v("headAbilities", headAbilities);
}

}  // namespace game
