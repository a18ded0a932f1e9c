#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace engine {

class Audio;
class Operations;

// Plays one clip at a time through the scene's Audio system.
//
// Play() starts the clip from its beginning (restarting it if it was playing) when the source
// has a clip and is active and enabled; otherwise it does nothing. A clip that does not loop
// ends by itself at its length. Deactivating or destroying the object, or disabling the
// source, stops it. With playOnActivate the source plays each time it becomes active and
// enabled. The loop flag is read when the clip starts.
//
// A clip played during a frame starts at the end of it: the Late phase of that frame does not
// advance it, so a one-second clip plays for exactly sixty 1/60 s frames.
class AudioSource : public Component {
public:
    bool loop = false;
    bool playOnActivate = false;

    // "Play" and "Stop", for animation events, controls and scripts that start and stop sounds
    // by name.
    static void RegisterOperations(engine::Operations& operations);

    AudioSource() = default;
    explicit AudioSource(AudioClipRef clip) : clip_(std::move(clip)) {}
    // A copy has the settings, never the playing state.
    AudioSource(const AudioSource& other);

    const AudioClipRef& clip() const { return clip_; }
    // A different clip stops the one playing.
    void SetClip(AudioClipRef clip);
    float volume() const { return volume_; }
    // Clamped to [0, 1]; NaN reads as 0.
    void SetVolume(float volume);

    void Play();
    void Stop();
    // True from Play until Stop or the clip's end, also while the global pause holds it.
    bool isPlaying() const { return playing_; }
    // Seconds into the clip; 0 when not playing.
    double time() const { return time_; }

    void OnActivated() override;
    void OnDeactivated() override;

private:
    friend class Audio;
    class Operations;

    AudioClipRef clip_;
    float volume_ = 1;
    bool playing_ = false;
    bool loopingPlay_ = false; // the loop flag as it was when the clip started
    double time_ = 0;
    long long startFrame_ = -1;
};

} // namespace engine
