/*
 * Reads, checks and builds the score board from its "scoreBoard" content entry. Read turns the
 * JSON into a ScoreBoardDef of paths, sprites and texts, and Check and Across test it against the
 * board's own object and the objects below it. Build then creates the ScoreBoardManager with its
 * plain values, and Wire resolves the paths into pointers. Wire uses what it finds without null
 * tests, so it relies on Across having looked at the same paths for the same components. A new
 * part therefore needs a line in the struct, Read, Across and Wire alike.
 */
#include "engine/anim/ClipPlayer.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/Content.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/ButtonContent.h"
#include "game/content/engine/ClipPlayerContent.h"
#include "game/hero/ClotheManager.h"
#include "game/scoring/CoinDrop.h"
#include "game/scoring/FollowStack.h"
#include "game/scoring/ScoreBoardManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace game {

namespace {

// The score board (ScoreBoardManager), key "scoreBoard". Paths are local to the board's object.
struct ScoreBoardDef {
    // Parts are kept as paths, because they can become pointers only once the scene objects exist;
    // Wire does that.
    std::string heroFollowStack;
    std::vector<std::string> listPointStack;
    std::string aniHeroStack;
    std::string aniGift;
    std::string panelGift;
    std::string panelGiftOld;
    std::string iconGift;
    std::string iconGiftOld;
    // Sprites and texts need no other object, so Build copies them straight onto the component.
    engine::SpriteId defaultGift;
    engine::SpriteId mysteryGift;
    engine::SpriteId clothesGift;
    engine::SpriteId slotMachineGift;
    std::string textTitleGift;
    std::string textInfoGift;
    std::string textTitleGiftOld;
    std::string textInfoGiftOld;
    std::string effectCoinDrop;
    std::vector<std::string> listNameClothes;
    std::vector<std::string> listInfoClothes;
    std::string guideBuilding;
    // The one field that may be missing from the JSON; it is then empty, and a change of outfit is
    // saved with no part to dress.
    std::vector<std::string> listClothes;
};

// Outfits 1 to 4 are the ones a clothes gift names.
constexpr std::size_t kNamedOutfits = 5;

// The outfit number is used directly as the index, so entry 0 must be present even though a
// clothes gift does not name it. Four entries fail because outfit 4 would have no text; six are
// accepted.
std::vector<std::string> Texts(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Array(json, at);
    if (json.size() < kNamedOutfits)
        r.Fail(at, "expected a text for each outfit 0 to 4 (at least 5 entries)");
    std::vector<std::string> texts;
    for (std::size_t i = 0; i < json.size(); ++i)
        texts.push_back(r.String(json[i], at / i));
    return texts;
}

ScoreBoardDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    // Names the full set of keys, the optional listClothes included, so a new field needs its key
    // here as well as its own line below.
    r.Fields(json, at, {"heroFollowStack", "listPointStack",  "aniHeroStack",     "aniGift",
                        "panelGift",       "panelGiftOld",    "iconGift",         "iconGiftOld",
                        "defaultGift",     "mysteryGift",     "clothesGift",      "slotMachineGift",
                        "textTitleGift",   "textInfoGift",    "textTitleGiftOld", "textInfoGiftOld",
                        "effectCoinDrop",  "listNameClothes", "listInfoClothes",  "guideBuilding",
                        "listClothes"});
    // Both helpers make their key required and pass on its location, so that an error points at
    // the field and not just at the board.
    const auto path = [&](const char* key) { return r.Path(r.Required(json, at, key), at / key); };
    const auto sprite = [&](const char* key) {
        return r.SpriteId(r.Required(json, at, key), at / key);
    };
    ScoreBoardDef def;
    def.heroFollowStack = path("heroFollowStack");
    def.listPointStack = r.Paths(r.Required(json, at, "listPointStack"), at / "listPointStack");
    // An empty ladder would leave SetFollowStack with no index it could accept.
    if (def.listPointStack.empty())
        r.Fail(at / "listPointStack", "expected at least one stack point");
    def.aniHeroStack = path("aniHeroStack");
    def.aniGift = path("aniGift");
    def.panelGift = path("panelGift");
    def.panelGiftOld = path("panelGiftOld");
    def.iconGift = path("iconGift");
    def.iconGiftOld = path("iconGiftOld");
    def.defaultGift = sprite("defaultGift");
    def.mysteryGift = sprite("mysteryGift");
    def.clothesGift = sprite("clothesGift");
    def.slotMachineGift = sprite("slotMachineGift");
    def.textTitleGift = path("textTitleGift");
    def.textInfoGift = path("textInfoGift");
    def.textTitleGiftOld = path("textTitleGiftOld");
    def.textInfoGiftOld = path("textInfoGiftOld");
    def.effectCoinDrop = path("effectCoinDrop");
    def.listNameClothes = Texts(r, r.Required(json, at, "listNameClothes"), at / "listNameClothes");
    def.listInfoClothes = Texts(r, r.Required(json, at, "listInfoClothes"), at / "listInfoClothes");
    def.guideBuilding = path("guideBuilding");
    if (const Json* v = JsonReader::Optional(json, "listClothes"))
        def.listClothes = r.Paths(*v, at / "listClothes");
    return def;
}

