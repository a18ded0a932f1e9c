// The game's own components of world objects: the hero and its play area, clothing parts, the
// camera's follower, the shadow, the scenery layers and swappers, and the moving items of
// pieces. Cross-tree references (a follower, the camera of a layer) are checked once the whole
// world is read (ContentCheck); paths inside an object's own tree are checked here.

#include "game/content/ContentError.h"
#include "game/content/HeroFields.h"
#include "game/content/ObjectReader.h"

#include <string_view>

namespace game {

namespace {

// Shared ceiling for jump durations, the magnet time, waypoint times and the rotation time. The
// error text for a jump's speed spells out 3600, so change both together.
constexpr float kMaxSeconds = 3600;
// Limits the jump heights and the camera's offsetFlying. The error text for a jump's distance
// repeats the number.
constexpr float kMaxJump = 1000;
// The exact length of a clothing part's sprite list, one sprite per outfit.
constexpr std::size_t kOutfits = 6;
// The exact length of an enviroment's sprite list, one sprite per theme.
constexpr std::size_t kThemes = 3;

// The object at a path below `from` ("Head/Hair"), or null.
const ObjectDef* Below(const ObjectDef& from, const std::string& path) {
    const ObjectDef* at = &from;
    std::size_t begin = 0;
    // Takes one segment per pass. For "Head/Hair" (size 9) the first pass cuts "Head" and sets
    // begin to 5, the second cuts "Hair" and sets begin to 10, which ends the loop. Because the
    // test is <=, an empty path or a trailing '/' yields an empty segment, which matches only a
    // child with an empty name.
    while (at && begin <= path.size()) {
        // The last segment has no '/' after it, so find gives npos; the clamp to the size keeps
        // `end + 1` from wrapping around to 0.
        const std::size_t end = std::min(path.find('/', begin), path.size());
        const std::string segment = path.substr(begin, end - begin);
        const ObjectDef* next = nullptr;
        // The search does not stop at a match, so among children of the same name the last one is
        // taken.
        for (const ObjectDef& child : at->children)
            if (child.name == segment)
                next = &child;
        // A missing segment makes this null, which ends the loop and becomes the result.
        at = next;
        begin = end + 1;
    }
    return at;
}

// For checks on objects already read, where no JsonPointer to the place is at hand: the location
// is rebuilt from object.where. `below` is either empty, for the components as a whole, or starts
// with '/', as in "/bombFreeze".
[[noreturn]] void FailAt(const ObjectDef& object, const std::string& below,
                         const std::string& what) {
    throw ContentError(object.where + "/components" + below + ": " + what);
}

// The clips of audio.json must be in `known` before objects are read. The result is the reference
// that reader.String gave, so callers copy it into their definition.
const std::string& ClipId(const JsonReader& reader, const Content& known, const Json& json,
                          const JsonPointer& at) {
    const std::string& id = reader.String(json, at);
    if (!known.audioClips.contains(id))
        reader.Fail(at, "no audio clip named \"" + id + "\" in audio.json");
    return id;
}

// The effect templates by field; the names are checked against game.json's templates once the
// whole file is read.
void ReadEffects(const JsonReader& reader, const Json& json, const JsonPointer& at,
                 PlayerDef& def) {
    std::vector<std::string_view> names;
    for (const EffectField& field : EffectFields())
        names.push_back(field.name);
    reader.Fields(json, at, names);
    // Walks the keys that are present rather than the field table, so an effect left out gets no
    // entry in def.effects. The Fields call before it keeps unknown keys from being stored.
    for (const auto& [field, name] : json.items())
        def.effects[field] = reader.Name(name, at / field);
}

// The lists sit directly in the player's JSON, not in an object of their own. A field added to
// SoundListFields therefore also has to be added to the names that Player permits.
void ReadSounds(const JsonReader& reader, const Content& known, const Json& json,
                const JsonPointer& at, PlayerDef& def) {
    for (const SoundListField& field : SoundListFields()) {
        const Json* list = JsonReader::Optional(json, field.name);
        if (!list)
            continue;
        const JsonPointer listAt = at / field.name;
        reader.Array(*list, listAt);
        // Indexing the map creates the entry, so a list written as [] is stored empty, while a
        // list left out has no entry at all.
        std::vector<std::string>& ids = def.soundLists[field.name];
        for (std::size_t i = 0; i < list->size(); ++i)
            ids.push_back(ClipId(reader, known, (*list)[i], listAt / i));
    }
    if (const Json* v = JsonReader::Optional(json, "audioSaveMe"))
        def.audioSaveMe = ClipId(reader, known, *v, at / "audioSaveMe");
}

// The extinguisher defuses a bomb through its BombFreeze, which swaps its sprite and switches
// off its circle collider: a bomb without them could never be made harmless.
void CheckBomb(const ObjectDef& object) {
    // Only the tag makes a bombFreeze compulsory. The checks further down apply to any object that
    // has one, whatever its tag.
    if (object.tag == "Bomb" && !object.bombFreeze)
        FailAt(object, "",
               "a \"Bomb\" needs a bombFreeze (expected components/bombFreeze with its frozen "
               "sprite and fuse)");
    if (!object.bombFreeze)
        return;
    if (!object.sprite)
        FailAt(object, "/bombFreeze", "expected a sprite on this object (components/sprite)");
    // The test for a collider has to come first, since the shape is read through it.
    if (!object.collider || object.collider->shape != ColliderDef::Shape::Circle)
        FailAt(object, "/bombFreeze",
               "expected a circle collider on this object (components/collider)");
}

} // namespace

// The count must match exactly because the position in the list carries meaning: entry i belongs
// to outfit or theme i. A list of five for six outfits fails here rather than when the sixth is
// worn.
std::vector<engine::SpriteId> ObjectReader::SpriteIds(const Json& json, const JsonPointer& at,
                                                      std::size_t count) const {
    reader_.Array(json, at);
    if (json.size() != count)
        reader_.Fail(at, "expected " + std::to_string(count) + " sprite ids");
    std::vector<engine::SpriteId> ids;
    for (std::size_t i = 0; i < json.size(); ++i)
        ids.push_back(SpriteId(json[i], at / i));
    return ids;
}

// Refuses empty entries but accepts an empty list; a caller that needs at least one path checks
// that itself, as the enviroment does.
std::vector<std::string> ObjectReader::Paths(const Json& json, const JsonPointer& at) const {
    reader_.Array(json, at);
    std::vector<std::string> paths;
    for (std::size_t i = 0; i < json.size(); ++i) {
        paths.push_back(reader_.String(json[i], at / i));
        if (paths.back().empty())
            reader_.Fail(at / i, "expected an object path");
    }
    return paths;
}

// Only rig and jumps are required; the other fields keep the defaults of PlayerDef when left out.
// The rig and clothing paths are stored as text here and checked in CheckLocalPaths, which needs
// the object's children.
PlayerDef ObjectReader::Player(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at,
                   {"rig", "jumps", "listClothes", "sensMove", "maxRotate", "timeMagnet", "effects",
                    "audioStartFalling", "audioFalling", "audioFinish", "audioSaveMe"});
    PlayerDef def;
    const JsonPointer rigAt = at / "rig";
    const Json& rig = reader_.Required(json, at, "rig");
    std::vector<std::string_view> rigNames;
    for (const RigField& field : RigFields())
        rigNames.push_back(field.name);
    // Fields turns away names outside the rig table and Required in the loop turns away gaps, so
    // an accepted rig has exactly the table's fields. The jumps are read in the same way.
    reader_.Fields(rig, rigAt, rigNames);
    for (const RigField& field : RigFields()) {
        const std::string& path =
            reader_.String(reader_.Required(rig, rigAt, field.name), rigAt / field.name);
        if (path.empty())
            reader_.Fail(rigAt / field.name, "expected an object path");
        def.rig[field.name] = path;
    }
    const JsonPointer jumpsAt = at / "jumps";
    const Json& jumps = reader_.Required(json, at, "jumps");
    std::vector<std::string_view> jumpNames;
    for (const JumpField& field : JumpFields())
        jumpNames.push_back(field.name);
    reader_.Fields(jumps, jumpsAt, jumpNames);
    for (const JumpField& field : JumpFields()) {
        const JsonPointer k = jumpsAt / field.name;
        const Json& jump = reader_.Required(jumps, jumpsAt, field.name);
        reader_.Fields(jump, k, {"distance", "speed"});
        // A rise of no height or no duration would stall the chain of tweens.
        const float distance = reader_.Float(reader_.Required(jump, k, "distance"), k / "distance");
        // Written out by hand because the lower end is open: 0 is refused, while 1000 itself is
        // accepted.
        if (distance <= 0 || distance > kMaxJump)
            reader_.Fail(k / "distance", "expected a height above 0 and up to 1000");
        // Despite its name this is a duration in seconds, as the limit and the error text show, so
        // a larger value makes a slower rise.
        const float speed = reader_.Float(reader_.Required(jump, k, "speed"), k / "speed");
        if (speed <= 0 || speed > kMaxSeconds)
            reader_.Fail(k / "speed", "expected a duration in seconds above 0 and up to 3600");
        def.jumps[field.name] = JumpInfo(distance, speed);
    }
    if (const Json* v = JsonReader::Optional(json, "listClothes"))
        def.listClothes = Paths(*v, at / "listClothes");
    // The lower limit of 0.01 keeps the sensitivity above zero, so a drag cannot be scaled away to
    // nothing.
    if (const Json* v = JsonReader::Optional(json, "sensMove"))
        def.sensMove = reader_.FloatIn(*v, at / "sensMove", 0.01f, 100);
    if (const Json* v = JsonReader::Optional(json, "maxRotate"))
        def.maxRotate = reader_.FloatIn(*v, at / "maxRotate", 0, 180);
    if (const Json* v = JsonReader::Optional(json, "timeMagnet"))
        def.timeMagnet = reader_.FloatIn(*v, at / "timeMagnet", 0.01f, kMaxSeconds);
    if (const Json* v = JsonReader::Optional(json, "effects"))
        ReadEffects(reader_, *v, at / "effects", def);
    // Gets the whole player object and its own location, since the sound fields lie beside rig and
    // jumps.
    ReadSounds(reader_, known_, json, at, def);
    return def;
}

