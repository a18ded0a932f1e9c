/*
 * Plays short scripts on a small headless scene and checks them by the frames run, the probe's
 * counters and the JSON lines of the trace. Run() parses the text, taking the scene's registered
 * operations as the known names, and plays the commands on the fixture's one platform. Scene,
 * platform and trace text live as long as the test, so frames, pending input and lines carry over
 * from one Run() to the next. The match table needs none of this and calls ScriptRunner::Matches
 * directly.
 */
#include "app/ScriptRunner.h"

#include "app/Script.h"
#include "app/Trace.h"

#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "engine/ui/UIRect.h"
#include "engine/ui/UIRoot.h"

#include <gtest/gtest.h>

#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using app::ScriptRunner;
using nlohmann::json;

// Counts what the script made it do; Emit reports on the scene's log like the game does.
class Probe : public engine::Component {
public:
    int pings = 0;
    // Starts at -1 so that a call that never came cannot look like the 7 the test passes.
    int lastCount = -1;
    void Ping() { ++pings; }
    void Count(int n) { lastCount = n; }
    void Emit() { scene().events.Emit("op", {{"name", "Emit"}, {"level", 3}}); }
};

// Emits "ping" at a set frame, so `until` has something to wait for.
class Beacon : public engine::Component {
public:
    // At the 60 frames a second these tests count on, frame 30 is reached after half a second.
    // Tests that want no ping in time move it to 1000.
    long long atFrame = 30;
    void Update() override {
        // Equality sends the ping on one frame only. With >= it would repeat, and an `until` that
        // starts late would still find one.
        if (scene().time.frameCount() == atFrame)
            scene().events.Emit("ping", {{"frame", atFrame}});
    }
};

// A scene with a probe on a live object and a 200 x 100 button at the centre of the screen
// (reference and screen pixels agree on the 640 x 960 headless screen) bound to Probe.Ping.
class ScriptRunnerFixture : public testing::Test {
protected:
    ScriptRunnerFixture() : platform(scene), ui(scene.System<engine::UIInput>()) {
        auto& ops = scene.operations();
        // Registration comes first because the button is bound by operation name further down and
        // Run() refuses scripts that name an operation the scene does not know.
        ops.Add<Probe>("ProbePing", &Probe::Ping);
        ops.Add<Probe>("ProbeCount", &Probe::Count);
        ops.Add<Probe>("ProbeEmit", &Probe::Emit);
        engine::SceneObject& holder = scene.CreateObject("holder");
        probe = &holder.AddComponent<Probe>();
        beacon = &holder.AddComponent<Beacon>();
        engine::SceneObject& uiRoot = scene.CreateObject("uiRoot");
        uiRoot.AddComponent<engine::UIRoot>();
        buttonObject = &scene.CreateObject("butPing", &uiRoot);
        // Centred on (320, 480), the button covers x from 220 to 420 and y from 430 to 530. The
        // pointer tests choose their points by these bounds.
        buttonObject->AddComponent<engine::UIRect>(200, 100);
        button = &buttonObject->AddComponent<engine::Button>();
        button->Bind(*probe, "ProbePing");
    }

    // `cap` is counted in frames of the platform, which keeps counting over several calls, not in
    // frames of this one script.
    ScriptRunner::End Run(const std::string& text, std::optional<long long> cap = std::nullopt) {
        const auto commands =
            app::ParseScript(text, "test.script", [this](const std::string& name) {
                return scene.operations().Knows(name);
            });
        // Each call has a new trace, but all of them write to the same `out`, so Lines() sees the
        // earlier runs too.
        app::Trace trace(scene, &out);
        return ScriptRunner(platform, trace, cap).Run(commands);
    }

    std::vector<json> Lines(const std::string& event) const {
        std::vector<json> lines;
        std::istringstream in(out.str());
        for (std::string line; std::getline(in, line);)
            if (json parsed = json::parse(line); parsed["ev"] == event)
                lines.push_back(parsed);
        return lines;
    }

    // The scene has to be declared before the platform and `ui`: members are built in this order,
    // and both are made from the scene.
    engine::Scene scene;
    engine::HeadlessPlatform platform;
    engine::UIInput& ui;
    Probe* probe = nullptr;
    Beacon* beacon = nullptr;
    engine::SceneObject* buttonObject = nullptr;
    engine::Button* button = nullptr;
    std::ostringstream out;
};

TEST_F(ScriptRunnerFixture, WaitsWholeFramesAndTracesEachCommand) {
    EXPECT_EQ(Run("wait 1\n# gap\nwait 0.01\nwait 0\n"), ScriptRunner::End::Script);
    EXPECT_EQ(platform.framesRun(), 61);
    const auto lines = Lines("script");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0]["line"], 1);
    EXPECT_EQ(lines[0]["cmd"], "wait 1");
    EXPECT_EQ(lines[0]["frame"], 0);
    EXPECT_EQ(lines[1]["line"], 3);
    EXPECT_EQ(lines[1]["frame"], 60);
    EXPECT_EQ(lines[2]["frame"], 61);
}

