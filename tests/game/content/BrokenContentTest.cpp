/*
 * Breaks a content pack in one known way at a time and checks that the error names the place and
 * the rule that was broken. Most of the work is data: a table row holds a change to one file and
 * the start of the expected message, and one parameterised test body runs over all rows of its
 * table. The first table is for mistakes that LoadContent must refuse. The second is for packs
 * that load and are refused only by BuildScene. In both, the pack is created first, changed on
 * disk next and read last, and the rows share no state beyond the constant tables.
 */
#include "ContentPack.h"

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/Prefs.h"
#include "game/content/Content.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace {

using game::ContentError;
using game::testing::ContentPack;
using ::testing::HasSubstr;
using ::testing::StartsWith;

// One way of breaking one file of the shipped pack, and the start of the message it must give:
// always the file, then the JSON path (or line and column), then what was expected.
struct Broken {
    // Becomes the last part of the test's name, so it must be unique within the table and hold
    // only letters, digits and underscores. GoogleTest stops the run on a duplicate or on a name
    // with a space or a dash.
    const char* name;
    // The file that is changed, which need not be the one the message names. PieceStartOutOfReach
    // edits pieces.json, but the error points into maps.json, where the level that draws the piece
    // is listed.
    const char* file;
    // A patch works on JSON that has already been parsed, so it cannot produce bad syntax, a key
    // given twice or a number such as 1e999. Those rows use Write and supply the whole file as
    // text. Patch is for files that stay well formed but break a rule, and it leaves the rest of
    // the shipped file as it was.
    enum class How { Write, Patch, Remove } how;
    // Not read for Remove. Patches are written as raw strings so that the JSON quotes need no
    // backslashes; such a string ends at the first closing parenthesis followed by a quote, so
    // that pair cannot appear inside a patch. Line breaks between JSON tokens in a patch are plain
    // white space.
    const char* text; // the file's new text, or a JSON patch
    // Compared as a literal prefix, not as a pattern, so brackets and quotes stand for themselves.
    // A row may stop early where the rest is not worth pinning down: EmptyFile ends before the
    // parser's own wording, and SlotSymbolOutOfStrip checks the path alone. Text after the prefix
    // can change without failing the test.
    const char* message;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// Broken and keep this signature. Without it a failing row would be printed as the raw bytes of
// the struct, which are mostly pointers and say nothing about which row it was.
void PrintTo(const Broken& b, std::ostream* os) {
    *os << b.name;
}

// Turns the outcome of a load into text, so that the caller needs just one string comparison for
// both a refusal and an unexpected success.
std::string LoadError(const ContentPack& pack) {
    // Only ContentError counts as a refusal. Another exception type passes through, and GoogleTest
    // then reports the row as failed, so a stray parser or file system exception cannot be taken
    // for a proper content error.
    try {
        // The loaded content is dropped at once; what matters here is whether the call throws.
        game::LoadContent(pack.dir());
    } catch (const ContentError& e) {
        // The text is copied into the returned string while the exception is still alive.
        // Returning the bare pointer would leave it dangling once the handler ends.
        return e.what();
    }
    // Reached when nothing was thrown. No expected message begins with a parenthesis, so a pack
    // that loads by mistake fails the comparison and the failure output shows this word in place
    // of an error.
    return "(loaded)";
}

// Carries out the row's change on the files of the pack, so it must run before the load. The pack
// can be const because the change goes to its folder and not to the object.
void Break(const ContentPack& pack, const Broken& b) {
    // There is no default branch, which lets a compiler with switch warnings point out a new way
    // of breaking that is not handled here. Without a branch of its own, such a row would leave
    // the pack whole and fail with \"(loaded)\".
    switch (b.how) {
    case Broken::How::Write:
        // The text takes the place of the whole file, so the row must bring along whatever the
        // loader needs to get as far as the intended mistake. NumberBeyondDouble, for instance,
        // still spells out the sprites object and a valid coin.
        pack.Write(b.file, b.text);
        break;
    case Broken::How::Patch:
        // The numbers in the patch paths are zero-based positions in the shipped file. Inserting
        // or moving an object there shifts them, and the row may then break something else than
        // its name says.
        pack.Patch(b.file, b.text);
        break;
    case Broken::How::Remove:
        // The row's file name stays in use here: the error must still name the file that is gone,
        // as in \"audio.json: cannot be read\".
        pack.Remove(b.file);
        break;
    }
}

using W = Broken::How;

// A load yields one message, so if a change offends several rules, the row must expect the one
// reported first. Positions count from zero in paths but from one in lines and columns. In
// MissingComma the fourth line has four spaces and then the six characters of \"rock\" with its
// quotes, so the parser stops at column 10, the end of the token it did not expect. In
// RepeatCollidesWithSibling the dash in the patch path means append, and the new object is
// reported at index 1, right after the single entry already there.
const Broken kBrokenPacks[] = {
    // Syntax and the JSON itself.
    {"MissingComma", "sprites.json", W::Write,
     "{\n  \"sprites\": {\n    \"coin\": { \"size\": [1, 1] }\n    \"rock\": { \"size\": [1, 1] "
     "}\n",
     "sprites.json: line 4, column 10: invalid JSON: syntax error while parsing object"},
    {"EmptyFile", "audio.json", W::Write, "", "audio.json: line 1, column 1: invalid JSON: "},
    {"KeyTwice", "clips.json", W::Write,
     "{\"A\": {\"length\": 1},\n \"B\": {\"length\": 1, \"loop\": false, \"loop\": true}}",
     "clips.json: /B/loop: the key appears twice in this object"},
    {"NumberBeyondDouble", "sprites.json", W::Write,
     "{\"sprites\": {\"coin\": {\"size\": [1, 1]}, \"rock\": {\"size\": [0.5, 1e999]}}}",
     "sprites.json: /sprites/rock/size/1: expected a finite number, not 1e999 (line 1, column"},
    {"MissingFile", "audio.json", W::Remove, "", "audio.json: cannot be read"},

    // Fields and types.
    {"UnknownField", "maps.json", W::Patch,
     R"([{"op": "add", "path": "/maps/1/showscore", "value": false}])",
     "maps.json: /maps/1/showscore: unknown field (expected one of name, mapMessage, showScore,"},
    {"WrongType", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/pieces/3/lenghPieces", "value": "ten"}])",
     "pieces.json: /pieces/3/lenghPieces: expected a number"},
    {"MissingHubReference", "game.json", W::Patch,
     R"([{"op": "remove", "path": "/hub/textMyKeys"}])",
     "game.json: /hub: missing field 'textMyKeys'"},
    {"HugeInteger", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/objects/0/children/1/components/text/fontSize",
          "value": 99999999999}])",
     "ui.json: /objects/0/children/1/components/text/fontSize: expected a whole number from 1 to "
     "1000"},
    {"FractionWhereWholeNumber", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/sortingOrder", "value": 1.5}])",
     "ui.json: /sortingOrder: expected a whole number"},
    {"HugeFloat", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/objects/0/position/0", "value": 1e300}])",
     "ui.json: /objects/0/position/0: expected a finite number within the range of a float"},
    {"UnknownAnchor", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/objects/0/anchor", "value": "TopRight"}])",
     "ui.json: /objects/0/anchor: expected one of Area, UpperLeft, UpperCenter, UpperRight, "
     "MiddleLeft, MiddleRight, LowerLeft, LowerCenter, LowerRight or Screen"},
    {"AnchorWithoutSize", "ui.json", W::Patch,
     R"([{"op": "add", "path": "/objects/3/children/0/anchor", "value": "Screen"},
         {"op": "remove", "path": "/objects/3/children/0/size"}])",
     "ui.json: /objects/3/children/0/anchor: an anchor needs the object's \"size\""},
    {"SafeAreaAspectBelowSquare", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/safeArea/fromAspect", "value": 0.5}])",
     "ui.json: /safeArea/fromAspect: expected a number from 1 to 10"},
    {"SafeAreaUnknownField", "ui.json", W::Patch,
     R"([{"op": "add", "path": "/safeArea/left", "value": 10}])",
     "ui.json: /safeArea/left: unknown field (expected one of fromAspect, top, bottom)"},
    {"BadGiftKind", "maps.json", W::Patch,
     R"([{"op": "replace", "path": "/maps/1/typeGift", "value": "shoes"}])",
     "maps.json: /maps/1/typeGift: unknown gift kind \"shoes\" (expected one of nothing, random, "
     "clothes, slotMachine)"},
    {"BadColliderShape", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/pieces/0/objects/0/components/collider/shape",
          "value": "triangle"}])",
     "pieces.json: /pieces/0/objects/0/components/collider/shape: unknown shape \"triangle\""},
    {"BadColour", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/objects/1/children/2/components/text/color", "value": "#ffe1"}])",
     "ui.json: /objects/1/children/2/components/text/color: expected a colour"},

    // Names and references between the files.
    {"MissingPieceTemplate", "maps.json", W::Patch,
     R"([{"op": "replace", "path": "/maps/2/listPieces/1", "value": "zigzag"}])",
     "maps.json: /maps/2/listPieces/1: no piece template named \"zigzag\""},
    {"MissingFinishLine", "maps.json", W::Patch,
     R"([{"op": "replace", "path": "/maps/1/lineEnd", "value": "finish"}])",
     "maps.json: /maps/1/lineEnd: no finish line template named \"finish\""},
    // A level whose start jump meets nothing can be neither won nor lost.
    {"HandMadeStartOutOfReach", "maps.json", W::Patch,
     R"([{"op": "replace", "path": "/maps/0/objects/0/position", "value": [0, 9]}])",
     "maps.json: /maps/0/objects: the start jump from the ground rises to 6.75 and meets "
     "nothing: the lowest pickup in reach, \"Coin0\", is at 8.6"},
    {"HandMadeStartBeyondTheSteering", "maps.json", W::Patch,
     R"([{"op": "replace", "path": "/maps/0/objects/0/position", "value": [9, 2.5]}])",
     "maps.json: /maps/0/objects: the start jump from the ground rises to 6.75 and meets "
     "nothing: the lowest pickup in reach, \"CoinRight0\", is at 14.6"},
    {"PieceStartOutOfReach", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/pieces/14/objects/0/position", "value": [-0.52, 5]}])",
     "maps.json: /maps/1/listPieces/0: drawn first, the piece \"meadow1\" is out of reach: the "
     "start jump from the ground rises to 6.75 and meets nothing"},
    {"EmptyMapList", "maps.json", W::Patch, R"([{"op": "replace", "path": "/maps", "value": []}])",
     "maps.json: /maps: expected at least one map template"},
    {"EmptyLevelList", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/hub/listMaps", "value": []}])",
     "game.json: /hub/listMaps: expected at least one entry"},
    {"LevelListNamesMissingMap", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/hub/listMaps/1", "value": "medow"}])",
     "game.json: /hub/listMaps/1: no map template named \"medow\" in maps.json"},
    {"DuplicateMapName", "maps.json", W::Patch,
     R"([{"op": "replace", "path": "/maps/1/name", "value": "tutorial"}])",
     "maps.json: /maps/1/name: another map template is already named \"tutorial\""},
    {"DuplicateSiblingName", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/objects/4/name", "value": "panelItem"}])",
     "ui.json: /objects/4/name: another object here is already named \"panelItem\""},
    {"RepeatCollidesWithSibling", "pieces.json", W::Patch,
     R"([{"op": "add", "path": "/pieces/0/objects/-", "value": {"name": "Coin2"}}])",
     "pieces.json: /pieces/0/objects/1/name: another object here is already named \"Coin2\""},
    {"UnknownSprite", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/pieces/0/objects/0/components/sprite/sprite", "value": "con"}])",
     "pieces.json: /pieces/0/objects/0/components/sprite/sprite: no sprite named \"con\" in "
     "sprites.json"},
    {"UnknownGiftIcon", "maps.json", W::Patch,
     R"([{"op": "add", "path": "/maps/5/iconGift", "value": "icon_slots"}])",
     "maps.json: /maps/5/iconGift: no sprite named \"icon_slots\" in sprites.json"},
    {"UnknownClip", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/objects/8/components/clipPlayer/states/Hide", "value": "BoxHid"}])",
     "ui.json: /objects/8/components/clipPlayer/states/Hide: no clip named \"BoxHid\" in "
     "clips.json"},
    {"UnknownAudioClip", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/hub/listBGMusic/2", "value": "music_strom"}])",
     "game.json: /hub/listBGMusic/2: no audio clip named \"music_strom\" in audio.json"},
    {"UnknownOperation", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/objects/14/children/0/children/2/components/button/op",
          "value": "KeySaveMee"}])",
     "ui.json: /objects/14/children/0/children/2/components/button/op: no operation named "
     "\"KeySaveMee\" is registered"},
    {"UnknownClipEventOperation", "clips.json", W::Patch,
     R"([{"op": "add", "path": "/BoxShow/events", "value": [{"time": 0.3, "operation": "OnShwn"}]}])",
     "clips.json: /BoxShow/events/0/operation: no operation named \"OnShwn\" is registered"},
    {"BadClip", "clips.json", W::Patch,
     R"([{"op": "replace", "path": "/BoxShow/tracks/0/keys/2/time", "value": 0.1}])",
     "clips.json: /BoxShow/tracks/0/keys/2/time: keys out of order"},
    {"HubObjectMissing", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/hub/boxSaveMe", "value": "UIRoot/boxSaveMee"}])",
     "game.json: /hub/boxSaveMe: no object at \"UIRoot/boxSaveMee\""},
    {"HubLabelIsNotAText", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/hub/textMyKeys", "value": "UIRoot/KeyCounter/Icon"}])",
     "game.json: /hub/textMyKeys: \"UIRoot/KeyCounter/Icon\" has no text component"},

    // What the hub expects of its objects.
    {"MoneyLabelMissing", "ui.json", W::Patch,
     R"([{"op": "remove", "path": "/objects/8/children/0/children/1"}])",
     "ui.json: /objects/8: boxLevelScore needs a text label at child 1 of child 0"},
    {"MoneyLabelWithoutCountUp", "ui.json", W::Patch,
     R"([{"op": "remove", "path": "/objects/8/children/0/children/1/components/effectUpScore"}])",
     "ui.json: /objects/8: boxLevelScore needs a count-up (effectUpScore) at child 1 of child 0"},
    {"SlotLabelWithoutCountUp", "ui.json", W::Patch,
     R"([{"op": "remove", "path": "/objects/16/children/6/components/effectUpScore"}])",
     "ui.json: /objects/16/children/6: textSlotScore needs a count-up (effectUpScore) at the "
     "object itself"},
    // A slot machine that could be left on screen, or a spin that could never end.
    {"SlotMachineWithoutClose", "ui.json", W::Patch,
     R"([{"op": "remove", "path": "/objects/16/children/10"}])",
     "ui.json: /objects/16: the slot machine has no control for \"ClickClose\""},
    {"SlotMachineWithTwoReels", "ui.json", W::Patch,
     R"([{"op": "remove", "path": "/objects/16/components/slotMachine/listSlotNormal/2"}])",
     "ui.json: /objects/16/components/slotMachine/listSlotNormal: expected three reels"},
    {"SlotSpinBoundElsewhere", "ui.json", W::Patch,
     R"([{"op": "replace", "path": "/objects/16/children/8/components/button/op", "value": "ClickClose"}])",
     "ui.json: /objects/16/components/slotMachine/butSpinNormal: \"SpinNormal\" must be a button "
     "bound to \"ClickSpinNormal\""},
    {"SlotReelThatNeverLoops", "clips.json", W::Patch,
     R"([{"op": "replace", "path": "/SlotRotate/loop", "value": false}])",
     "clips.json: /SlotRotate: a reel's \"Rotate\" must loop and call RandomResult and then "
     "CheckStop"},
    {"SlotReelWithoutStop", "ui.json", W::Patch,
     R"([{"op": "remove", "path": "/objects/16/children/1/children/0/components/clipPlayer/states/Stop"}])",
     "ui.json: /objects/16/children/1/children/0/components/clipPlayer/states: a reel needs the "
     "state \"Stop\""},
    {"SlotSymbolOutOfStrip", "ui.json", W::Patch,
     R"([{"op": "add", "path": "/objects/16/children/1/children/0/components/slotManager/indexItem", "value": 8}])",
     "ui.json: /objects/16/children/1/children/0/components/slotManager/indexItem"},
    {"CountUpWithoutText", "ui.json", W::Patch,
     R"([{"op": "add", "path": "/objects/4/components/effectUpScore", "value": {}}])",
     "ui.json: /objects/4/components/effectUpScore: a count-up writes the text of its own object"},
    {"TooFewItemIcons", "ui.json", W::Patch,
     R"([{"op": "remove", "path": "/objects/3/children/2"}])",
     "ui.json: /objects/3/children: panelItem needs at least 3 children"},
    {"StateMissing", "ui.json", W::Patch,
     R"([{"op": "remove", "path": "/objects/8/components/clipPlayer/states/Up"}])",
     "ui.json: /objects/8/components/clipPlayer/states: boxLevelScore needs the state \"Up\""},
    {"HideLeavesBoxOn", "clips.json", W::Patch,
     R"([{"op": "remove", "path": "/BoxHide/tracks/2"}])",
     "clips.json: /BoxHide: state \"Hide\" of boxLevelScore must end by switching it off"},
    {"ContinueBoxWithoutClose", "ui.json", W::Patch,
     R"([{"op": "remove", "path": "/objects/14/children/0/children/3"}])",
     "ui.json: /objects/14: boxSaveMe has no control for \"CloseSaveMe\""},
    {"KeyControlBoundElsewhere", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/hub/butKeySaveMe", "value": "UIRoot/boxSaveMe/Panel/Video"}])",
     "ui.json: /objects/14/children/0/children/1/components/button/op: butKeySaveMe must be bound "
     "to the hub's \"KeySaveMe\""},
    {"HandMadeMapWithoutFinish", "maps.json", W::Patch,
     R"([{"op": "remove", "path": "/maps/0/objects/3"}])",
     "maps.json: /maps/0/objects: a hand-made map needs an object tagged \"LineWin\""},
    {"FinishLineWithoutWin", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/lines/0/objects/1/tag", "value": "Line"}])",
     "pieces.json: /lines/0/objects: expected an object tagged \"LineWin\""},
    {"NoMainCamera", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/0/components/camera/main", "value": false}])",
     "game.json: /world: expected an object with a main camera"},
    {"RootNamedTwice", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/2/name", "value": "UIRoot"}])",
     "ui.json: /name: a world object of game.json is already named \"UIRoot\""},

    // Words older packs used name the word that replaced them.
    {"OldClipPlayerWord", "ui.json", W::Patch,
     R"([{"op": "move", "from": "/objects/0/components/clipPlayer", "path": "/objects/0/components/animator"}])",
     "ui.json: /objects/0/components/animator: renamed field: write 'clipPlayer'"},
    {"OldPlayOnActivateWord", "game.json", W::Patch,
     R"([{"op": "move", "from": "/templates/1/components/audioSource/playOnActivate", "path": "/templates/1/components/audioSource/playOnAwake"}])",
     "game.json: /templates/1/components/audioSource/playOnAwake: renamed field: write "
     "'playOnActivate'"},

    // The hero and its world (game.json's world: 0 the camera, 2 the far layer, 8 the hero).
    {"UnknownRigObjectPath", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/8/components/player/rig/hair", "value": "BodyLife/Hed/Hair"}])",
     "game.json: /world/8/components/player/rig/hair: no object at \"BodyLife/Hed/Hair\" below "
     "\"Hero\""},
    {"UnknownRigField", "game.json", W::Patch,
     R"([{"op": "add", "path": "/world/8/components/player/rig/nose", "value": "BodyLife/Head"}])",
     "game.json: /world/8/components/player/rig/nose: unknown field (expected one of bodyLife,"},
    {"MissingRigObject", "game.json", W::Patch,
     R"([{"op": "remove", "path": "/world/8/components/player/rig/faceScaredB"}])",
     "game.json: /world/8/components/player/rig: missing field 'faceScaredB'"},
    {"RigRootPathNamesMissingRoot", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/8/components/player/rig/maxLeft", "value": "/Bound/MaxLeft"}])",
     "game.json: /world/8/components/player/rig/maxLeft: no object at \"Bound/MaxLeft\" among the "
     "world's roots"},
    {"MissingJumpKind", "game.json", W::Patch,
     R"([{"op": "remove", "path": "/world/8/components/player/jumps/jumpRocket"}])",
     "game.json: /world/8/components/player/jumps: missing field 'jumpRocket'"},
    {"NegativeJumpSpeed", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/8/components/player/jumps/jumpCoin/speed", "value": -0.5}])",
     "game.json: /world/8/components/player/jumps/jumpCoin/speed: expected a duration in seconds "
     "above 0"},
    {"ZeroJumpHeight", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/8/components/player/jumps/jumpIdle/distance", "value": 0}])",
     "game.json: /world/8/components/player/jumps/jumpIdle/distance: expected a height above 0"},
    {"ClothesListNamesNoClothingPart", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/8/components/player/listClothes/1", "value": "BodyLife/Head/Hair"}])",
     "game.json: /world/8/components/player/listClothes/1: expected a clothing part"},
    {"OutfitMissing", "game.json", W::Patch,
     R"([{"op": "remove", "path": "/world/8/children/0/children/0/children/0/components/clothes/listClothes/5"}])",
     "game.json: /world/8/children/0/children/0/children/0/components/clothes/listClothes: "
     "expected 6 sprite ids"},
    {"CameraFollowsMissingRoot", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/0/components/cameraManager/follower", "value": "Heroo"}])",
     "game.json: /world/0/components/cameraManager/follower: no object at \"Heroo\""},
    {"LayerWithoutSprite", "game.json", W::Patch,
     R"([{"op": "remove", "path": "/world/2/components/sprite"}])",
     "game.json: /world/2/components/parallax: expected a sprite on this object"},
    {"ParallaxEffectBeyondOne", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/2/components/parallax/parallaxEffect", "value": 1.5}])",
     "game.json: /world/2/components/parallax/parallaxEffect: expected a number from 0 to 1"},
    {"HubPlayerIsNoHero", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/hub/myPlayer", "value": "Shadow"}])",
     "game.json: /hub/myPlayer: expected a hero (player) at \"Shadow\""},
    {"HubSceneryNamesMissingObject", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/hub/listEnviroment/1", "value": "Hills"}])",
     "game.json: /hub/listEnviroment/1: no object at \"Hills\""},
    {"WaypointNamesMissingObject", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/pieces/7/objects/3/components/moveItems/listPath/1/target", "value": "RockPathC"}])",
     "pieces.json: /pieces/7/objects/3/components/moveItems/listPath/1/target: no sibling object "
     "named \"RockPathC\""},
    {"ContactRelayWithoutCollider", "game.json", W::Patch,
     R"([{"op": "remove", "path": "/world/8/children/4/components/collider"}])",
     "game.json: /world/8/children/4/components/checkItems: expected a collider on this object"},
    {"ContactRelayToNoHero", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/8/children/4/components/checkItems/myPlayer", "value": "Shadow"}])",
     "game.json: /world/8/children/4/components/checkItems/myPlayer: expected a hero "
     "(components/player) at \"Shadow\""},
    {"CameraFollowerInAPiece", "pieces.json", W::Patch,
     R"([{"op": "add", "path": "/pieces/0/objects/0/components/cameraManager", "value": {"follower": "Hero"}}])",
     "pieces.json: /pieces/0/objects/0/components/cameraManager: expected only on a world object "
     "of game.json"},
    {"SwapperWithNothingToSwap", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/1/components/enviroment/listSpriteRender", "value": []}])",
     "game.json: /world/1/components/enviroment/listSpriteRender: expected at least one object"},
    {"ThemeMissing", "game.json", W::Patch,
     R"([{"op": "remove", "path": "/world/1/components/enviroment/listEnviroment/2"}])",
     "game.json: /world/1/components/enviroment/listEnviroment: expected 3 sprite ids"},
    {"PathWithOneWaypoint", "pieces.json", W::Patch,
     R"([{"op": "remove", "path": "/pieces/7/objects/3/components/moveItems/listPath/1"}])",
     "pieces.json: /pieces/7/objects/3/components/moveItems/listPath: expected at least two "
     "waypoints"},
    {"SpinWithoutDuration", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/pieces/7/objects/3/components/rotateItems/time", "value": 0}])",
     "pieces.json: /pieces/7/objects/3/components/rotateItems/time: expected a number from 0.01"},

    // Pickup effects, the hero's sounds and bombs (pieces.json: 8 is bombGap, 3 its bomb).
    {"BombWithoutFreeze", "pieces.json", W::Patch,
     R"([{"op": "remove", "path": "/pieces/8/objects/3/components/bombFreeze"}])",
     "pieces.json: /pieces/8/objects/3/components: a \"Bomb\" needs a bombFreeze"},
    {"BombFuseNamesNoChild", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/pieces/8/objects/3/components/bombFreeze/fuse", "value": "Fuze"}])",
     "pieces.json: /pieces/8/objects/3/components/bombFreeze/fuse: no object at \"Fuze\" below "
     "\"Bomb\""},
    {"BombFrozenSpriteUnknown", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/pieces/8/objects/3/components/bombFreeze/freeze", "value": "bomb_frost"}])",
     "pieces.json: /pieces/8/objects/3/components/bombFreeze/freeze: no sprite named "
     "\"bomb_frost\""},
    {"BombFreezeOnABox", "pieces.json", W::Patch,
     R"([{"op": "replace", "path": "/pieces/8/objects/3/components/collider", "value": {"shape": "box", "size": [1, 1]}}])",
     "pieces.json: /pieces/8/objects/3/components/bombFreeze: expected a circle collider"},
    {"EffectNamesNoTemplate", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/8/components/player/effects/effectEatRock", "value": "effectEatStone"}])",
     "game.json: /world/8/components/player/effects/effectEatRock: no template named "
     "\"effectEatStone\" in game.json's templates"},
    {"UnknownEffectField", "game.json", W::Patch,
     R"([{"op": "add", "path": "/world/8/components/player/effects/effectEatCake", "value": "effectEatCoin"}])",
     "game.json: /world/8/components/player/effects/effectEatCake: unknown field"},
    {"HeroSoundUnknown", "game.json", W::Patch,
     R"([{"op": "replace", "path": "/world/8/components/player/audioFinish/1", "value": "sfx_finish_c"}])",
     "game.json: /world/8/components/player/audioFinish/1: no audio clip named \"sfx_finish_c\""},
    {"HeroSoundsWithoutSource", "game.json", W::Patch,
     R"([{"op": "remove", "path": "/world/8/components/audioSource"}])",
     "game.json: /world/8/components/player: the hero's sounds need an audioSource"},
};