// Reads the waypoints in the order written, which is the order of the legs. Left out, isLoop stays
// true.
MoveItemsDef ObjectReader::MoveItems(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"listPath", "isLoop"});
    MoveItemsDef def;
    const JsonPointer listAt = at / "listPath";
    const Json& list = reader_.Array(reader_.Required(json, at, "listPath"), listAt);
    // Entry 0 is only the start: fewer than two waypoints make no leg to move along.
    if (list.size() < 2)
        reader_.Fail(listAt, "expected at least two waypoints");
    for (std::size_t i = 0; i < list.size(); ++i) {
        const JsonPointer p = listAt / i;
        reader_.Fields(list[i], p, {"target", "time"});
        MoveItemsDef::Waypoint point;
        // Only the form of the name is checked here. CheckWaypoints looks for the sibling, because
        // this method sees no object but its own JSON.
        point.target = reader_.Name(reader_.Required(list[i], p, "target"), p / "target");
        // The time is required for the starting entry as well, although no leg leads to it.
        point.time =
            reader_.FloatIn(reader_.Required(list[i], p, "time"), p / "time", 0.01f, kMaxSeconds);
        def.listPath.push_back(point);
    }
    if (const Json* v = JsonReader::Optional(json, "isLoop"))
        def.isLoop = reader_.Bool(*v, at / "isLoop");
    return def;
}