// StackEvents later dereferences the board's ClipPlayerDef without a test, so it depends on this
// check.
void Check(const ComponentReader& r, const ObjectDef& object, const ScoreBoardDef&,
           const JsonPointer& at) {
    if (!object.Has<ClipPlayerDef>())
        r.Fail(at, "the board's climb is its clip player's \"NextLevel\" (expected a clipPlayer "
                   "on this object)");
}

// The object below the board at a path, with the component (content key) the board uses.
const ObjectDef& Part(const ObjectDef& board, const std::string& path, const std::string& field,
                      const char* key) {
    // Errors are placed at the board's field and not at the part, since the path written there is
    // what has to be corrected. A field of "iconGift" gives "/scoreBoard/iconGift".
    const std::string at = "/scoreBoard/" + field;
    const ObjectDef* part = ComponentReader::Below(board, path, at);
    if (!part)
        ComponentReader::FailAt(board, at, "expected a path below the board, not a root path");
    // A null key asks only that the object exists, as for panels and stack points, which the board
    // uses as bare objects.
    if (key && !part->Has(key))
        ComponentReader::FailAt(
            board, at, "\"" + path + "\" has no " + key + " component (components/" + key + ")");
    return *part;
}

// Checks that a part's clip player has the states the board plays by name. A part with only "Idle"
// fails when "Show" is asked for. The part must already be known to have a clip player, because
// the result of Find is dereferenced directly.
void States(const ObjectDef& board, const ObjectDef& part, const std::string& field,
            std::initializer_list<const char*> states) {
    const ClipPlayerDef& clips = *part.Find<ClipPlayerDef>();
    for (const char* state : states)
        if (std::none_of(clips.states.begin(), clips.states.end(),
                         [&](const auto& s) { return s.first == state; }))
            ComponentReader::FailAt(board, "/scoreBoard/" + field,
                                    "\"" + part.name + "\" needs the state \"" + state + "\"");
}

// The animation's SetFollowStack events must name stack points of the ladder.
void StackEvents(const ContentLookup& l, const ObjectDef& board, const ScoreBoardDef& def) {
    const ClipPlayerDef& clips = *board.Find<ClipPlayerDef>();
    const int points = static_cast<int>(def.listPointStack.size());
    // Goes through the clips of all the board's states, not only "NextLevel", since an event in
    // any of them could move the figure.
    for (const auto& [state, clipName] : clips.states) {
        const engine::AnimationClip& clip = *l.content().clips.at(clipName);
        for (const engine::AnimationEvent& event : clip.events) {
            if (event.operation != "SetFollowStack")
                continue;
            // get_if gives null when the argument holds another type, so an event without an int
            // fails like one out of range. With five points, 0 to 4 pass and 5 or -1 is an error.
            // At run time SetFollowStack would skip such an index without a word, so the mistake
            // is reported here.
            const int* index = std::get_if<int>(&event.arg);
            if (!index || *index < 0 || *index >= points)
                throw ContentError("clips.json: /" + clipName + ": SetFollowStack of the board \"" +
                                   board.name + "\" expects a stack point index from 0 to " +
                                   std::to_string(points - 1));
        }
    }
}

// The guide is shown at the end of every climb until the player dismisses it: it must offer
// the hub's SaveGuideBuild.
bool DismissedBy(const ObjectDef& object) {
    // An empty target is what marks the button as bound to the hub; the same operation aimed at a
    // named target does not count.
    const ButtonDef* button = object.Find<ButtonDef>();
    if (button && button->target.empty() && button->op == "SaveGuideBuild")
        return true;
    // Searches the children depth first and stops at the first match, so the button may sit at any
    // depth below the guide. An object without children ends the search with false.
    return std::any_of(object.children.begin(), object.children.end(), DismissedBy);
}

void Guide(const ObjectDef& board, const ObjectDef& guide) {
    if (!DismissedBy(guide))
        ComponentReader::FailAt(board, "/scoreBoard/guideBuilding",
                                "\"" + guide.name +
                                    "\" needs a button bound to the hub's \"SaveGuideBuild\"");
}

