// The pickups of the shipped content as the hero meets them: each kind spawns its own effect at
// the touched object, which sounds its clip, pops and fades, and goes after a second; the hero
// sounds its fall, its continue and its win; every shipped bomb is defused on its own copy; and a
// count-up that names a sound plays it while it counts.

#include "ContentPack.h"
#include "ShippedWorld.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/SceneSetup.h"
#include "game/flow/GameManager.h"
#include "game/hero/PlayerFields.h"
#include "game/hero/PlayerManager.h"
#include "game/items/BombFreeze.h"
#include "game/scoring/EffectUpScore.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using game::testing::ShippedWorld;
using ::testing::AnyOf;
using ::testing::StartsWith;

// A run under way, the hero in the air over the ground, nothing touched yet: the level's own
// pickups are put aside, so that only a test's objects meet the hero.
class ShippedPickups : public ShippedWorld {
protected:
    // The level has to exist before it can be put aside, so the first run comes before containMap
    // is switched off. The jump and another 0.2 seconds follow.
    ShippedPickups() {
        platform.RunFor(0.1); // the hub builds the level and resets the hero
        hub->containMap->SetActive(false);
        hero->TapFirstJump();
        platform.RunFor(0.2);
    }

    // An object with that tag beside the hero, touched as the hero's trigger would report it.
    engine::SceneObject& Touch(const std::string& tag) {
        engine::SceneObject& item = scene.CreateObject(tag + "Item");
        item.SetTag(tag);
        // The offset tells the object's place from the hero's: an effect spawned at the hero would
        // miss the item's position by 0.3 and 0.2 and fail the comparison in the effect test.
        const engine::Vec3 at = hero->transform().position();
        item.transform().SetPosition({at.x + 0.3f, at.y + 0.2f, 0});
        // CheckItems gets the collider directly, with no physics step in between, so what a test
        // reads right after Touch was done by this call itself.
        hero->CheckItems(item.AddComponent<engine::BoxCollider>());
        return item;
    }

    // Looks at root objects by exact name, so a copy parented under another object would not be
    // found. The live and destroyed tests leave out a template of the same name and a copy on its
    // way out. The pointers are borrowed from the scene and may dangle once later frames destroy
    // the copy.
    std::vector<engine::SceneObject*> LiveCopies(const std::string& name) const {
        std::vector<engine::SceneObject*> copies;
        for (const auto& root : scene.roots())
            if (root->live() && !root->destroyed() && root->name() == name)
                copies.push_back(root.get());
        return copies;
    }

    std::string HeroClip() const {
        return hero->myAudio && hero->myAudio->clip() ? hero->myAudio->clip()->id : "";
    }
};

