/*
 * Checks that a component table decides which components content may name, by adding one test-only
 * entry to a copy of the game's table and running packs through load and build. The entry's
 * functions take a component from JSON to a definition, then to a component on a scene object, and
 * finally to a link with another object. Tests patch a temporary copy of the shipped content, load
 * it with a chosen table, and look either at the built scene or at the text of the error. Expected
 * errors start with the file and JSON path, so the patched object's index must match its place in
 * the shipped world.
 */
#include "ContentPack.h"

#include "engine/core/Component.h"
#include "engine/core/Operations.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/render/SpriteRenderer.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ComponentTable.h"
#include "game/content/Content.h"
#include "game/content/engine/SpriteContent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using game::ComponentEntry;
using game::ComponentReader;
using game::ComponentTable;
using game::ContentError;
using game::Json;
using game::JsonPointer;
using game::ObjectDef;
using game::testing::ContentPack;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;
using ::testing::Not;
using ::testing::StartsWith;

// A component that only this test knows: it blinks at a rate and watches a root object.
class Beacon : public engine::Component {
public:
    int rate = 0;
    engine::SceneObject* watch = nullptr;
    // Counted by Flash, so a test can tell that an operation called by name reached this very
    // component.
    int flashes = 0;
    void Flash() { ++flashes; }
};

// The parsed form of a beacon: watch is still a path in text here, and becomes an object pointer
// only in WireBeacon.
struct BeaconDef {
    int rate = 0;
    std::string watch;
};

// Checks the field names first, so a stray "hue" is reported even when rate and watch are both
// valid. Each value is read with its own pointer, at / "rate" or at / "watch", which is how an
// error names the field and not just the beacon. Both ends of the rate's range are allowed: 10 is
// accepted, 11 is refused.
BeaconDef ReadBeacon(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"rate", "watch"});
    return BeaconDef{r.Int(r.Required(json, at, "rate"), at / "rate", 1, 10),
                     r.Path(r.Required(json, at, "watch"), at / "watch")};
}

// Looks at the object's other definitions, which ReadBeacon cannot see from its own JSON. The
// beacon's own definition is unused, since the rule concerns only what stands beside it.
void CheckBeacon(const ComponentReader& r, const ObjectDef& object, const BeaconDef&,
                 const JsonPointer& at) {
    if (!object.Has<game::SpriteRendererDef>())
        r.Fail(at, "a beacon blinks its own sprite");
}

// Sets only the rate. The watch pointer stays null until WireBeacon resolves it.
void BuildBeacon(const game::BuildContext&, const BeaconDef& def, engine::SceneObject& object) {
    object.AddComponent<Beacon>().rate = def.rate;
}

// Relies on BuildBeacon having run on the same object, because the component is fetched and used
// without a null test. The leading slash makes the path start at the roots: "MainCamera" is looked
// up as "/MainCamera". The last argument is the field's place below the object's components, so an
// unresolved path is reported at /beacon/watch.
void WireBeacon(const game::BuildContext& b, const ObjectDef& object, const BeaconDef& def,
                engine::SceneObject& built) {
    built.GetComponent<Beacon>()->watch =
        b.Resolve(built, "/" + def.watch, object, "/beacon/watch");
}

void BeaconOperations(engine::Operations& operations) {
    operations.Add<Beacon>("Flash", &Beacon::Flash);
}

// Claims the key for the world space only, which leaves "beacon" free for UI objects.
ComponentEntry BeaconEntry() {
    return game::MakeEntry<BeaconDef>({.key = "beacon",
                                       .spaces = game::Spaces::World,
                                       .read = ReadBeacon,
                                       .check = CheckBeacon,
                                       .build = BuildBeacon,
                                       .wire = WireBeacon,
                                       .operations = BeaconOperations});
}

// The game's table with the beacon after the game's own components.
std::shared_ptr<const ComponentTable> WithBeacon() {
    // Adds to a copy, so the table that GameComponents hands out to other tests does not gain a
    // beacon.
    auto table = std::make_shared<ComponentTable>(*game::GameComponents());
    table->Add(BeaconEntry());
    return table;
}

// The index the Lamp will get: a patch to "/world/-" appends, so with 12 shipped roots, at 0 to
// 11, the Lamp lands at 12. It reads the shipped file and not the pack's copy, so the result is
// the same before and after the patch.
std::size_t ShippedWorldSize() {
    std::ifstream in(game::testing::ShippedContent() / "game.json");
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str())["world"].size();
}

