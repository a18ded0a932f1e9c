// What a player sees and hears, checked from outside the code through the runner's `--watch`
// and `dump PATH...`: a frozen bomb, the hero's outfit, lean and death spin, a box's "Show" and
// "Hide", the coin's sound with the camera following the climb, the count-up's pulse and sound, the
// shadow, and the sound toggle's global pause. The "look" pack's first level is one column over the
// hero: a coin, an extinguisher and a bomb.

#include "Scenario.h"

#include "../content/ContentPack.h"
#include "app/AppOptions.h"
#include "app/HeadlessRun.h"
#include "game/flow/SaveKeys.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using scenario::json;
using scenario::Lines;
using scenario::RunResult;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The tutorial's message closes with the first tap; the next one starts the run.
constexpr const char* kStart = "wait 0.5\ntap 320 480\nwait 0.5\ntap 320 600\n";

RunResult Play(const std::filesystem::path& content, const std::string& script,
               std::vector<std::string> watch, const scenario::SavedValues& saved = {}) {
    const scenario::SaveDir save(saved);
    const scenario::ScriptFile file(script);
    app::AppOptions options;
    options.headless = true;
    options.seed = 7;
    options.contentDir = content;
    options.saveDir = save.dir();
    options.scriptFile = file.path();
    options.watch = std::move(watch);
    options.check = true;
    return scenario::RunRunner(options);
}

RunResult PlayShipped(const std::string& script, std::vector<std::string> watch,
                      const scenario::SavedValues& saved = {}) {
    return Play(game::testing::ShippedContent(), script, std::move(watch), saved);
}

// The dump's entry for that path.
json Entry(const json& dump, const std::string& path) {
    for (const json& entry : dump["objects"])
        if (entry["path"] == path)
            return entry;
    return nullptr;
}

std::vector<std::string> Paths(const std::vector<json>& lines) {
    std::vector<std::string> paths;
    for (const json& line : lines)
        paths.push_back(line["path"]);
    return paths;
}

// --- items: the extinguisher freezes a bomb ----------------------------------------------------

TEST(LookAndSoundScenario, TheExtinguisherFreezesTheBombItsSpriteAndFuseShowIt) {
    const scenario::Pack pack("look");
    const RunResult run = Play(pack.dir(),
                               std::string(kStart) + "wait 2\ndump Maps/tutorial/Bomb/* "
                                                     "Maps/tutorial/Bomb\n",
                               {"Maps/tutorial/Bomb", "Maps/tutorial/Bomb/*"});
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;

    const json defused = run.lines.First("contact", "did", "defused");
    ASSERT_FALSE(defused.is_null()) << "the hero meets the bomb holding the extinguisher";
    const auto swaps = run.lines.Of("sprite");
    ASSERT_EQ(swaps.size(), 1u);
    EXPECT_EQ(swaps[0]["path"], "Maps/tutorial/Bomb");
    EXPECT_EQ(swaps[0]["from"], "bomb");
    EXPECT_EQ(swaps[0]["to"], "bomb_frozen");
    EXPECT_EQ(swaps[0]["frame"], defused["frame"]);
    const auto fuse = run.lines.Of("active");
    ASSERT_EQ(fuse.size(), 1u) << "only watched objects: the coin and extinguisher go unseen";
    EXPECT_EQ(fuse[0]["path"], "Maps/tutorial/Bomb/Fuse");
    EXPECT_EQ(fuse[0]["active"], false);
    EXPECT_EQ(fuse[0]["frame"], defused["frame"]);

    const json dump = run.lines.Of("dump").at(0);
    EXPECT_EQ(Entry(dump, "Maps/tutorial/Bomb")["sprite"], "bomb_frozen");
    EXPECT_EQ(Entry(dump, "Maps/tutorial/Bomb")["active"], true);
    EXPECT_EQ(Entry(dump, "Maps/tutorial/Bomb/Fuse")["active"], false);
    EXPECT_THAT(dump["missing"], IsEmpty());
}

// --- hero: the outfit is on every part ---------------------------------------------------------

