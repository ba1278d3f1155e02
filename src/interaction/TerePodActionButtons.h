// The HUD's four pod buttons and their shared sub-action menu ("INFO",
// "REMOVE"). Each button shows one of the player's pod slots: assigned or
// free, ready for transport, out of range. Taps, long presses and menu choices
// are read back by the player's pod user, which decides what they do; the
// on-screen control manager owns the widget and forwards to it.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Fields.h"
#include "platform/core/Ref.h"
#include "platform/core/Routine.h"
#include "platform/input/TouchControls.h"
#include "platform/math/Color.h"
#include "platform/ui/Graphics.h"

namespace platform {
class AudioSource;
class Transform;
}  // namespace platform

namespace game {

class ActionButtons;
class OSD_toggleButtons;

// One pod slot's button.
struct PodButton {
  platform::Ref<platform::TouchButton> tButton;
  platform::Ref<platform::Image> assignedImage, readyForTransportImage;
  platform::Ref<platform::Text> tText;
  bool isAssigned = false;
  bool isReadyForTransport = false;
  bool isSubActionEnabled = false;  // its menu is the open one
  bool isOutOfRange = false;
  float longPressValue = 0.7f;
  // Hold clocks of the tap test, the long-press-release test and the
  // long-press-held test (unscaled time).
  float longPressTimer1 = 0, longPressTimer2 = 0, longPressTimer3 = 0;
  std::string infoString;

  void Fields(platform::FieldVisitor& v);
  // On the frame of release: true when the hold was shorter than a long press.
  bool IsReleased();
  // On the frame of release: true when the hold was a long press.
  bool IsLongPressReleased();
  // While held for a long press or longer.
  bool IsLongPressed();

  void SetAssigned(bool assigned);
  void SetReadyForTransport(bool enable);
  void SetText(const std::string& text);
  std::string GetText() const;
  bool JustPressed() const { return tButton && tButton->justPressed(); }
  bool IsJustRelease() const { return tButton && tButton->justReleased(); }
  bool IsPressed() const { return tButton && tButton->pressed(); }
  bool IsToggled() const { return tButton && tButton->toggleState(); }
  bool IsAssigned() const { return isAssigned; }
  bool IsReadyForTransport() const { return isReadyForTransport; }
  platform::Transform* GetTransform() const;
  void Show(bool show) const;

 private:
  // Each clock advances at most once per frame, however many callers ask.
  struct Hold {
    int frame = -1;
    float releasedAfter = -1;  // on the frame of release: the hold's length
  };
  // The hold's length on the frame of release, else -1.
  float advance(float& timer, Hold& hold);
  Hold hold1_, hold2_, hold3_;
};

class TerePodActionButtons : public platform::Component {
  HC_COMPONENT(TerePodActionButtons, platform::Component)
 public:
  static constexpr const char* kInfoAction = "INFO";
  static constexpr const char* kRemoveAction = "REMOVE";
  static constexpr const char* kOutOfRangeText = "OFFLINE: OUT OF RANGE";
  static constexpr float kMenuTimeout = 13;
  static constexpr float kChoiceClose = 0.2f;
  static constexpr float kRangeVolume = 0.3f;

  std::vector<PodButton> buttons;
  platform::Ref<ActionButtons> subActionButtons;
  platform::Ref<platform::Text> subActionInfoText;
  platform::Ref<platform::TouchButton> subActionMainButton;
  bool isVisible = true;
  int buttonCount = 1;
  short selectedButtonIndex = 0;
  bool isTransporting = false;  // set through the control manager during a swap
  std::string onRangeSound, offRangeSound;
  platform::Ref<platform::AudioSource> audioSourceUI;
  platform::Ref<OSD_toggleButtons> screenUIButtons;

  bool GetButtonRelease(int index);
  bool GetLongPressRelease(int index);
  bool GetSubActionButtonRelease(int buttonIndex, std::string& actionName);
  void PodAssign(int buttonIndex, bool enable);
  void PodSetText(int buttonIndex, const std::string& text, float r, float g, float b, float a);
  void PodSetReady(int buttonIndex, bool enable, bool silent);
  void IsOutOfRangePlaySound(int buttonIndex, bool isOutOfRange);
  void ShowSubActionInfoText(int buttonIndex, const std::string& infoText);
  void ShowSubActionsWithInfoText(int buttonIndex, const std::string& infoText);
  void StoreInfoText(int buttonIndex, const std::string& infoText);
  void ShowButtons(int length);
  void HideButtons();
  void ShowSubActions(int buttonIndex);
  void HideSubActions();
  bool IsMenuOpen() const;

  bool GetSelectedButtonRelease();
  bool GetToggleState(int index) const;
  bool JustPressed(int index) const;
  int GetSelectedButton() const { return selectedButtonIndex; }
  std::string GetSelectedButtonName() const;
  bool IsVisible() const { return isVisible; }
  int GetButtonCount() const { return buttonCount; }
  PodButton* At(int index);

  void Awake() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;
  void RuntimeState(platform::FieldVisitor& v) const override;
  static void Register(platform::TypeBuilder<TerePodActionButtons>& t);

 private:
  bool inVehicle() const;
  void playUI(const std::string& clip);
  void cancelDelays();
  platform::Routine CloseAfter(float seconds);
  platform::RoutineHandle autoClose_{}, choiceClose_{};
};

}  // namespace game
