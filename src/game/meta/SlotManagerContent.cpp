/*
 * Turns a "slotManager" entry of the content into a reel. Read checks the values within the entry,
 * Across the reel's children, clips and the objects it refers to. Build then copies the plain
 * values, and Wire sets the pointers to the machine and to the reels it copies from. Paths to
 * other objects are root paths here, since the machine and the other reels lie outside the reel's
 * own tree.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentError.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/ImageContent.h"
#include "game/meta/SlotContentChecks.h"
#include "game/meta/SlotMachineManager.h"
#include "game/meta/SlotManager.h"

#include <cstdint>
#include <string>
#include <vector>

namespace game {

namespace {

// Upper limit for maxRound in content. The machine cannot close while a reel turns, so the number
// of rotations has to stay bounded.
constexpr int kMaxRounds = 1000;

// One reel (SlotManager), key "slotManager".
struct SlotManagerDef {
    std::string myMachine; // root path ("UIRoot/slotMachine")
    std::vector<engine::SpriteId> listItem;
    std::int32_t indexItem = 0;
    std::int32_t maxRound = 3;
    std::vector<std::string> listSlotPrevious; // root paths
};

// The sprites are read before indexItem because their count sets its range. The sprite list and
// myMachine are required; the other fields keep the struct's defaults when absent.
SlotManagerDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"myMachine", "listItem", "indexItem", "maxRound", "listSlotPrevious"});
    SlotManagerDef def;
    def.myMachine = r.Path(r.Required(json, at, "myMachine"), at / "myMachine");
    const JsonPointer listAt = at / "listItem";
    const Json& list = r.Array(r.Required(json, at, "listItem"), listAt);
    if (list.empty())
        r.Fail(listAt, "expected at least one sprite id");
    for (std::size_t i = 0; i < list.size(); ++i)
        def.listItem.push_back(r.SpriteId(list[i], listAt / i));
    // Four sprites allow indexItem from -1, no symbol, to 3. The list is not empty at this point,
    // so the default of 0 is a valid index too.
    const int last = static_cast<int>(def.listItem.size()) - 1;
    if (const Json* v = JsonReader::Optional(json, "indexItem"))
        def.indexItem = r.Int(*v, at / "indexItem", -1, last);
    if (const Json* v = JsonReader::Optional(json, "maxRound"))
        def.maxRound = r.Int(*v, at / "maxRound", 1, kMaxRounds);
    // Left out, the list stays empty and the reel draws a random symbol instead of copying one.
    if (const Json* v = JsonReader::Optional(json, "listSlotPrevious"))
        def.listSlotPrevious = r.Paths(*v, at / "listSlotPrevious");
    return def;
}

// A spin ends only when every reel's "Rotate" keeps turning and reports each rotation, result
// first; a reel that never stops would leave the machine unable to close.
void CheckRotate(const ContentLookup& lookup, const ObjectDef& object) {
    const std::string& clipName = slot::RequireState(lookup, object, "Rotate", "a reel");
    slot::RequireState(lookup, object, "Stop", "a reel");
    const engine::AnimationClip& clip = *lookup.content().clips.at(clipName);
    // Positions of the first event of each kind, -1 while none is found. Later repeats are not
    // looked at.
    int result = -1, stop = -1;
    for (std::size_t i = 0; i < clip.events.size(); ++i) {
        if (clip.events[i].operation == "RandomResult" && result < 0)
            result = static_cast<int>(i);
        if (clip.events[i].operation == "CheckStop" && stop < 0)
            stop = static_cast<int>(i);
    }
    // A missing CheckStop is caught by the last comparison, as -1 is below any position found. The
    // order matters most with maxRound 1: if CheckStop came first, it would count to 1 and report,
    // and RandomResult would then see 1 + 1 and draw nothing.
    if (!clip.loop || result < 0 || stop < result)
        throw ContentError("clips.json: /" + clipName +
                           ": a reel's \"Rotate\" must loop and call RandomResult and then "
                           "CheckStop as events");
}

void Across(const ContentLookup& lookup, const ObjectDef& object, const SlotManagerDef& def) {
    if (object.children.empty())
        ContentLookup::Fail(object, "/children",
                            "a reel needs its symbols as children (child 0 on the pay line)");
    // ShowOn passes over a child without an image, so such a child would silently show no symbol.
    for (const ObjectDef& child : object.children)
        if (!child.Has<ImageDef>())
            ContentLookup::Fail(child, "/components",
                                "every child of a reel shows a symbol (expected an image)");
    CheckRotate(lookup, object);
    slot::RequireAt(lookup, object, def.myMachine, "slotMachine", "/slotManager/myMachine",
                    "a slot machine (slotMachine)");
    // Each source is checked on its own, with its index in the field, so the error points at the
    // entry that is wrong.
    for (std::size_t i = 0; i < def.listSlotPrevious.size(); ++i)
        slot::RequireAt(lookup, object, def.listSlotPrevious[i], "slotManager",
                        "/slotManager/listSlotPrevious/" + std::to_string(i),
                        "a reel (slotManager)");
}

// The references wait for Wire, which looks them up as components on other built objects.
void Build(const BuildContext&, const SlotManagerDef& def, engine::SceneObject& object) {
    auto& reel = object.AddComponent<SlotManager>();
    reel.listItem = def.listItem;
    reel.indexItem = def.indexItem;
    reel.maxRound = def.maxRound;
}

// Takes a root path as written in the content, such as "UIRoot/slotMachine", and adds the slash
// that makes it resolve from the root instead of from this reel. An object that is not found gives
// null.
template <class T>
T* PartAt(const BuildContext& b, engine::SceneObject& o, const ObjectDef& object,
          const std::string& path, const std::string& field) {
    engine::SceneObject* at = b.Resolve(o, "/" + path, object, field);
    return at ? at->GetComponent<T>() : nullptr;
}

void Wire(const BuildContext& b, const ObjectDef& object, const SlotManagerDef& def,
          engine::SceneObject& o) {
    auto& reel = *o.GetComponent<SlotManager>();
    reel.myMachine =
        PartAt<SlotMachineManager>(b, o, object, def.myMachine, "/slotManager/myMachine");
    // Entries keep their order and are added even when null; RandomResult tests the one it picks.
    for (const std::string& path : def.listSlotPrevious)
        reel.listSlotPrevious.push_back(
            PartAt<SlotManager>(b, o, object, path, "/slotManager/listSlotPrevious"));
}

} // namespace

// The key is repeated as text in both content checks, the machine's for its reel lists and this
// one's for listSlotPrevious, so a change has to reach them all.
ComponentEntry SlotManagerContent() {
    return MakeEntry<SlotManagerDef>({.key = "slotManager",
                                      .spaces = Spaces::Ui,
                                      .read = Read,
                                      .across = Across,
                                      .build = Build,
                                      .wire = Wire,
                                      .operations = &SlotManager::RegisterOperations});
}

} // namespace game
