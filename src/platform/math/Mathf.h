// Scalar helpers with the engine's semantics (angles in degrees).
#pragma once
#include <cmath>

namespace platform::Mathf {

inline constexpr float PI = 3.14159265358979f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;
inline constexpr float Epsilon = 1.401298e-45f;

float Clamp(float v, float lo, float hi);
int Clamp(int v, int lo, int hi);
float Clamp01(float v);
float Lerp(float a, float b, float t);              // t clamped to [0, 1]
float LerpUnclamped(float a, float b, float t);
float InverseLerp(float a, float b, float v);       // clamped; 0 when a == b
float LerpAngle(float a, float b, float t);         // shortest way round
float DeltaAngle(float current, float target);      // in [-180, 180]
float MoveTowards(float current, float target, float maxDelta);
float MoveTowardsAngle(float current, float target, float maxDelta);
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float deltaTime,
                 float maxSpeed = INFINITY);
float SmoothStep(float from, float to, float t);
float Repeat(float t, float length);                // in [0, length)
float PingPong(float t, float length);
float Sign(float v);                                // 1 for v >= 0, else -1
// Rounds half to even (2.5 -> 2, 3.5 -> 4, -2.5 -> -2), the rule the game's speed bands use.
float Round(float v);
int RoundToInt(float v);
int FloorToInt(float v);
int CeilToInt(float v);
bool Approximately(float a, float b);
float Max(float a, float b);
float Min(float a, float b);

}  // namespace platform::Mathf
