/*
 * Reads an "adController" entry into a plain definition and builds an AdController from it. Values
 * are checked while reading, where the JSON position is known for an error, so Build only copies
 * them. The copy has to happen before the controller's Start, which takes its ad unit and
 * `blockAds` from these fields.
 */
#include "engine/core/SceneObject.h"
#include "game/ads/AdController.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"

namespace game {

namespace {

// The rewarded-video controller (AdController), key "adController".
struct AdControllerDef {
    std::string rewardAndroid;
    std::string rewardIOS;
    bool blockAds = false;
};

// An ad unit is an opaque word of the provider's: letters, digits and a few marks, no spaces.
std::string AdUnit(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    const std::string& unit = r.String(json, at);
    constexpr std::size_t kMaxAdUnit = 200;
    // The length is tested along with the characters, and letters outside ASCII are refused.
    const bool plain = !unit.empty() && unit.size() <= kMaxAdUnit &&
                       unit.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ"
                                              "0123456789-_/.:~") == std::string::npos;
    if (!plain)
        r.Fail(at, "expected an ad unit: 1 to 200 letters, digits or - _ / . : ~");
    return unit;
}

AdControllerDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"rewardAndroid", "rewardIOS", "blockAds"});
    AdControllerDef def;
    def.rewardAndroid = AdUnit(r, r.Required(json, at, "rewardAndroid"), at / "rewardAndroid");
    // A missing `rewardIOS` stays an empty string, but one that is present must pass the same
    // check as `rewardAndroid`, so it cannot be written as "".
    if (const Json* v = JsonReader::Optional(json, "rewardIOS"))
        def.rewardIOS = AdUnit(r, *v, at / "rewardIOS");
    if (const Json* v = JsonReader::Optional(json, "blockAds"))
        def.blockAds = r.Bool(*v, at / "blockAds");
    return def;
}

void Build(const BuildContext&, const AdControllerDef& def, engine::SceneObject& object) {
    // Taken before the component is added, because AdController::OnCreate destroys the object when
    // another controller already exists. `ads` must not be touched after that, and this reference
    // is how Build finds out.
    const engine::ObjectRef alive = object.Ref();
    auto& ads = object.AddComponent<AdController>();
    // A second controller (another scene of the same game) removes its own object at once.
    if (!alive)
        return;
    ads.rewardAndroid = def.rewardAndroid;
    ads.rewardIOS = def.rewardIOS;
    ads.blockAds = def.blockAds;
}

} // namespace

ComponentEntry AdControllerContent() {
    return MakeEntry<AdControllerDef>({.key = "adController",
                                       .spaces = Spaces::World,
                                       .onlyInWorld = true,
                                       .read = Read,
                                       .build = Build,
                                       .operations = &AdController::RegisterOperations});
}

} // namespace game