TEST(LookAndSoundScenario, TheSavedOutfitIsWornFromTheFirstFrameAndTheNextOneOnEveryPart) {
    const RunResult run = PlayShipped(
        "wait 0.1\ncall TestClothes\ndump Hero/BodyLife/Body/Shirt Hero/BodyLife/Head/Hat\n",
        {"Hero/BodyLife/Body/Shirt", "Hero/BodyLife/Head/Hat"},
        {{game::SaveKeys::IndexClothes, 3}});
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;

    std::vector<std::string> swaps;
    for (const json& line : run.lines.Of("sprite"))
        swaps.push_back(line["frame"].dump() + " " + line["path"].get<std::string>() + " " +
                        line["from"].get<std::string>() + ">" + line["to"].get<std::string>());
    EXPECT_THAT(swaps, ElementsAre("1 Hero/BodyLife/Body/Shirt shirt0>shirt3",
                                   "1 Hero/BodyLife/Head/Hat hat0>hat3",
                                   "6 Hero/BodyLife/Body/Shirt shirt3>shirt4",
                                   "6 Hero/BodyLife/Head/Hat hat3>hat4"));
    const json dump = run.lines.Of("dump").at(0);
    EXPECT_EQ(Entry(dump, "Hero/BodyLife/Body/Shirt")["sprite"], "shirt4");
    EXPECT_EQ(Entry(dump, "Hero/BodyLife/Head/Hat")["sprite"], "hat4");
}

// A drag leans the body against the motion, and the lean goes once the hero stops moving.
TEST(LookAndSoundScenario, ADragLeansTheBodyAgainstTheMotionAndTheLeanGoes) {
    for (const auto& [x, sign] : std::vector<std::pair<int, float>>{{450, -1}, {190, 1}}) {
        const RunResult run = PlayShipped(
            "wait 0.5\ntap 320 480\nwait 0.5\npress 320 600\nwait 0.05\nmove " + std::to_string(x) +
                " 600\nwait 0.1\ndump Hero/BodyLife/Body\nwait 0.5\n"
                "dump Hero/BodyLife/Body\n",
            {});
        ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;
        const auto dumps = run.lines.Of("dump");
        ASSERT_EQ(dumps.size(), 2u);
        const float leaning = Entry(dumps[0], "Hero/BodyLife/Body")["rotation"];
        EXPECT_GT(sign * leaning, 10) << "a drag to " << x;
        EXPECT_EQ(Entry(dumps[1], "Hero/BodyLife/Body")["rotation"], 0.0) << "a drag to " << x;
    }
}

// A bomb met without the extinguisher kills the hero: the living body goes, the dead one comes,
// and it spins. The "spin" pack is the "look" pack without the extinguisher.
TEST(LookAndSoundScenario, ABombSwapsTheBodiesAndTheDeadOneSpins) {
    const scenario::Pack pack("spin");
    std::string script = std::string(kStart) + "wait 0.4\n";
    for (int i = 0; i < 3; ++i)
        script += "dump Hero/BodyDeath\nwait 0.2\n";
    const RunResult run = Play(pack.dir(), script, {"Hero/BodyLife", "Hero/BodyDeath"});
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;

    const json death = run.lines.First("contact", "did", "death");
    ASSERT_FALSE(death.is_null());
    std::vector<std::string> swaps;
    for (const json& line : run.lines.Of("active"))
        if (line["frame"] == death["frame"])
            swaps.push_back(line["path"].get<std::string>() + (line["active"] ? " on" : " off"));
    EXPECT_THAT(swaps, ElementsAre("Hero/BodyLife off", "Hero/BodyDeath on"));

    std::vector<float> turns;
    for (const json& dump : run.lines.Of("dump")) {
        EXPECT_EQ(Entry(dump, "Hero/BodyDeath")["active"], true);
        turns.push_back(Entry(dump, "Hero/BodyDeath")["rotation"]);
    }
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_LT(turns[1], turns[0] - 5) << "it turns on";
    EXPECT_LT(turns[2], turns[1] - 5);
}

// --- flow: a box comes with "Show" and goes with "Hide" ----------------------------------------

