/*
 * Loads the "changeLineIcon" block and links the relay to its score board. Read takes the board's
 * path, Check asks for a clip player on the relay's own object, and Across makes sure the path
 * leads to a score board. Build adds the component, and Wire stores the pointer to the board.
 */
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/ClipPlayerContent.h"
#include "game/scoring/ChangeLineIcon.h"
#include "game/scoring/ScoreBoardManager.h"

namespace game {

namespace {

// The score board's reveal relay (ChangeLineIcon), key "changeLineIcon".
struct ChangeLineIconDef {
    std::string myScoreManager; // root path of the board
};

ChangeLineIconDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"myScoreManager"});
    // The struct has a single field, so the braces fill myScoreManager directly.
    return {r.Path(r.Required(json, at, "myScoreManager"), at / "myScoreManager")};
}

// Only its object's own animation calls the relay.
void Check(const ComponentReader& r, const ObjectDef& object, const ChangeLineIconDef&,
           const JsonPointer& at) {
    if (!object.Has<ClipPlayerDef>())
        r.Fail(at, "expected a clipPlayer on this object, whose clip calls ChangeIconLevel");
}

void Across(const ContentLookup& l, const ObjectDef& object, const ChangeLineIconDef& def) {
    // A path that leads nowhere and an object without a score board end in the same error. Wire
    // relies on this, as it follows the resolved object without testing it.
    const ObjectDef* board = l.Find(def.myScoreManager);
    if (!board || !board->Has("scoreBoard"))
        l.Fail(object, "/components/changeLineIcon/myScoreManager",
               "expected a score board (components/scoreBoard) at \"" + def.myScoreManager + "\"");
}

void Build(const BuildContext&, const ChangeLineIconDef&, engine::SceneObject& object) {
    // There is no plain value to copy: the only field is a reference, which is left to Wire.
    object.AddComponent<ChangeLineIcon>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const ChangeLineIconDef& def,
          engine::SceneObject& o) {
    // The pointer kept is to the board's ScoreBoardManager, not to the object that carries it.
    o.GetComponent<ChangeLineIcon>()->myScoreManager =
        b.Resolve(o, "/" + def.myScoreManager, object, "/changeLineIcon/myScoreManager")
            ->GetComponent<ScoreBoardManager>();
}

} // namespace

ComponentEntry ChangeLineIconContent() {
    // The operations member passes on the registration of "ChangeIconLevel", the name the clip
    // calls.
    return MakeEntry<ChangeLineIconDef>({.key = "changeLineIcon",
                                         .spaces = Spaces::Ui,
                                         .read = Read,
                                         .check = Check,
                                         .across = Across,
                                         .build = Build,
                                         .wire = Wire,
                                         .operations = &ChangeLineIcon::RegisterOperations});
}

} // namespace game
