// The small HUD of HudFixture plus the text widgets: the seven info displays
// (the mini terminal with its cursor), the limb info panel with its menu, the
// ability row of three buttons, the active-abilities info button, the help
// hints and the keyboard on the HUD's object.
#pragma once
#include <string>

#include "body/AbilityButtons.h"
#include "body/ActiveAbilitiesInfoButton.h"
#include "body/LimbInfoActionButtons.h"
#include "player/hud/HardControls.h"
#include "player/hud/HudFixture.h"
#include "player/hud/UIInfoDisplay.h"
#include "player/hud/UIhelpTextInfo.h"

namespace testing_hud {

// Builds a scene of text widgets under one root, "Widgets", and hangs it on the HUD that HudTest
// has already set up. Components find each other through strings such as "Widgets/Gun#Image", so
// each path written here has to match the nesting made by the Child calls. HudTextTest::SetUp
// loads that scene, finds the groups by name, stores them in the HUD's fields and then asks the
// HUD for the typed widgets. Tests after that either call the HUD directly or send key strokes,
// which run frames and collect what the keyboard component returns.
inline std::string W(const std::string& name, const char* type) { return "Widgets/" + name + "#" + type; }

// The name is used both as the object's name and as its path below the root, so a display made
// here has to be a direct child of "Widgets". The cursor flag adds the cursorText reference and
// the Cursor child together; a reference without the child would point at nothing.
inline SceneObject Display(const std::string& name, bool cursor = false) {
  SceneObject d(name);
  d.With("RectTransform").With("Image").With("TouchButton");
  // For "Gun" the text reference becomes "Widgets/Gun/Text#Text", a child, while the button and
  // the image sit on the display object itself.
  Json f = {{"controlTButton", W(name, "TouchButton")},
            {"limbInfoText", W(name + "/Text", "Text")},
            {"image", W(name, "Image")}};
  if (cursor) f["cursorText"] = W(name + "/Cursor", "Text");
  d.With("UIInfoDisplay", f).Child(SceneObject("Text").With("Text"));
  if (cursor) d.Child(SceneObject("Cursor").With("Text"));
  return d;
}

// The group names chosen here are the ones SetUp looks up, so a rename has to be made in both
// places.
inline SceneObject WidgetsScene() {
  SceneObject w("Widgets");
  for (const char* n : {"MiniTerminal"}) w.Child(Display(n, true));
  for (const char* n : {"Marker", "Gun", "Weapon", "Status", "TextStatus"}) w.Child(Display(n));

  // This order becomes the order of the buttons array, from Head at index 0 to LegR at index 5, so
  // reordering it changes which limb an index means.
  static const char* kLimbs[] = {"Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"};
  SceneObject limbs("Limbs");
  Json buttons = Json::array();
  for (const char* n : kLimbs) {
    std::string p = std::string("Limbs/") + n;
    limbs.Child(SceneObject(std::string("Limb") + n)
                    .With("RectTransform")
                    .With("TouchButton")
                    .Child(SceneObject("Main").With("Text"))
                    .Child(SceneObject("Ability").With("Text"))
                    .Child(SceneObject("LeftLine").With("RectTransform"))
                    .Child(SceneObject("RightLine").With("RectTransform")));
    // The scene object carries a prefix, "LimbHead", while the name field of the entry is plain
    // "Head"; the reference paths must use the prefixed form.
    std::string b = std::string("Limbs/Limb") + n;
    buttons.push_back({{"name", n},
                       {"tButton", W(b, "TouchButton")},
                       {"mainInfoText", W(b + "/Main", "Text")},
                       {"abilityText", W(b + "/Ability", "Text")},
                       {"leftLine", W(b + "/LeftLine", "RectTransform")},
                       {"rightLine", W(b + "/RightLine", "RectTransform")}});
  }
  // Detach is entry 0 and Info entry 1 of this menu. Each label is a grandchild of Menu, which is
  // why its path has one level more than its button's.
  limbs.Child(SceneObject("Menu")
                  .With("ActionButtons", {{"buttons", Json::array({
                      Json{{"tButton", W("Limbs/Menu/Detach", "TouchButton")}, {"tText", W("Limbs/Menu/Detach/Label", "Text")}},
                      Json{{"tButton", W("Limbs/Menu/Info", "TouchButton")}, {"tText", W("Limbs/Menu/Info/Label", "Text")}}})}})
                  .Child(Button("Detach", true).Child(SceneObject("Label").With("Text", {{"text", "DETACH"}})))
                  .Child(Button("Info", true).Child(SceneObject("Label").With("Text", {{"text", "INFO"}}))));
  limbs.Child(SceneObject("MenuText").With("Text"));
  limbs.Child(Button("MenuMain"));
  // The component sits on Limbs itself and refers to the menu, its text and its main button as
  // siblings of the six limb objects.
  limbs.With("LimbInfoActionButtons", {{"buttons", buttons},
                                       {"subActionButtons", W("Limbs/Menu", "ActionButtons")},
                                       {"subActionInfoText", W("Limbs/MenuText", "Text")},
                                       {"subActionMainButton", W("Limbs/MenuMain", "TouchButton")}});
  w.Child(limbs);

  SceneObject row("Abilities");
  Json rowButtons = Json::array();
  // Three buttons are one more than the two parts of the ability code used in the tests, so a
  // spare one can be checked to stay hidden.
  for (int i = 0; i < 3; ++i) {
    std::string n = "Ability" + std::to_string(i);
    std::string p = "Abilities/" + n;
    row.Child(Button(n, true)
                  .Child(SceneObject("Active").With("Image"))
                  .Child(SceneObject("Bar").With("Image"))
                  .Child(SceneObject("Code").With("Text"))
                  .Child(SceneObject("Description").With("Text")));
    rowButtons.push_back({{"tButton", W(p, "TouchButton")},
                          {"activeImage", W(p + "/Active", "Image")},
                          {"durationBarImage", W(p + "/Bar", "Image")},
                          {"tText", W(p + "/Code", "Text")},
                          {"descriptionText", W(p + "/Description", "Text")}});
  }
  row.With("AbilityButtons", {{"buttons", rowButtons}});
  w.Child(row);

  // The single Close entry names a button but no tText, unlike the entries of the limb menu, which
  // give both.
  w.Child(Button("AbilitiesInfo")
              .With("ActiveAbilitiesInfoButton", {{"subActionButtons", W("AbilitiesInfo/Menu", "ActionButtons")},
                                                  {"mainInfoText", W("AbilitiesInfo/Label", "Text")},
                                                  {"subActionInfoText", W("AbilitiesInfo/MenuText", "Text")}})
              .Child(SceneObject("Label").With("Text"))
              .Child(SceneObject("MenuText").With("Text"))
              .Child(SceneObject("Menu").With("ActionButtons", {{"buttons", Json::array({
                  Json{{"tButton", W("AbilitiesInfo/Menu/Close", "TouchButton")}}})}})
                         .Child(Button("Close", true))));

  // Field names and object names differ: the child Pod fills terePodText and Info fills
  // infoButtonText. Follow this table, not the spelling, when adding a hint.
  SceneObject hints("Hints");
  for (const char* n : {"Aim", "Info", "Pod", "Weapons"}) hints.Child(SceneObject(n).With("Text"));
  hints.With("UIhelpTextInfo", {{"aimButtonText", W("Hints/Aim", "Text")},
                                {"infoButtonText", W("Hints/Info", "Text")},
                                {"terePodText", W("Hints/Pod", "Text")},
                                {"weaponsText", W("Hints/Weapons", "Text")}});
  w.Child(hints);
  return w;
}

// The widget pointers are borrowed from the loaded scene and stay null until SetUp has run;
// nothing here frees them.
class HudTextTest : public HudTest {
 protected:
  // The base SetUp comes first because it provides the HUD written to below, and the scene has to
  // be loaded before Find can see its objects. A failed load stops here, before a null widget is
  // used.
  void SetUp() override {
    HudTest::SetUp();
    platform::LoadResult r = testsupport::LoadObjects({WidgetsScene()}, "widgets");
    ASSERT_TRUE(r.ok) << r.error;
    auto find = [](const std::string& n) { return platform::GameObject::Find("Widgets/" + n); };
    hud->miniTerminalDisplay = find("MiniTerminal");
    hud->objectInfoDisplay = find("Marker");
    hud->gunInfoDisplay = find("Gun");
    hud->weaponInfoDisplay = find("Weapon");
    hud->statusMessageDisplay = find("Status");
    hud->statusTextMessageDisplay = find("TextStatus");
    hud->limbInfoButtons = find("Limbs");
    hud->abilityButtons = find("Abilities");
    hud->activeAbilitiesInfoButton = find("AbilitiesInfo");
    hud->helpTextInfo = find("Hints");
    // The keyboard is added to the HUD's own object. The three getters after it run only once the
    // fields above are filled, because they have to return the widgets just loaded.
    keys = hud->gameObject().AddComponent<game::HardControls>();
    limbs = hud->LimbButtons();
    row = hud->AbilityRow();
    mini = hud->MiniTerminal();
    ASSERT_TRUE(keys && limbs && row && mini);
    // One frame passes with the widgets in place before the test body starts.
    frame();
  }

