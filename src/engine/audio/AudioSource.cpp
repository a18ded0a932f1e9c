/*
 * Holds a source's settings and turns requests into calls on the scene's Audio system, which owns
 * the playing list and changes playing_ and time_. Activation and deactivation go through the same
 * Play and Stop that game code and named operations use.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/Audio.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace engine {

void AudioSource::RegisterOperations(engine::Operations& operations) {
    operations.Add<AudioSource>("Play", &AudioSource::Play);
    operations.Add<AudioSource>("Stop", &AudioSource::Stop);
}

AudioSource::AudioSource(const AudioSource& other)
    : Component(other), loop(other.loop), playOnActivate(other.playOnActivate), clip_(other.clip_),
      volume_(other.volume_) {}

void AudioSource::SetClip(AudioClipRef clip) {
    if (clip == clip_)
        return;
    // Must precede the swap: stopping reports the id of the clip that was playing.
    Stop();
    clip_ = std::move(clip);
}

void AudioSource::SetVolume(float volume) {
    // NaN fails the comparison and so becomes 0.
    volume = volume > 0 ? std::min(volume, 1.0f) : 0.0f;
    if (volume == volume_)
        return;
    volume_ = volume;
    if (playing_)
        scene().System<Audio>().VolumeChanged(*this);
}

void AudioSource::Play() {
    if (!clip_ || !IsRunning())
        return;
    Audio& audio = scene().System<Audio>();
    // Stopping first keeps the source from being listed twice and gives the backend its stop
    // before the next start.
    if (playing_)
        audio.Stop(*this, AudioStop::Stopped);
    audio.Start(*this);
}

void AudioSource::Stop() {
    if (!playing_)
        return;
    // Only a started source is playing, and starting made the Audio system.
    scene().FindSystem<Audio>()->Stop(*this, AudioStop::Stopped);
}

void AudioSource::OnActivated() {
    if (playOnActivate)
        Play();
}

void AudioSource::OnDeactivated() {
    Stop();
}

} // namespace engine