struct EffectCase {
    const char* tag;
    const char* effect;
    const char* sprite;
    const char* clip;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// EffectCase. A failing case is then reported by its tag and not as raw bytes.
void PrintTo(const EffectCase& c, std::ostream* os) {
    *os << c.tag;
}

const EffectCase kEffects[] = {
    {"Coin", "effectEatCoin", "effect_eat_coin", "sfx_coin"},
    {"Dollar", "effectEatDollar", "effect_eat_dollar", "sfx_dollar"},
    {"Golden", "effectEatGolden", "effect_eat_golden", "sfx_golden"},
    {"Spring", "effectEatSpring", "effect_eat_spring", "sfx_spring"},
    {"Parachute", "effectEatParachute", "effect_eat_parachute", "sfx_parachute"},
    {"Rocket", "effectEatRocket", "effect_eat_rocket", "sfx_rocket"},
    {"Magnet", "effectEatMagnet", "effect_eat_magnet", "sfx_magnet"},
    {"Extinguisher", "effectEatExtinguisher", "effect_eat_extinguisher", "sfx_extinguisher"},
    {"Rock", "effectEatRock", "effect_eat_rock", "sfx_rock"},
    {"Bomb", "effectEatBomb", "effect_eat_bomb", "sfx_bomb"},
    {"LineWin", "effectEatLine", "effect_eat_line", "sfx_line"},
};

// ShippedPickups already brings the test base class, so the parameter comes in through
// WithParamInterface; TestWithParam would add a second one.
class ShippedEffect : public ShippedPickups, public ::testing::WithParamInterface<EffectCase> {};

TEST_P(ShippedEffect, AppearsAtTheTouchedObjectSoundsItsClipFadesAndGoesAfterASecond) {
    const EffectCase& c = GetParam();
    const engine::SceneObject& item = Touch(c.tag);
    const std::vector<engine::SceneObject*> copies = LiveCopies(c.effect);
    ASSERT_EQ(copies.size(), 1u) << "one copy of " << c.effect;
    engine::SceneObject& copy = *copies.front();
    EXPECT_EQ(copy.transform().position(), item.transform().position());
    const auto* look = copy.GetComponent<engine::SpriteRenderer>();
    ASSERT_NE(look, nullptr);
    EXPECT_EQ(look->sprite, c.sprite);
    const auto* sound = copy.GetComponent<engine::AudioSource>();
    ASSERT_NE(sound, nullptr);
    ASSERT_TRUE(sound->clip());
    EXPECT_EQ(sound->clip()->id, c.clip);
    EXPECT_TRUE(sound->isPlaying()) << "it sounds as it appears";

    platform.RunFor(0.8);
    // The copy must still be there before look is read again, since look points into it and would
    // dangle once the copy is destroyed.
    ASSERT_EQ(LiveCopies(c.effect).size(), 1u);
    EXPECT_LT(look->color.a, 0.6f) << "it fades out";
    // 0.8 and 0.25 seconds make 1.05, just past the one second that an effect lives.
    platform.RunFor(0.25);
    EXPECT_TRUE(LiveCopies(c.effect).empty());
}

INSTANTIATE_TEST_SUITE_P(Content, ShippedEffect, ::testing::ValuesIn(kEffects),
                         [](const ::testing::TestParamInfo<EffectCase>& param) {
                             // The tag becomes the name of the case, so the tags in the table must
                             // be unique and made of letters and digits.
                             return std::string(param.param.tag);
                         });

TEST_F(ShippedPickups, EveryEffectFieldHasATemplateOfItsOwn) {
    // A set of addresses: two fields sharing one template would count once and leave the set
    // smaller than the field table.
    std::set<const engine::SceneObject*> templates;
    for (const game::EffectField& field : game::EffectFields()) {
        const engine::SceneObject* effect = hero->*field.member;
        ASSERT_NE(effect, nullptr) << field.name;
        EXPECT_EQ(effect->name(), field.name);
        EXPECT_FALSE(effect->live()) << field.name << " is a template";
        templates.insert(effect);
    }
    EXPECT_EQ(templates.size(), game::EffectFields().size());
}

TEST_F(ShippedPickups, TheHeroSoundsItsFallItsContinueAndItsWin) {
    hero->SetScared();
    EXPECT_THAT(HeroClip(), AnyOf("sfx_start_falling_a", "sfx_start_falling_b"));
    EXPECT_TRUE(hero->myAudio->isPlaying());
    // Scared twice in a row, the hero moves from a start-falling clip to a falling one. Each pair
    // has two variants and either will do.
    hero->SetScared();
    EXPECT_THAT(HeroClip(), AnyOf("sfx_falling_a", "sfx_falling_b"));

    // SaveMe continues a run that is over, so a deadly touch has to end it first. The clips all go
    // through the same source, each replacing the last, which is why the clip is read after each
    // step.
    Touch("Death");
    ASSERT_TRUE(hero->isGameOver);
    hero->SaveMe();
    EXPECT_EQ(HeroClip(), "sfx_save_me");
    EXPECT_TRUE(hero->myAudio->isPlaying());

    Touch("LineWin");
    EXPECT_THAT(HeroClip(), AnyOf("sfx_finish_a", "sfx_finish_b"));
    EXPECT_TRUE(hero->myAudio->isPlaying());
}

TEST_F(ShippedPickups, EveryShippedBombIsDefusedOnItsOwnCopy) {
    hero->usingExtinguisher = true;
    int bombs = 0;
    for (const auto& [name, piece] : built.pieces) {
        // A copy of each piece is spawned and its direct children are searched, so a bomb nested
        // deeper is not counted.
        engine::SceneObject& copy = scene.Spawn(*piece, {0, 50, 0}, 0);
        for (int i = 0; i < copy.childCount(); ++i) {
            engine::SceneObject& bomb = copy.GetChild(i);
            if (bomb.tag() != "Bomb")
                continue;
            SCOPED_TRACE(name + "/" + bomb.name());
            ++bombs;
            const auto* freeze = bomb.GetComponent<game::BombFreeze>();
            ASSERT_NE(freeze, nullptr);
            EXPECT_EQ(freeze->freeze, "bomb_frozen");
            ASSERT_NE(freeze->fuse, nullptr);
            // A reference still aimed at the template's fuse would have the template's bomb as its
            // parent, so this shows that spawning redirected it into the copy.
            EXPECT_EQ(freeze->fuse->parent(), &bomb) << "the copy's own fuse";
            EXPECT_TRUE(freeze->fuse->IsActiveSelf());
            auto* body = bomb.GetComponent<engine::CircleCollider>();
            ASSERT_NE(body, nullptr);
            hero->CheckItems(*body);
            EXPECT_FALSE(hero->isDeath);
            EXPECT_EQ(bomb.GetComponent<engine::SpriteRenderer>()->sprite, "bomb_frozen");
            EXPECT_FALSE(body->enabled());
            EXPECT_FALSE(freeze->fuse->IsActiveSelf());
            EXPECT_TRUE(bomb.IsActiveSelf()) << "a defused bomb stays in the level";
        }
    }
    // The loop would pass without checking anything if no piece held a bomb, hence the minimum.
    EXPECT_GE(bombs, 2);
}

// --- The count-up's sound ----------------------------------------------------------------------

// The JSON paths of ui.json's objects that carry a count-up.
void FindCountUps(const nlohmann::json& objects, const std::string& at,
                  std::vector<std::string>& found) {
    // Walks depth first, a parent before its children, so the paths come out in document order.
    // The first child of the third object gets /objects/2/children/0.
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const nlohmann::json& o = objects[i];
        const std::string path = at + "/" + std::to_string(i);
        // contains comes first because o is const, and operator[] on a const JSON object must not
        // be given a missing key.
        if (o.contains("components") && o["components"].contains("effectUpScore"))
            found.push_back(path);
        if (o.contains("children"))
            FindCountUps(o["children"], path + "/children", found);
    }
}

