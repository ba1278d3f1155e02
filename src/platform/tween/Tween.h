// Tweens: values, positions, rotations, scales and sizes eased over a duration,
// each owned by an object. The tween manager advances them once per frame in the
// tween phase (after routines, before animators) on the scaled clock, or on the
// real clock when told to ignore the time scale.
//
// Timing: a tween counts from the clock of the frame it was created in, so one
// made in frame N first steps in frame N+1; its delay passes first; it then steps
// every frame with its eased value and, at the end of its duration, takes the
// exact end value and calls its completion. Tweens due in the same frame step
// and complete in the order they were created. A tween whose owner has been
// destroyed is dropped without further calls.
#pragma once
#include <cstdint>
#include <functional>
#include "platform/math/Color.h"
#include "platform/math/Vector.h"
#include "platform/tween/Easing.h"

namespace platform {

class GameObject;
class TweenManager;

// Returned by every tween call; its setters shape the tween until it has ended
// (later they do nothing).
class TweenDescriptor {
 public:
  TweenDescriptor() = default;
  TweenDescriptor(TweenManager* m, uint64_t id) : manager_(m), id_(id) {}
  uint64_t id() const { return id_; }

  TweenDescriptor& setEase(Ease ease);
  TweenDescriptor& setDelay(float seconds);
  TweenDescriptor& setIgnoreTimeScale(bool ignore);
  // Step callbacks; the value type must match the tween (float for a float value,
  // Vector2 for a size, Vector3 for vector values, moves, scales and rotations
  // (Euler degrees), Color for colours). A mismatch is reported and ignored.
  TweenDescriptor& setOnUpdate(std::function<void(float)> fn);
  TweenDescriptor& setOnUpdate(std::function<void(Vector2)> fn);
  TweenDescriptor& setOnUpdate(std::function<void(Vector3)> fn);
  TweenDescriptor& setOnUpdate(std::function<void(Color)> fn);
  TweenDescriptor& setOnComplete(std::function<void()> fn);

 private:
  TweenManager* manager_ = nullptr;
  uint64_t id_ = 0;
};

// The facade game code calls (on the current engine's manager).
class Tween {
 public:
  static TweenDescriptor Value(GameObject& owner, float from, float to, float duration);
  static TweenDescriptor Value(GameObject& owner, Vector3 from, Vector3 to, float duration);
  static TweenDescriptor Value(GameObject& owner, Color from, Color to, float duration);
  // Moves, rotates and scales the owner's own transform from where it is when the
  // tween starts (after its delay).
  static TweenDescriptor Move(GameObject& owner, Vector3 to, float duration);
  static TweenDescriptor MoveLocal(GameObject& owner, Vector3 to, float duration);
  static TweenDescriptor Rotate(GameObject& owner, Vector3 toEuler, float duration);
  static TweenDescriptor RotateLocal(GameObject& owner, Vector3 toEuler, float duration);
  static TweenDescriptor Scale(GameObject& owner, Vector3 to, float duration);
  // A rectangle size, written through `setSize` at each step.
  static TweenDescriptor Size(GameObject& owner, Vector2 from, Vector2 to, float duration,
                              std::function<void(Vector2)> setSize);

  // Ends every tween of the owner; with `callOnComplete` their completions run
  // (in creation order, after all of them were removed).
  static void Cancel(GameObject& owner, bool callOnComplete = false);
  static void Cancel(uint64_t id, bool callOnComplete = false);
  static bool IsTweening(GameObject& owner);
  static bool IsTweening(uint64_t id);
  static int Count();  // live tweens
};

}  // namespace platform
