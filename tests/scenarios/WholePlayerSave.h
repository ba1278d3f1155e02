// A main save holding the player's six standard limbs at their full lives, so
// a scenario starts with a whole body.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "platform/core/ProjectSettings.h"
#include "platform/services/Files.h"
#include "state/DESEncryption.h"
#include "state/GameFileManager.h"

namespace testing_scenarios {

// A main save holding only the player's limb list and limb lives, in the main
// save file or in `file` (a program run's data folder).
inline void WritePlayerLimbsSave(const std::string& limbs, const std::string& lives, const std::string& file = "") {
  std::string store = "PlayerLimbs|" + limbs + "\nPlayerLife|" + lives;
  std::string key = platform::ProjectSettings::current().getString("keyWord", "");
  ASSERT_TRUE(platform::File::WriteAllText(file.empty() ? game::GameFileManager::Instance().GetMainSaveFile() : file,
                                           *game::DESEncryption().Encrypt(store, key)));
}

inline void WriteWholePlayerSave(const std::string& file = "") {
  WritePlayerLimbsSave(
      "Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,Model_P_00-legR",
      "210,400,210,210,210,210", file);
}

// The six nanobot limbs ("Model_NB_01": Time Dilation; its head Xray Vision) at full lives.
inline void WriteNanobotPlayerSave(const std::string& file = "") {
  WritePlayerLimbsSave(
      "Model_NB_01-head,Model_NB_01-torso,Model_NB_01-armL,Model_NB_01-armR,Model_NB_01-legL,Model_NB_01-legR",
      "300,650,380,380,420,420", file);
}

}  // namespace testing_scenarios
