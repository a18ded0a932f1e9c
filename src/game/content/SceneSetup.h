#pragma once

#include "engine/ads/RewardedVideo.h"
#include "engine/store/Store.h"
#include "game/content/Content.h"

#include <cstdint>
#include <memory>
#include <utility>

namespace engine {
class Scene;
}

namespace game {

// Where a game starts: the random sequence it plays and the saved progress the hub wakes on.
struct SceneStart {
    SceneStart(std::uint64_t seedToPlay, std::unique_ptr<engine::Store> progressToWake,
               engine::AdsSettings adsToAnswer = {})
        : seed(seedToPlay), progress(std::move(progressToWake)), ads(std::move(adsToAnswer)) {}

    std::uint64_t seed = 0;
    std::unique_ptr<engine::Store> progress; // not null
    // How the advert provider answers the game's rewarded-video controller.
    engine::AdsSettings ads;
};

// The one way a scene becomes the game, for every run (headless, window, bot, replay) and every
// test that builds from content: the seed, pointer taps before the game's own systems (so that
// they reach the controls first), the saved progress attached, the advert provider's answers,
// then the scene built, which registers the game's operations and wakes the hub on that
// progress. Make the platform
// first, so that its input samples before anything else. Throws ContentError when the content
// cannot be built; the half-built scene is then to be dropped.
BuiltScene SetUpScene(engine::Scene& scene, const Content& content, SceneStart start);

} // namespace game
