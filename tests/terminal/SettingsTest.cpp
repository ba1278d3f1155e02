// The stored settings string: damaged fields read as their defaults, and a
// panel without its seven rows stores nothing.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/services/PlayerPrefs.h"
#include "state/GameDataScript.h"
#include "support/GameTest.h"
#include "terminal/SettingControl.h"
#include "terminal/SettingsPanel.h"
#include "terminal/SettingsValues.h"

namespace {

using namespace game;

// Covers the comma-separated settings string from two sides. The parameterised cases read one
// field by index through settings::Field and expect the field's default when the text is not a
// whole number; the panel test builds a SettingsPanel with too few rows and checks that applying
// it leaves the stored string alone.
struct FieldCase {
  const char* stored;
  int index;
  int expected;
  friend void PrintTo(const FieldCase& c, std::ostream* os) { *os << '"' << c.stored << "\" field " << c.index; }
};

class SettingsFieldTest : public ::testing::TestWithParam<FieldCase> {};

TEST_P(SettingsFieldTest, AFieldThatIsNotANumberReadsAsItsDefault) {
  const FieldCase& c = GetParam();
  EXPECT_EQ(settings::Field(c.stored, c.index), c.expected) << c.stored << " field " << c.index;
}

// The defaults seen here are 6 for field 0, 4 for field 1 and 10 for fields 2 to 4. Blanks round a
// number are accepted, but the whole field must be a number: "1e3" gives 10 and not 1. A number
// too large for an int and a field past the end of the string also give the default.
INSTANTIATE_TEST_SUITE_P(Stored, SettingsFieldTest,
                         ::testing::Values(FieldCase{"07,04,10,10,10,00,00", 0, 7},
                                           FieldCase{"07, 05 ,10,10,10,00,00", 1, 5},
                                           FieldCase{"xx,04,10,10,10,00,00", 0, 6},
                                           FieldCase{"07,,10,10,10,00,00", 1, 4},
                                           FieldCase{"07,4.5,10,10,10,00,00", 1, 4},
                                           FieldCase{"07,04,99999999999999999999,10,10,00,00", 2, 10},
                                           FieldCase{"07,04,10,1e3,10,00,00", 3, 10},
                                           FieldCase{"07", 4, 10}));

class SettingsPanelRowsTest : public testsupport::GameTest {
 protected:
  platform::Engine engineObj;
  platform::Engine* engine = &engineObj;
};

TEST_F(SettingsPanelRowsTest, APanelWithFewerThanSevenRowsIsRefusedAndStoresNothing) {
  platform::PlayerPrefs::SetString("Settings", "08,04,10,10,10,00,00");
  platform::GameObject& go = engine->CreateObject("Settings");
  // Inactive while it is put together, so the panel's row check waits until the three rows are in
  // controls.
  go.SetActive(false);
  auto* panel = go.AddComponent<SettingsPanel>();
  for (int i = 0; i < 3; ++i) {
    platform::GameObject& row = engine->CreateObject("Row" + std::to_string(i), &go.transform());
    panel->controls.emplace_back(row.AddComponent<SettingControl>());
  }
  go.SetActive(true);
  EXPECT_TRUE(platform::Log::Contains("needs 7 rows, has 3")) << "a clear error";
  panel->ApplyValues();
  panel->ApplyAllValues();
  // The stored 08 differs from field 0's default of 6, so writing defaults would show up here.
  EXPECT_EQ(GameDataScript::GetSettingsPrefs(), "08,04,10,10,10,00,00") << "the stored settings stay";
}

}  // namespace
