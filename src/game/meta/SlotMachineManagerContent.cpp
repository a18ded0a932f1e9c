/*
 * Turns the "slotMachine" entry of the content into a wired SlotMachineManager. Read takes the
 * paths from the JSON, Across checks them against the rest of the content, Build adds the
 * component and Wire fills in its pointers. The checks stand in for conditions the running machine
 * relies on without testing: three reels per set, spin buttons bound to this machine, a close
 * control and a "Hide" clip that ends switched off.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/anim/ClipPlayer.h"
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentError.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/ButtonContent.h"
#include "game/meta/SlotContentChecks.h"
#include "game/meta/SlotMachineManager.h"
#include "game/meta/SlotManager.h"

#include <set>
#include <string>
#include <vector>

namespace game {

namespace {

// Every spin is evaluated when its third reel stops, and the machine closes only then.
constexpr std::size_t kReels = 3;

// The slot machine (SlotMachineManager), key "slotMachine"; every path is local to its object.
struct SlotMachineDef {
    std::string aniVault;
    std::string butSpinNormal;
    std::string butSpinPremium;
    std::string slotsNormal;
    std::string slotsPremium;
    std::vector<std::string> listSlotNormal;
    std::vector<std::string> listSlotPremium;
};

// Every field is required. The two loops pair each JSON name with its member, so a new path field
// needs an entry in the name list, in the struct and in one of the loops.
SlotMachineDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at,
             {"aniVault", "butSpinNormal", "butSpinPremium", "slotsNormal", "slotsPremium",
              "listSlotNormal", "listSlotPremium"});
    SlotMachineDef def;
    for (auto [name, field] : {std::pair{"aniVault", &def.aniVault},
                               {"butSpinNormal", &def.butSpinNormal},
                               {"butSpinPremium", &def.butSpinPremium},
                               {"slotsNormal", &def.slotsNormal},
                               {"slotsPremium", &def.slotsPremium}})
        *field = r.Path(r.Required(json, at, name), at / name);
    for (auto [name, field] : {std::pair{"listSlotNormal", &def.listSlotNormal},
                               {"listSlotPremium", &def.listSlotPremium}}) {
        *field = r.Paths(r.Required(json, at, name), at / name);
        // With two reels countDoneSlot would end a spin at 2, and HideMachine, which waits for 3,
        // would refuse from then on.
        if (field->size() != kReels)
            r.Fail(at / name, "expected three reels");
    }
    return def;
}

// Finds the object a machine-relative path names. A leading slash marks a root path and is
// refused, because it could lead to an object outside the machine. The field goes along only to
// place the error.
const ObjectDef& Local(const ObjectDef& object, const std::string& path, const std::string& field) {
    if (path.starts_with('/'))
        ComponentReader::FailAt(object, field,
                                "expected a path below the machine, not \"" + path + "\"");
    return *ComponentReader::Below(object, path, field);
}

// Nothing else ever hides the machine: its "Hide" must leave it off.
bool SwitchesOff(const engine::AnimationClip& clip) {
    for (const engine::AnimationTrack& track : clip.tracks)
        if (track.target.empty() && track.property == engine::AnimatedProperty::Active &&
            !track.keys.empty() && track.keys.back().time >= clip.length &&
            track.keys.back().value < 0.5f)
            return true;
    return false;
}

// Gathers the operations that buttons in this tree, the object itself included, call on the given
// machine. Buttons aimed at another target are left out, so they cannot satisfy the check for a
// close control.
void Offered(const ObjectDef& object, const std::string& machine, std::set<std::string>& ops) {
    if (const ButtonDef* button = object.Find<ButtonDef>(); button && button->target == machine)
        ops.insert(button->op);
    for (const ObjectDef& child : object.children)
        Offered(child, machine, ops);
}

// The spin controls call their own operation on this machine.
void SpinControl(const ObjectDef& object, const std::string& path, const std::string& field,
                 const std::string& machine, const char* op) {
    const ObjectDef& control = Local(object, path, field);
    const ButtonDef* button = control.Find<ButtonDef>();
    if (!button || button->op != op || button->target != machine)
        ComponentReader::FailAt(object, field,
                                "\"" + path + "\" must be a button bound to \"" + op +
                                    "\" with the target \"" + machine + "\"");
}

// The machine's root path: buttons name their target by it.
std::string MachinePath(const ContentLookup& lookup, const ObjectDef& object) {
    const ObjectDef& ui = lookup.content().uiRoot;
    std::string found;
    // The lambda receives itself as a parameter because it cannot name itself for the recursion.
    // Objects are matched by address, not by name, so the caller has to pass the very ObjectDef
    // that sits in the UI tree, not a copy.
    auto walk = [&](auto& self, const ObjectDef& at, const std::string& path) -> void {
        if (&at == &object)
            found = path;
        for (const ObjectDef& child : at.children)
            self(self, child, path + "/" + child.name);
    };
    // The path starts with the root's own name and no slash, as in "UIRoot/slotMachine", which is
    // the form button targets are compared with.
    walk(walk, ui, ui.name);
    return found;
}

// Runs over the whole content rather than one JSON entry, since clips, buttons and reels are
// defined elsewhere. Nothing is stored; Wire resolves the same paths again on the built objects.
void Across(const ContentLookup& lookup, const ObjectDef& object, const SlotMachineDef& def) {
    const std::string& hide = slot::RequireState(lookup, object, "Hide", "the slot machine");
    if (!SwitchesOff(*lookup.content().clips.at(hide)))
        throw ContentError("clips.json: /" + hide +
                           ": state \"Hide\" of the slot machine must end by switching it off "
                           "(expected an \"active\" track on \"\" with a key below 0.5 at the "
                           "clip's end)");
    // Spin and ChangeSlotSymbols play "Close" on the vault, and a winning pair plays "Open", so
    // both states are demanded here.
    const ObjectDef& vault = Local(object, def.aniVault, "/slotMachine/aniVault");
    slot::RequireState(lookup, vault, "Close", "the vault");
    slot::RequireState(lookup, vault, "Open", "the vault");
    const std::string machine = MachinePath(lookup, object);
    // The operation names must match those in SlotMachineManager::RegisterOperations. Swapped
    // bindings are refused as well: a normal control calling ClickSpinPremium would find the
    // premium control hidden and start nothing.
    SpinControl(object, def.butSpinNormal, "/slotMachine/butSpinNormal", machine,
                "ClickSpinNormal");
    SpinControl(object, def.butSpinPremium, "/slotMachine/butSpinPremium", machine,
                "ClickSpinPremium");
    // Called for the check alone; the object returned is not needed.
    Local(object, def.slotsNormal, "/slotMachine/slotsNormal");
    Local(object, def.slotsPremium, "/slotMachine/slotsPremium");
    for (auto [name, list] : {std::pair{"listSlotNormal", &def.listSlotNormal},
                              {"listSlotPremium", &def.listSlotPremium}})
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Carries the index, so a bad third reel is reported at
            // "/slotMachine/listSlotNormal/2".
            const std::string field = "/slotMachine/" + std::string(name) + "/" + std::to_string(i);
            if (!Local(object, (*list)[i], field).Has("slotManager"))
                ComponentReader::FailAt(object, field,
                                        "expected a reel (slotManager) at \"" + (*list)[i] + "\"");
        }
    std::set<std::string> offered;
    Offered(object, machine, offered);
    // The close button may sit anywhere in the machine's tree, as no field names it.
    if (!offered.contains("ClickClose"))
        ContentLookup::Fail(object, "",
                            "the slot machine has no control for \"ClickClose\" (expected a "
                            "button bound to it in its tree)");
}

// The definition holds nothing but paths, so there is no value to copy yet; the pointers are set
// in Wire.
void Build(const BuildContext&, const SlotMachineDef&, engine::SceneObject& object) {
    object.AddComponent<SlotMachineManager>();
}

// Needs the component that Build added. The paths resolve from the machine's own object and are
// passed as they are, unlike a reel's root paths, which get a leading slash.
void Wire(const BuildContext& b, const ObjectDef& object, const SlotMachineDef& def,
          engine::SceneObject& o) {
    auto& machine = *o.GetComponent<SlotMachineManager>();
    machine.aniVault = b.Resolve(o, def.aniVault, object, "/slotMachine/aniVault")
                           ->GetComponent<engine::ClipPlayer>();
    machine.butSpinNormal = b.Resolve(o, def.butSpinNormal, object, "/slotMachine/butSpinNormal");
    machine.butSpinPremium =
        b.Resolve(o, def.butSpinPremium, object, "/slotMachine/butSpinPremium");
    machine.slotsNormal = b.Resolve(o, def.slotsNormal, object, "/slotMachine/slotsNormal");
    machine.slotsPremium = b.Resolve(o, def.slotsPremium, object, "/slotMachine/slotsPremium");
    // The list order is kept, as WinningSymbol searches for the first pair in it.
    for (const std::string& path : def.listSlotNormal)
        machine.listSlotNormal.push_back(
            b.Resolve(o, path, object, "/slotMachine/listSlotNormal")->GetComponent<SlotManager>());
    for (const std::string& path : def.listSlotPremium)
        machine.listSlotPremium.push_back(b.Resolve(o, path, object, "/slotMachine/listSlotPremium")
                                              ->GetComponent<SlotManager>());
}

} // namespace

// The key is also the name a reel's content check looks for at its myMachine path, so it has to
// stay the same in both.
ComponentEntry SlotMachineManagerContent() {
    return MakeEntry<SlotMachineDef>({.key = "slotMachine",
                                      .spaces = Spaces::Ui,
                                      .read = Read,
                                      .across = Across,
                                      .build = Build,
                                      .wire = Wire,
                                      .operations = &SlotMachineManager::RegisterOperations});
}

} // namespace game
