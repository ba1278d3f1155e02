/*
 * Runs a row of timed toggle buttons, each going from ready to running to cooling down and back.
 * Nothing here updates by itself each frame: a button's clock, colour and bar move only inside
 * AbilityButton::IsToggled, so callers have to keep polling, directly or through IsButtonToggled.
 * The untoggle methods just flip the touch switch, and the next poll turns that into a cooldown.
 * Both phases share barImageScale, a fill from 0 to 1, which lets part of a run become the same
 * part of a cooldown and the reverse.
 */
#include "body/AbilityButtons.h"

#include <algorithm>

#include "platform/base/StringUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"

namespace game {

using platform::FieldVisitor;

HC_REGISTER_COMPONENT(AbilityButtons)

namespace {
// A "-" list; the empty text is no entries.
std::vector<std::string> splitDash(const std::string& s) {
  return s.empty() ? std::vector<std::string>{} : platform::base::Split(s, '-');
}
}  // namespace

// Visits the widget references and timings; the running clock, fill and buttonName are left out.
void AbilityButtons::AbilityButton::Fields(FieldVisitor& v) {
  v("tButton", tButton);
  v("activeImage", activeImage);
  v("durationBarImage", durationBarImage);
  v("tText", tText);
  v("descriptionText", descriptionText);
  v("descriptionDisplayDuration", descriptionDisplayDuration);
  v("activeDurationSec", activeDurationSec);
  v("cooldownSec", cooldownSec);
}

void AbilityButtons::AbilityButton::Show(bool show) const {
  if (tButton) tButton->gameObject().SetActive(show);
}

void AbilityButtons::AbilityButton::Toggle(bool on) const {
  if (tButton) tButton->setToggleState(on);
}

bool AbilityButtons::AbilityButton::IsEnabled() const { return tButton && tButton->isActiveAndEnabled(); }

void AbilityButtons::AbilityButton::SetText(const std::string& name, const std::string& shortDescription) {
  if (tText) tText->text = name;
  buttonName = name;
  ShowDescriptionText(shortDescription);
}

void AbilityButtons::AbilityButton::SetTimers(float duration, float coolDownTime) {
  activeDurationSec = duration;
  cooldownSec = coolDownTime;
}

void AbilityButtons::AbilityButton::ShowDescriptionText(const std::string& text) const {
  if (!descriptionText || !tButton) return;
  platform::GameObject& owner = tButton->gameObject();
  // Drops the countdown of an earlier description, which would otherwise end during the new one
  // and hide it early.
  platform::Tween::Cancel(owner);
  descriptionText->setEnabled(true);
  descriptionText->text = text;
  // The callback holds its own reference and tests it, since the label may be gone when the
  // countdown ends.
  platform::Ref<platform::Text> label = descriptionText;
  platform::Tween::Value(owner, 0, 1, descriptionDisplayDuration).setIgnoreTimeScale(true).setOnComplete([label] {
    if (label) label->setEnabled(false);
  });
}

void AbilityButtons::AbilityButton::paint(platform::Color c) const {
  if (activeImage) activeImage->color = c;
}

void AbilityButtons::AbilityButton::scaleBar() const {
  if (!durationBarImage) return;
  platform::Transform& t = durationBarImage->transform();
  platform::Vector3 s = t.localScale();
  // Maps the fill onto the bar's width: 0 gives 0.037, so a sliver remains, and 1 gives 0.43.
  s.x = 0.393f * barImageScale + 0.037f;
  t.setLocalScale(s);
}

bool AbilityButtons::AbilityButton::IsToggled() {
  const int frame = platform::Time::frameCount();
  // Further calls in the same frame get a step of 0: they still answer and repaint, but the clock
  // stands still.
  const float dt = frame != lastFrame_ ? platform::Time::unscaledDeltaTime() : 0.0f;
  lastFrame_ = frame;
  if (tButton && tButton->toggleState()) {
    // A run begun during a cooldown starts from the bar's fill; the clock
    // becomes a running clock before the end of the run is tested.
    if (!isAbilityOn) {
      isAbilityOn = true;
      // With a 4 second duration and a cooldown bar still half full, the run starts at 2 and has 2
      // seconds left.
      durationCounter = activeDurationSec * barImageScale;
    }
    // Tested before the clock advances, so the poll that reaches the full duration still returns
    // true. The next one switches the button off and falls through to the cooldown below.
    if (durationCounter >= activeDurationSec - 0.01f) {
      Toggle(false);
    } else {
      durationCounter = std::clamp(durationCounter + dt, 0.0f, activeDurationSec);
      barImageScale = activeDurationSec > 0 ? durationCounter / activeDurationSec : 0;
      paint(kRunning);
      scaleBar();
      return true;
    }
  }
  if (isAbilityOn) {
    isAbilityOn = false;
    // Stopping after 1 of 4 seconds leaves the fill at 0.25, so a 20 second cooldown starts at 5.
    // A full run starts it at 20.
    durationCounter = cooldownSec * barImageScale;  // an early stop cools down its used share
  }
  durationCounter -= dt;
  bool ready;
  if (durationCounter < 0) {
    durationCounter = 0;
    barImageScale = 0;
    ready = true;
  } else {
    // The cap matters when SetTimers shortens the cooldown midway: 15 seconds left under a new
    // limit of 10 becomes 10.
    durationCounter = std::min(cooldownSec, durationCounter);
    barImageScale = cooldownSec > 0 ? durationCounter / cooldownSec : 0;
    ready = durationCounter <= 0.01f;
  }
  isCoolingDown = !ready;
  paint(ready ? kReady : kCooling);
  scaleBar();
  return false;
}

void AbilityButtons::Fields(FieldVisitor& v) {
  v("buttons", buttons);
}

void AbilityButtons::RuntimeState(FieldVisitor& v) const {
  // The visitor gets local copies, so nothing it writes here reaches the members.
  bool visible = isVisible;
  v("isVisible", visible);
  std::string names = buttonNamesBuffer;
  v("buttonNamesBuffer", names);
}

void AbilityButtons::Register(platform::TypeBuilder<AbilityButtons>& t) {
  t.handler("HideButtons", &AbilityButtons::HideButtons);
}

void AbilityButtons::Start() { isVisible = true; }

AbilityButtons::AbilityButton* AbilityButtons::at(int index) {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
  return &buttons[static_cast<size_t>(index)];
}

const AbilityButtons::AbilityButton* AbilityButtons::at(int index) const {
  return const_cast<AbilityButtons*>(this)->at(index);
}

void AbilityButtons::ShowButtons(const std::string& buttonNames, const std::string& shortDescription) {
  // The same codes on a visible row change nothing, even if the descriptions differ.
  if (buttonNames == buttonNamesBuffer && isVisible) return;
  isVisible = true;
  std::vector<std::string> codes = splitDash(buttonNames);
  std::vector<std::string> names = splitDash(shortDescription);
  buttonCount = static_cast<int>(codes.size());
  for (size_t i = 0; i < buttons.size(); ++i) {
    bool used = i < codes.size();
    buttons[i].Show(used);
    // Codes and descriptions pair up by position; a code without a description gets an empty one.
    if (used) buttons[i].SetText(codes[i], i < names.size() ? names[i] : std::string());
  }
  buttonNamesBuffer = buttonNames;
}

void AbilityButtons::ShowButtons(int length) {
  // Start marks the row visible, so a length takes effect only after HideButtons.
  if (isVisible) return;
  isVisible = true;
  buttonCount = length;
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i].Show(static_cast<int>(i) < length);
}