  // One key tap: down on the next frame, up on the one after; the keyboard is
  // read after each frame as the stats manager does, and the last command kept.
  void key(platform::KeyCode k, bool shift = false) {
    // Shift goes down before the key and in the same frame, so the frame that sees the key already
    // sees Shift held. Each tap costs two frames, one for the press and one for the release.
    if (shift) input().PressKey(platform::KeyCode::LeftShift);
    input().PressKey(k);
    step();
    input().ReleaseKey(k);
    if (shift) input().ReleaseKey(platform::KeyCode::LeftShift);
    step();
  }
  // An empty answer means no command this frame and is not stored, so a command survives the
  // frames that follow it. A test that waits for a second one has to clear the field itself.
  void step(int n = 1) {
    for (int i = 0; i < n; ++i) {
      frame();
      std::string c = keys->GameTerminalUpdate();
      if (!c.empty()) command = c;
    }
  }
  // A character without a key stroke ends this helper but not the calling test, since a fatal
  // assertion returns only from the function it is in. Typing "ab" takes four frames.
  void typeKeys(const std::string& text) {
    for (char ch : text) {
      auto stroke = platform::KeyStrokeFor(ch);
      ASSERT_TRUE(stroke) << ch;
      key(stroke->key, stroke->shift);
    }
  }
  std::string terminal() const { return mini->GetText(); }
  std::string cursor() const { return mini->cursorText->text; }

  game::HardControls* keys = nullptr;
  game::LimbInfoActionButtons* limbs = nullptr;
  game::AbilityButtons* row = nullptr;
  game::UIInfoDisplay* mini = nullptr;
  std::string command;
};

}  // namespace testing_hud
