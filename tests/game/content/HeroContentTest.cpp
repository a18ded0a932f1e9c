// The hero and its world as the shipped content builds them: the rig bound by path, the kinds
// of jump tuned against the shipped pieces, the camera, shadow and scenery wired to the hero and
// the hub, and the moving items of pieces.

#include "ShippedWorld.h"

#include "engine/anim/ClipPlayer.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/store/Prefs.h"
#include "game/content/Content.h"
#include "game/flow/GameManager.h"
#include "game/hero/CheckItems.h"
#include "game/hero/CheckMagnet.h"
#include "game/hero/ClotheManager.h"
#include "game/hero/PlayAreaInput.h"
#include "game/hero/PlayerFields.h"
#include "game/hero/PlayerManager.h"
#include "game/items/MoveItems.h"
#include "game/items/RotateItems.h"
#include "game/scenery/CameraManager.h"
#include "game/scenery/EnviromentManager.h"
#include "game/scenery/Parallax.h"
#include "game/scenery/ShadowManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;

using game::testing::ShippedWorld;

// The largest vertical gap between the coins of a shipped piece.
float LargestCoinGap(const engine::SceneObject& piece) {
    // Sorted first because children need not be listed by height: coins at 4.5, 1 and 3 become 1,
    // 3, 4.5 with gaps 2 and 1.5, giving 2. A piece with fewer than two coins gives 0.
    std::vector<float> heights;
    for (int i = 0; i < piece.childCount(); ++i)
        if (piece.GetChild(i).tag() == "Coin")
            heights.push_back(piece.GetChild(i).transform().localPosition().y);
    std::sort(heights.begin(), heights.end());
    float gap = 0;
    for (std::size_t i = 1; i < heights.size(); ++i)
        gap = std::max(gap, heights[i] - heights[i - 1]);
    return gap;
}

// Walks the same field tables for every part, so a field added to them is checked with no change
// here. ASSERT guards what later lines dereference; EXPECT lets one run name every field left
// unbound.
TEST_F(ShippedWorld, BindsEveryPartOfTheHeroRigAndEveryKindOfJump) {
    ASSERT_NE(hero, nullptr);
    for (const game::RigField& field : game::RigFields())
        EXPECT_NE(hero->*field.member, nullptr) << field.name;
    for (const game::JumpField& field : game::JumpFields()) {
        EXPECT_GT((hero->*field.member).distance, 0) << field.name;
        EXPECT_GT((hero->*field.member).speed, 0) << field.name;
    }
    EXPECT_NE(hero->myAudio, nullptr);
    ASSERT_EQ(hero->listClothes.size(), 2u);
    for (const game::ClotheManager* part : hero->listClothes) {
        ASSERT_NE(part, nullptr);
        EXPECT_EQ(part->listClothes.size(), 6u) << part->sceneObject().name();
    }
    // The play area steers this hero, not another copy.
    const engine::SceneObject* playArea = Root("PlayArea");
    ASSERT_NE(playArea, nullptr);
    EXPECT_EQ(playArea->GetComponent<game::PlayAreaInput>()->myPlayer, hero);
}

// The shipped body squashes on a spring it takes: its clip plays from the pickup, on the real
// rig, and the body stands as it was once it is done.
TEST_F(ShippedWorld, ASpringTakenPlaysTheBodysSquash) {
    ASSERT_NE(hero, nullptr);
    // The clip player sits on the living body, not on the hero's root, so only that part's scale
    // is expected to change.
    auto* pose = hero->bodyLife->GetComponent<engine::ClipPlayer>();
    ASSERT_NE(pose, nullptr);
    ASSERT_TRUE(pose->HasState("Spring"));
    hero->TapFirstJump();
    platform.RunFrames(10);
    engine::SceneObject& spring = scene.CreateObject("TestSpring");
    spring.SetTag("Spring");
    spring.transform().SetPosition(hero->transform().position());
    // Hands the collider to the hero directly, so the test does not depend on the physics
    // reporting a contact.
    hero->CheckItems(spring.AddComponent<engine::BoxCollider>());
    EXPECT_EQ(pose->currentState(), "Spring");
    // The frame counts are tied to the clip's length: 4 frames must land within the squash, and 44
    // in all must outlast it. A slower clip needs larger counts.
    platform.RunFrames(4);
    EXPECT_LT(hero->bodyLife->transform().localScale().y, 0.8) << "squashed";
    platform.RunFrames(40);
    EXPECT_FALSE(pose->isPlaying());
    EXPECT_FLOAT_EQ(hero->bodyLife->transform().localScale().y, 1);
}

