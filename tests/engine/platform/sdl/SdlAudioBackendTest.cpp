/*
 * Checks the SDL_mixer backend against real mixer state, on SDL's dummy audio device. The helpers
 * build synthesised sounds and WAV files, the fixture hands a backend to the scene's Audio system,
 * and the tests compare what the engine's sources believe with what Mix_Playing, Mix_Volume and
 * Mix_Paused report. A synthesised sound passes through two stages, rendering on a worker and then
 * being taken in by Poll(), so a test that needs one to be audible has to wait first and poll
 * second. The later tests hold the worker back, close the backend early, or let SdlPlatform own
 * it.
 */
#include "SdlTestSupport.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/platform/HeadlessAudio.h"
#include "engine/platform/sdl/SdlAudioBackend.h"
#include "engine/platform/sdl/Synthesizer.h"

#include <SDL_mixer.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace engine::testing_sdl {
namespace {

// Seconds the engine's model plays a clip for, kept apart from how long its sound lasts. At 10 it
// far outlasts the 0.05 s beeps, so a source does not end by itself during a test.
constexpr float kClipLength = 10;

// Only the duration is set, so the note keeps SynthNote's defaults for the rest. With repeat the
// sound itself goes round, which is separate from AudioSource::loop.
SynthSound Tone(float seconds, bool repeat = false) {
    SynthNote note;
    note.duration = seconds;
    return SynthSound{{{note}}, repeat};
}

// Gives each id the same 0.05 s tone. Tests tell these sounds apart by id and never by what they
// contain.
SoundBank Beeps(std::initializer_list<const char*> ids) {
    SoundBank bank;
    for (const char* id : ids)
        bank.Add(id, Tone(0.05f));
    return bank;
}

// A 16-bit mono PCM WAV file of that many samples at one level.
void WriteWav(const std::filesystem::path& file, int rate, std::uint32_t samples,
              std::int16_t level) {
    std::ofstream out(file, std::ios::binary);
    // Writes the low bytes of a value, lowest first, as WAV wants them whatever the machine's own
    // byte order: 44100 is 0xAC44, so four bytes go out as 44 AC 00 00.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.put(static_cast<char>(value >> (8 * i)));
    };
    const auto rateBytes = static_cast<std::uint32_t>(rate);
    out << "RIFF";
    // The RIFF size counts what follows this field: 36 bytes of headers and two for each sample.
    // For 4410 samples that is 8856.
    put(36 + samples * 2, 4);
    out << "WAVEfmt ";
    put(16, 4);            // size of the format block
    put(1, 2);             // PCM
    put(1, 2);             // mono
    put(rateBytes, 4);     // frames a second
    put(rateBytes * 2, 4); // bytes a second
    put(2, 2);             // bytes a frame
    put(16, 2);            // bits a sample
    out << "data";
    put(samples * 2, 4);
    for (std::uint32_t i = 0; i < samples; ++i)
        put(static_cast<std::uint16_t>(level), 2);
}

// The mixer on SDL's dummy audio device, installed as the scene's backend.
class SdlAudio : public testing::Test {
protected:
    // Runs before any test body and before the members of a derived fixture, so the dummy driver
    // is chosen by the time a backend opens.
    SdlAudio() { UseDummyDrivers(); }

    // Opens a backend and gives it to the Audio system, which owns it from then on. The reference
    // returned lasts only until that backend is replaced or removed.
    SdlAudioBackend& Install(SoundBank sounds, std::filesystem::path audioDir = {}) {
        std::string error;
        auto backend = SdlAudioBackend::Open(std::move(sounds), std::move(audioDir), error);
        EXPECT_TRUE(backend) << error;
        // Taken before the move, since the local pointer no longer leads to the backend
        // afterwards.
        SdlAudioBackend& ref = *backend;
        audio.SetBackend(std::move(backend));
        return ref;
    }

    // A backend whose beeps are rendered and taken in, as they are once a game has started.
    SdlAudioBackend& InstallBeeps(std::initializer_list<const char*> ids) {
        SdlAudioBackend& backend = Install(Beeps(ids));
        for (const char* id : ids)
            audio.AddClip(id, kClipLength);
        // The order matters: Poll() takes in what the worker has finished, so polling before it is
        // idle could leave some beeps without a sound.
        backend.WaitUntilIdle();
        backend.Poll();
        return backend;
    }

