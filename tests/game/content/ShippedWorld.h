#pragma once

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "game/content/Content.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
class GameManager;
class PlayerManager;
} // namespace game

namespace game::testing {

// The shipped content, read once.
const Content& ShippedContentData();

// The shipped scene, built on an empty saved progress; no frame has run.
class ShippedWorld : public ::testing::Test {
protected:
    ShippedWorld();

    engine::SceneObject* Root(const std::string& name) const;

    engine::Scene scene;
    engine::HeadlessPlatform platform;
    BuiltScene built;
    GameManager* hub = nullptr;
    PlayerManager* hero = nullptr;
};

} // namespace game::testing