TEST(LookAndSoundScenario, TheMessageBoxShowsWithShowAndClosesWithHide) {
    const RunResult run = PlayShipped("wait 0.1\ndump UIRoot/boxMessage\ntap 320 480\nwait "
                                      "0.1\ndump UIRoot/boxMessage\nwait 0.3\n",
                                      {"UIRoot/boxMessage"});
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;

    const auto anims = run.lines.Of("anim");
    ASSERT_EQ(anims.size(), 2u);
    EXPECT_EQ(anims[0]["state"], "Show");
    EXPECT_EQ(anims[0]["frame"], run.lines.First("shown", "object", "boxMessage")["frame"]);
    EXPECT_EQ(anims[1]["state"], "Hide");
    EXPECT_EQ(anims[1]["frame"], run.lines.First("op", "name", "TapCloseMessage")["frame"]);
    // "Hide" switches the box off at its end, a quarter of a second later.
    const json hidden = run.lines.First("hidden", "object", "boxMessage");
    ASSERT_FALSE(hidden.is_null());
    EXPECT_EQ(hidden["frame"].get<int>() - anims[1]["frame"].get<int>(), 14);

    const auto dumps = run.lines.Of("dump");
    ASSERT_EQ(dumps.size(), 2u);
    const json showing = Entry(dumps[0], "UIRoot/boxMessage");
    EXPECT_EQ(showing["anim"]["state"], "Show");
    EXPECT_EQ(showing["active"], true);
    const json hiding = Entry(dumps[1], "UIRoot/boxMessage");
    EXPECT_EQ(hiding["anim"]["state"], "Hide");
    EXPECT_EQ(hiding["anim"]["playing"], true);
    EXPECT_LT(hiding["scale"][0].get<float>(), showing["scale"][0].get<float>())
        << "the box shrinks as it closes";
}

// --- scoring and scenery: every coin sounds, and the camera follows the climb -------------------

TEST(LookAndSoundScenario, EveryCoinSoundsAsItScoresAndTheCameraFollowsTheClimb) {
    const scenario::Pack pack("climb");
    const RunResult run =
        Play(pack.dir(), std::string("dump\n") + kStart + "wait 1.5\ndump\n", {"effectEatCoin"});
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;

    std::vector<json> coinFrames;
    for (const json& contact : run.lines.Of("contact", "did", "coin"))
        coinFrames.push_back(contact["frame"]);
    ASSERT_GE(coinFrames.size(), 3u);
    std::vector<json> soundFrames;
    for (const json& sound : run.lines.Of("sound", "do", "play")) {
        EXPECT_EQ(sound["clip"], "sfx_coin");
        EXPECT_EQ(sound["path"], "effectEatCoin");
        soundFrames.push_back(sound["frame"]);
    }
    EXPECT_EQ(soundFrames, coinFrames);
    EXPECT_THAT(Paths(run.lines.Of("sound", "do", "stop")), testing::Each("effectEatCoin"));

    const auto dumps = run.lines.Of("dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_GT(dumps[1]["camera"]["position"][1].get<float>(),
              dumps[0]["camera"]["position"][1].get<float>() + 3);
    EXPECT_EQ(dumps[1]["camera"]["size"], dumps[0]["camera"]["size"]);
}

// --- scoring: the level score counts up with a pulse of colour and size, and its sound ---------

TEST(LookAndSoundScenario, TheLevelScoreCountsUpWithAPulseOfColourAndSizeAndItsSound) {
    std::string script =
        std::string(kStart) + "wait 1.2\ncall ShowGameWin\nuntil op=ShowLevelScore 5\n";
    for (int i = 0; i < 16; ++i)
        script += "wait 0.1\ndump UIRoot/boxLevelScore/Panel/Money\n";
    const std::string money = "UIRoot/boxLevelScore/Panel/Money";
    const RunResult run = PlayShipped(script, {money});
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;

    int biggest = 0;
    float leastBlue = 1;
    for (const json& dump : run.lines.Of("dump")) {
        const json text = Entry(dump, money)["text"];
        biggest = std::max(biggest, text["fontSize"].get<int>());
        leastBlue = std::min(leastBlue, text["color"][2].get<float>());
        EXPECT_GE(text["color"][2].get<float>(), 0.0f) << dump;
    }
    // The label's 56 grows by 8 and its white turns to the yellow highlight, then both go back.
    EXPECT_EQ(biggest, 64);
    EXPECT_NEAR(leastBlue, 0.015686275f, 0.05f);
    const json last = Entry(run.lines.Of("dump").back(), money)["text"];
    EXPECT_EQ(last["fontSize"], 56);
    EXPECT_EQ(last["color"], json::parse("[1.0,1.0,1.0,1.0]"));

    const auto sounds = run.lines.Of("sound");
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0]["do"], "play");
    EXPECT_EQ(sounds[0]["clip"], "sfx_count_up");
    EXPECT_EQ(sounds[1]["do"], "stop");
    // The count and its sound start half a second after the box; the sound's clip is shorter
    // than the count and ends by itself.
    const json shown = run.lines.First("op", "name", "ShowLevelScore");
    EXPECT_EQ(sounds[0]["frame"].get<int>(), shown["frame"].get<int>() + 30);
    EXPECT_EQ(sounds[1]["ended"], true);
    EXPECT_EQ(sounds[1]["path"], money);
}

