/*
 * Checks how audio sources in a scene drive real SDL_mixer channels, and what happens when a clip
 * has no sound or no device opens. The fixture owns a scene and uses its Audio system; Install()
 * hands that system a backend, and Source() creates objects that play through it. Tests then
 * compare the state of the sources with what the mixer reports for their channels. The last two
 * tests let SdlPlatform choose and remove the backend instead.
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
#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace engine::testing_sdl {
namespace {

// Gives each id the same single note of 0.05 seconds, short enough that a test needing it to keep
// sounding has to loop it.
SoundBank Beeps(std::initializer_list<const char*> ids) {
    SoundBank bank;
    SynthNote beep;
    beep.duration = 0.05f;
    for (const char* id : ids)
        bank.Add(id, SynthSound{{{beep}}, false});
    return bank;
}

// The mixer on SDL's dummy audio device, installed as the scene's backend.
class SdlAudio : public testing::Test {
protected:
    // Runs before each test body, so the drivers are chosen before a backend or platform opens.
    SdlAudio() { UseDummyDrivers(); }

    SdlAudioBackend& Install(SoundBank sounds, std::filesystem::path audioDir = {}) {
        std::string error;
        auto backend = SdlAudioBackend::Open(std::move(sounds), std::move(audioDir), error);
        EXPECT_TRUE(backend) << error;
        // Taken before the move, because the local pointer gives up the backend on the next line.
        // The reference is good only while audio keeps that backend.
        SdlAudioBackend& ref = *backend;
        audio.SetBackend(std::move(backend));
        return ref;
    }

    // The counter gives each object a name of its own: source1, source2 and so on. The default
    // length outlasts the tests, so a source does not run out by itself unless a shorter length is
    // passed.
    AudioSource& Source(const std::string& clip, float length = 10) {
        GameObject& object = scene.CreateObject("source" + std::to_string(++sources_));
        return object.AddComponent<AudioSource>(audio.AddClip(clip, length));
    }

    // Must be declared before audio, which is a reference to a system obtained from this scene.
    Scene scene;
    Audio& audio = scene.System<Audio>();

private:
    int sources_ = 0;
};

TEST_F(SdlAudio, ClipsSoundFromAFileElseFromTheBankElseNotAtAll) {
    TempDir dir;
    // 4410 samples at 44100 per second make a tenth of a second of sound.
    const std::vector<std::uint8_t> wav =
        Synthesizer::ToWav(std::vector<float>(4410, 0.25f), 44100);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a clip looks for it.
    std::ofstream(dir.path() / "recorded.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(wav.data()), static_cast<std::streamsize>(wav.size()));
    dir.Write("garbled.wav", "RIFF nonsense");
    // The bank lacks "recorded", so that sound can come only from the file, and "synth" has no
    // file, so it can come only from the bank.
    SdlAudioBackend& backend = Install(Beeps({"synth", "garbled"}), dir.path());
    testing::internal::CaptureStderr();
    for (const char* id : {"recorded", "synth", "garbled", "silent"})
        audio.AddClip(id, 1);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(backend.HasSound("recorded"));
    EXPECT_TRUE(backend.HasSound("synth"));
    // A file that cannot be read says so, and the bank's sound stands in.
    EXPECT_TRUE(backend.HasSound("garbled"));
    EXPECT_FALSE(backend.HasSound("silent"));
    // One line is for the unreadable file and one for the clip with neither file nor bank sound;
    // the two clips that load normally print nothing.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 2) << err;
    EXPECT_NE(err.find("garbled.wav"), std::string::npos) << err;
    EXPECT_NE(err.find("'silent'"), std::string::npos) << err;
}

TEST_F(SdlAudio, ClipsAddedBeforeTheBackendGetTheirSoundWhenItIsInstalled) {
    audio.AddClip("early", 1);
    SdlAudioBackend& backend = Install(Beeps({"early"}));
    EXPECT_TRUE(backend.HasSound("early"));
}

TEST_F(SdlAudio, EachPlayingSourceHasAChannelOfItsOwn) {
    SdlAudioBackend& backend = Install(Beeps({"beep"}));
    // More than the channels opened at first: the mixer grows.
    std::vector<AudioSource*> sources;
    std::set<int> channels;
    for (int i = 0; i < SdlAudioBackend::kFirstChannels + 4; ++i) {
        AudioSource& s = Source("beep");
        // Without looping, an early beep could end during the loop and hand its channel to a later
        // source, and the count of distinct channels would fall short.
        s.loop = true;
        s.Play();
        ASSERT_TRUE(backend.ChannelOf(s)) << i;
        channels.insert(*backend.ChannelOf(s));
        EXPECT_TRUE(Mix_Playing(*backend.ChannelOf(s)));
        sources.push_back(&s);
    }
    EXPECT_EQ(channels.size(), sources.size());
    // The number is copied before Stop(), since afterwards the source has no channel to ask for.
    const int freed = *backend.ChannelOf(*sources[3]);
    sources[3]->Stop();
    EXPECT_FALSE(backend.ChannelOf(*sources[3]));
    EXPECT_FALSE(Mix_Playing(freed));
    AudioSource& next = Source("beep");
    next.Play();
    EXPECT_EQ(backend.ChannelOf(next), freed);
}

TEST_F(SdlAudio, ASourceWithoutASoundPlaysSilentlyOnTime) {
    // The capture keeps the message about the missing sound out of the test output; its text is
    // not checked here.
    testing::internal::CaptureStderr();
    SdlAudioBackend& backend = Install(SoundBank());
    AudioSource& s = Source("nothing", 0.05f);
    testing::internal::GetCapturedStderr();
    s.Play();
    EXPECT_TRUE(s.isPlaying());
    EXPECT_FALSE(backend.ChannelOf(s));
    // Five frames of 1/60 second come to about 0.083 seconds, past the clip's length of 0.05. The
    // source ends by scene time, as no mixer channel is there to finish.
    for (int i = 0; i < 5; ++i)
        scene.RunFrame(1.0 / 60);
    EXPECT_FALSE(s.isPlaying());
}

TEST_F(SdlAudio, VolumeFollowsTheSource) {
    SdlAudioBackend& backend = Install(Beeps({"beep"}));
    AudioSource& s = Source("beep");
    s.SetVolume(0.25f);
    s.Play();
    const int channel = *backend.ChannelOf(s);
    // Passing -1 reads the volume without changing it. With a maximum of 128, a source at 0.25
    // gives 32.
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 4);
    s.SetVolume(1);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME);
}

TEST_F(SdlAudio, TheGlobalPauseHoldsEverySourceIncludingThoseStartedDuringIt) {
    SdlAudioBackend& backend = Install(Beeps({"beep"}));
    AudioSource& before = Source("beep");
    before.loop = true;
    before.Play();
    audio.SetPaused(true);
    EXPECT_TRUE(Mix_Paused(*backend.ChannelOf(before)));
    AudioSource& during = Source("beep");
    // Volume is set before Play() and must reach the channel even though it starts out paused.
    during.SetVolume(0.5f);
    during.Play();
    const int channel = *backend.ChannelOf(during);
    EXPECT_TRUE(Mix_Paused(channel));
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME / 2);
    audio.SetPaused(false);
    EXPECT_FALSE(Mix_Paused(*backend.ChannelOf(before)));
    EXPECT_FALSE(Mix_Paused(channel));
}

TEST_F(SdlAudio, WithoutADeviceThePlatformRunsSilentAndSaysSoOnce) {
    // SDL takes its audio driver from this variable, and the final 1 overwrites a value already
    // set. No driver has this name, so opening audio fails.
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
    // Stops the test here if another backend is installed, since the lines below dereference the
    // pointer.
    ASSERT_NE(recording, nullptr);
    EXPECT_EQ(&platform.audio(), recording);
    Source("jump", 0.5f).Play();
    EXPECT_EQ(recording->Count(AudioEvent::Kind::Started, "jump"), 1u);
}

TEST_F(SdlAudio, ThePlatformTakesItsMixerAwayWhenItCloses) {
    {
        SdlPlatformOptions options;
        options.width = 160;
        options.height = 240;
        options.fitToDisplay = false;
        options.vsync = false;
        options.sounds = Beeps({"beep"});
        // The platform lives only in this inner block, while the scene and its Audio outlive it,
        // so the checks after the block see what its destructor left behind.
        SdlPlatform platform(scene, options);
        EXPECT_FALSE(platform.silent());
        EXPECT_NE(dynamic_cast<SdlAudioBackend*>(audio.backend()), nullptr);
        Source("beep").Play();
    }
    EXPECT_EQ(audio.backend(), nullptr);
    Source("beep").Play(); // the model goes on, silently
    // Counts the source started under the platform and the one started after it closed. No frame
    // has run, so neither has reached its end.
    EXPECT_EQ(audio.playingCount(), 2u);
}

} // namespace
} // namespace engine::testing_sdl
