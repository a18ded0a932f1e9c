/*
 * Turns the "playAreaInput" entry of an object's content into a PlayAreaInput. Read makes the
 * definition, Across looks up the hero's path in the content, Build adds the component with its
 * speed, and Wire fills in the hero. Wire fetches the component from the object, so Build must
 * come before it.
 */
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/hero/PlayAreaInput.h"
#include "game/hero/PlayerContent.h"
#include "game/hero/PlayerManager.h"

namespace game {

namespace {

// The pointer and keys that steer the hero (PlayAreaInput), key "playAreaInput".
struct PlayAreaInputDef {
    std::string myPlayer; // root path of the hero
    // Build always copies this value, so for built content this default applies and not the equal
    // one in PlayAreaInput.
    float keySpeed = 600;
};

PlayAreaInputDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"myPlayer", "keySpeed"});
    PlayAreaInputDef def;
    def.myPlayer = r.String(r.Required(json, at, "myPlayer"), at / "myPlayer");
    // Left out, the speed stays 600. The lower limit of 1 rules out 0, which would hold the finger
    // still, and negative values, which would reverse the arrows.
    if (const Json* v = JsonReader::Optional(json, "keySpeed"))
        def.keySpeed = r.FloatIn(*v, at / "keySpeed", 1, 100000);
    return def;
}

void Across(const ContentLookup& l, const ObjectDef& object, const PlayAreaInputDef& def) {
    HeroAt(l, object, "/playAreaInput/myPlayer", def.myPlayer);
}

void Build(const BuildContext&, const PlayAreaInputDef& def, engine::SceneObject& object) {
    // With myPlayer still null, Update returns early until Wire has run.
    object.AddComponent<PlayAreaInput>().keySpeed = def.keySpeed;
}

void Wire(const BuildContext& b, const ObjectDef& object, const PlayAreaInputDef& def,
          engine::SceneObject& o) {
    o.GetComponent<PlayAreaInput>()->myPlayer =
        b.Resolve(o, "/" + def.myPlayer, object, "/playAreaInput/myPlayer")
            ->GetComponent<PlayerManager>();
}

} // namespace

ComponentEntry PlayAreaInputContent() {
    // There is no check step: PlayAreaInput uses no other component of its own object.
    return MakeEntry<PlayAreaInputDef>({.key = "playAreaInput",
                                        .spaces = Spaces::World,
                                        .onlyInWorld = true,
                                        .read = Read,
                                        .across = Across,
                                        .build = Build,
                                        .wire = Wire});
}

} // namespace game
