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

// Into the main save file, or into `file` (a program run's data folder).
inline void WriteWholePlayerSave(const std::string& file = "") {
  std::string store =
      "PlayerLimbs|Model_P_00-head,Model_P_00-torso,Model_P_00-armL,Model_P_00-armR,Model_P_00-legL,"
      "Model_P_00-legR\nPlayerLife|210,400,210,210,210,210";
  std::string key = platform::ProjectSettings::current().getString("keyWord", "");
  ASSERT_TRUE(platform::File::WriteAllText(file.empty() ? game::GameFileManager::Instance().GetMainSaveFile() : file,
                                           *game::DESEncryption().Encrypt(store, key)));
}

}  // namespace testing_scenarios
