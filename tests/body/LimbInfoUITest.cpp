// The older six-display limb panel: the action menu holds the displays back,
// the ability texts form a column under the torso, and the texts align.
#include <gtest/gtest.h>

#include "body/LimbInfoUI.h"
#include "platform/core/GameObject.h"
#include "player/hud/HudTextFixture.h"

namespace {

using game::LimbInfoUI;
using testing_hud::HudTextTest;
using testsupport::Json;
using testsupport::SceneObject;

// Builds a six-slot limb panel from a scene description and checks which displays show and where
// their texts and lines go. The slots share one order, head, torso, left arm, right arm, left leg,
// right leg, and displays, linesL and linesR are all indexed by it. An open action menu overrides
// the displays until HideAllLimbStatusText closes it. Positions are mostly compared with the torso
// display, slot 1.
class LimbInfoUITest : public HudTextTest {
 protected:
  void SetUp() override {
    HudTextTest::SetUp();
    // The order fixes each slot's number, and the names also build the panel's field names, such
    // as "limbHeadInfoDisplay" and "lineL_Head", so both must match what LimbInfoUI expects.
    static const char* kSlots[] = {"Head", "Torso", "ArmL", "ArmR", "LegL", "LegR"};
    SceneObject panel("OldPanel");
    // References are written as an object path, "#" and a component type, and are resolved when
    // the panel is loaded.
    Json f = {{"limbActionInfoText", "OldPanel/Info#Text"}, {"limbActionButtons", "OldPanel/Menu#ActionButtons"}};
    for (int i = 0; i < 6; ++i) {
      std::string n = kSlots[i], d = "D" + n;
      panel.Child(SceneObject(d)
                      .At(0, -40.0f * i, 0)
                      .With("TouchButton")
                      .With("UIInfoDisplay", {{"controlTButton", "OldPanel/" + d + "#TouchButton"},
                                              {"limbInfoText", "OldPanel/" + d + "/Main#Text"},
                                              {"otherInfoText", "OldPanel/" + d + "/Other#Text"}})
                      .Child(SceneObject("Main").With("Text"))
                      .Child(SceneObject("Other").With("Text")));
      panel.Child(SceneObject("L" + n).With("RectTransform"));
      panel.Child(SceneObject("R" + n).With("RectTransform"));
      f["limb" + n + "InfoDisplay"] = "OldPanel/" + d + "#UIInfoDisplay";
      f["lineL_" + n] = "OldPanel/L" + n + "#RectTransform";
      f["lineR_" + n] = "OldPanel/R" + n + "#RectTransform";
    }
    panel.Child(SceneObject("Info").With("Text"));
    panel.Child(SceneObject("Menu").With("ActionButtons"));
    panel.With("LimbInfoUI", f);
    ASSERT_TRUE(testsupport::LoadObjects({panel}, "old-panel").ok);
    ui = platform::GameObject::Find("OldPanel")->GetComponent<LimbInfoUI>();
    ASSERT_NE(ui, nullptr);
    // Checking the last slot shows that the wired fields have reached the displays array, which
    // the tests index directly.
    ASSERT_TRUE(ui->displays[5]);
  }
  LimbInfoUI* ui = nullptr;
};

TEST_F(LimbInfoUITest, TheMenuHoldsTheDisplaysBackAndSlotsOutOfRangeSelectNothing) {
  ui->ShowLimbStatusText(0, "Head\n(300/300)", {});
  EXPECT_TRUE(ui->displays[0]->IsActiveAndVisible());
  ui->ShowActionButtons(0, "Head details", {});
  EXPECT_FALSE(ui->displays[0]->IsActiveAndVisible());
  EXPECT_EQ(ui->limbActionInfoText->text, "Head details");
  ui->ShowLimbStatusText(1, "Torso", {});
  EXPECT_FALSE(ui->displays[1]->IsActiveAndVisible()) << "ignored while the menu is up";
  // Hiding the texts also closes the menu and clears its details, so the next limb shown is not
  // held back.
  ui->HideAllLimbStatusText();
  EXPECT_FALSE(ui->isActionButtonsVisible);
  EXPECT_EQ(ui->limbActionInfoText->text, "");
  // -1 and 6 lie just outside the valid slots 0 to 5, one on each side.
  for (int bad : {-1, 6}) {
    ui->ShowLimbStatusText(bad, "x", {});
    EXPECT_FALSE(ui->GetLimbInfoButtonPress(bad));
  }
  // Starts non-empty to show that the name is cleared even when no action was pressed.
  std::string name = "x";
  EXPECT_FALSE(ui->GetLimbInfoActionPress(name));
  EXPECT_EQ(name, "");
}

TEST_F(LimbInfoUITest, AbilityTextsFormAColumnAndTextsAlignOnTheTorso) {
  // Only the head gets two lines, so the step after it must be twice the others.
  for (size_t i = 0; i < 6; ++i) ui->displays[i]->otherInfoText->text = i == 0 ? "a\nb" : "c";
  ui->SetAbilityTextFixedPosition();
  auto y = [&](size_t slot) { return ui->displays[slot]->otherInfoText->transform().position().y; };
  const float torsoY = ui->displays[1]->transform().position().y;
  // The column starts 137 above the torso and each text moves the next down by 23 per line. That
  // gives +137 for the head, +91 for the torso, +68 for the right arm and +45 for the left arm, so
  // slot 3 comes before slot 2.
  EXPECT_FLOAT_EQ(y(0), torsoY + 137);
  EXPECT_FLOAT_EQ(y(1), torsoY + 137 - 46) << "the head's text has two lines";
  EXPECT_FLOAT_EQ(y(3), y(1) - 23) << "then the right arm";
  EXPECT_FLOAT_EQ(y(2), y(3) - 23);
  EXPECT_FLOAT_EQ(ui->displays[4]->otherInfoText->transform().position().x,
                  ui->displays[1]->transform().position().x - 213);

  // Slot 2 loses its ability text while slot 5 keeps one, so the line checks below cover both
  // cases.
  ui->displays[2]->otherInfoText->text.clear();
  ui->AlignAllTextInfo();
  EXPECT_FLOAT_EQ(ui->displays[5]->limbInfoText->transform().position().x, 157);
  EXPECT_FLOAT_EQ(ui->displays[5]->otherInfoText->transform().position().x, -157);
  EXPECT_EQ(ui->linesL[2]->sizeDelta.x, 0) << "no ability text, no line";
  EXPECT_GT(ui->linesL[5]->sizeDelta.x, 0);
  EXPECT_EQ(ui->linesR[5]->sizeDelta.y, 1);
  ui->ShowLimbRestoreLifeText(5, "250", {});
  EXPECT_EQ(ui->linesL[5]->sizeDelta.x, 0) << "the restore display hides the lines";
  // The restore text sits on the display itself, undoing the 157 offset set by the alignment
  // above.
  EXPECT_EQ(ui->displays[5]->limbInfoText->transform().position(), ui->displays[5]->transform().position());
}

}  // namespace