// The parts are alternatives: living or dead body, normal or rocket hand, one face out of several.
// Exactly the resting ones may be active at the start, or two looks would be drawn over each
// other.
TEST_F(ShippedWorld, StartsTheRigInItsRestingLook) {
    ASSERT_NE(hero, nullptr);
    for (engine::SceneObject* off : {hero->bodyDeath, hero->handRocket, hero->parachute,
                                     hero->colliderMagnet, hero->faceLookLeft, hero->faceScaredC})
        EXPECT_FALSE(off->IsActiveSelf()) << off->name();
    for (engine::SceneObject* on : {hero->bodyLife, hero->handNormal, hero->faceNormal})
        EXPECT_TRUE(on->IsActiveSelf()) << on->name();
    // Steering bounds stay put while the hero moves: they are not part of its tree.
    EXPECT_FLOAT_EQ(hero->maxLeft->transform().position().x, -2.6f);
    EXPECT_FLOAT_EQ(hero->maxRight->transform().position().x, 2.6f);
    // Bounds parented to the hero would shift with it, and the limits of -2.6 and 2.6 would no
    // longer be fixed in the world.
    EXPECT_NE(hero->maxLeft->parent(), &hero->sceneObject());
}

TEST_F(ShippedWorld, GivesTheHeroAndItsMagnetMovingTriggersThatReportToTheHero) {
    ASSERT_NE(hero, nullptr);
    // The hero's body collider lives on a child object, so contacts reach the hero only through
    // the myPlayer link checked below.
    engine::SceneObject* trigger = hero->sceneObject().FindPath("Trigger");
    ASSERT_NE(trigger, nullptr);
    const auto* body = trigger->GetComponent<engine::Collider>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->dynamic()) << "pickups are static: only a moving trigger meets them";
    EXPECT_EQ(trigger->GetComponent<game::CheckItems>()->myPlayer, hero);
    const auto* magnet = hero->colliderMagnet->GetComponent<engine::CircleCollider>();
    ASSERT_NE(magnet, nullptr);
    EXPECT_TRUE(magnet->dynamic());
    EXPECT_EQ(hero->colliderMagnet->GetComponent<game::CheckMagnet>()->myPlayer, hero);
}

TEST_F(ShippedWorld, TheHeroCollectsACoinItFliesInto) {
    ASSERT_NE(hero, nullptr);
    // Past the level build's reset of the hero, as a player's first tap would be.
    platform.RunFor(1);
    engine::SceneObject& coin = scene.CreateObject("Coin");
    coin.SetTag("Coin");
    // Shares the hero's x, so a jump straight up leads to it without any steering.
    coin.transform().SetPosition({hero->transform().position().x, 1.5f, 0});
    coin.AddComponent<engine::CircleCollider>(0.4f);
    hero->TapFirstJump();
    // Stops as soon as the coin is switched off, and after 60 frames at the latest, so a missed
    // coin fails the check below instead of looping forever.
    for (int i = 0; i < 60 && coin.IsActiveSelf(); ++i)
        platform.RunFrame();
    EXPECT_FALSE(coin.IsActiveSelf()) << "the trigger hands the contact to the hero";
}

// Compares tuned values with each other and with the shipped pieces rather than with fixed
// numbers, so both can be retuned as long as these relations hold.
TEST_F(ShippedWorld, TunesTheJumpsAgainstTheShippedPieces) {
    ASSERT_NE(hero, nullptr);
    // With a distanceDown of 20, for example, the idle hop would have to stay below 2.
    EXPECT_LT(hero->jumpIdle.distance, hero->distanceDown / 10)
        << "an idle hop stays far below a deadly fall";
    // The jump must be strictly longer than the widest gap: a gap of 2 needs more than 2. The
    // lookup by name throws if a piece is renamed, which fails the test.
    for (const char* piece : {"coinColumn", "coinStairsRight", "rockField"})
        EXPECT_GT(hero->jumpCoin.distance, LargestCoinGap(*built.pieces.at(piece)))
            << "a coin jump reaches the next coin of " << piece;
    // The bound comes to 8 units, and a boost of exactly that distance passes.
    for (const game::JumpInfo* boost : {&hero->jumpSpring, &hero->jumpRocket})
        EXPECT_GE(boost->distance, 0.8f * 10) << "a boost clears most of a 10-unit piece";
    EXPECT_GT(hero->jumpStart.distance, hero->jumpCoin.distance);
}

