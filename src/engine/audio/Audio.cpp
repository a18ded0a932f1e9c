/*
 * Runs the playing model: a list of sources and a clock for each one's place in its clip. Start
 * appends a source and Stop takes it off through Forget; both tell the backend, then emit a
 * "sound" event if the object is watched. Step walks the list, and a clip that reaches its end
 * goes through the same Stop as a requested one, differing only in the reason passed along.
 */
#include "engine/audio/Audio.h"

#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace engine {

Audio::~Audio() {
    // Sources outliving the system (the scene destroys objects first) must not point at it.
    for (AudioSource* source : playing_)
        if (source) {
            // With this cleared, a later AudioSource::Stop returns before it looks up the Audio
            // system.
            source->playing_ = false;
            source->time_ = 0;
        }
}

void Audio::SetBackend(std::unique_ptr<AudioBackend> backend) {
    backend_ = std::move(backend);
    if (!backend_)
        return;
    // Clips go before the sources that play them, and the pause before those sources, so that they
    // start paused.
    for (const auto& [id, clip] : clips_)
        backend_->ClipAdded(*clip);
    if (paused_)
        backend_->PauseChanged(true);
    for (const AudioSource* source : playing_)
        if (source)
            backend_->SourceStarted(*source);
}

void Audio::SetPaused(bool paused) {
    if (paused == paused_)
        return;
    paused_ = paused;
    if (backend_)
        backend_->PauseChanged(paused);
    // The pause silences every source, watched or not.
    if (scene_.events.watchingObjects())
        scene_.events.Emit("sound", {{"do", paused ? "pause" : "resume"}});
}

AudioClipRef Audio::AddClip(const std::string& id, float length) {
    // The negated comparison also refuses NaN, which fails every >= test; infinity passes it and
    // needs its own check.
    if (!(length >= 0) || std::isinf(length))
        throw std::invalid_argument("audio clip '" + id + "' needs a finite length of 0 or more");
    if (auto it = clips_.find(id); it != clips_.end()) {
        if (it->second->length != length)
            throw std::invalid_argument("audio clip '" + id + "' was added with another length");
        return it->second;
    }
    auto clip = std::make_shared<const AudioClip>(AudioClip{id, length});
    clips_.emplace(id, clip);
    if (backend_)
        backend_->ClipAdded(*clip);
    return clip;
}

AudioClipRef Audio::FindClip(const std::string& id) const {
    auto it = clips_.find(id);
    return it == clips_.end() ? nullptr : it->second;
}

// Skips the null entries that stand in the list while a step is under way.
std::size_t Audio::playingCount() const {
    return static_cast<std::size_t>(
        std::count_if(playing_.begin(), playing_.end(), [](const AudioSource* s) { return s; }));
}

void Audio::Start(AudioSource& source) {
    source.playing_ = true;
    source.loopingPlay_ = source.loop;
    source.time_ = 0;
    // Step passes over a source whose start frame is the current one, so the clip loses no time to
    // the frame it began in.
    source.startFrame_ = scene_.time.frameCount();
    playing_.push_back(&source);
    if (backend_)
        backend_->SourceStarted(source);
    if (scene_.events.Watches(source.sceneObject()))
        scene_.events.EmitFor(source.sceneObject(), "sound",
                              {{"do", "play"},
                               {"clip", source.clip_->id},
                               {"volume", source.volume_},
                               {"loop", source.loopingPlay_}});
}

void Audio::Stop(AudioSource& source, AudioStop why) {
    Forget(source);
    source.playing_ = false;
    source.time_ = 0;
    if (backend_)
        backend_->SourceStopped(source, why);
    // The id is read from clip_, so the source must still hold the clip it was playing when it is
    // stopped.
    if (scene_.events.Watches(source.sceneObject()))
        scene_.events.EmitFor(
            source.sceneObject(), "sound",
            {{"do", "stop"}, {"clip", source.clip_->id}, {"ended", why == AudioStop::Ended}});
}

void Audio::VolumeChanged(const AudioSource& source) {
    if (backend_)
        backend_->VolumeChanged(source);
}

void Audio::Forget(const AudioSource& source) {
    auto it = std::find(playing_.begin(), playing_.end(), &source);
    if (it == playing_.end())
        return;
    if (stepping_)
        *it = nullptr;
    else
        playing_.erase(it);
}

void Audio::Step(Scene& scene, float) {
    if (paused_)
        return;
    const double delta = scene.time.realFrameTime();
    const long long frame = scene.time.frameCount();
    stepping_ = true;
    // Walks by index and rereads the size, since a source started during the step may reallocate
    // the list. Such a source is reached but skipped by its start frame.
    for (std::size_t i = 0; i < playing_.size(); ++i) {
        AudioSource* source = playing_[i];
        // A source destroyed this frame stops when its object goes, at the end of the frame.
        if (source && !source->destroyed() && source->startFrame_ != frame)
            Advance(*source, delta);
    }
    stepping_ = false;
    std::erase(playing_, nullptr);
}

// A looping source drops whole lengths and keeps the remainder: length 2 at time 2.5 gives
// floor(1.25) = 1 and leaves 0.5. At 1.9999995 the slack already counts a full cycle, which leaves
// a tiny negative time that the max lifts to 0.
void Audio::Advance(AudioSource& source, double delta) {
    const double length = source.clip_->length;
    source.time_ += delta;
    if (source.time_ + kEndSlack < length)
        return;
    if (!source.loopingPlay_) {
        Stop(source, AudioStop::Ended);
        return;
    }
    // A clip of no length loops in place rather than spinning.
    if (length > 0)
        source.time_ =
            std::max(0.0, source.time_ - length * std::floor((source.time_ + kEndSlack) / length));
    else
        source.time_ = 0;
}

} // namespace engine
