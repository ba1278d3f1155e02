// The stats manager's info readouts: the carried weapons and ammunition typed
// into the mini terminal and the six limbs labelled on screen after the info
// button, the damage outlines and the active-ability texts.
#include <cmath>
#include <cstdio>

#include "body/A_HitCollissions.h"
#include "body/HumanoidDamageSys.h"
#include "body/LifeSys.h"
#include "body/LimbsCollection.h"
#include "body/LimbsPartManager.h"
#include "interaction/ObjectTypeScript.h"
#include "interaction/OutlineFillColor.h"
#include "platform/base/StringUtil.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/tween/Tween.h"
#include "player/ZK_PlayerControls.h"
#include "player/hud/OSD_toggleButtons.h"
#include "player/weapons/PlayerInventory.h"
#include "player/weapons/PlayerWeapons.h"
#include "terminal/PlayGameTerminal.h"
#include "terminal/PlayerStatsManager.h"
#include "weapons/WeaponType.h"

namespace game {

namespace {
// Null when no HUD object is set or it has no OSD_toggleButtons component. The methods below test
// for that and do nothing with the HUD in that case.
OSD_toggleButtons* hud() {
  platform::GameObject* o = OSD_toggleButtons::thisObject.get();
  return o ? o->GetComponent<OSD_toggleButtons>() : nullptr;
}

constexpr platform::Color kGreen{0, 1, 0, 1};

// A float in the shortest plain form: 30 as "30", 2.5 as "2.5".
std::string plainNumber(float v) {
  char buf[32];
  // %g keeps at most six significant digits and drops trailing zeros, so the result fits easily in
  // the 32 byte buffer.
  std::snprintf(buf, sizeof buf, "%g", static_cast<double>(v));
  return buf;
}

// Builds one of three forms. A blade gets its name alone. A plasma weapon treats remainingBullets
// as a fraction, so 0.5 prints as "Plasma (50%)". Other weapons print the part of the description
// before the first "/" and the plain bullet count, such as "(30)". Without an ObjectTypeScript the
// game object's name is used and the code is blank.
std::string weaponLine(const std::string& label, WeaponType& w) {
  const auto* about = w.GetComponent<ObjectTypeScript>();
  const std::string name = about ? about->objectName : w.gameObject().name();
  if (w.weaponType == WeaponKind::Blade) return label + name + "\n";
  if (w.isPlasma) return label + name + "\tPlasma (" + std::to_string(std::lround(w.remainingBullets * 100)) + "%)\n";
  const std::string code = about ? platform::base::Split(about->description, '/')[0] : "";
  return label + name + "\t" + code + " (" + plainNumber(w.remainingBullets) + ")\n";
}
}  // namespace

PlayerStatsManager::LimbLife PlayerStatsManager::GetLimbLife(int limbIndex) const {
  const platform::GameObject& body = playerBody ? *playerBody : gameObject();
  const auto* damage = body.GetComponent<HumanoidDamageSys>();
  LimbLife out;
  // The default result has enabled false and life 0, which ShowLimbInfo takes as a label to hide.
  if (!damage) return out;
  // Which of the slot's colliders gives place, maximum and the enabled flag.
  static constexpr int kPick[6] = {0, 0, 1, 0, 0, 1};
  // Vertical offset of each slot's label from its collider, in world units: slots 0 and 1 are
  // raised by 0.1, slots 2 and 3 lowered, slots 4 and 5 left level.
  static constexpr float kUp[6] = {0.1f, 0.1f, -0.1f, -0.15f, 0, 0};
  // An index outside 0 to 5 yields only the position of slot 0's first collider, with life 0 and
  // enabled false.
  if (limbIndex < 0 || limbIndex >= 6) {
    if (A_HitCollissions* head = damage->SlotColliders(0)[0]) out.position = head->transform().position();
    return out;
  }
  A_HitCollissions* c = damage->SlotColliders(limbIndex)[static_cast<size_t>(kPick[limbIndex])];
  if (!c) return out;
  // Life is kept per slot, while the maximum comes from the collider chosen by kPick.
  out.life = damage->GetLimbLifeValues()[static_cast<size_t>(limbIndex)];
  out.maxLife = c->maxLifeValue;
  const platform::Collider* col = c->GetCollider();
  out.enabled = !col || col->enabled();
  out.position = c->transform().position() + platform::Vector3{0, kUp[limbIndex], 0};
  return out;
}

platform::Color PlayerStatsManager::LimbColor(int life, int maxLife) const {
  // Tested before the comparison with the maximum, so a limb at or below the redline is red and
  // never orange. Above it, 50 of 100 gives orange and 100 of 100 gives green.
  if (life <= LimbsCollection::lifeValueRedline) return redColor;
  return life < maxLife ? orangeColor : kGreen;
}

// Starts or restarts the readouts on the info button. It only resets state; ReadoutStep, called
// later from LateUpdate, does the showing.
void PlayerStatsManager::LimbInfoUpdate() {
  const platform::GameObject& body = playerBody ? *playerBody : gameObject();
  const auto* life = body.GetComponent<LifeSys>();
  OSD_toggleButtons* osd = hud();
  if (!osd || (life && life->isDead)) return;
  auto* weapons = body.GetComponent<PlayerWeapons>();
  if (life && life->isRagdollPose) {
    if (weapons) weapons->showWeaponInfo = false;
    osd->HideWeaponStatusText();
    return;
  }
  const auto* controls = body.GetComponent<ZK_PlayerControls>();
  const bool aiming = controls && controls->isAiming;
  const float speed = controls ? controls->GetMoveSpeed() : 0;
  // The test for 2 s stops a held button from restarting the readouts on each frame.
  // UpdateInfoDisplay lifts the counter to 2 to get past it.
  if (!osd->isInfoButton || aiming || speed > 1 || showPlayerInfoTimerCounter < 2) return;
  // ReadoutStep hides the readouts while this flag is set, so it has to be down before they start.
  osd->isGameTerminalOn = false;
  // A visible weapon status would also make ReadoutStep close the readouts again, so it is hidden
  // first.
  if (osd->IsWeaponStatusActive()) {
    osd->HideWeaponStatusText();
    if (weapons) weapons->showWeaponInfo = false;
  }
  consoleAppendDelay = 0;
  // Clearing both flags lets the weapon and ammunition lists be typed once more, and the zeroed
  // delay starts their timing afresh.
  showAmmoInfo = showWeaponsInfo = false;
  if (osd->IsMiniTerminalOn()) {
    osd->HideMiniTerminalDisplay();
    osd->HideAllLimbStatusText();
  }
  showPlayerInfoTimerCounter = 0;
  ShowActiveAbilitiesText(true, false);
}

// Driven by showPlayerInfoTimerCounter: below showStatTimeOutSec the readouts are on, above it
// they are closed down. The counter uses unscaled time, so the display also times out while the
// game is paused.
void PlayerStatsManager::ReadoutStep() {
  OSD_toggleButtons* osd = hud();
  if (!osd) return;
  // Returns before the closing branch, so the mini terminal stays open for typing. Once the flag
  // drops, the counter is already past the timeout and the terminal is closed on that pass.
  if (osd->isGameTerminalOn) {
    HideInfoDisplay();
    return;
  }
  showPlayerInfoTimerCounter += platform::Time::unscaledDeltaTime();
  if (showPlayerInfoTimerCounter > showStatTimeOutSec) {
    consoleAppendDelay = 0;
    showAmmoInfo = showWeaponsInfo = false;
    if (osd->IsMiniTerminalOn()) {
      osd->HideAllLimbStatusText();
      osd->HideMiniTerminalDisplay();
      osd->isGameTerminalOn = false;
      ShowActiveAbilitiesText(false, true);
    }
    checkLimbsDamageTrigger = false;
    return;
  }
  // Covers the counter being exactly equal to the timeout, which is neither on nor past it.
  if (!IsInfoDisplayOn()) return;
  const platform::GameObject& body = playerBody ? *playerBody : gameObject();
  const auto* controls = body.GetComponent<ZK_PlayerControls>();
  // A body without ZK_PlayerControls counts as standing still.
  const bool still = !controls || (controls->GetMoveSpeed() <= 0.45f && !controls->isDriving && !controls->isAiming);
  if (!still || osd->hideAllUI || osd->IsWeaponStatusActive()) {
    HideInfoDisplay();
    checkLimbsDamageTrigger = false;
    return;
  }
  // Weapons go before ammunition because both add to consoleAppendDelay, and the later list must
  // wait for the earlier one.
  ShowCarryWeapons();
  ShowAmmoCounts();
  ShowLimbInfo(0);
  // The labels appear in steps: slot 0 at once, slot 1 after 0.1 s, slots 2 and 3 after 0.2 s,
  // slots 4 and 5 after 0.3 s. From then on each is refreshed every frame, so it follows its limb
  // and its life.
  const float t = showPlayerInfoTimerCounter;
  if (t > 0.1f) ShowLimbInfo(1);
  if (t > 0.2f) {
    ShowLimbInfo(2);
    ShowLimbInfo(3);
  }
  if (t > 0.3f) {
    ShowLimbInfo(4);
    ShowLimbInfo(5);
  }
  // Refreshes the damage outlines as the display opens instead of waiting up to 2 s for the timer
  // in Update. The flag keeps this from repeating every frame.
  if (!checkLimbsDamageTrigger) {
    checkLimbsDamageTrigger = true;
    CheckForRedlineDamage();
  }
}

void PlayerStatsManager::HideInfoDisplay() {
  // Only moves the counter past the timeout. The labels and the mini terminal are taken down by
  // the closing branch of a later ReadoutStep.
  showPlayerInfoTimerCounter = showStatTimeOutSec + 1;
  ShowActiveAbilitiesText(false, true);
}

void PlayerStatsManager::UpdateInfoDisplay() {
  OSD_toggleButtons* osd = hud();
  // HideInfoDisplay leaves the counter at timeout + 1, so a closed display is not reopened from
  // here.
  if (!osd || showPlayerInfoTimerCounter >= showStatTimeOutSec + 1) return;
  // A simulated press of the info button restarts the readouts.
  osd->isInfoButton = true;
  platform::Ref<OSD_toggleButtons> ref(osd);
  platform::Tween::Value(gameObject(), 0, 1, 0.2f).setIgnoreTimeScale(true).setOnComplete([ref] {
    if (ref) ref->isInfoButton = false;
  });
  // With the counter at 0.5 the press would be ignored by LimbInfoUpdate; raised to 2 it is
  // accepted, while a counter of 40 stays as it is. The restart sets it to 0, so the rest of the
  // 0.2 s press does not trigger another one.
  showPlayerInfoTimerCounter = std::max(showPlayerInfoTimerCounter, 2.0f);
}

void PlayerStatsManager::StartLine(const std::string& text) { StartRoutine(MiniConsoleAppendText(text)); }

// The string is taken by value because the routine still needs it after the wait, when a caller's
// temporary would be gone.
platform::Routine PlayerStatsManager::MiniConsoleAppendText(std::string displayString) {
  // The wait takes the value consoleAppendDelay holds when the routine gets here, so callers raise
  // the delay before calling StartLine.
  co_await platform::WaitRealtime(consoleAppendDelay);
  OSD_toggleButtons* osd = hud();
  if (!osd) co_return;
  osd->AppendMiniTerminalDisplay(displayString, false);
  PlayGameTerminal::PlayLineSound(0.4f);
}

void PlayerStatsManager::ShowCarryWeapons() {
  if (showWeaponsInfo) return;
  const platform::GameObject& body = playerBody ? *playerBody : gameObject();
  auto* weapons = body.GetComponent<PlayerWeapons>();
  OSD_toggleButtons* osd = hud();
  if (!weapons || !osd) return;
  WeaponType* onHand = weapons->GetWeaponOnHand();
  WeaponType* blade = weapons->GetHolsterWeapon(1);
  WeaponType* pistol = weapons->GetHolsterWeapon(2);
  WeaponType* rifle = weapons->GetHolsterWeapon(3);
  // Returns without setting showWeaponsInfo, so an empty-handed player is checked again on the
  // next frame. ShowAmmoCounts then opens the mini terminal itself.
  if (!onHand && !blade && !pistol && !rifle) return;
  osd->ShowMiniTerminalDisplay("", false);
  showWeaponsInfo = true;
  auto line = [&](const std::string& text) {
    consoleAppendDelay += 0.1f;
    StartLine(text);
  };
  line("Weapons:\n");
  if (onHand) line(weaponLine("On Hand: ", *onHand));
  if (blade) line(weaponLine("Blade: ", *blade));
  if (pistol) line(weaponLine("Pistol: ", *pistol));
  if (rifle) line(weaponLine("Rifle: ", *rifle));
}

void PlayerStatsManager::ShowAmmoCounts() {
  if (showAmmoInfo) return;
  const platform::GameObject& body = playerBody ? *playerBody : gameObject();
  auto* inventory = body.GetComponent<PlayerInventory>();
  OSD_toggleButtons* osd = hud();
  if (!inventory || !osd) return;
  showAmmoInfo = true;
  if (!osd->IsMiniTerminalOn()) osd->ShowMiniTerminalDisplay("", false);
  consoleAppendDelay += 0.1f;
  StartLine("\nAmmunition:\n");
  const std::vector<std::string> items = platform::base::Split(inventory->carryAmmo.GetAllAmmoCounts(), ',');
  for (size_t i = 0; i < items.size(); ++i) {
    // Integer division makes the added delay grow every second item: 0, 0.05, 0.05, 0.1, 0.1 s for
    // the first five. Measured from the heading, they appear at 0, 0.05, 0.1, 0.2 and 0.3 s.
    consoleAppendDelay += 0.05f * static_cast<float>((i + 1) / 2);
    // Each item has the form "name=count"; one without "=" is shown with a blank count.
    const std::vector<std::string> pair = platform::base::Split(items[i], '=');
    std::string text = pair[0] + " =\t" + (pair.size() > 1 ? pair[1] : "") + "\t\t";
    // Two items share a row, so each odd index ends the line.
    if (i % 2 == 1) text += "\n";
    StartLine(text);
  }
  consoleAppendDelay += 0.05f;
  StartLine("\n");
}

void PlayerStatsManager::ShowLimbInfo(int limbIndex) {
  OSD_toggleButtons* osd = hud();
  if (!osd) return;
  const LimbLife l = GetLimbLife(limbIndex);
  // Lost limbs and switched-off colliders have their label hidden on each refresh, which also
  // removes one that was showing before.
  if (!l.enabled || l.life == 0) {
    osd->HideLimbStatusText(limbIndex);
    return;
  }
  const platform::GameObject& body = playerBody ? *playerBody : gameObject();
  const auto* parts = body.GetComponent<LimbsPartManager>();
  const std::string full = parts ? parts->GetCurrentLimbName(limbIndex) : "";
  // Only the first word of the part's name is shown, so "Alpha Left Arm" would become "Alpha".
  const std::string name = platform::base::Split(full, ' ')[0];
  // The opening bracket is missing on purpose: the label puts it on a new line and the details
  // text on the same line, and both share this tail, such as "45/100)".
  const std::string lives = std::to_string(l.life) + "/" + std::to_string(l.maxLife) + ")";
  std::string details;
  // Must run before the details text is built below, as it receives details to fill in.
  const std::string abilities = parts ? parts->GetEnabledAbilities(details, limbIndex, "\n") : "";
  osd->ShowLimbStatusText(limbIndex, name + "\n(" + lives, abilities, l.position);
  osd->SetLimbStatusColor(limbIndex, LimbColor(l.life, l.maxLife), true);
  // Slot 1, the torso, is the reference point for aligning the other labels.
  osd->LimbStatusInfoAlignment(limbIndex, GetLimbLife(1).position);
  osd->SetLimbAbilityDetails(limbIndex, name + " (" + lives + (details.empty() ? "" : "\n" + details));
}

// Brings the red fill of each hit collider into line with its slot's life. redDamagedEffect
// doubles as the state: null means no fill is running. Repeated calls are therefore harmless, and
// both the 2 s timer and the opening display can make them.
void PlayerStatsManager::CheckForRedlineDamage() {
  const platform::GameObject& body = playerBody ? *playerBody : gameObject();
  const auto* damage = body.GetComponent<HumanoidDamageSys>();
  const auto* parts = body.GetComponent<LimbsPartManager>();
  if (!damage) return;
  const auto* lifeSys = body.GetComponent<LifeSys>();
  const bool dead = lifeSys && lifeSys->isDead;
  const auto lives = damage->GetLimbLifeValues();
  for (int slot = 0; slot < 6; ++slot) {
    // A slot with no part fitted is skipped, so its life value cannot start a fill.
    if (parts && parts->GetCurrentPartIDs()[static_cast<size_t>(slot)] == "None") continue;
    const int life = lives[static_cast<size_t>(slot)];
    for (A_HitCollissions* c : damage->SlotColliders(slot)) {
      if (!c) continue;
      if (!c->redDamagedEffect) {
        if (life <= LimbsCollection::lifeValueRedline && !dead) c->ShowRedColorFill();
      } else if (life > LimbsCollection::lifeValueRedline || dead) {
        // Reached when the limb has recovered above the redline or the player has died.
        c->RemoveRedColorFill();
      } else {
        // An active fill is retuned on each check, so a limb that sinks from redline to critical
        // gets five times the multiplier without restarting the effect.
        c->redDamagedEffect->fadeCycleMultiplier = life <= LimbsCollection::lifeValueRedlineCritical ? 0.025f : 0.005f;
      }
    }
  }
}

void PlayerStatsManager::ShowActiveAbilitiesText(bool isFullNames, bool setTimeout) {
  if (OSD_toggleButtons* osd = hud()) osd->ShowActiveAbilitiesText(isFullNames, setTimeout);
}

void PlayerStatsManager::SetActiveAbilitiesText(bool showFullNames) {
  platform::GameObject& body = playerBody ? *playerBody : gameObject();
  auto* parts = body.GetComponent<LimbsPartManager>();
  OSD_toggleButtons* osd = hud();
  if (!parts || !osd) return;
  // The three comma-separated lists are matched by position, so a comma inside a name or
  // description would shift the entries after it.
  const ActiveAbilitiesText active = parts->GetAbilityManager().GetActiveAbilities();
  const std::vector<std::string> names = platform::base::Split(active.names, ',');
  const std::vector<std::string> codes = platform::base::Split(active.shortNames, ',');
  const std::vector<std::string> about = platform::base::Split(active.descriptions, ',');
  std::string shortText = ">>>>\n", fullText = ">> Active Abilities >>\n", details;
  // The codes decide the number of rows, and missing names or descriptions become blank. The
  // emptiness test keeps an empty list from adding a row should Split return one empty item.
  for (size_t i = 0; i < codes.size() && !active.shortNames.empty(); ++i) {
    const std::string name = i < names.size() ? names[i] : "";
    shortText += codes[i] + "\n";
    fullText += codes[i] + " - " + name + "\n";
    details += name + "\n - " + (i < about.size() ? about[i] : "") + "\n";
  }
  // Each row was added with a newline, so the last one is cut off. With no abilities, only the
  // heading lines remain and the details are empty.
  auto trim = [](std::string s) { return std::string(platform::base::TrimEnd(s, "\n")); };
  osd->SetActiveAbilitiesNames(trim(shortText), trim(fullText));
  osd->SetActiveAbilitiesDetails(trim(details));
  osd->ShowActiveAbilitiesText(showFullNames, true);
}

}  // namespace game