TEST_F(ShippedWorld, TheCameraTakesItsOffsetFromTheWiredHero) {
    ASSERT_NE(hub->myCamera, nullptr);
    ASSERT_NE(hero, nullptr);
    EXPECT_EQ(hub->myCamera->follower, &hero->sceneObject());
    // Measured before this test runs any frame, so it is the distance the scene was built with.
    // The camera must have stored the same value, and must still keep it after three frames of
    // following.
    const float offset = hub->myCamera->transform().position().y - hero->transform().position().y;
    EXPECT_GT(offset, 0);
    EXPECT_FLOAT_EQ(hub->myCamera->offsetPoint, offset);
    platform.RunFrames(3);
    EXPECT_NEAR(hub->myCamera->transform().position().y - hero->transform().position().y, offset,
                1e-3);
}

TEST_F(ShippedWorld, WiresTheShadowAndTheSceneryIntoTheHub) {
    const engine::SceneObject* shadow = Root("Shadow");
    ASSERT_NE(shadow, nullptr);
    const auto* follow = shadow->GetComponent<game::ShadowManager>();
    EXPECT_EQ(follow->follower, &hero->sceneObject());
    EXPECT_EQ(follow->mySprite, shadow->GetComponent<engine::SpriteRenderer>());

    // Gathered in the hub's order and compared as a whole, which also fixes the number of layers
    // at two. The match is exact, with no tolerance.
    std::vector<float> effects;
    for (const game::Parallax* layer : hub->listParallax) {
        // Every layer must follow the hub's own camera, or it would scroll against a view the
        // player does not see.
        EXPECT_EQ(layer->cam, &hub->myCamera->sceneObject());
        EXPECT_GE(layer->listContent.size(), 2u);
        EXPECT_GT(layer->length, 0) << "the layer wraps by its sprite's height";
        effects.push_back(layer->parallaxEffect);
    }
    EXPECT_THAT(effects, ElementsAre(0.8f, 0.5f));

    ASSERT_EQ(hub->listEnviroment.size(), 2u);
    for (const game::EnviromentManager* swapper : hub->listEnviroment) {
        EXPECT_EQ(swapper->listEnviroment.size(), 3u);
        // Without this, an empty list would skip the loop below and pass unnoticed.
        ASSERT_FALSE(swapper->listSpriteRender.empty());
        for (const engine::SpriteRenderer* renderer : swapper->listSpriteRender)
            EXPECT_NE(renderer, nullptr);
    }
}

TEST_F(ShippedWorld, MovesPieceItemsAlongWaypointsBesideThem) {
    // Counted across all pieces so that the checks in the loop cannot pass merely because no piece
    // has a moving item.
    int movers = 0;
    int spinners = 0;
    for (const auto& [name, piece] : built.pieces)
        for (int i = 0; i < piece->childCount(); ++i) {
            const engine::SceneObject& item = piece->GetChild(i);
            // Counted before the test for a mover, so an item that both spins and moves adds to
            // both totals.
            if (item.GetComponent<game::RotateItems>())
                ++spinners;
            const auto* mover = item.GetComponent<game::MoveItems>();
            if (!mover)
                continue;
            ++movers;
            // Also guards the use of entry 0 further down, which needs a path that is not empty.
            ASSERT_GE(mover->listPath.size(), 2u) << name;
            for (const game::MovePath& point : mover->listPath) {
                ASSERT_NE(point.target, nullptr) << name;
                // A waypoint under the item itself would travel along with it and never be
                // reached. As siblings, both have local positions in the piece's space, which is
                // what makes the comparison with entry 0 valid.
                EXPECT_EQ(point.target->parent(), piece) << name << ": a waypoint of the piece";
                EXPECT_GT(point.time, 0) << name;
            }
            EXPECT_EQ(item.transform().localPosition(),
                      mover->listPath[0].target->transform().localPosition())
                << name << ": entry 0 marks where the item starts";
        }
    EXPECT_GE(movers, 2);
    EXPECT_GE(spinners, 2);
}

} // namespace