// A pack whose world gains a root "Lamp" with a sprite and the given components.
struct LampPack {
    // The beacon text is a bare "key": value pair with no trailing comma, because it closes the
    // components object. The sprite text brings its own comma and can therefore be left out whole.
    explicit LampPack(const std::string& beacon, bool sprite = true) {
        const std::string components =
            std::string(sprite ? R"("sprite": {"sprite": "sky_day"}, )" : "") + beacon;
        pack.Patch("game.json", R"([{"op": "add", "path": "/world/-", "value":
            {"name": "Lamp", "components": {)" +
                                    components + "}}}]");
    }
    // Builds the start of an expected error: with the Lamp at 12, "/beacon/rate" gives "game.json:
    // /world/12/components/beacon/rate".
    std::string At(const std::string& below) const {
        return "game.json: /world/" + std::to_string(lamp) + "/components" + below;
    }
    ContentPack pack;
    std::size_t lamp = ShippedWorldSize();
};

// Returns the error's text, or "(built)" on success, which matches no expected message and so
// shows up plainly in a failed check. Loading and building share the try because a bad watch path
// is only found by WireBeacon, which needs a built object. Other exception types pass through and
// fail the test.
std::string Error(const LampPack& lamp, std::shared_ptr<const ComponentTable> table) {
    try {
        const game::Content content = game::LoadContent(lamp.pack.dir(), std::move(table));
        engine::Scene scene;
        engine::HeadlessPlatform platform(scene);
        game::BuildScene(scene, content);
    } catch (const ContentError& e) {
        return e.what();
    }
    return "(built)";
}

const char* const kBeacon = R"("beacon": {"rate": 3, "watch": "MainCamera"})";

TEST(ComponentTable, ComponentAddedToTheTableIsReadBuiltAndWired) {
    const LampPack lamp(kBeacon);
    const game::Content content = game::LoadContent(lamp.pack.dir(), WithBeacon());
    engine::Scene scene;
    engine::HeadlessPlatform platform(scene);
    game::BuildScene(scene, content);

    engine::SceneObject* built = scene.Find("Lamp");
    ASSERT_NE(built, nullptr);
    // Const is enough for the checks below. The Flash call fetches the component again because it
    // changes it.
    const Beacon* beacon = built->GetComponent<Beacon>();
    ASSERT_NE(beacon, nullptr);
    EXPECT_EQ(beacon->rate, 3);
    EXPECT_EQ(beacon->watch, scene.Find("MainCamera"));
    // Added in table order: after the sprite, which comes first in the table.
    ASSERT_EQ(built->components().size(), 2u);
    EXPECT_NE(dynamic_cast<engine::SpriteRenderer*>(built->components()[0].get()), nullptr);
    EXPECT_EQ(built->components()[1].get(), beacon);
    // The entry brought its operations into the scene's table, with the game's own.
    EXPECT_TRUE(scene.operations().Call(*built->GetComponent<Beacon>(), "Flash"));
    EXPECT_EQ(beacon->flashes, 1);
    EXPECT_TRUE(scene.operations().Knows("ButtonPlay"));
    EXPECT_TRUE(scene.operations().Knows("Play")) << "the engine's audio source, used by content";
}

// Clip events and controls may name only what the table's scene will answer: the beacon's
// operation is unknown to the game's table and known to the one that has the beacon.
TEST(ComponentTable, OperationsOfClipEventsComeFromTheTable) {
    ContentPack pack;
    pack.Patch("clips.json", R"([{"op": "add", "path": "/Blink",
        "value": {"length": 1, "events": [{"time": 0.5, "operation": "Flash"}]}}])");
    // Caught by hand, as EXPECT_THROW would check the type but not the message.
    try {
        game::LoadContent(pack.dir());
        ADD_FAILURE() << "the game's table knows no Flash";
    } catch (const ContentError& e) {
        EXPECT_THAT(e.what(), StartsWith("clips.json: /Blink/events/0/operation: no operation "
                                         "named \"Flash\" is registered"));
    }
    // The same pack, unchanged, now loads: the table is the only difference between the two calls.
    EXPECT_NO_THROW(game::LoadContent(pack.dir(), WithBeacon()));
}

// One faulty beacon: its JSON, whether a sprite stands beside it, and the place and message the
// error must start with.
struct BadBeacon {
    const char* name;
    std::string beacon;
    bool sprite;
    std::string below;
    std::string message;
};

// Found by GoogleTest through the parameter's namespace, so a failure prints the case's name
// instead of the struct's bytes.
void PrintTo(const BadBeacon& b, std::ostream* os) {
    *os << b.name;
}

