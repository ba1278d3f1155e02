/*
 * Gives each added object an id made of a kind prefix and that kind's running number, and keeps
 * the pairing so the id can be found again by object identity.
 */
#include "state/BodyUIDGenerator.h"

#include "platform/base/NumberText.h"
#include "platform/core/GameObject.h"

namespace game {

std::string BodyUIDGenerator::BodyUIDset::GetUIDstring() const {
  return uidPrefix + platform::base::FormatInt(uidNumber, 3);
}

std::string BodyUIDGenerator::AddBody(platform::GameObject& go, std::string& newObjName) {
  const std::string& name = go.name();
  int* counters[] = {&bpCount, &aiNCount, &aiECount};
  // A name that matches none of the kinds keeps this first prefix and number 0, so it yields
  // BP-000.
  BodyUIDset set{platform::Ref<platform::GameObject>(go), uidPrefix[0], 0};
  for (std::size_t i = 0; i < bodyNames.size(); ++i) {
    if (name.find(bodyNames[i]) == std::string::npos) continue;
    set.uidPrefix = uidPrefix[i];
    set.uidNumber = ++*counters[i];
    break;
  }
  UIDsets.push_back(set);
  std::string id = set.GetUIDstring();
  // Text after the last space gives way to the id: "Body_Pose 7" becomes "Body_Pose BP-001".
  std::size_t space = name.rfind(' ');
  newObjName = (space == std::string::npos ? name : name.substr(0, space)) + " " + id;
  return id;
}

std::string BodyUIDGenerator::GetGeneratedUID(const platform::GameObject& go) const {
  for (const BodyUIDset& set : UIDsets)
    if (set.Compare(go)) return set.GetUIDstring();
  return "";
}

}  // namespace game
