/*
 * Plays the engine's audio sources on SDL_mixer channels. ClipAdded either loads a clip's file
 * straight into ready_ or queues its description on the worker, whose results Poll collects and
 * TakeIn moves into ready_. SourceStarted plays a ready sound through Start, or leaves the source
 * in waiting_ for TakeIn to start. The voices and the waiting list are keyed by the source's
 * address, so SourceStopped must be called before a source goes away. These maps have no lock: the
 * calls must come from one thread, and only the rendering happens on another.
 */
#include "engine/platform/sdl/SdlAudioBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <system_error>

namespace engine {

namespace {

// Maps the engine's volume to the mixer's 0 to 128 steps, rounding to the nearest: 0.5 gives 64.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * MIX_MAX_VOLUME));
}

// The mixer marks a channel paused with the time of the pause in SDL ticks, and reads 0 as
// not paused: a pause within SDL's first millisecond would not hold.
void Pause(int channel) {
    while (SDL_GetTicks64() == 0)
        SDL_Delay(1);
    Mix_Pause(channel);
}

} // namespace

std::unique_ptr<SdlAudioBackend>
SdlAudioBackend::Open(SoundBank sounds, std::filesystem::path audioDir, std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return nullptr;
    }
    // The format and the rate are fixed, so rendered sounds can be handed to the mixer as they
    // are; SDL converts the mix to whatever the device plays.
    if (Mix_OpenAudioDevice(kSampleRate, AUDIO_S16SYS, kOutputChannels, kChunkSamples, nullptr,
                            0) != 0) {
        error = Mix_GetError();
        // No backend exists yet whose destructor would do this, so the subsystem started above is
        // shut down here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // The constructor is private, out of reach of make_unique. From here on the destructor closes
    // the device.
    return std::unique_ptr<SdlAudioBackend>(
        new SdlAudioBackend(std::move(sounds), std::move(audioDir)));
}

SdlAudioBackend::SdlAudioBackend(SoundBank sounds, std::filesystem::path audioDir)
    : sounds_(std::move(sounds)), audioDir_(std::move(audioDir)) {
    Uint16 format = AUDIO_S16SYS;
    int channels = kOutputChannels;
    Mix_QuerySpec(&rate_, &format, &channels);
    // Bits to bytes, times the channels: 16-bit mono gives 16 / 8 * 1 = 2.
    frameBytes_ = SDL_AUDIO_BITSIZE(format) / 8 * channels;
    channels_ = Mix_AllocateChannels(kFirstChannels);
    // With kMixGain at 0.41 this is 52 of 128.
    Mix_MasterVolume(static_cast<int>(std::lround(kMixGain * MIX_MAX_VOLUME)));
    // Filled from the highest down, since TakeChannel pops from the back: channel 0 goes out
    // first.
    for (int c = channels_ - 1; c >= 0; --c)
        freeChannels_.push_back(c);
    // The worker renders in the rate and channel count the mixer reported, because TakeIn hands
    // its samples over without conversion.
    worker_ = std::make_unique<SoundWorker>(rate_, channels);
}

SdlAudioBackend::~SdlAudioBackend() {
    // First, so nothing reads the bank while it goes; a sound half rendered is dropped.
    worker_.reset();
    // Every channel stops before any chunk is freed, and the part-way views go before the sounds
    // whose samples they point into.
    Mix_HaltChannel(-1);
    for (auto& [source, voice] : voices_)
        if (voice.partial)
            Mix_FreeChunk(voice.partial);
    for (auto& [id, sound] : ready_)
        Mix_FreeChunk(sound.chunk);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Sounds are kept by clip id, so clips with the same id share one. A clip whose rendering failed
// is in neither set, and adding it again tries again.
void SdlAudioBackend::ClipAdded(const AudioClip& clip) {
    if (ready_.contains(clip.id) || rendering_.contains(clip.id))
        return;
    // Looked up before the file is tried, so a file that replaces a repeating sound repeats too.
    const SynthSound* sound = sounds_.Find(clip.id);
    if (sound && sound->repeat)
        repeating_.insert(clip.id);
    if (Mix_Chunk* chunk = LoadFile(clip.id)) {
        ready_.emplace(clip.id, Sound{chunk, {}});
    } else if (sound) {
        rendering_.insert(clip.id);
        worker_->Add(clip.id, *sound);
    } else {
        LogLine(LogLevel::Warning)
            << "audio clip '" << clip.id << "': no sound file in " << audioDir_.string()
            << " and no sound to synthesise; it plays silent";
    }
}

// Tries .wav before .ogg. A file that cannot be read is logged and the next extension tried; null
// sends ClipAdded on to synthesis. An empty folder is turned away first, as the joined path would
// otherwise point into the working directory.
Mix_Chunk* SdlAudioBackend::LoadFile(const std::string& clipId) const {
    if (audioDir_.empty())
        return nullptr;
    for (const char* extension : {".wav", ".ogg"}) {
        const std::filesystem::path file = audioDir_ / (clipId + extension);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(file, ec))
            continue;
        if (Mix_Chunk* chunk = Mix_LoadWAV(file.c_str()))
            return chunk;
        LogLine(LogLevel::Warning) << "audio clip '" << clipId << "': cannot read " << file.string()
                                   << " (" << Mix_GetError() << ")";
    }
    return nullptr;
}

void SdlAudioBackend::Poll() {
    for (SoundWorker::Finished& rendered : worker_->TakeFinished())
        TakeIn(std::move(rendered));
}

