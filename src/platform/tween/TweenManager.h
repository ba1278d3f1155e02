// The tween manager of one engine: owns every live tween and steps them in the
// frame's tween phase (see Tween.h for the timing rules).
#pragma once
#include <deque>
#include <functional>
#include "platform/core/EngineModule.h"
#include "platform/core/GameObject.h"
#include "platform/core/Ref.h"
#include "platform/math/Color.h"
#include "platform/math/Quaternion.h"
#include "platform/math/Vector.h"
#include "platform/tween/Tween.h"

namespace platform {

class TweenManager : public EngineModule {
 public:
  static TweenManager& current();

  enum class Kind { Float, Vector2, Vector3, Color, Move, MoveLocal, Rotate, RotateLocal, Scale };
  uint64_t create(GameObject& owner, Kind kind, Vector4 from, Vector4 to, float duration);

  void setEase(uint64_t id, Ease e);
  void setDelay(uint64_t id, float seconds);
  void setIgnoreTimeScale(uint64_t id, bool ignore);
  void setOnUpdate(uint64_t id, std::function<void(float)> fn);
  void setOnUpdate(uint64_t id, std::function<void(Vector2)> fn);
  void setOnUpdate(uint64_t id, std::function<void(Vector3)> fn);
  void setOnUpdate(uint64_t id, std::function<void(Color)> fn);
  void setOnComplete(uint64_t id, std::function<void()> fn);

  void cancel(GameObject& owner, bool callOnComplete);
  void cancel(uint64_t id, bool callOnComplete);
  bool isTweening(const GameObject& owner) const;
  bool isTweening(uint64_t id) const;
  int count() const { return live_; }

  void onTweens() override;

 private:
  struct Record {
    uint64_t id = 0;
    bool alive = true;
    bool started = false;
    bool ignoreTimeScale = false;
    Kind kind = Kind::Float;
    Ease ease = Ease::Linear;
    Ref<GameObject> owner;
    float duration = 0, delay = 0;
    double bornScaled = 0, bornUnscaled = 0;
    Vector4 from, to;
    Quaternion rotFrom, rotTo;
    std::function<void(float)> onFloat;
    std::function<void(Vector2)> onVector2;
    std::function<void(Vector3)> onVector3;
    std::function<void(Color)> onColor;
    std::function<void()> onComplete;
  };
  Record* find(uint64_t id);
  const Record* find(uint64_t id) const;
  void begin(Record& r, GameObject& owner);
  void apply(Record& r, GameObject& owner, float e, bool done);
  void kill(Record& r);

  // Creation order = id order; stays sorted, so ids are found by bisection. A
  // deque keeps records in place while callbacks add tweens during a pass.
  std::deque<Record> tweens_;
  uint64_t nextId_ = 0;
  int live_ = 0;
  int dead_ = 0;
  bool stepping_ = false;
};

}  // namespace platform