// Needs no members, since a row carries all that differs between tests and the pack is a local of
// the test body. The class exists to give the test its GetParam of type Broken.
class BrokenPack : public ::testing::TestWithParam<Broken> {};

// Runs once for each row, as a separate test, so one failing row does not hide the others and can
// be run alone with a filter.
TEST_P(BrokenPack, FailsWithFileAndPathAndWhatWasExpected) {
    // A reference is enough: GoogleTest keeps the parameter alive for as long as the test runs.
    const Broken& b = GetParam();
    // A new pack object for each row. Sharing one would pile the changes up, and a later row could
    // then meet the error of an earlier one.
    ContentPack pack;
    // The order matters: the load on the next line reads the files as this call leaves them.
    Break(pack, b);
    // On a mismatch the matcher prints the whole actual message next to the expected start, which
    // is usually enough to see whether the wording, the path or the rule that fired has changed.
    EXPECT_THAT(LoadError(pack), StartsWith(b.message));
}

// ValuesIn copies the rows, but the pointers in them refer to string literals, which live as long
// as the program. A new row in the table becomes a test with no further registration.
INSTANTIATE_TEST_SUITE_P(Content, BrokenPack, ::testing::ValuesIn(kBrokenPacks),
                         [](const ::testing::TestParamInfo<Broken>& param) {
                             // Names the test after its row, for example
                             // Content/BrokenPack.FailsWithFileAndPathAndWhatWasExpected/MissingComma.
                             // The default would be the row's index, which shifts when a row is
                             // inserted above it.
                             return std::string(param.param.name);
                         });

