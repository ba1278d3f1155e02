/*
 * Turns taps on a HUD button into an ability menu that opens, closes itself after a timeout and
 * falls back to a label of short or full names. Update toggles the menu: opening starts the
 * timeout and shows the panel, while closing goes through HideSubActions, which the timeout also
 * calls. The texts are stored beforehand by SetAbilityNames and SetAbilityDetails and reach the
 * widgets when something is shown. The menu and full-name timeouts are tweens on the same object,
 * each started after a Cancel call on it.
 */
#include "body/ActiveAbilitiesInfoButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "player/hud/ActionButtons.h"
#include "player/hud/OSD_toggleButtons.h"
#include "terminal/PlayGameTerminal.h"

namespace game {

HC_REGISTER_COMPONENT(ActiveAbilitiesInfoButton)

namespace {
constexpr float kLineVolume = 0.7f;
}

void ActiveAbilitiesInfoButton::Fields(platform::FieldVisitor& v) {
  v("subActionButtons", subActionButtons);
  v("mainInfoText", mainInfoText);
  v("subActionInfoText", subActionInfoText);
}

void ActiveAbilitiesInfoButton::RuntimeState(platform::FieldVisitor& v) const {
  // The visitor gets a local copy, so nothing it writes can change the real state from this const
  // method.
  bool open = isSubActionEnabled;
  v("isSubActionEnabled", open);
}

void ActiveAbilitiesInfoButton::Start() {
  screenButtons = transform().root().gameObject().GetComponent<OSD_toggleButtons>();
  mainButton = GetComponent<platform::TouchButton>();
  menuOn(false);
}

void ActiveAbilitiesInfoButton::Update() {
  if (!mainButton || !mainButton->justPressed()) return;
  if (isSubActionEnabled) {
    HideSubActions();
    return;
  }
  SubActionsTimeout(kMenuTimeout);
  ShowSubActions();
  isSubActionEnabled = true;
}

void ActiveAbilitiesInfoButton::setButtonText(const std::string& text) {
  if (mainInfoText) mainInfoText->text = text;
}

void ActiveAbilitiesInfoButton::menuOn(bool on) {
  if (subActionButtons) subActionButtons->gameObject().SetActive(on);
}

// Stores the names without touching the label, which picks them up at the next show or hide call.
void ActiveAbilitiesInfoButton::SetAbilityNames(const std::string& shortNames, const std::string& fullNames) {
  shortNamesText = shortNames;
  fullNamesText = fullNames;
}

void ActiveAbilitiesInfoButton::ShowSubActions() {
  // Tested before the flag is set, so the sound plays on opening and not when an open menu is
  // shown again.
  if (!isSubActionEnabled) PlayGameTerminal::PlayLineSound(kLineVolume);
  isSubActionEnabled = true;
  menuOn(true);
  if (subActionButtons) subActionButtons->ToggleOne(0);
  if (subActionInfoText) subActionInfoText->text = abilityDetailsText;
  setButtonText(fullNamesText);
}

void ActiveAbilitiesInfoButton::HideSubActions() {
  platform::Tween::Cancel(gameObject());
  menuOn(false);
  // The full names stay on the label while the mini terminal is on; otherwise it returns to the
  // short codes.
  setButtonText(screenButtons && screenButtons->IsMiniTerminalOn() ? fullNamesText : shortNamesText);
  isSubActionEnabled = false;
}

void ActiveAbilitiesInfoButton::SubActionsTimeout(float timeout) {
  platform::Tween::Cancel(gameObject());
  platform::Ref<ActiveAbilitiesInfoButton> self(this);
  // The callback runs later, so it holds a Ref and checks it instead of using a raw this. Ignoring
  // the time scale keeps the timeout in real seconds during slow motion.
  platform::Tween::Value(gameObject(), 0, 1, timeout).setIgnoreTimeScale(true).setOnComplete([self] {
    if (self) self->HideSubActions();
  });
}

void ActiveAbilitiesInfoButton::ShowNames(bool isFullNames, bool setTimeout) {
  if (!isFullNames) {
    setButtonText(shortNamesText);
    return;
  }
  setButtonText(fullNamesText);
  platform::Tween::Cancel(gameObject());
  if (!setTimeout) return;
  platform::Ref<ActiveAbilitiesInfoButton> self(this);
  platform::Tween::Value(gameObject(), 0, 1, kFullNamesTimeout).setIgnoreTimeScale(true).setOnComplete([self] {
    if (self) self->setButtonText(self->shortNamesText);
  });
}

}  // namespace game