void AbilityButtons::HideButtons() {
  if (!isVisible) return;
  isVisible = false;
  for (const AbilityButton& b : buttons) b.Show(false);
}

bool AbilityButtons::IsButtonToggled(const std::string& buttonName) {
  for (AbilityButton& b : buttons) {
    // Stops at the first disabled button, relying on the shown ones filling the row from the
    // front.
    if (!b.IsEnabled()) break;
    // IsToggled comes before the name test so that buttons passed on the way also have their
    // clocks advanced.
    if (b.IsToggled() && b.buttonName == buttonName) return true;
  }
  return false;
}

bool AbilityButtons::IsButtonToggled(int buttonIndex) {
  AbilityButton* b = at(buttonIndex);
  return b && b->IsToggled();
}

void AbilityButtons::UntoggleButtons() {
  if (!isVisible) return;
  for (const AbilityButton& b : buttons) b.Toggle(false);
}

void AbilityButtons::UntoggleButton(const std::string& buttonName) {
  for (AbilityButton& b : buttons)
    if (b.IsEnabled() && b.IsToggled() && b.buttonName == buttonName) b.Toggle(false);
}

void AbilityButtons::SetButtonTimers(int buttonIndex, float duration, float coolDownTime) {
  if (AbilityButton* b = at(buttonIndex)) b->SetTimers(duration, coolDownTime);
}

void AbilityButtons::ShowButtonDescription(int buttonIndex, const std::string& shortDescription) {
  if (AbilityButton* b = at(buttonIndex)) b->ShowDescriptionText(shortDescription);
}

void AbilityButtons::ToggleOne(int index) {
  // An index outside the row leaves both the selection and the switches as they were.
  if (!at(index)) return;
  selectedRadButton = index;
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i].Toggle(static_cast<int>(i) == index);
}

bool AbilityButtons::GetButtonRelease(int index) const {
  const AbilityButton* b = at(index);
  return b && b->IsReleased();
}

std::string AbilityButtons::GetSelectedButtonName() const {
  const AbilityButton* b = at(selectedRadButton);
  return b ? b->GetText() : std::string();
}

}  // namespace game
