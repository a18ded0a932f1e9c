/*
 * Loads the "coinDrop" block into a CoinDrop component and checks that its coins can be dropped
 * again and again. Read takes the coin paths, and Across finds each coin and inspects the clip of
 * its default state. Build adds an empty shower, and Wire fills its list with the resolved coins.
 */
#include "engine/anim/AnimationClip.h"
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/Content.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/ClipPlayerContent.h"
#include "game/scoring/CoinDrop.h"

#include <algorithm>

namespace game {

namespace {

// The score board's coin shower (CoinDrop), key "coinDrop".
struct CoinDropDef {
    std::vector<std::string> listCoins; // local paths
};

CoinDropDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"listCoins"});
    return {r.Paths(r.Required(json, at, "listCoins"), at / "listCoins")};
}

// Whether the clip's last pose switches its own object off.
bool SwitchesOff(const engine::AnimationClip& clip) {
    // An empty target stands for the clip's own object, and a value under 0.5 counts as off. The
    // last key must also sit at the clip's end or later: in a clip of length 1, a final 0 at time
    // 1 passes, but one at 0.8 does not.
    return std::any_of(clip.tracks.begin(), clip.tracks.end(), [&](const auto& track) {
        return track.target.empty() && track.property == engine::AnimatedProperty::Active &&
               !track.keys.empty() && track.keys.back().time >= clip.length &&
               track.keys.back().value < 0.5f;
    });
}

// A coin that did not fall when switched on, or never switched itself off, would stay on the
// board or stop the shower for good: each plays a fall by default that ends switching it off.
void Across(const ContentLookup& l, const ObjectDef& object, const CoinDropDef& def) {
    // The paths are local, but the clips are read from the lookup's content, which is passed to
    // this step.
    for (std::size_t i = 0; i < def.listCoins.size(); ++i) {
        const std::string field = "/coinDrop/listCoins/" + std::to_string(i);
        const ObjectDef* coin = ComponentReader::Below(object, def.listCoins[i], field);
        // The code below uses coin unchecked, so a null has to be reported here.
        if (!coin)
            ComponentReader::FailAt(object, field, "expected a path below the shower");
        const ClipPlayerDef* clips = coin->Find<ClipPlayerDef>();
        // This stays null when the coin has no clip player, no default state, or no state of that
        // name. All three cases end in the same error as a clip that leaves the coin on.
        const engine::AnimationClip* fall = nullptr;
        if (clips && !clips->defaultState.empty())
            for (const auto& [state, clip] : clips->states)
                if (state == clips->defaultState)
                    fall = l.content().clips.at(clip).get();
        if (!fall || !SwitchesOff(*fall))
            ComponentReader::FailAt(object, field,
                                    "\"" + def.listCoins[i] +
                                        "\" needs a clipPlayer whose defaultState (its fall) ends "
                                        "by switching the coin off");
    }
}

void Build(const BuildContext&, const CoinDropDef&, engine::SceneObject& object) {
    object.AddComponent<CoinDrop>();
}

void Wire(const BuildContext& b, const ObjectDef& object, const CoinDropDef& def,
          engine::SceneObject& o) {
    // Build must have added the component first, as it is used unchecked here. The coin paths are
    // local, so no leading slash is put before them.
    auto& shower = *o.GetComponent<CoinDrop>();
    for (const std::string& path : def.listCoins)
        shower.listCoins.push_back(b.Resolve(o, path, object, "/coinDrop/listCoins"));
}

} // namespace

ComponentEntry CoinDropContent() {
    return MakeEntry<CoinDropDef>({.key = "coinDrop",
                                   .spaces = Spaces::Ui,
                                   .read = Read,
                                   .across = Across,
                                   .build = Build,
                                   .wire = Wire,
                                   .operations = &CoinDrop::RegisterOperations});
}

} // namespace game
