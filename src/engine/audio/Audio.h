#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Scene.h"

#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioSource;

// The scene's sound: the clip registry, the playing sources and the global pause. In the Late
// phase it moves every playing source on by the frame's unscaled delta (sound goes on while
// the time scale is 0) and ends the sources whose clip does not loop at the clip's length.
// While the global pause is on nothing advances or ends; sources keep their place, can still
// be started and stopped, and go on from there once it is lifted.
//
// Without a backend the model runs silently; a backend (headless, SDL) is told every change.
class Audio : public SceneSystem {
public:
    explicit Audio(Scene& scene) : scene_(scene) {}
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;
    ~Audio() override;

    Phase phase() const override { return Phase::Late; }
    void Step(Scene& scene, float frameTime) override;

    // Installs the backend and brings it up to date: the clips added so far, the pause, and
    // the sources playing now. The previous backend is dropped without being told anything.
    void SetBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend* backend() const { return backend_.get(); }

    void SetPaused(bool paused);
    bool paused() const { return paused_; }

    // Adds a clip to the registry. Adding an id again with the same length gives the clip
    // already there; with another length, or a length that is negative or not a number, it
    // throws std::invalid_argument.
    AudioClipRef AddClip(const std::string& id, float length);
    // The registered clip of that id, or null.
    AudioClipRef FindClip(const std::string& id) const;

    std::size_t playingCount() const;

private:
    friend class AudioSource;

    // Slack so that clip lengths reached by summed float frame deltas end on the right frame.
    static constexpr double kEndSlack = 1e-6;

    void Start(AudioSource& source);
    void Stop(AudioSource& source, AudioStop why);
    void VolumeChanged(const AudioSource& source);
    void Advance(AudioSource& source, double delta);
    void Forget(const AudioSource& source);

    Scene& scene_;
    std::unique_ptr<AudioBackend> backend_;
    std::unordered_map<std::string, AudioClipRef> clips_;
    // In the order they started. Stepping only clears entries, so a source stopped mid-step
    // never moves another; the holes go after the step.
    std::vector<AudioSource*> playing_;
    bool stepping_ = false;
    bool paused_ = false;
};

} // namespace engine
