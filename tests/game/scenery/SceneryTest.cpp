/*
 * Checks the scenery that reacts to hero, camera and theme: a shadow that fades with the hero's
 * height, a background layer that jumps ahead as the camera climbs, and sprites that change with
 * the theme. Each test builds a bare scene with just the objects its component needs. Shadow and
 * layer do their work in scene frames, so those tests move the hero or the camera first and then
 * run a frame; the theme change is a direct call whose effect is read at once.
 */
#include "engine/core/Scene.h"
#include "engine/render/SpriteCatalog.h"
#include "engine/render/SpriteRenderer.h"
#include "game/scenery/EnviromentManager.h"
#include "game/scenery/Parallax.h"
#include "game/scenery/ShadowManager.h"

#include <gtest/gtest.h>

namespace {

using engine::Scene;
using engine::SceneObject;

constexpr double kFrame = 1.0 / 60.0;

struct ShadowCase {
    float heroX, heroY, alpha;
};

class ShadowAlpha : public testing::TestWithParam<ShadowCase> {};

TEST_P(ShadowAlpha, FadesWithHeightAndVanishesOutsideItsRange) {
    const ShadowCase& c = GetParam();
    Scene scene;
    SceneObject& hero = scene.CreateObject("hero");
    SceneObject& shadow = scene.CreateObject("shadow");
    shadow.transform().SetLocalPosition({0.5f, -0.2f, 0});
    auto& shade = shadow.AddComponent<game::ShadowManager>();
    shade.follower = &hero;
    shade.mySprite = &shadow.AddComponent<engine::SpriteRenderer>();
    shade.mySprite->color = {0.1f, 0.2f, 0.3f, 1};
    scene.RunFrame(kFrame); // first run: the offset 0.5 is taken
    // The shadow lies at -0.2, so taking 0.2 off makes heroY the height above the shadow rather
    // than a world height.
    hero.transform().SetPosition({c.heroX, c.heroY - 0.2f, 0});
    scene.RunFrame(kFrame);
    EXPECT_FLOAT_EQ(shadow.transform().position().x, c.heroX + 0.5f);
    EXPECT_FLOAT_EQ(shadow.transform().position().y, -0.2f) << "the shadow stays on the ground";
    EXPECT_NEAR(shade.mySprite->color.a, c.alpha, 1e-5f);
    // Only alpha may change; the tint set above has to survive the fade.
    EXPECT_FLOAT_EQ(shade.mySprite->color.g, 0.2f);
}

INSTANTIATE_TEST_SUITE_P(Cases, ShadowAlpha,
                         testing::Values(ShadowCase{0, 0, 1}, ShadowCase{0, 1, 0.5f},
                                         ShadowCase{0, 2, 0}, ShadowCase{0, 3, -0.5f},
                                         ShadowCase{1.6f, 0, 0}, ShadowCase{-2.6f, 1, 0},
                                         ShadowCase{1.5f, 0, 1}));

// A camera climbing by a fixed amount each frame, a 10-unit layer, and a count of wraps.
struct Layer {
    Scene scene;
    SceneObject* cam = nullptr;
    game::Parallax* layer = nullptr;
    SceneObject* variants[2] = {nullptr, nullptr};

    Layer(float effect, float scaleX, bool withContent) {
        scene.System<engine::SpriteCatalog>().Define("sky", {{4, 10}, 100});
        cam = &scene.CreateObject("camera");
        SceneObject& bg = scene.CreateObject("bg");
        bg.transform().SetLocalScale({scaleX, 1, 1});
        // The sprite must be defined and set before the Parallax is added, because the layer
        // measures it on creation. Its second dimension, 10, becomes the length.
        bg.AddComponent<engine::SpriteRenderer>().sprite = "sky";
        layer = &bg.AddComponent<game::Parallax>();
        layer->cam = cam;
        layer->parallaxEffect = effect;
        if (withContent)
            for (auto& v : variants) {
                v = &scene.CreateObject("variant", &bg);
                layer->listContent.push_back(v);
            }
    }

    // Raises the camera from 0 to the given height and counts the frames in which startpos
    // changed. A frame counts once however far startpos moved, so the step has to stay well below
    // a span. Steps of 0.25 are exact in a float and add up without drift.
    int ClimbCounting(float to, float step) {
        int wraps = 0;
        float last = layer->startpos;
        for (float y = 0; y <= to; y += step) {
            cam->transform().SetPosition({0, y, -10});
            scene.RunFrame(kFrame);
            if (layer->startpos != last)
                ++wraps;
            last = layer->startpos;
        }
        return wraps;
    }
};

TEST(Parallax, MeasuresItsSpriteWhenCreated) {
    Layer l(0, 1, false);
    EXPECT_FLOAT_EQ(l.layer->length, 10);
}

struct WrapCase {
    float effect, scaleX, climb;
    int wraps;
};

class ParallaxWraps : public testing::TestWithParam<WrapCase> {};

TEST_P(ParallaxWraps, ByWholeSpans) {
    const WrapCase& c = GetParam();
    Layer l(c.effect, c.scaleX, false);
    EXPECT_EQ(l.ClimbCounting(c.climb, 0.25f), c.wraps);
}

// The layer falls behind by climb * (1 - effect), and each span it falls behind is one wrap. A
// climb of 45 passes four spans of 10; at scale 2 the span is 20 and two fit; at effect 0.5 the
// travel is 22.5, again two. The climb of 9.9 ends at 9.75, just short of the first.
INSTANTIATE_TEST_SUITE_P(Cases, ParallaxWraps,
                         testing::Values(WrapCase{1, 1, 100, 0}, // fixed on screen: never travels
                                         WrapCase{0, 1, 45,
                                                  4}, // fixed in the world: a wrap per span passed
                                         WrapCase{0, 2, 45, 2}, // a wider layer spans twice as far
                                         WrapCase{0.5f, 1, 45, 2}, // half the travel
                                         WrapCase{0, 1, 9.9f, 0}));

TEST(Parallax, WrapShowsOneRandomVariantAndResetReturnsToTheStart) {
    Layer l(0, 1, true);
    // A climb of 12 passes the 10 unit span once, so exactly one wrap picks a variant. The sum of
    // the two flags below is 1 whichever one is drawn.
    l.ClimbCounting(12, 0.25f);
    const int shown = l.variants[0]->IsActiveSelf() + l.variants[1]->IsActiveSelf();
    EXPECT_EQ(shown, 1);
    l.layer->ResetParallax();
    EXPECT_FLOAT_EQ(l.layer->startpos, 0);
    EXPECT_FLOAT_EQ(l.layer->transform().position().y, 0);
}

TEST(Enviroment, EveryRendererShowsTheThemeSprite) {
    Scene scene;
    SceneObject& group = scene.CreateObject("trees");
    auto& env = group.AddComponent<game::EnviromentManager>();
    env.listEnviroment = {"tree-day", "tree-dusk", "tree-night"};
    for (int i = 0; i < 2; ++i)
        env.listSpriteRender.push_back(
            &scene.CreateObject("t", &group).AddComponent<engine::SpriteRenderer>());
    env.UpdateEnviroment(2);
    for (auto* r : env.listSpriteRender)
        EXPECT_EQ(r->sprite, "tree-night");
    // Themes count from 0, so 3 is one past the end of the three names and must leave the sprites
    // as theme 2 set them.
    env.UpdateEnviroment(3);
    EXPECT_EQ(env.listSpriteRender[0]->sprite, "tree-night") << "no theme 3: unchanged";
}

} // namespace
