/*
 * Checks the label effect that counts a sum up while the text grows and turns to a highlight
 * colour and back. StartEffect only asks for a start: after its delay the count begins, adds a
 * share of the increase per fixed step, and ends by writing the exact sum and the look the label
 * had at rest. Frames here last one fixed step, which lets the tests name the step at which each
 * value shows. Besides the normal timeline they cover a repeated start, an early stop, a label
 * disabled while waiting, and very short effects.
 */
#include "game/scoring/EffectUpScore.h"
#include "engine/core/Scene.h"
#include "engine/ui/Text.h"
#include "game/scoring/ScoreText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

using engine::Scene;
using game::EffectUpScore;

// Frames of exactly one fixed step each, so "step n" is "frame n".
constexpr double kStep = 0.02;

// A scene with one label and its effect, already run for a frame. The colour passed in is what the
// effect takes as rest, so it has to be set before that frame.
struct Label {
    Scene scene;
    engine::Text* text = nullptr;
    EffectUpScore* effect = nullptr;

    explicit Label(int timeEffect = 10, engine::Color rest = {1, 1, 1, 1}) {
        auto& o = scene.CreateObject("money");
        text = &o.AddComponent<engine::Text>();
        text->fontSize = 30;
        text->color = rest;
        effect = &o.AddComponent<EffectUpScore>();
        effect->timeEffect = timeEffect;
        scene.RunFrame(kStep); // the effect first runs and takes the label's rest values
    }
    void Step() { scene.RunFrame(kStep); }
    // Starts with no delay: the delayed start runs after this frame's physics step, so the
    // count's first step is the next frame.
    void StartNow(float old, float increase) {
        effect->StartEffect(old, increase, 0);
        Step();
    }
};

struct TimelineRow {
    int step;
    float shown; // thousands shown by the label
    int fontSize;
    float red; // the rest is white, the highlight (1, 0.92, 0.016)
};

TEST(EffectUpScore, DefaultTimelineCountsPulsesAndEndsOnTheExactValue) {
    Label l;
    l.StartNow(100, 10);
    // The blue channel travels from white to the highlight in five steps, half of timeEffect.
    const float blueStep = (0.015686275f - 1.0f) / 5;
    // Each step adds 10 / 10 = 1. The size rises for five steps, holds at 35 on step 6 where the
    // pulse turns, and is back at 30 on step 11. By then the count has run one past the goal, to
    // 111, and step 12 stops the effect and writes 110.
    const std::vector<TimelineRow> rows{
        {1, 101, 31, 1}, {2, 102, 32, 1},  {3, 103, 33, 1},  {4, 104, 34, 1},
        {5, 105, 35, 1}, {6, 106, 35, 1},  {7, 107, 34, 1},  {8, 108, 33, 1},
        {9, 109, 32, 1}, {10, 110, 31, 1}, {11, 111, 30, 1}, {12, 110, 30, 1},
    };
    for (const TimelineRow& row : rows) {
        l.Step();
        EXPECT_EQ(l.text->text, game::ScoreText(row.shown, true)) << "step " << row.step;
        EXPECT_EQ(l.text->fontSize, row.fontSize) << "step " << row.step;
        // How many colour steps the label is away from rest: steps gone up, at most 5, less steps
        // come down, which begin after step 6. Step 5 and step 6 both give 5, step 8 gives 5 - 2 =
        // 3, and step 11 gives 0.
        const int up = std::min(row.step, 5) - std::max(0, row.step - 6);
        // Step 12 is left out because the formula would give -1 there, while the stop has put the
        // colour back to white.
        if (row.step < 12) {
            EXPECT_NEAR(l.text->color.b, 1 + blueStep * static_cast<float>(up), 1e-4f)
                << "step " << row.step;
        }
    }
    EXPECT_FALSE(l.effect->mesEffect);
    EXPECT_EQ(l.text->color, (engine::Color{1, 1, 1, 1}));
    l.Step();
    EXPECT_EQ(l.text->text, game::ScoreText(110, true)) << "nothing after the stop";
}

TEST(EffectUpScore, ASecondStartDuringTheDelayReplacesTheFirst) {
    Label l;
    l.effect->StartEffect(0, 10, 0.5f);
    for (int i = 0; i < 10; ++i)
        l.Step();
    l.effect->StartEffect(50, 20, 0.5f);
    // Now 0.6 s after the first call but only 0.4 s after the second, so a start here could only
    // come from the first.
    for (int i = 0; i < 20; ++i)
        l.Step();
    EXPECT_FALSE(l.effect->mesEffect) << "the first start, due 0.5 s after it was asked, is gone";
    for (int i = 0; i < 6; ++i)
        l.Step();
    EXPECT_TRUE(l.effect->mesEffect) << "one start, 0.5 s after the second call";
    // More than the 12 steps a default effect takes, so the count has ended on 50 + 20.
    for (int i = 0; i < 30; ++i)
        l.Step();
    EXPECT_EQ(l.text->text, game::ScoreText(70, true));
}

TEST(EffectUpScore, StopDuringTheRiseRestoresAtOnce) {
    Label l;
    l.StartNow(0, 10);
    l.Step();
    l.Step();
    // Two steps in, the label shows 2. The stop has to jump to the full 10 and restore size and
    // colour within the call, as no frame runs before the checks.
    l.effect->StopEffect();
    EXPECT_EQ(l.text->text, game::ScoreText(10, true));
    EXPECT_EQ(l.text->fontSize, 30);
    EXPECT_EQ(l.text->color, (engine::Color{1, 1, 1, 1}));
}