// The shipped content with every count-up of ui.json naming this sound.
class CountUpSound {
public:
    // The paths are gathered before the edits. Adding audioEffect inside an object shifts no array
    // index, so they stay valid, and assigning through a JSON pointer creates the key where it is
    // missing.
    explicit CountUpSound(const std::string& clip) {
        std::ifstream in(pack.dir() / "ui.json");
        std::stringstream text;
        text << in.rdbuf();
        nlohmann::json ui = nlohmann::json::parse(text.str());
        FindCountUps(ui["objects"], "/objects", labels);
        for (const std::string& label : labels)
            ui[nlohmann::json::json_pointer(label + "/components/effectUpScore/audioEffect")] =
                clip;
        pack.Write("ui.json", ui.dump(2));
    }

    game::testing::ContentPack pack;
    std::vector<std::string> labels;
};

TEST(CountUpContent, ALabelThatNamesASoundPlaysItWhileItCounts) {
    const CountUpSound sound("sfx_count_up");
    ASSERT_GE(sound.labels.size(), 2u);
    const game::Content content = game::LoadContent(sound.pack.dir());
    engine::Scene scene;
    engine::HeadlessPlatform platform(scene);
    const game::BuiltScene built =
        game::SetUpScene(scene, content, {0, game::testing::MemoryStore()});
    platform.RunFrame();

    engine::SceneObject* box = built.hub->boxLevelScore;
    box->SetActive(true);
    auto* countUp = box->GetChild(0).GetChild(1).GetComponent<game::EffectUpScore>();
    ASSERT_NE(countUp, nullptr);
    ASSERT_NE(countUp->audioEffect, nullptr);
    ASSERT_TRUE(countUp->audioEffect->clip());
    EXPECT_EQ(countUp->audioEffect->clip()->id, "sfx_count_up");
    EXPECT_EQ(&countUp->audioEffect->sceneObject(), &countUp->sceneObject());
    EXPECT_FALSE(countUp->audioEffect->isPlaying());

    // The count starts 0.1 seconds after the call: at 0.05 the sound must be silent, at 0.15 it
    // must play. StopEffect then has to silence it at once, as no frame runs before the last
    // check.
    countUp->StartEffect(10, 90, 0.1f);
    platform.RunFor(0.05);
    EXPECT_FALSE(countUp->audioEffect->isPlaying()) << "not before the delayed start";
    platform.RunFor(0.1);
    EXPECT_TRUE(countUp->mesEffect);
    EXPECT_TRUE(countUp->audioEffect->isPlaying());
    countUp->StopEffect();
    EXPECT_FALSE(countUp->audioEffect->isPlaying());
}

TEST(CountUpContent, ASoundThatIsNotInAudioJsonIsNamed) {
    const CountUpSound sound("sfx_count_down");
    ASSERT_FALSE(sound.labels.empty());
    // Caught by hand because the message matters as well as the type. Each label names the missing
    // clip, and the error must give the first path in document order.
    try {
        game::LoadContent(sound.pack.dir());
        FAIL() << "loaded";
    } catch (const game::ContentError& e) {
        EXPECT_THAT(e.what(), StartsWith("ui.json: " + sound.labels.front() +
                                         "/components/effectUpScore/audioEffect: no audio clip "
                                         "named \"sfx_count_down\""));
    }
}

} // namespace
