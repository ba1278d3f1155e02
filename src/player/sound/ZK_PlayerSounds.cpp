/*
 * Plays a body's footstep and slide sounds through one audio source and raises dust to match.
 * Awake looks up on the same object the references that the scene left empty. Both play methods
 * then pass the same gate, so a request made while the source is playing, or with sound switched
 * off, is dropped with its dust and not queued. The foot trigger is separate and looks up its dust
 * effect among its parents.
 */
#include "player/sound/ZK_PlayerSounds.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/Fields.h"
#include "platform/physics/CharacterMover.h"
#include "player/ZK_PlayerControls.h"
#include "player/particles/PlayerParticleEffects.h"
#include "state/ZK_GameData.h"

namespace game {

using namespace platform;

HC_REGISTER_COMPONENT(ZK_PlayerSounds)
HC_REGISTER_COMPONENT(ZK_FootstepTrigger)

void ZK_PlayerSounds::Fields(FieldVisitor& v) {
  v("footstep1", footstep1);
  v("footstep2", footstep2);
  v("footstep3", footstep3);
  v("slide1Sound", slide1Sound);
  v("audioSource", audioSource);
  v("charController", charController);
  v("playerControl", playerControl);
  v("playerParticles", playerParticles);
}

void ZK_PlayerSounds::Awake() {
  if (!audioSource) audioSource = GetComponent<AudioSource>();
  if (!charController) charController = GetComponent<CharacterMover>();
  if (!playerControl) playerControl = GetComponent<ZK_PlayerControls>();
  if (!playerParticles) playerParticles = GetComponent<ZK_PlayerParticles>();
}

// A step never cuts off the one still sounding.
bool ZK_PlayerSounds::ready() const { return ZK_GameData::isSoundOn && audioSource && !audioSource->isPlaying(); }

void ZK_PlayerSounds::playStepSounds(float interval, bool playParticleEffects, int soundIndex, float volume) {
  if (!ready()) return;
  audioSource->volume = volume;
  // Indexes other than 2 and 3, zero and negatives included, fall back to footstep1.
  audioSource->setClip(soundIndex == 3 ? footstep3 : soundIndex == 2 ? footstep2 : footstep1);
  audioSource->PlayDelayed(interval);
  if (playParticleEffects && playerParticles) playerParticles->PlayDustEffect(interval);
}

void ZK_PlayerSounds::playSlideSound(float interval, bool playParticleEffects, float volume) {
  if (!ready()) return;
  audioSource->volume = volume;
  audioSource->setClip(slide1Sound);
  audioSource->PlayDelayed(interval);
  // The dust trails the slide by 0.2: an interval of 0.3 starts the sound at 0.3 and the dust at
  // 0.5.
  if (playParticleEffects && playerParticles) playerParticles->PlayDustEffect(interval + 0.2f);
}

void ZK_FootstepTrigger::Start() { playerParticles = GetComponentInParent<ZK_PlayerParticles>(); }

}  // namespace game
