/*
 * Turns each call from the audio side into an AudioEvent and keeps it in a list. Calls about a
 * source build theirs through FromSource, while clip and pause calls fill in only the fields they
 * have. All of them end in Record, which stamps the frame, trims the list and tells the listener.
 * Count searches that list, and Describe turns one event into text.
 */
#include "engine/platform/HeadlessAudio.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

#include <algorithm>
#include <sstream>

namespace engine {

void HeadlessAudio::ClipAdded(const AudioClip& clip) {
    AudioEvent event;
    event.kind = AudioEvent::Kind::ClipAdded;
    event.clip = clip.id;
    Record(std::move(event));
}

void HeadlessAudio::SourceStarted(const AudioSource& source) {
    Record(FromSource(AudioEvent::Kind::Started, source));
}

// Any reason other than Ended is recorded as Stopped.
void HeadlessAudio::SourceStopped(const AudioSource& source, AudioStop why) {
    Record(FromSource(why == AudioStop::Ended ? AudioEvent::Kind::Ended : AudioEvent::Kind::Stopped,
                      source));
}

void HeadlessAudio::VolumeChanged(const AudioSource& source) {
    Record(FromSource(AudioEvent::Kind::VolumeChanged, source));
}

void HeadlessAudio::PauseChanged(bool paused) {
    AudioEvent event;
    event.kind = paused ? AudioEvent::Kind::Paused : AudioEvent::Kind::Resumed;
    Record(std::move(event));
}

// Sees only the events still kept, so a count can fall after Record trims the list or Clear
// empties it.
std::size_t HeadlessAudio::Count(AudioEvent::Kind kind, const std::string& clip) const {
    return static_cast<std::size_t>(
        std::count_if(events_.begin(), events_.end(),
                      [&](const AudioEvent& e) { return e.kind == kind && e.clip == clip; }));
}

AudioEvent HeadlessAudio::FromSource(AudioEvent::Kind kind, const AudioSource& source) const {
    AudioEvent event;
    event.kind = kind;
    // A source without a clip is recorded with an empty clip name.
    event.clip = source.clip() ? source.clip()->id : std::string();
    event.object = source.sceneObject().name();
    event.volume = source.volume();
    event.loop = source.loop;
    return event;
}

void HeadlessAudio::Record(AudioEvent event) {
    event.frame = time_.frameCount();
    // Dropping half at once keeps the costly shift of the vector rare: at 20000 events the first
    // 10000 go, and the next trim is 10000 events away.
    if (events_.size() == kKeptEvents)
        events_.erase(events_.begin(), events_.begin() + kKeptEvents / 2);
    events_.push_back(std::move(event));
    // The listener gets a reference into events_, good only until the list next changes, so it
    // must copy what it wants to keep.
    if (listener_)
        listener_(events_.back());
}

std::string HeadlessAudio::Describe(const AudioEvent& event) {
    std::ostringstream line;
    line << "frame " << event.frame << ": ";
    switch (event.kind) {
    case AudioEvent::Kind::ClipAdded:
        line << "add clip " << event.clip;
        return line.str();
    case AudioEvent::Kind::Paused:
        line << "pause audio";
        return line.str();
    case AudioEvent::Kind::Resumed:
        line << "resume audio";
        return line.str();
    case AudioEvent::Kind::Started:
        line << (event.loop ? "loop " : "play ");
        break;
    case AudioEvent::Kind::Stopped:
        line << "stop ";
        break;
    case AudioEvent::Kind::Ended:
        line << "end ";
        break;
    case AudioEvent::Kind::VolumeChanged:
        line << "set volume of ";
        break;
    }
    line << event.clip << " on " << event.object << " (volume " << event.volume << ")";
    return line.str();
}

} // namespace engine