    // Makes a new scene object for each call, numbered so that names differ even when several
    // sources share a clip. The length is the model's, and it decides when isPlaying() ends
    // whether or not anything is heard.
    AudioSource& Source(const std::string& clip, float length = kClipLength) {
        SceneObject& object = scene.CreateObject("source" + std::to_string(++sources_));
        return object.AddComponent<AudioSource>(audio.AddClip(clip, length));
    }

    // Advances the model by sixtieths of a second without waiting for the clock: 30 frames are
    // half a second of scene time.
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i)
            scene.RunFrame(1.0 / 60);
    }

    // Declared before audio, whose initialiser asks it for the system.
    Scene scene;
    Audio& audio = scene.System<Audio>();

private:
    int sources_ = 0;
};

TEST_F(SdlAudio, ClipsSoundFromAFileElseFromTheBankElseNotAtAll) {
    TempDir dir;
    // 4410 samples at 44100 a second make a tenth of a second of sound.
    WriteWav(dir.path() / "recorded.wav", 44100, 4410, 8192);
    dir.Write("garbled.wav", "RIFF nonsense");
    // The bank also knows "garbled", so that clip has something to fall back on when its file
    // fails. "recorded" exists only as a file, and "silent" is in neither place.
    SdlAudioBackend& backend = Install(Beeps({"synth", "garbled"}), dir.path());
    testing::internal::CaptureStderr();
    for (const char* id : {"recorded", "synth", "garbled", "silent"})
        audio.AddClip(id, 1);
    // Files load at once; synthesised sounds arrive from the worker.
    EXPECT_TRUE(backend.HasSound("recorded"));
    backend.WaitUntilIdle();
    EXPECT_FALSE(backend.HasSound("synth")) << "taken in only by Poll()";
    backend.Poll();
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(backend.HasSound("synth"));
    // A file that cannot be read says so, and the bank's sound stands in.
    EXPECT_TRUE(backend.HasSound("garbled"));
    EXPECT_FALSE(backend.HasSound("silent"));
    // One line for the file that cannot be read and one for the clip with no sound at all. The two
    // clips that work add nothing.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("garbled.wav"), std::string::npos) << err;
    EXPECT_NE(err.find("'silent'"), std::string::npos) << err;
}

TEST_F(SdlAudio, ClipsAddedBeforeTheBackendGetTheirSoundWhenItIsInstalled) {
    // No backend exists yet, so this clip can reach one only if installing it passes on the clips
    // already known.
    audio.AddClip("early", 1);
    SdlAudioBackend& backend = Install(Beeps({"early"}));
    backend.WaitUntilIdle();
    backend.Poll();
    EXPECT_TRUE(backend.HasSound("early"));
}

TEST_F(SdlAudio, EachPlayingSourceHasAChannelOfItsOwn) {
    SdlAudioBackend& backend = InstallBeeps({"beep"});
    // More than the channels opened at first: the mixer grows.
    std::vector<AudioSource*> sources;
    std::set<int> channels;
    for (int i = 0; i < SdlAudioBackend::kFirstChannels + 4; ++i) {
        AudioSource& s = Source("beep");
        // A 0.05 s beep could run out while the others are still being started and give its
        // channel back. Looping keeps every channel taken, so the set can be compared with the
        // number of sources.
        s.loop = true;
        s.Play();
        ASSERT_TRUE(backend.ChannelOf(s)) << i;
        channels.insert(*backend.ChannelOf(s));
        EXPECT_TRUE(Mix_Playing(*backend.ChannelOf(s)));
        sources.push_back(&s);
    }
    EXPECT_EQ(channels.size(), sources.size());
    // Copied before Stop(), because the source has no channel to ask for afterwards.
    const int freed = *backend.ChannelOf(*sources[3]);
    sources[3]->Stop();
    EXPECT_FALSE(backend.ChannelOf(*sources[3]));
    EXPECT_FALSE(Mix_Playing(freed));
    AudioSource& next = Source("beep");
    next.Play();
    // The channel just given back is used again, so stopping and starting sources need not make
    // the mixer grow.
    EXPECT_EQ(backend.ChannelOf(next), freed);
}

