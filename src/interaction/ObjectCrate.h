// ObjectCrate: a crate whose lid opens and closes by a clip; its contents (the
// colliders below it on the loose-object layer) can be reached only while it
// stands open, and a crate that starts moving closes itself.
#pragma once
#include <string>
#include "platform/core/Component.h"
#include "platform/core/Ref.h"

namespace platform {
class Animation;
class AudioSource;
}  // namespace platform

namespace game {

class ObjectCrate : public platform::Component {
  HC_COMPONENT(ObjectCrate, platform::Component)

  bool isClosed = true;
  std::string openAnim = "Crate01_OPEN";
  std::string closeAnim = "Crate01_CLOSE";
  std::string openSound, closeSound;
  platform::Ref<platform::Animation> anim;
  platform::Ref<platform::AudioSource> audioSource;

  void OpenCrate();
  void CloseCrate();
  // Contents on (their carry handle off), or the reverse.
  void EnableContentColliders(bool enable);

  void Start() override;
  void LateUpdate() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void play(const std::string& clip, const std::string& sound);
};

}  // namespace game
