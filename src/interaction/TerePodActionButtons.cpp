// The pod buttons' press tests, looks, range sounds and the shared menu.
#include "interaction/TerePodActionButtons.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/OSD_toggleButtons.h"

namespace game {

using namespace platform;

// Turns raw touch state into taps, long presses and menu choices for the pod buttons, and draws
// the state pushed in from outside. Each button runs three separate hold clocks, one per press
// test, so the tests can be polled in any order within a frame. One menu is shared by the buttons:
// the flag isSubActionEnabled marks its current owner, and ShowSubActions and HideSubActions keep
// that flag, the text and the closing timers in step. Update opens the menu on a long press and
// closes it on a new press or in a vehicle.
HC_REGISTER_COMPONENT(TerePodActionButtons)

namespace {
constexpr Color kAssigned{0, 1, 0, 1};
constexpr Color kFree{0.5f, 0.5f, 0.5f, 0.5f};
constexpr Color kReady{0, 1, 1, 1};
constexpr Color kNotReady{1, 0, 0, 1};
// Frame times summed over a 0.7 s hold land a hair under 0.7 in floats.
constexpr float kHoldSlack = 1e-4f;

void paint(const Ref<Image>& image, Color c) {
  if (Image* i = image.get()) i->color = c;
}
}  // namespace

void PodButton::Fields(FieldVisitor& v) {
  v("tButton", tButton);
  v("assignedImage", assignedImage);
  v("readyForTransportImage", readyForTransportImage);
  v("tText", tText);
  v("longPressValue", longPressValue);
}

// A clock counts only the frames on which its test is called, so a caller must poll every frame to
// get a true length. A hold of three 0.1 second frames returns -1 while down, about 0.3 on the
// release frame, and -1 again on the next.
float PodButton::advance(float& timer, Hold& hold) {
  const int frame = Time::frameCount();
  // Later calls in the same frame skip the update and return the stored answer, so time is not
  // added twice and a release is not lost to the second caller.
  if (frame != hold.frame) {
    hold.frame = frame;
    hold.releasedAfter = -1;
    if (IsPressed()) {
      timer += Time::unscaledDeltaTime();
    } else {
      // The frame of release answers with the whole hold; the clock starts over.
      if (IsJustRelease()) hold.releasedAfter = timer;
      timer = 0;
    }
  }
  return hold.releasedAfter;
}

bool PodButton::IsReleased() {
  const float held = advance(longPressTimer1, hold1_);
  // The first test rules out the -1 that means no release. With the default of 0.7, a hold of 0.5
  // is a tap, while 0.69995 already counts as long because the limit is 0.6999.
  return held >= 0 && held < longPressValue - kHoldSlack;
}

bool PodButton::IsLongPressReleased() {
  return advance(longPressTimer2, hold2_) >= longPressValue - kHoldSlack;
}

bool PodButton::IsLongPressed() {
  advance(longPressTimer3, hold3_);
  // Stays true on each further frame of the hold, so callers must cope with repeats;
  // ShowSubActions does so by returning early.
  return IsPressed() && longPressTimer3 >= longPressValue - kHoldSlack;
}

void PodButton::SetAssigned(bool assigned) {
  isAssigned = assigned;
  const Color c = assigned ? kAssigned : kFree;
  if (Text* t = tText.get()) t->color = c;
  paint(assignedImage, c);
  // A freed slot must not keep the old pod's ready look or info text for the next pod that takes
  // it.
  if (!assigned) {
    SetReadyForTransport(false);
    infoString.clear();
  }
}

void PodButton::SetReadyForTransport(bool enable) {
  isReadyForTransport = enable;
  paint(readyForTransportImage, enable ? kReady : kNotReady);
}

void PodButton::SetText(const std::string& text) {
  if (Text* t = tText.get()) t->text = text;
}

std::string PodButton::GetText() const { return tText ? tText->text : ""; }

Transform* PodButton::GetTransform() const { return tButton ? &tButton->transform() : nullptr; }

void PodButton::Show(bool show) const {
  if (!tButton) return;
  if (show) {
    // Activated before Show, as the button's object may be inactive; hiding goes through Hide
    // alone and does not deactivate the object.
    tButton->gameObject().SetActive(true);
    tButton->Show();
  } else {
    tButton->Hide();
  }
}

void TerePodActionButtons::Register(TypeBuilder<TerePodActionButtons>& t) {
  t.handler("ShowButtons", &TerePodActionButtons::ShowButtons);
  t.handler("HideButtons", &TerePodActionButtons::HideButtons);
}

void TerePodActionButtons::Fields(FieldVisitor& v) {
  v("buttons", buttons);
  v("subActionButtons", subActionButtons);
  v("subActionInfoText", subActionInfoText);
  v("onRangeSound", onRangeSound);
  v("offRangeSound", offRangeSound);
}

void TerePodActionButtons::RuntimeState(FieldVisitor& v) const {
  bool visible = isVisible, open = IsMenuOpen();
  int count = buttonCount;
  v("isVisible", visible);
  v("menuOpen", open);
  v("buttonCount", count);
  for (size_t i = 0; i < buttons.size(); ++i) {
    const PodButton& b = buttons[i];
    std::string state = std::string(b.isAssigned ? "assigned" : "free") + (b.isReadyForTransport ? ",ready" : "") +
                        (b.isOutOfRange ? ",out of range" : "") + (b.isSubActionEnabled ? ",menu" : "");
    const std::string name = "button" + std::to_string(i);
    v(name.c_str(), state);
  }
}

void TerePodActionButtons::Awake() {
  GameObject& root = transform().root().gameObject();
  // References that are already set are kept; the root object is searched only for the empty ones.
  if (!screenUIButtons) screenUIButtons = root.GetComponent<OSD_toggleButtons>();
  if (!audioSourceUI) audioSourceUI = root.GetComponent<AudioSource>();
  if (subActionButtons) subActionMainButton = subActionButtons->GetComponent<TouchButton>();
  if (subActionInfoText) subActionInfoText->text.clear();
  if (subActionButtons) subActionButtons->gameObject().SetActive(false);
  // Buttons begin as free and not ready, until PodAssign marks a slot as assigned.
  for (PodButton& b : buttons) b.SetAssigned(false);
}

bool TerePodActionButtons::inVehicle() const { return screenUIButtons && screenUIButtons->isInVehicle; }

void TerePodActionButtons::Update() {
  if (inVehicle()) {
    HideSubActions();
    return;
  }
  if (!isVisible) return;
  for (size_t i = 0; i < buttons.size(); ++i) {
    PodButton& b = buttons[i];
    // A new press on any pod button closes the open menu, even one that belongs to another button.
    // It comes before the long-press test so that a continued hold can open the menu afresh.
    if (b.JustPressed()) HideSubActions();
    if (b.IsLongPressed()) ShowSubActions(static_cast<int>(i));
    if (b.IsJustRelease() && b.tButton) b.tButton->setToggleState(false);
  }
  if (subActionMainButton && subActionMainButton->justPressed()) HideSubActions();
}

// Gives null for an index outside the list, which the callers treat as nothing to do. The const
// getters below repeat the range check because this method is not const.
PodButton* TerePodActionButtons::At(int index) {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return nullptr;
  return &buttons[static_cast<size_t>(index)];
}

bool TerePodActionButtons::IsMenuOpen() const {
  return subActionButtons && subActionButtons->gameObject().activeSelf();
}

bool TerePodActionButtons::GetButtonRelease(int index) {
  PodButton* b = At(index);
  return b && b->IsReleased();
}

bool TerePodActionButtons::GetLongPressRelease(int index) {
  PodButton* b = At(index);
  return b && b->IsLongPressReleased();
}

bool TerePodActionButtons::GetSelectedButtonRelease() { return GetButtonRelease(selectedButtonIndex); }

bool TerePodActionButtons::GetToggleState(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return false;
  return buttons[static_cast<size_t>(index)].IsToggled();
}

bool TerePodActionButtons::JustPressed(int index) const {
  if (index < 0 || index >= static_cast<int>(buttons.size())) return false;
  return buttons[static_cast<size_t>(index)].JustPressed();
}

std::string TerePodActionButtons::GetSelectedButtonName() const {
  if (selectedButtonIndex < 0 || selectedButtonIndex >= static_cast<int>(buttons.size())) return "";
  return buttons[static_cast<size_t>(selectedButtonIndex)].GetText();
}

void TerePodActionButtons::ShowSubActions(int buttonIndex) {
  if (inVehicle()) return;
  PodButton* b = At(buttonIndex);
  if (!b) return;
  // Holding a free slot's button closes the menu instead of leaving it open for another pod.
  if (!b->isAssigned) {
    HideSubActions();
    return;
  }
  // Update calls this on each frame of a long hold. Without this return, every such frame would
  // restart the 13 second timeout and select the first action again.
  if (b->isSubActionEnabled && IsMenuOpen()) return;
  if (subActionButtons) {
    subActionButtons->gameObject().SetActive(true);
    if (Transform* at = b->GetTransform()) subActionButtons->transform().setPosition(at->position() + Vector3{0, 0, -30});
    subActionButtons->ToggleOne(0);
  }
  // The flags are cleared for all buttons before one is set, so at most one button owns the menu
  // and receives its choices.
  for (PodButton& other : buttons) other.isSubActionEnabled = false;
  b->isSubActionEnabled = true;
  selectedButtonIndex = static_cast<short>(buttonIndex);
  if (subActionInfoText) subActionInfoText->text = b->infoString;
  // One auto-close at a time: a menu opened for another button gets its own 13 s.
  cancelDelays();
  autoClose_ = StartRoutine(CloseAfter(kMenuTimeout));
}

void TerePodActionButtons::HideSubActions() {
  // This test also covers a missing menu object, which is why subActionButtons can be used below
  // without its own check.
  if (!IsMenuOpen()) return;
  if (subActionInfoText) subActionInfoText->text.clear();
  cancelDelays();
  subActionButtons->gameObject().SetActive(false);
  for (PodButton& b : buttons) b.isSubActionEnabled = false;
}

// Both timers go together: a short close left over from an earlier choice would otherwise shut a
// menu that has just been opened for another button.
void TerePodActionButtons::cancelDelays() {
  StopRoutine(autoClose_);
  StopRoutine(choiceClose_);
  autoClose_ = {};
  choiceClose_ = {};
}

Routine TerePodActionButtons::CloseAfter(float seconds) {
  co_await WaitRealtime(seconds);
  HideSubActions();
}

bool TerePodActionButtons::GetSubActionButtonRelease(int buttonIndex, std::string& actionName) {
  actionName.clear();
  PodButton* b = At(buttonIndex);
  // The menu is shared, so a choice is reported only to the button that owns it. IsMenuOpen must
  // come before the release test because it also rules out a null menu.
  if (!b || !b->isSubActionEnabled || !IsMenuOpen() || !subActionButtons->GetSelectedButtonRelease()) return false;
  actionName = subActionButtons->GetSelectedButtonName();
  // "INFO" leaves the menu open so its text can be read until the timeout. Any other choice closes
  // it after 0.2 seconds, and a repeated choice restarts that short wait.
  if (actionName != kInfoAction) {
    StopRoutine(choiceClose_);
    choiceClose_ = StartRoutine(CloseAfter(kChoiceClose));
  }
  return true;
}

void TerePodActionButtons::PodAssign(int buttonIndex, bool enable) {
  if (PodButton* b = At(buttonIndex)) b->SetAssigned(enable);
}

void TerePodActionButtons::PodSetText(int buttonIndex, const std::string& text, float r, float g, float b, float a) {
  PodButton* button = At(buttonIndex);
  if (!button) return;
  // Sets the label colour directly, replacing the one SetAssigned chose, until the next call of
  // either.
  if (Text* t = button->tText.get()) t->color = Color{r, g, b, a};
  button->SetText(text);
}

void TerePodActionButtons::PodSetReady(int buttonIndex, bool enable, bool) {
  if (PodButton* b = At(buttonIndex)) b->SetReadyForTransport(enable);
}

void TerePodActionButtons::playUI(const std::string& clip) {
  if (AudioSource* a = audioSourceUI.get(); a && !clip.empty()) a->PlayOneShot(clip, kRangeVolume);
}

void TerePodActionButtons::IsOutOfRangePlaySound(int buttonIndex, bool isOutOfRange) {
  PodButton* b = At(buttonIndex);
  // Only a change gets past this line, so the state can be sent every frame: false, true, true,
  // false plays the off sound once and the on sound once.
  if (!b || b->isOutOfRange == isOutOfRange) return;
  b->isOutOfRange = isOutOfRange;
  if (!isOutOfRange) {
    playUI(onRangeSound);
    // Coming back into range closes the menu whichever button it was open for.
    HideSubActions();
  } else {
    playUI(offRangeSound);
    // The menu opens only for an assigned slot and outside a vehicle. The range flag has already
    // changed by now, so a menu held back here is not opened by later calls with the same state.
    ShowSubActionsWithInfoText(buttonIndex, kOutOfRangeText);
  }
}

void TerePodActionButtons::StoreInfoText(int buttonIndex, const std::string& infoText) {
  if (PodButton* b = At(buttonIndex)) b->infoString = infoText;
}

void TerePodActionButtons::ShowSubActionInfoText(int buttonIndex, const std::string& infoText) {
  if (inVehicle()) return;
  PodButton* b = At(buttonIndex);
  if (!b) return;
  b->infoString = infoText;
  // Updates a menu that is already open for this button but does not open one; otherwise the text
  // waits in infoString until ShowSubActions copies it.
  if (b->isSubActionEnabled && IsMenuOpen() && subActionInfoText) subActionInfoText->text = infoText;
}

void TerePodActionButtons::ShowSubActionsWithInfoText(int buttonIndex, const std::string& infoText) {
  if (inVehicle()) return;
  PodButton* b = At(buttonIndex);
  if (!b) return;
  b->infoString = infoText;
  ShowSubActions(buttonIndex);
  // Needed when the menu was already open for this button, since ShowSubActions then returns
  // before it copies the new text.
  if (b->isSubActionEnabled && IsMenuOpen() && subActionInfoText) subActionInfoText->text = infoText;
}

void TerePodActionButtons::ShowButtons(int length) {
  // The flag starts as true, so a first call has no effect until HideButtons has run, and a new
  // length is ignored while the buttons are visible.
  if (isVisible) return;
  isVisible = true;
  buttonCount = length;
  // A length of 2 shows buttons 0 and 1 and hides the rest; a length beyond the list shows them
  // all.
  for (size_t i = 0; i < buttons.size(); ++i) buttons[i].Show(static_cast<int>(i) < length);
}

void TerePodActionButtons::HideButtons() {
  if (!isVisible) return;
  isVisible = false;
  for (const PodButton& b : buttons) b.Show(false);
}

}  // namespace game