TEST_F(SdlAudio, ASourceWithoutASoundPlaysSilentlyOnTime) {
    testing::internal::CaptureStderr();
    SdlAudioBackend& backend = Install(SoundBank());
    // Adding the clip reports that it has no sound. The capture around it keeps that expected
    // message out of the test's output.
    AudioSource& s = Source("nothing", 0.05f);
    testing::internal::GetCapturedStderr();
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(backend.ChannelOf(s));
    // Five frames are about 0.083 s, past the clip's 0.05 s, so the model ends it with no channel
    // ever involved.
    RunFrames(5);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SdlAudio, VolumeFollowsTheSource) {
    SdlAudioBackend& backend = InstallBeeps({"beep"});
    AudioSource& s = Source("beep");
    s.SetVolume(0.25f);
    s.Play();
    const int channel = *backend.ChannelOf(s);
    // A volume of -1 asks without changing anything. SDL_mixer's scale ends at 128, so 0.25
    // becomes 32.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    s.SetVolume(1);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
}

// Channels keep their sources' volumes; the headroom for the sum of them is the mixer's own.
TEST_F(SdlAudio, TheMixKeepsItsHeadroom) {
    InstallBeeps({"beep"});
    // This too only reads the value. The gain is rounded to the mixer's whole steps, so the
    // expected value has to be rounded the same way.
    EXPECT_EQ(Mix_MasterVolume(-1),
              static_cast<int>(std::lround(SdlAudioBackend::kMixGain * MIX_MAX_VOLUME)));
    EXPECT_LT(Mix_MasterVolume(-1), MIX_MAX_VOLUME);
}

TEST_F(SdlAudio, TheGlobalPauseHoldsEverySourceIncludingThoseStartedDuringIt) {
    SdlAudioBackend& backend = InstallBeeps({"beep"});
    AudioSource& before = Source("beep");
    before.loop = true;
    before.Play();
    audio.SetPaused(true);
    EXPECT_TRUE(Mix_Paused(*backend.ChannelOf(before)));
    AudioSource& during = Source("beep");
    during.SetVolume(0.5f);
    // A source started during the pause gets its channel at once, but held. Its volume must
    // already be right then, as nothing sets it again when the pause ends.
    during.Play();
    const int channel = *backend.ChannelOf(during);
    EXPECT_TRUE(Mix_Paused(channel));
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    audio.SetPaused(false);
    EXPECT_FALSE(Mix_Paused(*backend.ChannelOf(before)));
    EXPECT_FALSE(Mix_Paused(channel));
}

// Sources started before their sounds are rendered: the worker is held until the test lets go.
class LateSounds : public SdlAudio {
protected:
    // The backend member is already open when this body runs, and no test has added a clip yet, so
    // nothing can be rendered ahead of the hold.
    LateSounds() { backend.HoldSynthesis(true); }

    // Renders everything queued and takes it in.
    void Arrive() {
        // The worker is let go before the wait so that the queue can drain, and Poll() comes last
        // to start the sources that were waiting.
        backend.HoldSynthesis(false);
        backend.WaitUntilIdle();
        backend.Poll();
    }

    // Bytes of the chunk playing on the source's channel, or -1 when nothing plays there.
    long long PlayingBytes(const AudioSource& source) const {
        // A sound that joins late plays a chunk holding only what is left of it, so the chunk's
        // length shows where it started. Mix_Playing is asked first because Mix_GetChunk can still
        // return the last chunk of a channel that has finished.
        const std::optional<int> channel = backend.ChannelOf(source);
        if (!channel || !Mix_Playing(*channel))
            return -1;
        return Mix_GetChunk(*channel)->alen;
    }

    // Bytes of the clip's sound from that many seconds in.
    long long BytesFrom(const std::string& clip, double seconds) const {
        // Renders the sound again at the device's rate just to count its frames. The part skipped
        // is rounded down to whole frames, so half a second at 44100 a second skips 22050, and the
        // tests compare the result byte for byte.
        const auto frames =
            static_cast<long long>(Synthesizer(sounds.at(clip), backend.deviceRate()).frames());
        const auto skipped = static_cast<long long>(std::floor(seconds * backend.deviceRate()));
        return (frames - skipped) * backend.frameBytes();
    }

