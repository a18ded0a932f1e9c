#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Time;

// One thing the game did with sound, as the headless backend saw it.
struct AudioEvent {
    enum class Kind { ClipAdded, Started, Stopped, Ended, VolumeChanged, Paused, Resumed };

    Kind kind = Kind::Started;
    long long frame = 0;
    std::string clip;   // empty for the global pause
    std::string object; // the source's object; empty for clips and the pause
    float volume = 0;
    bool loop = false;
};

// The silent backend: it makes no sound, it writes down what would have sounded, so tests and
// traces can tell that a clip played, when, how loud and until when.
class HeadlessAudio : public AudioBackend {
public:
    // Events are stamped with the frame count of these clocks.
    explicit HeadlessAudio(const Time& time) : time_(time) {}

    void ClipAdded(const AudioClip& clip) override;
    void SourceStarted(const AudioSource& source) override;
    void SourceStopped(const AudioSource& source, AudioStop why) override;
    void VolumeChanged(const AudioSource& source) override;
    void PauseChanged(bool paused) override;

    // The latest events: at most kKeptEvents, the oldest half dropped when that is reached, so
    // that hours of headless play hold memory that does not grow.
    static constexpr std::size_t kKeptEvents = 20000;
    const std::vector<AudioEvent>& events() const { return events_; }
    std::size_t Count(AudioEvent::Kind kind, const std::string& clip) const;
    void Clear() { events_.clear(); }
    // Called with each event as it happens, for a live trace.
    void SetListener(std::function<void(const AudioEvent&)> listener) {
        listener_ = std::move(listener);
    }

    // One line such as "frame 12: play jump on hero (volume 0.5)".
    static std::string Describe(const AudioEvent& event);

private:
    void Record(AudioEvent event);
    AudioEvent FromSource(AudioEvent::Kind kind, const AudioSource& source) const;

    const Time& time_;
    std::vector<AudioEvent> events_;
    std::function<void(const AudioEvent&)> listener_;
};

} // namespace engine
