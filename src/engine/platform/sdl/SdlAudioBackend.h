#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/platform/sdl/SoundBank.h"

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
// A clip's sound is <audio folder>/<clip id>.wav or .ogg when there is one, else rendered at
// start-up from the SoundBank's description, else nothing (one line on stderr; the clip plays
// silent and still ends on time, since the engine keeps the time). The engine decides when a
// clip ends; the mixer only follows: a source that loops, or whose sound repeats, plays it
// again and again until the engine stops it, and a sound that is shorter than its clip is
// followed by silence. A source that starts part-way in (the backend installed while it
// played) starts its sound at that point, unless it loops: that one starts from the top.
class SdlAudioBackend : public AudioBackend {
public:
    static constexpr int kSampleRate = 44100;
    static constexpr int kFirstChannels = 16;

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

    // The mixer channel sounding the source, or nothing when it is not sounding.
    std::optional<int> ChannelOf(const AudioSource& source) const;
    bool HasSound(const std::string& clipId) const { return chunks_.contains(clipId); }
    int deviceRate() const { return rate_; }

private:
    struct Voice {
        int channel = -1;
        Mix_Chunk* partial = nullptr; // views the clip's samples from part-way in
    };

    SdlAudioBackend(SoundBank sounds, std::filesystem::path audioDir);
    Mix_Chunk* LoadFile(const std::string& clipId) const;
    Mix_Chunk* Synthesize(const SynthSound& sound) const;
    int TakeChannel();
    Mix_Chunk* FromOffset(Mix_Chunk& chunk, double seconds) const;

    SoundBank sounds_;
    std::filesystem::path audioDir_;
    int rate_ = kSampleRate;
    int frameBytes_ = 4;
    std::unordered_map<std::string, Mix_Chunk*> chunks_;
    std::unordered_set<std::string> repeating_;
    std::unordered_map<const AudioSource*, Voice> voices_;
    std::vector<int> freeChannels_;
    int channels_ = 0;
    bool paused_ = false;
};

} // namespace engine