    // Static because it runs while the fixture's members are still being set up, and so works from
    // its argument alone.
    static SoundBank Bank(const std::map<std::string, SynthSound>& sounds) {
        SoundBank bank;
        for (const auto& [id, sound] : sounds)
            bank.Add(id, sound);
        return bank;
    }

    // Must stay above backend, whose initialiser reads it; members are set up in the order they
    // are declared. BytesFrom() uses it again later to work out the expected lengths.
    const std::map<std::string, SynthSound> sounds{
        {"tone", Tone(1)}, {"blip", Tone(0.25f)}, {"music", Tone(1, true)}};
    SdlAudioBackend& backend = Install(Bank(sounds));
};

TEST_F(LateSounds, StartWhereTheirSourceHasGotByThen) {
    // Two seconds of clip for one second of tone, so the model is still playing it after the half
    // second that passes below.
    AudioSource& once = Source("tone", 2);
    once.Play();
    once.SetVolume(0.25f); // changed while it waits
    AudioSource& looping = Source("tone", 2);
    looping.loop = true;
    looping.Play();
    // Repeats through the sound's own flag and not the source's loop, the other way a sound can go
    // round.
    AudioSource& music = Source("music");
    music.Play();
    AudioSource& pastItsEnd = Source("blip", 2);
    pastItsEnd.Play();
    for (const AudioSource* s : {&once, &looping, &music, &pastItsEnd})
        EXPECT_FALSE(backend.ChannelOf(*s));
    RunFrames(30);
    ASSERT_GT(once.time(), 0.45);

    Arrive();
    EXPECT_EQ(PlayingBytes(once), BytesFrom("tone", once.time()));
    // Shows that the start really was skipped; the equality above would also hold if both sides
    // began at zero.
    EXPECT_LT(PlayingBytes(once), BytesFrom("tone", 0));
    EXPECT_EQ(Mix_Volume(*backend.ChannelOf(once), -1), MIX_MAX_VOLUME / 4);
    // What repeats starts from the top.
    EXPECT_EQ(PlayingBytes(looping), BytesFrom("tone", 0));
    EXPECT_EQ(PlayingBytes(music), BytesFrom("music", 0));
    // Half a second into a quarter-second sound: silence until the engine ends the clip.
    EXPECT_FALSE(backend.ChannelOf(pastItsEnd));
    EXPECT_TRUE(pastItsEnd.isPlaying());
}

TEST_F(LateSounds, NeverSoundForSourcesStoppedBeforeTheyArrive) {
    AudioSource& stopped = Source("tone");
    stopped.Play();
    stopped.Stop();
    AudioSource& deactivated = Source("tone");
    deactivated.Play();
    // Switching the object off must cancel the waiting start just as Stop() does.
    deactivated.sceneObject().SetActive(false);
    // A tenth of a second is over within the ten frames run below, which last about 0.167 s.
    AudioSource& ended = Source("blip", 0.1f);
    ended.Play();
    AudioSource& restarted = Source("tone");
    // The first start is cancelled and the second counts, so one sound must arrive and not two.
    restarted.Play();
    restarted.Stop();
    restarted.Play();
    RunFrames(10);
    ASSERT_FALSE(ended.isPlaying());

    Arrive();
    for (const AudioSource* s : {&stopped, &deactivated, &ended})
        EXPECT_FALSE(backend.ChannelOf(*s));
    EXPECT_EQ(PlayingBytes(restarted), BytesFrom("tone", restarted.time()));
    // With -1 Mix_Playing counts the busy channels of the whole mixer, which would show a stray
    // start that ChannelOf() no longer knows of.
    EXPECT_EQ(Mix_Playing(-1), 1) << "only the restarted source sounds, once";
}

TEST_F(LateSounds, ArriveHeldByAPauseThatBeganWhileTheyWaited) {
    AudioSource& before = Source("tone");
    before.SetVolume(0.5f);
    before.Play();
    audio.SetPaused(true);
    // Started inside the pause, while the other source began before it. Neither has a channel
    // until Arrive(), so the pause must be applied when the sound comes in.
    AudioSource& during = Source("music");
    during.Play();

    Arrive();
    for (const AudioSource* s : {&before, &during}) {
        ASSERT_TRUE(backend.ChannelOf(*s));
        EXPECT_TRUE(Mix_Paused(*backend.ChannelOf(*s)));
    }
    EXPECT_EQ(Mix_Volume(*backend.ChannelOf(before), -1), MIX_MAX_VOLUME / 2);
    audio.SetPaused(false);
    for (const AudioSource* s : {&before, &during}) {
        EXPECT_FALSE(Mix_Paused(*backend.ChannelOf(*s)));
        EXPECT_TRUE(Mix_Playing(*backend.ChannelOf(*s)));
    }
}