// A plain test that shares the name BrokenPack but not the fixture class. It does not clash with
// the parameterised suite, because that one is registered with its prefix as Content/BrokenPack. A
// filter such as *BrokenPack* picks up both.
TEST(BrokenPack, AFolderThatIsNotThereIsNamed) {
    const ContentPack pack;
    // A path below the pack's own folder that nothing in this test creates. The parent does exist,
    // so the only thing wrong is the last part of the path.
    const std::filesystem::path missing = pack.dir() / "nowhere";
    try {
        // Called directly because LoadError takes a pack and loads that pack's folder, while here
        // the folder itself is what is wrong.
        game::LoadContent(missing);
        // Without this line a successful load would skip the handler and let the test pass with
        // nothing checked.
        FAIL() << "loaded";
    } catch (const ContentError& e) {
        // The message begins with the full path, unlike the table rows, whose messages begin with
        // a bare file name. It is built from the path at run time because the folder's location
        // and separators depend on the machine.
        EXPECT_THAT(e.what(), StartsWith(missing.string() + ": not a content folder"));
    }
}

// Whether a component answers a control or a clip event is only known once the objects exist.
struct Unanswered {
    // Serves as the test name, under the same rules as the name in Broken.
    const char* name;
    // Again the file that is changed, not always the one that is blamed: ClipEventNobodyAnswers
    // edits clips.json, while the error names the clip player in ui.json that plays the clip.
    const char* file;
    // Always a JSON patch, so there is no field for the kind of change. The patched pack has to
    // pass all of LoadContent's checks, or the test never gets to the build.
    const char* patch;
    // The start of the error thrown by the build, compared as a prefix like the load errors.
    const char* message;
};