// --- scenery: the shadow ------------------------------------------------------------------------

// The shadow stays on the floor under the hero, dark while the hero is near it and gone once
// the hero is two units up.
TEST(LookAndSoundScenario, TheShadowFollowsTheHeroOnTheFloorAndFadesAsItClimbs) {
    const RunResult run = PlayShipped(
        "wait 0.5\ntap 320 480\nwait 0.5\ndump Shadow\ntap 320 600\nwait 1\ndump Shadow\n", {});
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;
    const auto dumps = run.lines.Of("dump");
    ASSERT_EQ(dumps.size(), 2u);
    std::vector<float> alphas;
    for (const json& dump : dumps) {
        const json shadow = Entry(dump, "Shadow");
        EXPECT_EQ(shadow["position"][0], dump["hero"]["position"][0]);
        EXPECT_EQ(shadow["position"][1], Entry(dumps[0], "Shadow")["position"][1]);
        alphas.push_back(shadow["color"][3].get<float>());
    }
    EXPECT_LT(dumps[0]["hero"]["position"][1].get<float>(), 0.5f);
    EXPECT_GT(alphas[0], 0.75f);
    EXPECT_GT(dumps[1]["hero"]["position"][1].get<float>(), 2.0f);
    EXPECT_LE(alphas[1], 0.0f);
}

// --- widgets: the sound toggle pauses every sound, and a pause box does not lift it -------------

TEST(LookAndSoundScenario, TheSoundToggleHoldsTheGlobalPauseThroughAPauseBox) {
    const RunResult run =
        PlayShipped("wait 0.2\nclick ButAudioClick\nwait 0.1\nkey Escape\nwait 0.1\nkey Escape\n"
                    "wait 0.1\ndump UIRoot/SoundButton\nclick ButAudioClick\nwait 0.1\n",
                    {"UIRoot/SoundButton"});
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;

    const auto clicks = run.lines.Of("script", "cmd", "click ButAudioClick");
    ASSERT_EQ(clicks.size(), 2u);
    std::vector<std::string> sounds;
    for (const json& line : run.lines.Of("sound"))
        sounds.push_back(line["frame"].dump() + " " + line["do"].get<std::string>());
    EXPECT_THAT(sounds, ElementsAre(clicks[0]["frame"].dump() + " pause",
                                    clicks[1]["frame"].dump() + " resume"))
        << "the pause box comes and goes in between, and the sound stays off";
    EXPECT_EQ(run.lines.Of("pause").size(), 1u);
    EXPECT_EQ(run.lines.Of("resume").size(), 1u);

    const auto swaps = run.lines.Of("sprite");
    ASSERT_EQ(swaps.size(), 2u);
    EXPECT_EQ(swaps[0]["to"], "ui_button_sound_off");
    EXPECT_EQ(swaps[1]["to"], "ui_button_sound_on");
    EXPECT_EQ(Entry(run.lines.Of("dump").at(0), "UIRoot/SoundButton")["sprite"],
              "ui_button_sound_off");
    EXPECT_THAT(run.lines.Saves(game::SaveKeys::AudioGame), ElementsAre(0, 1));
}

// A saved "off" pauses the sound from the first frame on.
TEST(LookAndSoundScenario, ASavedSoundOffPausesFromTheFirstFrame) {
    const RunResult run =
        PlayShipped("wait 0.1\n", {"UIRoot/SoundButton"}, {{game::SaveKeys::AudioGame, 0}});
    ASSERT_EQ(run.status, app::HeadlessRun::kFinished) << run.err;
    const auto sounds = run.lines.Of("sound");
    ASSERT_EQ(sounds.size(), 1u);
    EXPECT_EQ(sounds[0]["do"], "pause");
    EXPECT_EQ(sounds[0]["frame"], 1);
    EXPECT_EQ(run.lines.First("sprite", "to", "ui_button_sound_off")["frame"], 1);
}

} // namespace
