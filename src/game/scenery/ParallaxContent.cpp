/*
 * Loads the "parallax" block into a Parallax component. Read parses the fields, Check asks for a
 * sprite on the same object, and Tree and Across look up the variant paths and the camera path.
 * Build then adds the component with its factor, and Wire fills in the pointers to the camera and
 * the variants.
 */
#include "engine/core/SceneObject.h"
#include "game/content/BuildContext.h"
#include "game/content/ComponentReader.h"
#include "game/content/ContentData.h"
#include "game/content/ContentLookup.h"
#include "game/content/engine/SpriteContent.h"
#include "game/scenery/Parallax.h"

#include <vector>

namespace game {

namespace {

// A scenery layer that moves with the camera (Parallax), key "parallax"; it draws with its
// own sprite.
struct ParallaxDef {
    std::string cam; // root path
    float parallaxEffect = 0;
    std::vector<std::string> listContent; // local paths of the variants
};

ParallaxDef Read(const ComponentReader& r, const Json& json, const JsonPointer& at) {
    r.Fields(json, at, {"cam", "parallaxEffect", "listContent"});
    ParallaxDef def;
    def.cam = r.String(r.Required(json, at, "cam"), at / "cam");
    // Between 0 and 1, the factor 1 - parallaxEffect in Parallax::Update also stays between 0 and
    // 1, so the travel never runs against the camera's movement.
    def.parallaxEffect =
        r.FloatIn(r.Required(json, at, "parallaxEffect"), at / "parallaxEffect", 0, 1);
    // Variants are optional: with an empty list RandomContent returns at once, and the layer wraps
    // without changing its look.
    if (const Json* v = JsonReader::Optional(json, "listContent"))
        def.listContent = r.Paths(*v, at / "listContent");
    return def;
}

void Check(const ComponentReader& r, const ObjectDef& object, const ParallaxDef&,
           const JsonPointer& at) {
    // Parallax::OnCreate measures the wrap span from this sprite. Without one the length would
    // stay 0, and Update would pick a new variant whenever the travel differed from startpos, not
    // once per span.
    if (!object.Has<SpriteRendererDef>())
        r.Fail(at, "expected a sprite on this object (components/sprite)");
}

void Tree(const ComponentReader&, const ObjectDef& object, const ParallaxDef& def) {
    // Only the lookup itself matters here; the object it returns needs no particular component.
    for (std::size_t i = 0; i < def.listContent.size(); ++i)
        ComponentReader::Below(object, def.listContent[i],
                               "/parallax/listContent/" + std::to_string(i));
}

void Across(const ContentLookup& l, const ObjectDef& object, const ParallaxDef& def) {
    l.Root(object, "/parallax/cam", def.cam);
}

void Build(const BuildContext&, const ParallaxDef& def, engine::SceneObject& object) {
    object.AddComponent<Parallax>().parallaxEffect = def.parallaxEffect;
}

void Wire(const BuildContext& b, const ObjectDef& object, const ParallaxDef& def,
          engine::SceneObject& o) {
    auto* layer = o.GetComponent<Parallax>();
    // The camera is looked up from the root, with the slash added here ("camera" becomes
    // "/camera"), while the variants below are looked up by their paths as written, from this
    // object.
    layer->cam = b.Resolve(o, "/" + def.cam, object, "/parallax/cam");
    for (const std::string& path : def.listContent)
        layer->listContent.push_back(b.Resolve(o, path, object, "/parallax/listContent"));
}

} // namespace

ComponentEntry ParallaxContent() {
    return MakeEntry<ParallaxDef>({.key = "parallax",
                                   .spaces = Spaces::World,
                                   .onlyInWorld = true,
                                   .read = Read,
                                   .check = Check,
                                   .tree = Tree,
                                   .across = Across,
                                   .build = Build,
                                   .wire = Wire});
}

} // namespace game
