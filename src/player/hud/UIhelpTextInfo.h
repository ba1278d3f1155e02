// Five one-time animated help hints of the HUD: each steps through its frames
// about once a second, rests on the last one and disappears. Each hint shows
// once per start of the game scene.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/ui/Graphics.h"

namespace game {

class UIhelpTextInfo : public platform::Component {
  HC_COMPONENT(UIhelpTextInfo, platform::Component)
 public:
  static constexpr float kFrameSeconds = 1;
  static constexpr float kRestSeconds = 4;

  platform::Ref<platform::Text> aimButtonText, infoButtonText, terePodText, weaponsText;
  bool aimButtonToggleHasShown = false;
  bool aimButtonThrowHasShown = false;
  bool infoButtonTextHasShown = false;
  bool terePodTextHasShown = false;
  bool weaponsTextHasShown = false;

  void HideAll(bool reset);
  void ShowWeaponDropInfoHelp();
  void ShowTerePodInfoHelp();
  void ShowAimThrowInfoHelp();
  void ShowAimToggleInfoHelp();
  void ShowInfoButtonHelp();
  void ShowText(platform::Text* uiText, const std::vector<std::string>& frames);

  // The frames of each hint, in order.
  static const std::vector<std::string>& WeaponDropFrames();
  static const std::vector<std::string>& TerePodFrames();
  static const std::vector<std::string>& AimThrowFrames();
  static const std::vector<std::string>& AimToggleFrames();
  static const std::vector<std::string>& InfoButtonFrames();

  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<UIhelpTextInfo>& t);

 private:
  void showOnce(bool& shown, const platform::Ref<platform::Text>& label, const std::vector<std::string>& frames);
};

}  // namespace game
