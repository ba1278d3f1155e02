/*
 * Runs a list of timed cues, each once and in list order, against unscaled time counted from
 * Start. Update hands every cue that has come due to run, which picks the call by the action's
 * text: a change to the combat count or a request to the music manager.
 */
#include "world/MusicCue.h"

#include "platform/core/Fields.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "state/GameDataScript.h"
#include "world/MusicManager.h"

namespace game {

HC_REGISTER_COMPONENT(MusicCue)

void MusicCue::Cue::Fields(platform::FieldVisitor& v) {
  v("t", t);
  v("action", action);
  v("arrangement", arrangement);
  v("fade", fade);
  v("trackTime", trackTime);
  v("value", value);
}

void MusicCue::Fields(platform::FieldVisitor& v) { v("cues", cues); }

void MusicCue::Start() {
  startedAt_ = platform::Time::unscaledTime();
  // Cues at 5 and 3 seconds both run at 5, since the second cannot pass the first.
  for (size_t i = 1; i < cues.size(); ++i)
    if (cues[i].t < cues[i - 1].t)
      platform::Log::Warning("MusicCue on " + transform().path() + ": cue " + std::to_string(i) +
                             " comes before the one above it and waits for it");
}

void MusicCue::Update() {
  const float now = platform::Time::unscaledTime() - startedAt_;
  // The loop catches up on several due cues in one frame, and next moves on before run, so no cue
  // repeats.
  while (next < static_cast<int>(cues.size()) && cues[static_cast<size_t>(next)].t <= now)
    run(cues[static_cast<size_t>(next++)]);
}

void MusicCue::run(const Cue& cue) {
  MusicManager* music = MusicManager::instance.get();
  platform::Log::Info("MusicCue " + cue.action);
  if (cue.action == "combat") {
    // Handled before the manager check, so it works without music. The value is added: -1 undoes
    // an earlier 1.
    GameDataScript::inCombatCount += cue.value;
    return;
  }
  // The cue is already spent, so it is dropped and not retried once a manager exists.
  if (!music) return;
  if (cue.action == "play") {
    if (!music->PlayArrangement(cue.arrangement, cue.fade, cue.trackTime))
      platform::Log::Warning("MusicCue: no arrangement " + std::to_string(cue.arrangement));
  } else if (cue.action == "next") {
    music->NextSequence();
  } else if (cue.action == "end") {
    music->EndSequence();
  } else if (cue.action == "stop") {
    music->StopSequence();
  } else if (cue.action == "fadeOut") {
    music->StopSequenceFade(cue.fade, 0);
  } else if (cue.action == "pause") {
    music->PauseAll(cue.value != 0);
  } else {
    platform::Log::Warning("MusicCue: unknown action \"" + cue.action + "\"");
  }
}

}  // namespace game