// Serves both checkItems and checkMagnet, which have the same single field. The path leads into
// another tree, so its target is not looked up here.
ContactRelayDef ObjectReader::ContactRelay(const Json& json, const JsonPointer& at) const {
    reader_.Fields(json, at, {"myPlayer"});
    return ContactRelayDef{reader_.String(reader_.Required(json, at, "myPlayer"), at / "myPlayer")};
}

// A component left out leaves its optional empty. The checks between components use
// object.collider and object.sprite, so both must have been read before this call; the order of
// keys in the JSON does not matter.
void ObjectReader::GameComponents(const Json& json, const JsonPointer& at,
                                  ObjectDef& object) const {
    if (const Json* c = JsonReader::Optional(json, "player"))
        object.player = Player(*c, at / "player");
    if (const Json* c = JsonReader::Optional(json, "playAreaInput")) {
        const JsonPointer p = at / "playAreaInput";
        reader_.Fields(*c, p, {"myPlayer", "keySpeed"});
        PlayAreaInputDef def;
        def.myPlayer = reader_.String(reader_.Required(*c, p, "myPlayer"), p / "myPlayer");
        if (const Json* v = JsonReader::Optional(*c, "keySpeed"))
            def.keySpeed = reader_.FloatIn(*v, p / "keySpeed", 1, 100000);
        // Stored only after its fields have passed, as with the other definitions built locally
        // here.
        object.playAreaInput = def;
    }
    if (const Json* c = JsonReader::Optional(json, "checkItems"))
        object.checkItems = ContactRelay(*c, at / "checkItems");
    if (const Json* c = JsonReader::Optional(json, "checkMagnet"))
        object.checkMagnet = ContactRelay(*c, at / "checkMagnet");
    // A relay without a collider would never see a contact.
    if ((object.checkItems || object.checkMagnet) && !object.collider)
        reader_.Fail(at / (object.checkItems ? "checkItems" : "checkMagnet"),
                     "expected a collider on this object (components/collider)");
    if (const Json* c = JsonReader::Optional(json, "clothes")) {
        const JsonPointer p = at / "clothes";
        reader_.Fields(*c, p, {"listClothes"});
        // The ids are read by index, so the content must list the outfits in the game's own order.
        object.clothes = ClothesDef{
            SpriteIds(reader_.Required(*c, p, "listClothes"), p / "listClothes", kOutfits)};
    }
    if (const Json* c = JsonReader::Optional(json, "cameraManager")) {
        const JsonPointer p = at / "cameraManager";
        reader_.Fields(*c, p, {"follower", "offsetFlying"});
        CameraManagerDef def;
        def.follower = reader_.String(reader_.Required(*c, p, "follower"), p / "follower");
        if (const Json* v = JsonReader::Optional(*c, "offsetFlying"))
            def.offsetFlying = reader_.FloatIn(*v, p / "offsetFlying", 0, kMaxJump);
        object.cameraManager = def;
    }
    if (const Json* c = JsonReader::Optional(json, "shadow")) {
        const JsonPointer p = at / "shadow";
        reader_.Fields(*c, p, {"follower", "range"});
        ShadowDef def;
        def.follower = reader_.String(reader_.Required(*c, p, "follower"), p / "follower");
        if (const Json* v = JsonReader::Optional(*c, "range")) {
            def.range = reader_.Vec2(*v, p / "range");
            // Equal ends are allowed: [1, 1] passes and leaves a single position, while [3, 1]
            // fails. Without the key the range stays at -2 to 2.
            if (def.range.x > def.range.y)
                reader_.Fail(p / "range", "expected [left, right] with left not above right");
        }
        object.shadow = def;
    }
    if (const Json* c = JsonReader::Optional(json, "parallax")) {
        const JsonPointer p = at / "parallax";
        reader_.Fields(*c, p, {"cam", "parallaxEffect", "listContent"});
        ParallaxDef def;
        def.cam = reader_.String(reader_.Required(*c, p, "cam"), p / "cam");
        // Required even though ParallaxDef has a default, so a layer has to state its factor.
        def.parallaxEffect =
            reader_.FloatIn(reader_.Required(*c, p, "parallaxEffect"), p / "parallaxEffect", 0, 1);
        // May be left out or empty, unlike the list of an enviroment: a layer can do without
        // variants.
        if (const Json* v = JsonReader::Optional(*c, "listContent"))
            def.listContent = Paths(*v, p / "listContent");
        object.parallax = def;
    }
    if (const Json* c = JsonReader::Optional(json, "enviroment")) {
        const JsonPointer p = at / "enviroment";
        reader_.Fields(*c, p, {"listEnviroment", "listSpriteRender"});
        EnviromentDef def;
        def.listEnviroment =
            SpriteIds(reader_.Required(*c, p, "listEnviroment"), p / "listEnviroment", kThemes);
        def.listSpriteRender =
            Paths(reader_.Required(*c, p, "listSpriteRender"), p / "listSpriteRender");
        // Paths lets an empty list through, and an enviroment with nothing to swap would have no
        // effect.
        if (def.listSpriteRender.empty())
            reader_.Fail(p / "listSpriteRender", "expected at least one object to swap");
        object.enviroment = def;
    }
    if (const Json* c = JsonReader::Optional(json, "moveItems"))
        object.moveItems = MoveItems(*c, at / "moveItems");
    if (const Json* c = JsonReader::Optional(json, "rotateItems")) {
        const JsonPointer p = at / "rotateItems";
        reader_.Fields(*c, p, {"time"});
        object.rotateItems = RotateItemsDef{
            reader_.FloatIn(reader_.Required(*c, p, "time"), p / "time", 0.01f, kMaxSeconds)};
    }
    if (const Json* c = JsonReader::Optional(json, "bombFreeze")) {
        const JsonPointer p = at / "bombFreeze";
        reader_.Fields(*c, p, {"freeze", "fuse"});
        BombFreezeDef def;
        def.freeze = SpriteId(reader_.Required(*c, p, "freeze"), p / "freeze");
        def.fuse = reader_.String(reader_.Required(*c, p, "fuse"), p / "fuse");
        // Refused here for a clear message; Below would otherwise search for a child with an empty
        // name.
        if (def.fuse.empty())
            reader_.Fail(p / "fuse", "expected an object path");
        object.bombFreeze = def;
    }
    // These components draw with or swap the object's own sprite.
    for (const auto& [present, name] : {std::pair{object.clothes.has_value(), "clothes"},
                                        std::pair{object.shadow.has_value(), "shadow"},
                                        std::pair{object.parallax.has_value(), "parallax"}})
        if (present && !object.sprite)
            reader_.Fail(at / name, "expected a sprite on this object (components/sprite)");
}

