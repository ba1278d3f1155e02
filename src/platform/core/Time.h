// Game clock. deltaTime is frame time x timeScale (fixedDeltaTime inside a fixed
// step); the unscaled ("real") clock runs on while the world is frozen.
#pragma once

namespace platform {

struct TimeState {
  double time = 0;            // scaled, accumulated frame by frame
  double unscaledTime = 0;
  double realtimeSinceStartup = 0;
  double levelLoadTime = 0;   // scaled time at the last scene load
  double fixedTime = 0;       // scaled time reached by fixed steps
  float deltaTime = 0;
  float unscaledDeltaTime = 0;
  float fixedDeltaTime = 0.02f;
  float timeScale = 1;
  int frameCount = 0;
  bool inFixedTimeStep = false;
};

class Time {
 public:
  static float deltaTime();
  static float unscaledDeltaTime();
  static float time();
  static float unscaledTime();
  static float realtimeSinceStartup();
  static float timeSinceLevelLoad();
  static float fixedDeltaTime();
  static void setFixedDeltaTime(float v);
  static float fixedTime();
  static int frameCount();
  static float timeScale();
  static void setTimeScale(float v);  // clamped to >= 0
  static bool inFixedTimeStep();
};

}  // namespace platform
