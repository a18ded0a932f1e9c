#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentLookup.h"
#include "game/scoring/FollowStack.h"

namespace game {

namespace {

// The score board's hero figure (FollowStack), key "followStack".
struct FollowStackDef {
    std::string pointFollow; // root path ("UIRoot/scoreTab/ScoreBoard/Ladder/Point0")
};

FollowStackDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"pointFollow"});
    return {r.Path(r.Required(json, at, "pointFollow"), at / "pointFollow")};
}

// The figure glides from its first frame on, so the point must be there from the start.
void Across(const ContentLookup& l, const ObjectDef& object, const FollowStackDef& def) {
    if (!l.Find(def.pointFollow))
        l.Fail(object, "/components/followStack/pointFollow",
               "no object at \"" + def.pointFollow + "\"");
}

void Build(const BuildContext&, const FollowStackDef&, engine::SceneObject& object) {
    object.AddComponent<FollowStack>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const FollowStackDef& def,
          engine::SceneObject& o) {
    o.GetComponent<FollowStack>()->pointFollow =
        b.Resolve(o, "/" + def.pointFollow, object, "/followStack/pointFollow");
}

} // namespace

ComponentEntry FollowStackContent() {
    return MakeEntry<FollowStackDef>({.key = "followStack",
                                      .spaces = Spaces::Ui,
                                      .read = Read,
                                      .across = Across,
                                      .build = Build,
                                      .wire = Wire});
}

} // namespace game