TEST_F(ScriptRunnerFixture, UntilStopsAtTheFrameOfTheEvent) {
    EXPECT_EQ(Run("until ping 5\ndump"), ScriptRunner::End::Script);
    // The five seconds allowed would be 300 frames. Stopping at 30 shows that the event ended the
    // wait.
    EXPECT_EQ(platform.framesRun(), 30);
    EXPECT_TRUE(Lines("until-timeout").empty());
}

TEST_F(ScriptRunnerFixture, UntilTimesOutWithALineAndGoesOn) {
    beacon->atFrame = 1000;
    // A timeout is written to the trace and is no error: after 0.5 s, or 30 frames, the script
    // goes on with the call.
    EXPECT_EQ(Run("until ping 0.5\ncall ProbePing"), ScriptRunner::End::Script);
    EXPECT_EQ(platform.framesRun(), 30);
    const auto timeouts = Lines("until-timeout");
    ASSERT_EQ(timeouts.size(), 1u);
    EXPECT_EQ(timeouts[0]["line"], 1);
    EXPECT_EQ(timeouts[0]["until"], "until ping 0.5");
    EXPECT_EQ(probe->pings, 1);
}

TEST_F(ScriptRunnerFixture, UntilWaitsForALaterEventNotOneAlreadySeen) {
    beacon->atFrame = 10;
    // The ping comes at frame 10, during the first 30 frames. The `until` starts after it and
    // waits its full 60 frames, so the run ends at 90.
    EXPECT_EQ(Run("wait 0.5\nuntil ping 1"), ScriptRunner::End::Script);
    EXPECT_EQ(platform.framesRun(), 90);
    EXPECT_EQ(Lines("until-timeout").size(), 1u);
}

TEST(ScriptRunnerMatch, MatchesTheEventAndOneOfItsFields) {
    const json op{{"name", "ShowLevelScore"}};
    const json save{{"key", "LevelNow"}, {"value", 1}};
    const json level{{"level", 0}, {"pieces", {2, 0, 4}}, {"rebuilt", false}};
    struct Case {
        std::string event;
        json fields;
        std::string awaited;
        std::optional<std::string> value;
        bool matches;
    };
    // Without an awaited value the event's name alone decides; with one, any single field may
    // match it. Numbers compare by value, so "1.0" matches 1, while a text field must match
    // exactly, so "3.0" does not match the text "3". An array is compared with its compact JSON,
    // and an empty awaited value matches an empty text.
    for (const Case& c : std::vector<Case>{
             {"op", op, "op", std::nullopt, true},
             {"op", op, "op", "ShowLevelScore", true},
             {"op", op, "op", "ShowGameWin", false},
             {"op", op, "shown", std::nullopt, false},
             {"shown", {{"object", "ShowLevelScore"}}, "op", "ShowLevelScore", false},
             {"save", save, "save", "LevelNow", true},
             {"save", save, "save", "1", true},
             {"save", save, "save", "1.0", true},
             {"save", save, "save", "2", false},
             {"level", level, "level", "[2,0,4]", true},
             {"level", level, "level", "false", true},
             {"level", level, "level", "0", true},
             {"text", {{"text", ""}}, "text", "", true},
             {"text", {{"text", "3"}}, "text", "3.0", false},
         }) {
        EXPECT_EQ(ScriptRunner::Matches(c.event, c.fields, c.awaited, c.value), c.matches)
            << c.event << " " << c.fields.dump() << " ? " << c.awaited << "="
            << c.value.value_or("(none)");
    }
}

TEST_F(ScriptRunnerFixture, CapStopsTheScriptAtTheFirstFrameBeyondIt) {
    // The first wait ends at frame 30 and the second would end at 90, so the cap cuts it at 60.
    // That wait has already been traced as the third command, and the call after it neither runs
    // nor leaves a line.
    EXPECT_EQ(Run("wait 0.5\ncall ProbePing\nwait 1\ncall ProbePing", 60), ScriptRunner::End::Cap);
    EXPECT_EQ(platform.framesRun(), 60);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(Lines("script").size(), 3u);
}

TEST_F(ScriptRunnerFixture, CommandsThatTakeNoTimeStillRunAtTheCap) {
    // The wait ends exactly on the cap without needing a frame beyond it, and the call needs none,
    // so the script reaches its own end.
    EXPECT_EQ(Run("wait 1\ncall ProbePing", 60), ScriptRunner::End::Script);
    EXPECT_EQ(probe->pings, 1);
    beacon->atFrame = 1000;
    // The platform already stands at frame 60, so a cap of 90 leaves 30 frames. Being cut off by
    // the cap is not a timeout and writes no such line, and the single ping is the one from the
    // first script.
    EXPECT_EQ(Run("until ping 10\ncall ProbePing", 90), ScriptRunner::End::Cap);
    EXPECT_EQ(platform.framesRun(), 90);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_TRUE(Lines("until-timeout").empty());
}

