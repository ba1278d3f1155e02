// Animation: the legacy clip player for simple props (doors, crates, weapons) and
// bodies driven clip by clip. Clips are played by name, cross-faded, queued and
// stopped; each has its own speed and time; clip events are sent as messages to
// the object. Steps in scaled time in the animate phase.
//
// Play does not rewind a clip (Stop and reaching the end of a one-shot do), so a
// time set before Play is where it starts. A queued clip (CompleteOthers) starts
// once every playing clip has reached its end (a looping one: the end of its
// current cycle).
#pragma once
#include <memory>
#include <string>
#include <vector>
#include "platform/core/Component.h"

namespace platform {

struct AnimationClip;

class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const AnimationClip* clip() const { return clip_; }
  float speed = 1;
  float time = 0;       // seconds into the clip (unwrapped for looping clips)
  float weight = 0;
  bool enabled() const { return enabled_; }
  bool loop() const;
  float length() const;
  float normalizedTime() const { return time / length(); }
  void setNormalizedTime(float t) { time = t * length(); }
  bool isQueuedCopy() const { return queued_; }

 private:
  friend class Animation;
  std::string name_;
  const AnimationClip* clip_ = nullptr;
  bool enabled_ = false;
  bool queued_ = false;    // a copy made by PlayQueued
  bool waiting_ = false;   // queued and not yet started
  bool dead_ = false;      // removed at the next safe point
  bool firstStep_ = true;
  float fadeTarget_ = 1;
  float fadeRate_ = 0;     // weight per second; 0 = no fade
  uint64_t serial_ = 0;    // changes on each start and stop
};

enum class QueueMode { CompleteOthers, PlayNow };

class Animation : public Component {
  HC_COMPONENT(Animation, Component)

  Animation();
  ~Animation() override;

  // Scene fields.
  std::string clip;                 // default clip
  std::vector<std::string> clips;   // clip asset names this player knows
  bool playAutomatically = true;

  void Fields(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  void AddClip(const std::string& name);  // a clip asset, by name
  int clipCount() const;
  // The named clip's state, or null. A queued copy's pointer is valid until it ends.
  AnimationState* state(const std::string& name);
  AnimationState* operator[](const std::string& name) { return state(name); }

  bool Play();  // the default clip
  bool Play(const std::string& name);
  void CrossFade(const std::string& name, float fadeLength = 0.3f);
  AnimationState* PlayQueued(const std::string& name, QueueMode mode = QueueMode::CompleteOthers);
  void Stop();
  void Stop(const std::string& name);
  bool IsPlaying(const std::string& name) const;  // also its queued copies
  bool isPlaying() const;

  // Called by the animation system once per frame.
  void Step(float deltaTime);

 private:
  AnimationState* base(const std::string& name);
  void start(AnimationState& s);
  void halt(AnimationState& s);
  void stopAllBut(const AnimationState* keep);
  void startQueueHead();
  void sweep();

  std::vector<std::unique_ptr<AnimationState>> states_;
  bool autoPlayed_ = false;
  bool busy_ = false;
  uint64_t serial_ = 0;
  int systemSlot_ = -1;
  friend class AnimationSystem;
};

}  // namespace platform
