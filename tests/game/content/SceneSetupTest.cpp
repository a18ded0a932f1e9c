/*
 * Checks that SetUpScene takes over the options it is given: the store becomes the one behind the
 * scene's Prefs and is read by the hub as it wakes, and the seed fixes the scene's random numbers.
 * Each test builds the shipped content into a fresh scene on a headless platform. No frame is run,
 * so what is checked is the work of SetUpScene alone.
 */
#include "ShippedWorld.h"

#include "ContentPack.h"

#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/Prefs.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIInput.h"
#include "game/content/SceneSetup.h"
#include "game/flow/GameManager.h"
#include "game/flow/SaveKeys.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <utility>
#include <vector>

namespace game {
namespace {

TEST(SceneSetup, WakesTheHubOnTheGivenProgressWithTheGivenSeed) {
    engine::Scene scene;
    engine::HeadlessPlatform platform(scene);
    auto progress = testing::MemoryStore({{SaveKeys::MyKey, 7}});
    // Taken before the move below gives the store away; comparing addresses later shows that Prefs
    // holds this very store and not a copy.
    const engine::Store* given = progress.get();
    const BuiltScene built =
        SetUpScene(scene, testing::ShippedContentData(), {42, std::move(progress)});

    ASSERT_NE(built.hub, nullptr);
    EXPECT_EQ(GameManager::instance, built.hub);
    EXPECT_EQ(&scene.System<engine::Prefs>().store(), given);
    // The hub showed the saved keys as it woke, before any frame.
    EXPECT_EQ(built.hub->textMyKeys->text, "7");
    EXPECT_NE(scene.FindSystem<engine::UIInput>(), nullptr);
}

TEST(SceneSetup, PlaysTheRandomSequenceOfItsSeed) {
    const std::uint64_t seeds[] = {42, 42, 43};
    std::vector<int> firsts;
    for (std::uint64_t seed : seeds) {
        engine::Scene scene;
        engine::HeadlessPlatform platform(scene);
        SetUpScene(scene, testing::ShippedContentData(), {seed, testing::MemoryStore()});
        firsts.push_back(scene.random.Range(0, 1 << 30));
    }
    EXPECT_EQ(firsts[0], firsts[1]);
    EXPECT_NE(firsts[0], firsts[2]);
}

} // namespace
} // namespace game
