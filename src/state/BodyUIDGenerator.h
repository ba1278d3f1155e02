// The level-building tool that hands out body ids (BP-001, AN-002, AE-012)
// by the body object's name; nothing in the running game calls it.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "platform/core/Ref.h"

namespace platform {
class GameObject;
}

namespace game {

class BodyUIDGenerator {
 public:
  struct BodyUIDset {
    platform::Ref<platform::GameObject> gameObject;
    std::string uidPrefix;
    int uidNumber = 0;
    std::string GetUIDstring() const;
    bool Compare(const platform::GameObject& go) const { return gameObject.get() == &go; }
  };

  static inline const std::array<std::string, 3> bodyNames = {"Body_Pose", "AI_Neutral", "AI_Enemy"};
  static inline const std::array<std::string, 3> uidPrefix = {"BP-", "AN-", "AE-"};

  int bpCount = 0;
  int aiNCount = 0;
  int aiECount = 0;
  std::vector<BodyUIDset> UIDsets;

  std::string AddBody(platform::GameObject& go, std::string& newObjName);
  std::string GetGeneratedUID(const platform::GameObject& go) const;
};

}  // namespace game