TEST_F(SdlAudio, ClosingWithSoundsStillToRenderDropsThemAtOnce) {
    // An hour of sound to render: closing waits for none of it, not even the one under way.
    SoundBank bank;
    SynthNote longest;
    longest.duration = 600;
    const std::vector<std::string> ids{"first", "second", "third", "fourth", "fifth", "sixth"};
    for (const std::string& id : ids)
        bank.Add(id, SynthSound{{{longest}}, false});
    Install(std::move(bank));
    for (const std::string& id : ids)
        audio.AddClip(id, 600);
    // Leaves a source waiting for a sound that will not arrive, so closing also has a pending
    // start to drop.
    Source("third", 600).Play();
    audio.SetBackend(nullptr);
    // The model still counts the source as playing, because its clip's 600 seconds do not depend
    // on a backend.
    EXPECT_EQ(audio.playingCount(), 1u);
}

TEST_F(SdlAudio, ThePlatformTakesInRenderedSoundsEveryFrame) {
    SdlPlatformOptions options;
    options.width = 160;
    options.height = 240;
    options.fitToDisplay = false;
    options.vsync = false;
    options.paced = false;
    options.sounds = Beeps({"beep"});
    SdlPlatform platform(scene, options);
    // Casting to a reference throws if the platform fell back to another backend, so the test
    // cannot go on with the wrong one.
    auto& backend = dynamic_cast<SdlAudioBackend&>(platform.audio());
    // Held before the clip is added, so its sound cannot be ready early.
    backend.HoldSynthesis(true);
    AudioSource& s = Source("beep");
    s.loop = true;
    s.Play();
    backend.HoldSynthesis(false);
    backend.WaitUntilIdle();
    // Rendered but not yet taken in: the frame that follows is what gives the source its channel.
    EXPECT_FALSE(backend.ChannelOf(s));
    platform.RunFrame();
    EXPECT_TRUE(backend.ChannelOf(s));
}

TEST_F(SdlAudio, WithoutADeviceThePlatformRunsSilentAndSaysSoOnce) {
    // Replaces the dummy driver chosen by the fixture, so opening the device fails here.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    std::string error;
    EXPECT_FALSE(SdlAudioBackend::Open(SoundBank(), {}, error));
    EXPECT_FALSE(error.empty());

    SdlPlatformOptions options;
    options.width = 160;
    options.height = 240;
    options.fitToDisplay = false;
    options.vsync = false;
    testing::internal::CaptureStderr();
    SdlPlatform platform(scene, options);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(platform.silent());
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("no sound"), std::string::npos) << err;
    // The recording backend stands in, so the game's sounds still start and end.
    auto* recording = dynamic_cast<HeadlessAudio*>(audio.backend());
    // Stops the test here if another backend was installed, before the pointer is used below.
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(&platform.audio(), recording);
    Source("jump", 0.5f).Play();
    EXPECT_EQ(recording->Count(AudioEvent::Kind::Started, "jump"), 1u);
}

TEST_F(SdlAudio, ThePlatformTakesItsMixerAwayWhenItCloses) {
    {
        // The inner block ends the platform's life before the scene's, so the Audio system can be
        // looked at after the platform has gone.
        SdlPlatformOptions options;
        options.width = 160;
        options.height = 240;
        options.fitToDisplay = false;
        options.vsync = false;
        options.sounds = Beeps({"beep"});
        SdlPlatform platform(scene, options);
        EXPECT_FALSE(platform.silent());
        EXPECT_NE(dynamic_cast<SdlAudioBackend*>(audio.backend()), nullptr);
        Source("beep").Play();
    }
    EXPECT_EQ(audio.backend(), nullptr);
    Source("beep").Play(); // the model goes on, silently
    // The source started inside the block still counts: its clip lasts 10 seconds and no frame has
    // run since.
    EXPECT_EQ(audio.playingCount(), 2u);
}

} // namespace
} // namespace engine::testing_sdl