TEST_F(ScriptRunnerFixture, CallRunsTheOperationWithItsArgumentAtOnce) {
    Run("call ProbeCount 7\ncall ProbePing");
    EXPECT_EQ(probe->lastCount, 7);
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(platform.framesRun(), 0);
}

TEST_F(ScriptRunnerFixture, CallReachesAComponentOfAnInactiveObject) {
    probe->sceneObject().SetActive(false);
    Run("call ProbePing");
    EXPECT_EQ(probe->pings, 1);
}

TEST_F(ScriptRunnerFixture, CallWithNoLiveComponentIsATraceLine) {
    // `probe` and `beacon` dangle from here on, so the rest of the test reads only the trace. The
    // dump after the call shows that a missing component does not stop the script.
    scene.DestroyNow(probe->sceneObject());
    Run("call ProbePing\ndump");
    const auto missing = Lines("call-missing");
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0]["op"], "ProbePing");
    EXPECT_EQ(Lines("dump").size(), 1u);
}

TEST_F(ScriptRunnerFixture, ClickTapsTheShownControl) {
    // Unlike a plain tap, a click needs no wait after it: both taps have landed when Run()
    // returns, and the second is not swallowed by the first.
    Run("click ProbePing\nclick ProbePing");
    EXPECT_EQ(probe->pings, 2);
    EXPECT_TRUE(Lines("click-missing").empty());
}

