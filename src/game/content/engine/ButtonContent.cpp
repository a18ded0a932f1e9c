/*
 * Turns the JSON of a button into a ButtonDef and the def into an engine::Button whose operation
 * is bound to a live component. The work is split by what each step can see: Read checks one
 * component's own fields, Across checks the target path against the whole content, Build adds the
 * control, and Settle binds it. The target is stored as a path and looked up again in Settle.
 * ButtonContent hands the four steps over as one entry.
 */
#include "game/content/engine/ButtonContent.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Button.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentError.h"
#include "game/content/ContentLookup.h"

#include <limits>

namespace game {

namespace {

// The JSON type picks the type of the argument: "x" gives a string, 3 an int and 3.0 a float. Fail
// has to end the call, since no value is returned after it.
engine::OpArg Arg(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    if (json.is_string())
        return json.get<std::string>();
    // Must come before is_number, which is true for integers too and would turn 3 into a float.
    if (json.is_number_integer())
        return r.Int(json, at, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (json.is_number())
        return r.Float(json, at);
    r.Fail(at, "expected a number or a string");
}

ButtonDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"op", "target", "arg", "interactable"});
    ButtonDef def;
    def.op = r.String(r.Required(json, at, "op"), at / "op");
    // Shows only that the name is registered somewhere; whether the target answers it is found out
    // in Settle.
    if (!r.operations().Knows(def.op))
        r.Fail(at / "op", "no operation named \"" + def.op + "\" is registered");
    if (const Json* v = JsonReader::Optional(json, "target")) {
        def.target = r.String(*v, at / "target");
        // An empty target already means the hub, so a written "" is refused; leave the key out to
        // name the hub.
        if (def.target.empty())
            r.Fail(at / "target", "expected an object path such as \"UIRoot/slotMachine\"");
    }
    if (const Json* v = JsonReader::Optional(json, "arg"))
        def.arg = Arg(r, *v, at / "arg");
    if (const Json* v = JsonReader::Optional(json, "interactable"))
        def.interactable = r.Bool(*v, at / "interactable");
    return def;
}

// The hub is matched by its name, apart from the lookup of objects, just as TargetOf does later.
void Across(const ContentLookup& l, const ObjectDef& object, const ButtonDef& def) {
    if (!def.target.empty() && def.target != l.content().hub.name && !l.Find(def.target))
        l.Fail(object, "/components/button/target", "no object at \"" + def.target + "\"");
}

void Build(const BuildContext&, const ButtonDef& def, engine::SceneObject& object) {
    object.AddComponent<engine::Button>().SetInteractable(def.interactable);
}

// The component of the target object that answers the operation, or null.
engine::Component* TargetOf(const BuildContext& b, const ButtonDef& def) {
    const auto& ops = b.operations();
    if (def.target.empty() || def.target == b.hubName())
        return ops.Find(b.hub(), def.op) ? &b.hub() : nullptr;
    engine::SceneObject* object = b.Find(def.target);
    if (!object)
        return nullptr;
    // The first component that answers wins, so the order of components matters when two of them
    // know the same operation.
    for (const auto& component : object->components())
        if (ops.Find(*component, def.op))
            return component.get();
    return nullptr;
}

// Bound once every object exists and is awake, as the targets may be anywhere.
void Settle(const BuildContext& b, const ObjectDef& object, const ButtonDef& def,
            engine::SceneObject& built) {
    engine::Component* target = TargetOf(b, def);
    if (!target) {
        const std::string who = def.target.empty() ? b.hubName() : def.target;
        throw ContentError(object.where + "/components/button/op: no component of \"" + who +
                           "\" answers the operation \"" + def.op + "\"");
    }
    // The Button is used without a null test because Build has already added it to this object.
    built.GetComponent<engine::Button>()->Bind(*target, def.op, def.arg);
}

} // namespace

ComponentEntry ButtonContent() {
    return MakeEntry<ButtonDef>({.key = "button",
                                 .spaces = Spaces::Ui,
                                 .read = Read,
                                 .across = Across,
                                 .build = Build,
                                 .settle = Settle});
}

} // namespace game
