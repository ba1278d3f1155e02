// The boot scene's one component: checks and loads the local save, signs in
// and reconciles the cloud save, shows the progress on the boot console, and
// then loads the game scene.
#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "terminal/TextLabel.h"

namespace game {

class SaveDataInit : public platform::Component {
  HC_COMPONENT(SaveDataInit, platform::Component)
 public:
  platform::Ref<TextLabel> consoleText;
  // Seconds after sign-in ends before the game scene loads (with a local save).
  float startDelay = 1.0f;
  // Seconds after the boot scene starts by which the game scene loads whatever
  // sign-in does: the first-boot fallback, and the bound on waiting for the
  // services with a local save.
  float fallbackDelay = 9.0f;

  bool hasSaveFile = false;
  platform::RoutineHandle reloadRoutine;
  bool isMainSceneLoaded = false;

  static inline std::string savedConsoleText;
  static inline bool hasInit = false;
  static SaveDataInit* Instance();

  // The boot console sink; the text "Load Main Scene" loads the game scene.
  static void ConsoleText(std::string_view text);
  platform::Routine LoadMainSceneRoutine(float delay);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Fields(platform::FieldVisitor& v) override;
  static void Register(platform::TypeBuilder<SaveDataInit>& t);

 private:
  void LoadMainScene();
  void Append(std::string_view text);
};

}  // namespace game
