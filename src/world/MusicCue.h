// MusicCue: a timed list of music requests in the scene, standing in for the
// callers that start songs and fights (the title screen, the robots' combat)
// until the scene has them. Times are real seconds from the cue's start.
#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"

namespace game {

class MusicCue : public platform::Component {
  HC_COMPONENT(MusicCue, platform::Component)
 public:
  struct Cue {
    float t = 0;
    // "play" (arrangement, fade, trackTime), "next", "end", "stop", "fadeOut" (fade),
    // "combat" (value added to the combat count), "pause" (value 1 pauses, 0 resumes).
    std::string action;
    int arrangement = 0;
    float fade = 0;
    float trackTime = 0;
    int value = 0;
    void Fields(platform::FieldVisitor& v);
  };
  std::vector<Cue> cues;
  int next = 0;

  void Start() override;
  void Update() override;
  void Fields(platform::FieldVisitor& v) override;

 private:
  void run(const Cue& cue);
  float startedAt_ = 0;
};

}  // namespace game
