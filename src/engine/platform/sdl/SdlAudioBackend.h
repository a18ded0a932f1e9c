#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/platform/sdl/SoundBank.h"
#include "engine/platform/sdl/SoundWorker.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

struct Mix_Chunk;

namespace engine {

// Sound through SDL2_mixer: one mixer channel per playing source, its volume, loops, and the
// global pause on every channel at once.
//
// A clip's sound is <audio folder>/<clip id>.wav or .ogg when there is one, loaded when the
// clip is added, else rendered from the SoundBank's description on a worker thread (so the
// game starts without waiting for it), else nothing (one warning on the log; the clip plays
// silent and still ends on time, since the engine keeps the time). Poll() takes the rendered
// sounds in: the platform calls it every frame. A source started before its sound is ready
// starts when it arrives, at the point the source has reached by then; one stopped before
// that never sounds. A clip asked for while it waits in the queue is rendered next.
//
// The engine decides when a clip ends; the mixer only follows: a source that loops, or whose
// sound repeats, plays it again and again until the engine stops it, and a sound that is
// shorter than its clip is followed by silence. A source that starts part-way in (the backend
// installed while it played, or its sound late) starts its sound at that point, unless it
// loops: that one starts from the top.
//
// The mixer runs mono, as the game never pans: SDL spreads it over the device's channels, and
// each rendered sound is held once, at half the memory of stereo.
class SdlAudioBackend : public AudioBackend {
public:
    // The game's sounds are synthesised tones and noise well under 10 kHz: 22.05 kHz holds
    // them, at half the memory and synthesis of 44.1 kHz; SDL converts to the device's rate.
    static constexpr int kSampleRate = 22050;
    // About 23 ms a mix, as 1024 samples at 44.1 kHz were.
    static constexpr int kChunkSamples = 512;
    static constexpr int kOutputChannels = 1;
    static constexpr int kFirstChannels = 16;
    // The mixer's master volume: channels add up, and a level's music under two loud effects
    // at once (the win's jingles) would clip at full scale.
    static constexpr float kMixGain = 0.41f;

    // Opens the audio device; null, with the reason in error, when there is none.
    static std::unique_ptr<SdlAudioBackend> Open(SoundBank sounds, std::filesystem::path audioDir,
                                                 std::string& error);
    SdlAudioBackend(const SdlAudioBackend&) = delete;
    SdlAudioBackend& operator=(const SdlAudioBackend&) = delete;
    ~SdlAudioBackend() override;

    void ClipAdded(const AudioClip& clip) override;
    void SourceStarted(const AudioSource& source) override;
    void SourceStopped(const AudioSource& source, AudioStop why) override;
    void VolumeChanged(const AudioSource& source) override;
    void PauseChanged(bool paused) override;

    // Takes in the sounds rendered since the last call and starts the sources waiting for
    // them. Cheap when there are none: call it once a frame.
    void Poll();

    // The mixer channel sounding the source, or nothing when it is not sounding.
    std::optional<int> ChannelOf(const AudioSource& source) const;
    // Whether the clip's sound is ready to play (loaded, or rendered and taken in).
    bool HasSound(const std::string& clipId) const { return ready_.contains(clipId); }
    int deviceRate() const { return rate_; }
    // Bytes of one frame of the mixer's samples (all its channels).
    int frameBytes() const { return frameBytes_; }

    // For tests: while held no new sound is rendered, so a clip can be played before its sound
    // is ready.
    void HoldSynthesis(bool held);
    // For tests and tools: waits until every sound not held back is rendered (Poll() then
    // takes them in).
    void WaitUntilIdle();

private:
    struct Voice {
        int channel = -1;
        Mix_Chunk* partial = nullptr; // views the clip's samples from part-way in
    };
    struct Sound {
        Mix_Chunk* chunk = nullptr;
        std::vector<std::int16_t> samples; // what a rendered sound's chunk views
    };
    struct Waiting {
        std::string clipId;
        bool loop = false; // as it was when the source started
    };

    SdlAudioBackend(SoundBank sounds, std::filesystem::path audioDir);
    Mix_Chunk* LoadFile(const std::string& clipId) const;
    void TakeIn(SoundWorker::Finished rendered);
    void Start(const AudioSource& source, const std::string& clipId, Mix_Chunk& sound, bool loop);
    int TakeChannel();
    Mix_Chunk* FromOffset(Mix_Chunk& chunk, double seconds) const;

    SoundBank sounds_;
    std::filesystem::path audioDir_;
    int rate_ = kSampleRate;
    int frameBytes_ = 2;
    std::unordered_map<std::string, Sound> ready_;
    std::unordered_set<std::string> rendering_; // queued or rendering on the worker
    std::unordered_set<std::string> repeating_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::unordered_map<const AudioSource*, Waiting> waiting_;
    std::unique_ptr<SoundWorker> worker_;
    std::vector<int> freeChannels_;
    int channels_ = 0;
    bool paused_ = false;
};

} // namespace engine
