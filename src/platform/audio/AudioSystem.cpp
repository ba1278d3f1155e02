/*
 * Owns the clip catalogue and the mixers, loads both from the assets folder on first use, and
 * drives playback once per frame. Lookups go through ensureLoaded, so callers need no explicit
 * Load. Sources add themselves through addSource, and onFrameBegin then advances the mixers and
 * after them the sources. Sources call back into recordPlay when a sound starts, which keeps or
 * logs it.
 */
#include "platform/audio/AudioSystem.h"
#include "platform/data/TextFile.h"

#include <filesystem>
#include <sstream>
#include "platform/audio/AudioSource.h"
#include "platform/core/Application.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace platform {

HC_REGISTER_MODULE(AudioSystem, Audio)

AudioSystem& AudioSystem::current() { return *Engine::current().module<AudioSystem>(); }

void AudioSystem::ensureLoaded() {
  if (loaded_) return;
  if (LoadStatus s = Load(); !s) Log::Error(s.error);
}

LoadStatus AudioSystem::Load() {
  if (loaded_) return loadStatus_;
  // Set before the work, so a failed load is not tried again: later calls return the stored
  // status, and ensureLoaded logs the error at most once.
  loaded_ = true;
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(Application::assetsPath()) / "audio";
  std::error_code ec;
  // A missing catalogue is no failure, but a broken one ends the load before any mixer is read.
  if (fs::exists(dir / "clips.json", ec)) {
    loadStatus_ = clips_.LoadFile((dir / "clips.json").string());
    if (!loadStatus_) return loadStatus_;
  }
  if (!fs::is_directory(dir / "mixers", ec)) return loadStatus_;
  std::vector<fs::path> files;
  for (auto& e : fs::directory_iterator(dir / "mixers", ec))
    if (e.path().extension() == ".json") files.push_back(e.path());
  // Directory order is unspecified; sorting fixes which mixer firstMixer returns and which one
  // wins in FindGroup.
  std::sort(files.begin(), files.end());
  for (auto& f : files) {
    std::optional<std::string> text = ReadTextFile(f.string());
    if (!text) return loadStatus_ = LoadStatus::Failed(f.string(), "", "cannot read the mixer");
    auto mixer = AudioMixer::FromJsonText(*text, f.string(), loadStatus_);
    if (!mixer) return loadStatus_;
    mixers_.push_back(std::move(mixer));
  }
  return loadStatus_;
}

AudioClipCatalogue& AudioSystem::clips() {
  ensureLoaded();
  return clips_;
}

AudioClip* AudioSystem::FindClip(const std::string& name) { return clips().Find(name); }

AudioMixer* AudioSystem::FindMixer(const std::string& name) {
  ensureLoaded();
  for (auto& m : mixers_)
    if (m->name() == name) return m.get();
  return nullptr;
}

AudioMixer* AudioSystem::firstMixer() {
  ensureLoaded();
  return mixers_.empty() ? nullptr : mixers_.front().get();
}

AudioMixerGroup* AudioSystem::FindGroup(const std::string& groupPath) {
  ensureLoaded();
  if (groupPath.empty()) return nullptr;
  // "Main:Master/Game" looks for Master/Game in the mixer Main only. Without a colon, the first
  // mixer that has the group wins.
  if (auto colon = groupPath.find(':'); colon != std::string::npos) {
    AudioMixer* m = FindMixer(groupPath.substr(0, colon));
    return m ? m->FindGroup(groupPath.substr(colon + 1)) : nullptr;
  }
  for (auto& m : mixers_)
    if (auto* g = m->FindGroup(groupPath)) return g;
  return nullptr;
}

AudioMixer& AudioSystem::AddMixer(std::unique_ptr<AudioMixer> mixer) {
  // Loading first keeps the mixers from files ahead of added ones; a later load would append them
  // behind and change the search order.
  ensureLoaded();
  mixers_.push_back(std::move(mixer));
  return *mixers_.back();
}

std::vector<AudioMixer*> AudioSystem::mixers() {
  ensureLoaded();
  std::vector<AudioMixer*> out;
  for (auto& m : mixers_) out.push_back(m.get());
  return out;
}

void AudioSystem::recordPlay(const AudioSource& source, const AudioClip& clip, float volume, float pitch,
                             PlayKind kind) {
  const bool logged = Log::Wanted(LogLevel::Debug);
  // Leaves before the paths and text are built when nobody wants them.
  if (!keepPlays_ && !logged) return;
  PlayRecord r;
  r.clip = clip.name();
  r.object = source.transform().path();
  r.position = source.transform().position();
  r.time = Time::unscaledTime();
  r.frame = Time::frameCount();
  r.volume = volume;
  r.pitch = pitch;
  r.kind = kind;
  if (auto* g = source.outputAudioMixerGroup()) r.group = g->path();
  std::ostringstream line;
  if (logged)
    line << "Sound \"" << r.clip << "\" on " << r.object << " at (" << r.position.x << ", " << r.position.y
         << ", " << r.position.z << ") volume " << volume << " pitch " << pitch;
  // With 100001 records stored, the oldest 50000 go before the new one is added, so an index into
  // plays_ does not stay valid.
  if (keepPlays_) {
    // Long runs would grow without bound; tests look at the recent past.
    if (plays_.size() > 100000) plays_.erase(plays_.begin(), plays_.begin() + 50000);
    plays_.push_back(std::move(r));
  }
  if (logged) Log::Debug(line.str());
}

void AudioSystem::addSource(AudioSource& s) { sources_.emplace_back(&s); }

void AudioSystem::onFrameBegin() {
  const float dt = Time::unscaledDeltaTime();
  for (auto& m : mixers_) m->Advance(dt);
  // Closes gaps in place while walking the list: A, null, B becomes A, B with live = 2, and resize
  // drops the rest. live never passes i, so no unread entry is overwritten.
  size_t live = 0;
  for (size_t i = 0; i < sources_.size(); ++i) {
    AudioSource* s = sources_[i].get();
    if (!s) continue;
    sources_[live++] = sources_[i];
    // Comes after the entry is kept; skipping earlier would drop paused sources from the list for
    // good. Mixer transitions above run on during a listener pause.
    if (paused_ && !s->ignoreListenerPause) continue;
    s->advance(dt);
  }
  sources_.resize(live);
}

}  // namespace platform
