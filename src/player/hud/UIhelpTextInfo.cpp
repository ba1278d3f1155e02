/*
 * Plays short help hints as text frames on HUD labels. Each hint method hands its own flag, label
 * and prebuilt frames to showOnce, which starts ShowText the first time and then sets the flag.
 * ShowText runs one tween that steps through the frames and a second that waits and hides the
 * label. The two aim hints share aimButtonText, so starting one ends the other. HideAll stops the
 * tweens and hides the labels but leaves the flags set, so a hidden hint does not come back.
 */
#include "player/hud/UIhelpTextInfo.h"

#include <memory>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/tween/Tween.h"

namespace game {

HC_REGISTER_COMPONENT(UIhelpTextInfo)

namespace {

// "<---- " ... "< " framing, shrinking by one dash per frame.
std::vector<std::string> framed(const std::string& left, const std::string& body, const std::string& right) {
  std::vector<std::string> out;
  // Five frames, from four dashes down to none: "<---- body ---->" ends as "< body >".
  for (int dashes = 4; dashes >= 0; --dashes) {
    std::string d(static_cast<size_t>(dashes), '-');
    // The left and right arguments only switch their side on or off; the arrow itself is built
    // here.
    std::string l = left.empty() ? "" : "<" + d + " ";
    std::string r = right.empty() ? "" : " " + d + ">";
    out.push_back(l + body + r);
  }
  return out;
}

}  // namespace

const std::vector<std::string>& UIhelpTextInfo::WeaponDropFrames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const auto f = framed("<", "[i] HOLD to DROP weapons", ">");
  return f;
}
const std::vector<std::string>& UIhelpTextInfo::TerePodFrames() {
  static const auto f = framed("<", "[i] Active Tere Pods", ">");
  return f;
}
const std::vector<std::string>& UIhelpTextInfo::AimThrowFrames() {
  static const auto f = framed("", "[i] HOLD to THROW", ">");
  return f;
}
const std::vector<std::string>& UIhelpTextInfo::AimToggleFrames() {
  static const auto f = framed("", "[i] Toggle to AIM", ">");
  return f;
}
const std::vector<std::string>& UIhelpTextInfo::InfoButtonFrames() {
  static const auto f = framed("<", "[i] Body INFO", "");
  return f;
}

void UIhelpTextInfo::Fields(platform::FieldVisitor& v) {
  v("aimButtonText", aimButtonText);
  v("infoButtonText", infoButtonText);
  v("terePodText", terePodText);
  v("weaponsText", weaponsText);
}

void UIhelpTextInfo::RuntimeState(platform::FieldVisitor& v) const {
  // The visitor gets copies, so it cannot change the flags of this const object.
  bool a = aimButtonToggleHasShown, b = aimButtonThrowHasShown, c = infoButtonTextHasShown,
       d = terePodTextHasShown, e = weaponsTextHasShown;
  v("aimButtonToggleHasShown", a);
  v("aimButtonThrowHasShown", b);
  v("infoButtonTextHasShown", c);
  v("terePodTextHasShown", d);
  v("weaponsTextHasShown", e);
}

void UIhelpTextInfo::Register(platform::TypeBuilder<UIhelpTextInfo>& t) {
  t.handler("HideAll", &UIhelpTextInfo::HideAll);
}

void UIhelpTextInfo::HideAll(bool) {
  // A hidden label also loses its running animation, so a later hint on the
  // same label is not cut short by the old one's end.
  for (const platform::Ref<platform::Text>* label : {&aimButtonText, &infoButtonText, &terePodText, &weaponsText}) {
    if (!*label) continue;
    platform::Tween::Cancel((*label)->gameObject());
    (*label)->gameObject().SetActive(false);
  }
}

// shown refers to the calling hint's own member flag, so setting it here lasts beyond the call.
void UIhelpTextInfo::showOnce(bool& shown, const platform::Ref<platform::Text>& label,
                              const std::vector<std::string>& frames) {
  if (shown) return;
  ShowText(label.get(), frames);
  shown = true;
}

void UIhelpTextInfo::ShowWeaponDropInfoHelp() { showOnce(weaponsTextHasShown, weaponsText, WeaponDropFrames()); }
void UIhelpTextInfo::ShowTerePodInfoHelp() { showOnce(terePodTextHasShown, terePodText, TerePodFrames()); }
void UIhelpTextInfo::ShowAimThrowInfoHelp() { showOnce(aimButtonThrowHasShown, aimButtonText, AimThrowFrames()); }
void UIhelpTextInfo::ShowAimToggleInfoHelp() { showOnce(aimButtonToggleHasShown, aimButtonText, AimToggleFrames()); }
void UIhelpTextInfo::ShowInfoButtonHelp() { showOnce(infoButtonTextHasShown, infoButtonText, InfoButtonFrames()); }

void UIhelpTextInfo::ShowText(platform::Text* uiText, const std::vector<std::string>& frames) {
  if (!uiText || frames.empty()) return;
  platform::GameObject& owner = uiText->gameObject();
  // Always cancel: an inactive label may still hold the chain of an earlier
  // hint, whose end would hide this one.
  platform::Tween::Cancel(owner);
  // The first frame is put up here, which is why the steps below start at index 1.
  uiText->text = frames.front();
  owner.SetActive(true);
  // The update callback outlives this call, so its counters live on the heap and the callback
  // shares ownership of them.
  struct Steps {
    float counter = 0;
    size_t next = 1;
  };
  auto steps = std::make_shared<Steps>();
  platform::Ref<platform::Text> label(uiText);
  // Five frames need four changes, so the tween lasts 4.1 seconds. The extra 0.1 makes room for
  // the overshoot lost each time the counter goes back to zero. The sum holds only while
  // kFrameSeconds is 1.
  float duration = static_cast<float>(frames.size() - 1) + 0.1f;
  platform::Tween::Value(owner, 0, 1, duration)
      .setIgnoreTimeScale(true)
      .setOnUpdate([label, steps, frames](float) {
        // Unscaled time matches setIgnoreTimeScale, so the frames keep changing at a time scale of
        // 0.
        steps->counter += platform::Time::unscaledDeltaTime();
        if (steps->counter < kFrameSeconds) return;
        steps->counter = 0;
        if (label && steps->next < frames.size()) label->text = frames[steps->next++];
      })
      .setOnComplete([label] {
        if (!label) return;
        // The rest runs on the same object, so a Cancel for a new hint also stops this tween
        // before it can hide the label.
        platform::Tween::Value(label->gameObject(), 0, 1, kRestSeconds).setIgnoreTimeScale(true).setOnComplete([label] {
          if (label) label->gameObject().SetActive(false);
        });
      });
}

}  // namespace game
