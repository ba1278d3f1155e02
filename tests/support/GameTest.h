// The base of game tests: everything the process shares put back to program
// start before and after each test (the scoped overrides are in EngineTest.h).
#pragma once
#include <gtest/gtest.h>

#include "body/DamagedFillColor.h"
#include "body/LimbsCollection.h"
#include "state/GameStateReset.h"
#include "support/EngineTest.h"
#include "terminal/PlayGameTerminal.h"
#include "weapons/WeaponsCollection.h"
#include "world/AudioTools.h"
#include "world/DayNightCycle.h"

namespace testsupport {

// The game's static state and the catalogue handles back to program start.
inline void ResetGameStatics() {
  game::ResetGameState();
  game::LimbsCollection::collection = nullptr;
  game::WeaponsCollection::collection = nullptr;
  game::DayNightCycle::instance = nullptr;
  game::DamagedFillColor::materialCollection = nullptr;
  game::AudioTools::listenerPosition = nullptr;
}

// Everything the process shares: what the engine keeps and the game's statics.
inline void ResetProcessState() {
  ResetEngineState();
  ResetGameStatics();
}

// Game scenes start in play, past the title screen, so a test's timeline is
// the game's; tests of the title turn the bypass off.
class GameTest : public EngineTest {
 protected:
  GameTest() {
    ResetGameStatics();
    game::PlayGameTerminal::bypassForTesting = true;
  }
  ~GameTest() override {
    ResetGameStatics();
    game::PlayGameTerminal::bypassForTesting = false;
  }
};

}  // namespace testsupport