struct ShortCase {
    int timeEffect;
    int stepsToStop;
};

class ShortEffects : public testing::TestWithParam<ShortCase> {};

// timeEffect 1 has no pulse: step 1 counts everything and turns, step 2 stops. Below 1 the
// effect counts as 1 rather than dividing by zero.
TEST_P(ShortEffects, CountWithoutPulse) {
    Label l(GetParam().timeEffect);
    l.StartNow(5, 4);
    l.Step();
    EXPECT_EQ(l.text->text, game::ScoreText(9, true));
    EXPECT_EQ(l.text->fontSize, 30);
    // Starts at 1 because one step has already been taken above.
    for (int i = 1; i < GetParam().stepsToStop; ++i)
        l.Step();
    EXPECT_FALSE(l.effect->mesEffect);
    EXPECT_EQ(l.text->text, game::ScoreText(9, true));
}

// With 0 and -3 behaving as 1, the three cases share one timeline.
INSTANTIATE_TEST_SUITE_P(Cases, ShortEffects,
                         testing::Values(ShortCase{1, 2}, ShortCase{0, 2}, ShortCase{-3, 2}));

TEST(EffectUpScore, ZeroIncreaseStillPulsesAndHighlightEqualToRestOnlyGrows) {
    // The rest colour equals the highlight, so the colour has no distance to travel and only the
    // size can show that the pulse runs. Five steps bring it to its peak of 30 + 5.
    Label l(10, {1, 0.92156863f, 0.015686275f, 1});
    l.StartNow(7, 0);
    for (int i = 0; i < 5; ++i)
        l.Step();
    EXPECT_EQ(l.text->text, game::ScoreText(7, true));
    EXPECT_EQ(l.text->fontSize, 35);
    EXPECT_NEAR(l.text->color.g, 0.92156863f, 1e-6f);
}

TEST(EffectUpScore, DisablingDuringTheDelayDropsTheStart) {
    Label l;
    l.text->SetText("$3,000");
    l.effect->StartEffect(3, 10, 0.5f);
    l.effect->sceneObject().SetActive(false);
    l.effect->sceneObject().SetActive(true);
    // 60 steps are 1.2 s, well past the 0.5 s delay, so a start that outlived the disabling would
    // have shown. The text was set by hand, and its being unchanged proves that the effect wrote
    // nothing.
    for (int i = 0; i < 60; ++i)
        l.Step();
    EXPECT_FALSE(l.effect->mesEffect);
    EXPECT_EQ(l.text->text, "$3,000");
}

struct PulseCase {
    const char* name;
    int timeEffect;
    int addSizeFont;
    bool beforeTheFirstFrame; // asked in the call that shows the label, as the score box does
};

// GoogleTest finds this by argument lookup and prints the case's name in messages instead of the
// raw bytes of the struct.
void PrintTo(const PulseCase& c, std::ostream* os) {
    *os << c.name;
}

class Pulses : public testing::TestWithParam<PulseCase> {};

// The pulse goes from the label's own look to the highlight and back, all the way and no
// further, whatever the steps, the growth, and when it is asked.
TEST_P(Pulses, ReachTheHighlightAndTheFullGrowthAndComeBack) {
    const PulseCase& c = GetParam();
    Scene scene;
    auto& o = scene.CreateObject("money");
    auto& text = o.AddComponent<engine::Text>();
    text.fontSize = 56;
    auto& effect = o.AddComponent<EffectUpScore>();
    effect.timeEffect = c.timeEffect;
    effect.addSizeFont = c.addSizeFont;
    // Skipped for some cases, so that the start is asked before the effect has ever run. It must
    // still take 56 and white as the rest look.
    if (!c.beforeTheFirstFrame)
        scene.RunFrame(kStep);
    effect.StartEffect(0, 100, 0);

    int biggest = 0;
    float leastBlue = 1;
    // One frame goes to the delayed start and timeEffect + 2 to the count and the stop, 13 of 15
    // frames for the default, so the effect is over when the loop ends.
    for (int i = 0; i < c.timeEffect + 5; ++i) {
        scene.RunFrame(kStep);
        biggest = std::max(biggest, text.fontSize);
        leastBlue = std::min(leastBlue, text.color.b);
        // Checked each frame, as an overshoot past the highlight would be gone again by the end.
        EXPECT_GE(text.color.b, effect.colorEffect.b - 1e-5f) << "step " << i;
    }
    // The growth must arrive in full even when it is less than one point per step, as with 8
    // points over a rise of 25 steps.
    EXPECT_EQ(biggest, 56 + c.addSizeFont);
    EXPECT_NEAR(leastBlue, effect.colorEffect.b, 1e-5f);
    EXPECT_FALSE(effect.mesEffect);
    EXPECT_EQ(text.fontSize, 56);
    EXPECT_EQ(text.color, (engine::Color{1, 1, 1, 1}));
    EXPECT_EQ(text.text, game::ScoreText(100, true));
}

INSTANTIATE_TEST_SUITE_P(Cases, Pulses,
                         testing::Values(PulseCase{"Default", 10, 5, false},
                                         PulseCase{"LongAndSlowGrowth", 50, 8, false},
                                         PulseCase{"AskedAsTheBoxShows", 50, 8, true},
                                         PulseCase{"ShortAskedAsTheBoxShows", 10, 5, true}),
                         [](const testing::TestParamInfo<PulseCase>& p) { return p.param.name; });

} // namespace