class BadBeacons : public testing::TestWithParam<BadBeacon> {};

// Compares only the start of the error. For RateOutOfRange that is the Lamp's path,
// "/beacon/rate", ": " and the range message.
TEST_P(BadBeacons, FailWhereTheEntrySays) {
    const BadBeacon& b = GetParam();
    const LampPack lamp(b.beacon, b.sprite);
    EXPECT_THAT(Error(lamp, WithBeacon()), StartsWith(lamp.At(b.below) + ": " + b.message));
}

// The cases cover the stages in turn: two fail in ReadBeacon, one in CheckBeacon and one in
// WireBeacon. The name becomes part of the test's name, so it must be unique here and made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Content, BadBeacons,
    testing::Values(
        BadBeacon{"RateOutOfRange", R"("beacon": {"rate": 11, "watch": "MainCamera"})", true,
                  "/beacon/rate", "expected a whole number from 1 to 10"},
        BadBeacon{"FieldUnknown", R"("beacon": {"rate": 1, "watch": "MainCamera", "hue": 2})", true,
                  "/beacon/hue", "unknown field (expected one of rate, watch)"},
        BadBeacon{"WithoutSprite", kBeacon, false, "/beacon", "a beacon blinks its own sprite"},
        BadBeacon{"WatchesNothing", R"("beacon": {"rate": 1, "watch": "Nowhere"})", true,
                  "/beacon/watch", "no object at \"/Nowhere\""}),
    [](const testing::TestParamInfo<BadBeacon>& param) { return std::string(param.param.name); });

TEST(ComponentTable, ComponentOutsideTheTableIsAnUnknownField) {
    const LampPack lamp(kBeacon);
    const std::string error = Error(lamp, game::GameComponents());
    EXPECT_THAT(error,
                StartsWith(lamp.At("/beacon") + ": unknown field (expected one of sprite, "));
    // WithBeacon appends its entry, so a listed beacon would be the last key, right before the
    // closing bracket.
    EXPECT_THAT(error, Not(HasSubstr("beacon)")));
}

// The keys "unknown field" lists, in the order the components are added to an object.
TEST(ComponentTable, ListsEachShippedKeyOncePerSpaceInTableOrder) {
    // ElementsAreArray compares order and count as well as names, so a new, removed or moved entry
    // must be matched here. Keys such as "text" and "clothes" stand in both lists because
    // uniqueness holds per space.
    const auto table = game::GameComponents();
    const std::vector<std::string_view> world{
        "sprite",      "text",        "collider",      "camera",        "audioSource",
        "clipPlayer",  "clothes",     "rotateItems",   "player",        "playAreaInput",
        "checkItems",  "checkMagnet", "cameraManager", "shadow",        "parallax",
        "enviroment",  "moveItems",   "bombFreeze",    "marginSprites", "scaleSprites",
        "autoDisable", "adController"};
    const std::vector<std::string_view> ui{"image",
                                           "text",
                                           "button",
                                           "clipPlayer",
                                           "effectUpScore",
                                           "followStack",
                                           "coinDrop",
                                           "changeLineIcon",
                                           "scoreBoard",
                                           "clothes",
                                           "buttonAudio",
                                           "playListSprites",
                                           "pauseMenu",
                                           "slotMachine",
                                           "slotManager",
                                           "tapHint",
                                           "autoDisable",
                                           "buildingElements",
                                           "buildingLocations",
                                           "buildingManager",
                                           "levelLabel",
                                           "heightBar",
                                           "boxShade"};
    EXPECT_THAT(table->Keys(game::Space::World), ElementsAreArray(world));
    EXPECT_THAT(table->Keys(game::Space::Ui), ElementsAreArray(ui));
}

TEST(ComponentTable, RefusesAKeyTakenInTheSameSpace) {
    ComponentTable table(*game::GameComponents());
    ComponentEntry twin = BeaconEntry();
    twin.key = "sprite";
    EXPECT_THROW(table.Add(twin), std::logic_error);
    // In the other space the key is free: "sprite" is only the world's.
    twin.spaces = game::Spaces::Ui;
    EXPECT_NO_THROW(table.Add(twin));
    // Its key is still "beacon", which is free in this table, so the refusal can only come from
    // the missing read function.
    ComponentEntry unreadable = BeaconEntry();
    unreadable.read = nullptr;
    EXPECT_THROW(table.Add(unreadable), std::logic_error);
}

} // namespace
