#include "../fixtures/HubScene.h"

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Image.h"
#include "game/flow/SaveKeys.h"
#include "game/widgets/ButtonAudio.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using game::testing::MemoryStore;
using game::testing::SavedValue;

// The sound toggle on the saved progress given, beside a looping music source that plays from
// the first frame, so that "sound plays" is the music's clock moving on.
class Toggle {
public:
    explicit Toggle(const std::vector<std::pair<std::string, SavedValue>>& saved = {})
        : platform(scene) {
        scene.System<engine::Prefs>().Attach(MemoryStore(saved));
        auto& audio = scene.System<engine::Audio>();
        engine::SceneObject& musicObject = scene.CreateObject("Music");
        music = &musicObject.AddComponent<engine::AudioSource>(audio.AddClip("music", 60));
        music->loop = true;
        music->Play();
        engine::SceneObject& button = scene.CreateObject("SoundButton");
        image = &button.AddComponent<engine::Image>();
        toggle = &button.AddComponent<game::ButtonAudio>();
        toggle->audioOn = "on";
        toggle->audioOff = "off";
        toggle->myImage = image;
        listener_ = scene.events.Listen([this](const std::string& name, const nlohmann::json& f) {
            if (name == "save" && f["key"] == game::SaveKeys::AudioGame)
                writes.push_back("save " + f["value"].dump());
            else if (name == "flush")
                writes.push_back("flush");
        });
        platform.RunFrame();
    }
    ~Toggle() { scene.events.Unlisten(listener_); }

    bool SoundPlays() {
        const double before = music->time();
        platform.RunFrames(2);
        return music->time() > before;
    }
    int Saved() const { return store().GetInt(game::SaveKeys::AudioGame, -1); }
    // What a restart of the game would read: only flushed writes survive it.
    engine::Store& store() const { return scene.FindSystem<engine::Prefs>()->store(); }

    engine::Scene scene;
    engine::HeadlessPlatform platform;
    engine::AudioSource* music = nullptr;
    engine::Image* image = nullptr;
    game::ButtonAudio* toggle = nullptr;
    std::vector<std::string> writes; // saves of "AudioGame" and flushes, in order

private:
    int listener_ = 0;
};

TEST(ButtonAudio, WithNoSavedValueShowsOnAndSoundPlays) {
    Toggle t;
    EXPECT_EQ(t.image->sprite, "on");
    EXPECT_FALSE(t.scene.System<engine::Audio>().paused());
    EXPECT_TRUE(t.SoundPlays());
    EXPECT_TRUE(t.writes.empty()) << "showing the setting writes nothing";
}

TEST(ButtonAudio, OneClickSavesZeroFlushesShowsOffAndPausesAllAudio) {
    Toggle t;
    t.toggle->ButAudioClick();
    EXPECT_EQ(t.writes, (std::vector<std::string>{"save 0", "flush"}));
    EXPECT_EQ(t.Saved(), 0);
    EXPECT_EQ(t.image->sprite, "off");
    EXPECT_TRUE(t.scene.System<engine::Audio>().paused());
    EXPECT_FALSE(t.SoundPlays());
}

TEST(ButtonAudio, ASecondClickSavesOneAndResumes) {
    Toggle t;
    t.toggle->ButAudioClick();
    t.toggle->ButAudioClick();
    EXPECT_EQ(t.writes, (std::vector<std::string>{"save 0", "flush", "save 1", "flush"}));
    EXPECT_EQ(t.Saved(), 1);
    EXPECT_EQ(t.image->sprite, "on");
    EXPECT_TRUE(t.SoundPlays());
}

// The pause box has a toggle of its own: a click on either shows on both by the next frame.
TEST(ButtonAudio, TwoTogglesAlwaysShowTheSameSetting) {
    Toggle t;
    engine::SceneObject& second = t.scene.CreateObject("PauseSound");
    auto& image = second.AddComponent<engine::Image>();
    auto& other = second.AddComponent<game::ButtonAudio>();
    other.audioOn = "on";
    other.audioOff = "off";
    other.myImage = &image;
    t.platform.RunFrame();
    EXPECT_EQ(image.sprite, "on");

    other.ButAudioClick();
    t.platform.RunFrame();
    EXPECT_EQ(image.sprite, "off");
    EXPECT_EQ(t.image->sprite, "off");
    t.toggle->ButAudioClick();
    t.platform.RunFrame();
    EXPECT_EQ(image.sprite, "on");
    EXPECT_EQ(t.image->sprite, "on");
    EXPECT_FALSE(t.scene.System<engine::Audio>().paused());
}

struct SavedCase {
    const char* name;
    int saved;
    const char* shown;
    int afterClick;
};

class SavedSetting : public testing::TestWithParam<SavedCase> {};

// A value set outside the game: only 1 is sound on, and the toggle only ever writes 0 or 1, so
// a stray value is never stuck off (1 minus 5 would be -4, then 5 again).
TEST_P(SavedSetting, TakesEffectAtTheFirstFrameAndTheToggleWritesZeroOrOne) {
    const SavedCase& c = GetParam();
    Toggle t({{game::SaveKeys::AudioGame, c.saved}});
    EXPECT_EQ(t.image->sprite, c.shown);
    EXPECT_EQ(t.SoundPlays(), std::string(c.shown) == "on");
    t.toggle->ButAudioClick();
    EXPECT_EQ(t.Saved(), c.afterClick);
    EXPECT_EQ(t.SoundPlays(), c.afterClick == 1);
}

INSTANTIATE_TEST_SUITE_P(Values, SavedSetting,
                         testing::Values(SavedCase{"On", 1, "on", 0}, SavedCase{"Off", 0, "off", 1},
                                         SavedCase{"Stray", 5, "off", 1},
                                         SavedCase{"Negative", -1, "off", 1}),
                         [](const testing::TestParamInfo<SavedCase>& param) {
                             return std::string(param.param.name);
                         });

// The global pause stays until the setting changes: a clip started while sound is off waits.
TEST(ButtonAudio, SoundOffHoldsEffectsStartedLaterToo) {
    Toggle t({{game::SaveKeys::AudioGame, 0}});
    auto& audio = t.scene.System<engine::Audio>();
    engine::SceneObject& effect = t.scene.CreateObject("Effect");
    auto& source = effect.AddComponent<engine::AudioSource>(audio.AddClip("coin", 1));
    source.Play();
    t.platform.RunFor(2);
    EXPECT_TRUE(source.isPlaying()) << "held, not played through";
    EXPECT_EQ(source.time(), 0);
}

} // namespace