void SdlAudioBackend::TakeIn(SoundWorker::Finished rendered) {
    const std::string id = rendered.clipId;
    rendering_.erase(id);
    Mix_Chunk* chunk = nullptr;
    if (rendered.error.empty()) {
        // The chunk views the samples, which the map then keeps where they are.
        chunk =
            Mix_QuickLoad_RAW(reinterpret_cast<Uint8*>(rendered.samples.data()),
                              static_cast<Uint32>(rendered.samples.size() * sizeof(std::int16_t)));
        if (!chunk)
            rendered.error = Mix_GetError();
    }
    // Moving the vector hands over its buffer, so the address the chunk took above still holds.
    if (chunk)
        ready_.emplace(id, Sound{chunk, std::move(rendered.samples)});
    else
        LogLine(LogLevel::Warning) << "audio clip '" << id << "': cannot synthesise its sound ("
                                   << rendered.error << "); it plays silent";
    // Every source waiting for this clip leaves the list, even when rendering failed, so none
    // waits for a sound that will not come.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->second.clipId != id) {
            ++it;
            continue;
        }
        if (chunk)
            Start(*it->first, id, *chunk, it->second.loop);
        it = waiting_.erase(it);
    }
}

void SdlAudioBackend::SourceStarted(const AudioSource& source) {
    // Takes in a sound finished since the last frame, so that this source can start now instead of
    // waiting for the next Poll.
    Poll();
    if (!source.clip())
        return;
    const std::string& id = source.clip()->id;
    if (auto it = ready_.find(id); it != ready_.end()) {
        Start(source, id, *it->second.chunk, source.loop);
    } else if (rendering_.contains(id)) {
        worker_->Hurry(id);
        waiting_[&source] = Waiting{id, source.loop};
    }
}

void SdlAudioBackend::Start(const AudioSource& source, const std::string& clipId, Mix_Chunk& sound,
                            bool loop) {
    const bool repeats = loop || repeating_.contains(clipId);
    Voice voice;
    Mix_Chunk* chunk = &sound;
    // The mixer repeats a chunk from the chunk's own beginning, so looping a part-way view would
    // repeat only the tail.
    if (source.time() > 0 && !repeats) {
        voice.partial = FromOffset(sound, source.time());
        if (!voice.partial)
            return; // already past the end of its sound: silence until the engine ends it
        chunk = voice.partial;
    }
    // Taken only after the offset check, so the early return above has no channel to give back.
    voice.channel = TakeChannel();
    // Silent until paused, so no sound escapes between starting and pausing.
    Mix_Volume(voice.channel, paused_ ? 0 : MixerVolume(source.volume()));
    // A loop count of -1 repeats until halted, 0 plays once. On failure the channel and the view
    // are given back and no voice is recorded.
    if (Mix_PlayChannel(voice.channel, chunk, repeats ? -1 : 0) < 0) {
        freeChannels_.push_back(voice.channel);
        if (voice.partial)
            Mix_FreeChunk(voice.partial);
        return;
    }
    if (paused_) {
        Pause(voice.channel);
        Mix_Volume(voice.channel, MixerVolume(source.volume()));
    }
    voices_[&source] = voice;
}

// The channel is halted before its view is freed, and only then offered for reuse. Until this call
// a voice keeps its channel, even when its sound has already run out.
void SdlAudioBackend::SourceStopped(const AudioSource& source, AudioStop) {
    waiting_.erase(&source);
    auto it = voices_.find(&source);
    if (it == voices_.end())
        return;
    Mix_HaltChannel(it->second.channel);
    if (it->second.partial)
        Mix_FreeChunk(it->second.partial);
    freeChannels_.push_back(it->second.channel);
    voices_.erase(it);
}

// A source still waiting has no voice and needs nothing here: Start reads its volume when the
// sound arrives.
void SdlAudioBackend::VolumeChanged(const AudioSource& source) {
    if (auto it = voices_.find(&source); it != voices_.end())
        Mix_Volume(it->second.channel, MixerVolume(source.volume()));
}

void SdlAudioBackend::PauseChanged(bool paused) {
    // Pausing reaches only the channels playing now, so the state is kept for Start, which pauses
    // later ones itself.
    paused_ = paused;
    if (paused)
        Pause(-1);
    else
        Mix_Resume(-1);
}

void SdlAudioBackend::HoldSynthesis(bool held) {
    worker_->Hold(held);
}

void SdlAudioBackend::WaitUntilIdle() {
    worker_->WaitUntilIdle();
}

std::optional<int> SdlAudioBackend::ChannelOf(const AudioSource& source) const {
    auto it = voices_.find(&source);
    if (it == voices_.end())
        return std::nullopt;
    return it->second.channel;
}

int SdlAudioBackend::TakeChannel() {
    if (freeChannels_.empty()) {
        // Growing keeps the channels already playing.
        const int more = Mix_AllocateChannels(channels_ * 2);
        for (int c = more - 1; c >= channels_; --c)
            freeChannels_.push_back(c);
        channels_ = more;
    }
    const int channel = freeChannels_.back();
    freeChannels_.pop_back();
    return channel;
}

// Cuts at a whole frame, so no sample is split: 0.5 s at 22050 Hz is frame 11025, byte 22050 in
// 16-bit mono. Null at or past the end.
Mix_Chunk* SdlAudioBackend::FromOffset(Mix_Chunk& chunk, double seconds) const {
    const double frames = std::floor(seconds * rate_);
    // Compared as doubles before the cast below, so a very large time cannot overflow Uint32;
    // written with a negation, it turns NaN away too.
    if (!(frames < static_cast<double>(chunk.alen / static_cast<Uint32>(frameBytes_))))
        return nullptr;
    const Uint32 offset = static_cast<Uint32>(frames) * static_cast<Uint32>(frameBytes_);
    // Views the clip's own samples: freeing it frees only the view.
    return Mix_QuickLoad_RAW(chunk.abuf + offset, chunk.alen - offset);
}

} // namespace engine