// Separate from the overload for Broken because GoogleTest picks the printer by the parameter's
// type.
void PrintTo(const Unanswered& u, std::ostream* os) {
    *os << u.name;
}

// The operations used here are real ones, attached where nothing responds to them. A misspelt name
// would be refused earlier, as UnknownOperation and UnknownClipEventOperation show in the first
// table. KeySaveMe, for example, is accepted by the load, and the build then finds that no
// component of \"Music\" takes it.
const Unanswered kUnanswered[] = {
    {"ControlTargetLacksOperation", "ui.json",
     R"([{"op": "add", "path": "/objects/16/components/button",
          "value": {"op": "KeySaveMe", "target": "Music"}}])",
     "ui.json: /objects/16/components/button/op: no component of \"Music\" answers the operation "
     "\"KeySaveMe\""},
    {"ClipEventNobodyAnswers", "clips.json",
     R"([{"op": "add", "path": "/PanelPlay/events", "value": [{"time": 0.2, "operation": "ShowGameWin"}]}])",
     "ui.json: /objects/0/components/clipPlayer: no component of \"panelScore\" answers the clip "
     "event operation \"ShowGameWin\""},
};

// A second fixture is needed because a parameterised fixture has one parameter type, and these
// rows are of type Unanswered.
class UnansweredPack : public ::testing::TestWithParam<Unanswered> {};