void Across(const ContentLookup& l, const ObjectDef& board, const ScoreBoardDef& def) {
    Part(board, def.heroFollowStack, "heroFollowStack", "followStack");
    // The index becomes part of the field name, so a bad third point is reported at
    // "listPointStack/2".
    for (std::size_t i = 0; i < def.listPointStack.size(); ++i)
        Part(board, def.listPointStack[i], "listPointStack/" + std::to_string(i), nullptr);
    // The inner Part call runs first and makes sure of the clip player that States then reads.
    States(board, Part(board, def.aniHeroStack, "aniHeroStack", "clipPlayer"), "aniHeroStack",
           {"Happy", "Normal"});
    States(board, Part(board, def.aniGift, "aniGift", "clipPlayer"), "aniGift", {"Idle", "Show"});
    Part(board, def.panelGift, "panelGift", nullptr);
    Part(board, def.panelGiftOld, "panelGiftOld", nullptr);
    Part(board, def.iconGift, "iconGift", "image");
    Part(board, def.iconGiftOld, "iconGiftOld", "image");
    Part(board, def.textTitleGift, "textTitleGift", "text");
    Part(board, def.textInfoGift, "textInfoGift", "text");
    Part(board, def.textTitleGiftOld, "textTitleGiftOld", "text");
    Part(board, def.textInfoGiftOld, "textInfoGiftOld", "text");
    Part(board, def.effectCoinDrop, "effectCoinDrop", "coinDrop");
    Guide(board, Part(board, def.guideBuilding, "guideBuilding", nullptr));
    // Nothing to check when listClothes was left out; otherwise each entry must have the "clothes"
    // component that Wire fetches as a ClotheManager.
    for (std::size_t i = 0; i < def.listClothes.size(); ++i)
        Part(board, def.listClothes[i], "listClothes/" + std::to_string(i), "clothes");
    StackEvents(l, board, def);
}

// Leaves the pointers to other parts at null; they are filled in by Wire.
void Build(const BuildContext&, const ScoreBoardDef& def, engine::SceneObject& object) {
    auto& board = object.AddComponent<ScoreBoardManager>();
    board.defaultGift = def.defaultGift;
    board.mysteryGift = def.mysteryGift;
    board.clothesGift = def.clothesGift;
    board.slotMachineGift = def.slotMachineGift;
    board.listNameClothes = def.listNameClothes;
    board.listInfoClothes = def.listInfoClothes;
}

template <class T>
T* Get(const BuildContext& b, engine::SceneObject& o, const ObjectDef& object,
       const std::string& path, const char* field) {
    // Resolves the path from the board's object and hands back the wanted component. The object
    // found is dereferenced at once, so a path that Across does not check must not be passed here.
    engine::SceneObject* found = b.Resolve(o, path, object, std::string("/scoreBoard/") + field);
    return found->GetComponent<T>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const ScoreBoardDef& def,
          engine::SceneObject& o) {
    // The component comes from Build, which therefore has to run before Wire on the same object.
    auto& board = *o.GetComponent<ScoreBoardManager>();
    const auto at = [&](const std::string& path, const char* field) {
        return b.Resolve(o, path, object, std::string("/scoreBoard/") + field);
    };
    board.heroFollowStack = Get<FollowStack>(b, o, object, def.heroFollowStack, "heroFollowStack");
    // The order of the paths is kept, because the index in a SetFollowStack event counts along
    // this list: index 0 is the first path in the content.
    for (const std::string& path : def.listPointStack)
        board.listPointStack.push_back(at(path, "listPointStack"));
    board.aniHeroStack = Get<engine::ClipPlayer>(b, o, object, def.aniHeroStack, "aniHeroStack");
    board.aniGift = Get<engine::ClipPlayer>(b, o, object, def.aniGift, "aniGift");
    board.panelGift = at(def.panelGift, "panelGift");
    board.panelGiftOld = at(def.panelGiftOld, "panelGiftOld");
    board.iconGift = Get<engine::Image>(b, o, object, def.iconGift, "iconGift");
    board.iconGiftOld = Get<engine::Image>(b, o, object, def.iconGiftOld, "iconGiftOld");
    board.textTitleGift = Get<engine::Text>(b, o, object, def.textTitleGift, "textTitleGift");
    board.textInfoGift = Get<engine::Text>(b, o, object, def.textInfoGift, "textInfoGift");
    board.textTitleGiftOld =
        Get<engine::Text>(b, o, object, def.textTitleGiftOld, "textTitleGiftOld");
    board.textInfoGiftOld = Get<engine::Text>(b, o, object, def.textInfoGiftOld, "textInfoGiftOld");
    board.effectCoinDrop = Get<CoinDrop>(b, o, object, def.effectCoinDrop, "effectCoinDrop");
    board.guideBuilding = at(def.guideBuilding, "guideBuilding");
    for (const std::string& path : def.listClothes)
        board.listClothes.push_back(Get<ClotheManager>(b, o, object, path, "listClothes"));
}

} // namespace

ComponentEntry ScoreBoardManagerContent() {
    // The key must stay the same as the "/scoreBoard/" prefix used in the error locations above,
    // or those would point to an entry that does not exist.
    return MakeEntry<ScoreBoardDef>({.key = "scoreBoard",
                                     .spaces = Spaces::Ui,
                                     .read = Read,
                                     .check = Check,
                                     .across = Across,
                                     .build = Build,
                                     .wire = Wire,
                                     .operations = &ScoreBoardManager::RegisterOperations});
}

} // namespace game
