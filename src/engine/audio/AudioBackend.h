#pragma once

namespace engine {

struct AudioClip;
class AudioSource;

// Why a source stopped sounding.
enum class AudioStop {
    Stopped, // Stop(), a restarting Play(), a changed clip, or its object deactivated or destroyed
    Ended    // a clip that does not loop reached its length
};

// What makes the sound. The Audio system keeps the playing model (which sources play, where
// they are in their clips, the global pause) and tells the backend about every change; the
// backend only follows. Every SourceStarted is followed by exactly one SourceStopped for that
// source before it starts again, so a backend can hold one voice per playing source.
//
// Hooks run inside engine calls (Play, Stop, the Late phase): they must not call back into the
// scene.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A clip was added to the registry; a backend may load its samples now.
    virtual void ClipAdded(const AudioClip& clip) = 0;
    // The source starts its clip at source.time() (0, unless the backend was installed while
    // it was playing) with its volume and loop flag. While the global pause is on it starts
    // paused.
    virtual void SourceStarted(const AudioSource& source) = 0;
    virtual void SourceStopped(const AudioSource& source, AudioStop why) = 0;
    virtual void VolumeChanged(const AudioSource& source) = 0;
    // Pauses or resumes every source at once, keeping each one's place.
    virtual void PauseChanged(bool paused) = 0;
};

} // namespace engine