// Checks both halves of its name: the load must succeed and the build must then throw.
TEST_P(UnansweredPack, LoadsButFailsToBuild) {
    const Unanswered& u = GetParam();
    ContentPack pack;
    // Has to come before the load, which reads the patched file from the folder.
    pack.Patch(u.file, u.patch);
    // Kept outside the try block on purpose. A ContentError thrown here escapes and fails the
    // test, whereas inside the block it would reach the handler and could be mistaken for the
    // build's own error. Being declared before the scene, the content also outlives it.
    const game::Content content = game::LoadContent(pack.dir());
    engine::Scene scene;
    // Set up on the empty scene before anything is built. The variable is not mentioned again, but
    // it needs its name: an unnamed temporary would be destroyed at the end of this line. Declared
    // after the scene, it is destroyed before it.
    engine::HeadlessPlatform platform(scene);
    try {
        // The objects and their components come into being here, so this is the first point at
        // which an operation can be matched with something that answers it.
        game::BuildScene(scene, content);
        // Ends the test as failed if the build goes through; otherwise a missing error would count
        // as a pass.
        FAIL() << "built";
    } catch (const ContentError& e) {
        // Only a ContentError gets here, so a different exception from the build fails the test as
        // unexpected.
        EXPECT_THAT(e.what(), StartsWith(u.message));
    }
}

INSTANTIATE_TEST_SUITE_P(Content, UnansweredPack, ::testing::ValuesIn(kUnanswered),
                         [](const ::testing::TestParamInfo<Unanswered>& param) {
                             // The conversion matters: GoogleTest expects the name function to
                             // return a std::string, and the row holds a plain character pointer.
                             return std::string(param.param.name);
                         });

} // namespace