// Run it once the object's children are read, because Below walks them. Waypoints are left to
// CheckWaypoints, as they name siblings and not descendants.
void ObjectReader::CheckLocalPaths(const ObjectDef& object, const JsonPointer&) const {
    // Null from this lambda means "a root path, checked later"; a local path that leads nowhere
    // throws instead. Callers that look into the result must therefore test it first. The cast
    // gives both returns the same type, which the deduced return type needs.
    const auto below = [&](const std::string& path, const std::string& field) {
        // A leading '/' names a root of game.json's world, checked with the whole world.
        if (path.starts_with('/'))
            return static_cast<const ObjectDef*>(nullptr);
        const ObjectDef* found = Below(object, path);
        if (!found)
            FailAt(object, field, "no object at \"" + path + "\" below \"" + object.name + "\"");
        return found;
    };
    if (object.player) {
        // The result is dropped on purpose: the call is made for its failure when the path leads
        // nowhere.
        for (const auto& [field, path] : object.player->rig)
            below(path, "/player/rig/" + field);
        for (std::size_t i = 0; i < object.player->listClothes.size(); ++i) {
            const std::string field = "/player/listClothes/" + std::to_string(i);
            const ObjectDef* part = below(object.player->listClothes[i], field);
            // Finding the object is not enough, since dressing the hero needs a part that holds
            // outfit sprites.
            if (part && !part->clothes)
                FailAt(object, field, "expected a clothing part (components/clothes)");
        }
    }
    // Called for any object, because a "Bomb" tag without a bombFreeze is itself the error. It
    // comes before the fuse check, so a missing sprite or collider is reported first.
    CheckBomb(object);
    if (object.bombFreeze)
        below(object.bombFreeze->fuse, "/bombFreeze/fuse");
    if (object.parallax)
        for (std::size_t i = 0; i < object.parallax->listContent.size(); ++i)
            below(object.parallax->listContent[i], "/parallax/listContent/" + std::to_string(i));
    if (object.enviroment)
        for (std::size_t i = 0; i < object.enviroment->listSpriteRender.size(); ++i) {
            const std::string field = "/enviroment/listSpriteRender/" + std::to_string(i);
            const ObjectDef* found = below(object.enviroment->listSpriteRender[i], field);
            // The theme's sprite replaces the one on this object, so there must be one to replace.
            if (found && !found->sprite)
                FailAt(object, field, "expected an object with a sprite");
        }
}

// Covers one list of siblings and does not descend, so the children of each object need a call of
// their own.
void ObjectReader::CheckWaypoints(const std::vector<ObjectDef>& siblings,
                                  const JsonPointer&) const {
    for (const ObjectDef& object : siblings) {
        if (!object.moveItems)
            continue;
        const auto& path = object.moveItems->listPath;
        for (std::size_t i = 0; i < path.size(); ++i) {
            bool found = false;
            // Compares addresses, not names: an object cannot serve as its own waypoint, but a
            // different sibling that shares its name can.
            for (const ObjectDef& other : siblings)
                found = found || (other.name == path[i].target && &other != &object);
            if (!found)
                FailAt(object, "/moveItems/listPath/" + std::to_string(i) + "/target",
                       "no sibling object named \"" + path[i].target +
                           "\" (expected a waypoint beside the moving object)");
        }
    }
}

} // namespace game