TEST_F(ScriptRunnerFixture, ClickSaysWhyNothingWasTapped) {
    struct Case {
        std::string name;
        std::function<void()> arrange;
        std::string reason;
    };
    // The cases run in this order on one scene and their changes add up. The second button is
    // still disabled as well as hidden, so being hidden is the reason that wins. The case that
    // destroys the object has to come last, as the others use it.
    const std::vector<Case> cases{
        {"disabled", [&] { button->SetInteractable(false); }, "disabled"},
        {"hidden", [&] { buttonObject->SetActive(false); }, "not shown"},
        {"unbound", [&] { scene.DestroyNow(*buttonObject); }, "no control"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the lines of the case before, so that exactly one click-missing line is this
        // case's own.
        out.str("");
        c.arrange();
        Run("click ProbePing");
        EXPECT_EQ(probe->pings, 0);
        const auto missing = Lines("click-missing");
        ASSERT_EQ(missing.size(), 1u);
        EXPECT_EQ(missing[0]["op"], "ProbePing");
        EXPECT_EQ(missing[0]["reason"], c.reason);
    }
}

TEST_F(ScriptRunnerFixture, PointerCommandsReachTheGameAtTheNextFrame) {
    // The script ends without running a frame, so the tap stays pending in the platform until the
    // next script runs one.
    Run("tap 320 480");
    EXPECT_EQ(probe->pings, 0);
    Run("wait 0.01");
    EXPECT_EQ(probe->pings, 1);
    // Pressed on the button, released off it: no tap.
    Run("press 320 480\nwait 0.01\nmove 10 10\nrelease 10 10\nwait 0.01");
    EXPECT_EQ(probe->pings, 1);
    Run("tap 10 10\nwait 0.01");
    EXPECT_EQ(probe->pings, 1);
    // The pointer moves 39 pixels each way between press and release, but both points lie on the
    // button, so it still counts as a tap.
    Run("press 300 470\nwait 0.1\nrelease 339 509\nwait 0.01");
    EXPECT_EQ(probe->pings, 2);
}

TEST_F(ScriptRunnerFixture, ScriptsMayNameOnlyRegisteredOperations) {
    EXPECT_NO_THROW(Run("call ProbeCount 1\nclick ProbePing"));
    // The names are checked while the script is parsed, so the exception comes before any command
    // runs. They are case-sensitive, as the next line shows.
    EXPECT_THROW(Run("call ProbePong"), app::ScriptError);
    EXPECT_THROW(Run("click probePing"), app::ScriptError);
}

TEST_F(ScriptRunnerFixture, DumpWithoutAHubSaysSo) {
    Run("dump");
    const auto dumps = Lines("dump");
    ASSERT_EQ(dumps.size(), 1u);
    // Presence is checked first because indexing a const JSON object with an absent key is not
    // allowed. A null hub is thus told apart from a dump that leaves the key out.
    EXPECT_TRUE(dumps[0].contains("hub"));
    EXPECT_TRUE(dumps[0]["hub"].is_null());
}

// What a player sees of the named objects: one entry per object, a '*' for each child, and the
// patterns that named none; the camera with them.
TEST_F(ScriptRunnerFixture, DumpOfPathsDescribesEachObjectAndTheCamera) {
    engine::SceneObject& eye = scene.CreateObject("eye");
    eye.transform().SetPosition({1, 2, -10});
    auto& camera = eye.AddComponent<engine::Camera>();
    camera.main = true;
    camera.orthographicSize = 4;
    engine::SceneObject& look = scene.CreateObject("look", scene.Find("holder"));
    look.transform().SetLocalRotation(30);
    // Scale and colour use values such as 0.5 and 0.25, which binary floats hold exactly, so the
    // dump can be compared without a tolerance.
    look.transform().SetLocalScale({2, 0.5f, 1});
    auto& sprite = look.AddComponent<engine::SpriteRenderer>();
    sprite.sprite = "coin";
    sprite.color = {1, 0.5f, 0, 0.25f};
    auto& label = buttonObject->AddComponent<engine::Text>();
    label.text = "Ping";
    label.fontSize = 40;
    button->SetInteractable(false);
    auto clip = std::make_shared<engine::AnimationClip>();
    // The clip is longer than the half second the script waits, so the time read later is 0.5 with
    // no looping or clamping involved.
    clip->length = 1;
    auto& player = look.AddComponent<engine::ClipPlayer>();
    player.AddState("Spin", clip);
    player.Play("Spin");

    // The first pattern finds the one child of `holder` and the second finds the button. The last
    // two find nothing and come back under "missing", without the quotes of the script.
    Run("wait 0.5\ndump holder/* uiRoot/butPing nobody/* \"no one\"");
    const auto dumps = Lines("dump");
    ASSERT_EQ(dumps.size(), 1u);
    const json& d = dumps[0];
    EXPECT_EQ(d["camera"]["path"], "eye");
    EXPECT_EQ(d["camera"]["position"], json::parse("[1.0,2.0,-10.0]"));
    EXPECT_EQ(d["camera"]["size"], 4.0);
    // The view is twice the orthographic size high, 2 * 4 = 8, and its width follows from the
    // screen's shape: 8 * 640 / 960, about 5.33.
    EXPECT_NEAR(d["camera"]["view"][0].get<double>(), 8.0 * 640 / 960, 1e-5);
    EXPECT_EQ(d["camera"]["view"][1], 8.0);
    EXPECT_EQ(d["missing"], json::parse(R"(["nobody/*","no one"])"));
    ASSERT_EQ(d["objects"].size(), 2u);
    const json& l = d["objects"][0];
    EXPECT_EQ(l["path"], "holder/look");
    EXPECT_EQ(l["active"], true);
    EXPECT_EQ(l["rotation"], 30.0);
    EXPECT_EQ(l["scale"], json::parse("[2.0,0.5,1.0]"));
    EXPECT_EQ(l["sprite"], "coin");
    EXPECT_EQ(l["color"], json::parse("[1.0,0.5,0.0,0.25]"));
    EXPECT_EQ(l["anim"]["state"], "Spin");
    EXPECT_NEAR(l["anim"]["time"].get<double>(), 0.5, 1e-6);
    const json& b = d["objects"][1];
    EXPECT_EQ(b["path"], "uiRoot/butPing");
    EXPECT_EQ(b["tappable"], false);
    EXPECT_EQ(b["text"]["text"], "Ping");
    EXPECT_EQ(b["text"]["fontSize"], 40);
    EXPECT_EQ(b["text"]["color"], json::parse("[1.0,1.0,1.0,1.0]"));
    // What an object does not have is left out of its entry, not written as null.
    EXPECT_FALSE(b.contains("sprite"));
    EXPECT_FALSE(b.contains("anim"));
}

// A plain dump is what it always was; in a run that watches objects it has the camera too.
TEST_F(ScriptRunnerFixture, EveryDumpHasTheCameraAndObjectsOnlyWhenNamed) {
    Run("dump");
    // Watching starts between two otherwise equal dumps, so any difference between their lines
    // could only come from it.
    scene.events.WatchObjects([](const engine::SceneObject&) { return true; });
    Run("dump");
    const auto dumps = Lines("dump");
    ASSERT_EQ(dumps.size(), 2u);
    ASSERT_TRUE(dumps[0].contains("camera"));
    EXPECT_TRUE(dumps[0]["camera"].is_null()); // this scene has no camera
    EXPECT_FALSE(dumps[0].contains("objects"));
    ASSERT_TRUE(dumps[1].contains("camera"));
    EXPECT_TRUE(dumps[1]["camera"].is_null()); // this scene has no camera
    EXPECT_FALSE(dumps[1].contains("objects"));
}

} // namespace
