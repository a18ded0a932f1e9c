/*
 * Reads the seven JSON files of a content folder into one Content and checks them on the way.
 * LoadContent calls one reader function per file; they share that Content, and later ones look
 * names up in what earlier ones stored, so the order of the calls is part of the logic. Field
 * names, ranges and the references that can already be resolved are checked while reading. The
 * first error throws, so a half-filled Content is not returned. CheckContent runs last, once the
 * whole is there.
 */
#include "engine/anim/DataError.h"
#include "engine/core/Operations.h"
#include "game/content/ComponentTable.h"
#include "game/content/Content.h"
#include "game/content/ContentCheck.h"
#include "game/content/JsonReader.h"
#include "game/content/ObjectReader.h"

#include <array>
#include <set>
#include <string_view>
#include <utility>

namespace game {

namespace {

namespace fs = std::filesystem;

// ReadSprites writes this limit and the next one out as digits in its error texts, so a change
// here needs the same change there. The other two go through FloatIn, which builds its text from
// the values it is given.
constexpr float kMaxSpriteSize = 1e6f;
constexpr float kMaxPixelsPerUnit = 1e5f;
constexpr float kMaxClipSeconds = 24 * 3600;
constexpr float kMaxPieceHeight = 1e4f;

// The spelling in maps.json, matched exactly and with its case. A new kind needs an entry here, a
// larger array size, and its name in the error text of Gift, which lists them by hand.
constexpr std::array<std::pair<std::string_view, TypeGift>, 4> kGifts{{
    {"nothing", TypeGift::nothing},
    {"random", TypeGift::random},
    {"clothes", TypeGift::clothes},
    {"slotMachine", TypeGift::slotMachine},
}};

// Searches depth first through the objects and all their descendants and stops at the first match.
// An empty list gives false. The active flag is not looked at, so a tagged object that starts
// inactive counts too.
bool HasTag(const std::vector<ObjectDef>& objects, const std::string& tag) {
    for (const ObjectDef& o : objects)
        if (o.tag == tag || HasTag(o.children, tag))
            return true;
    return false;
}

// A name that must be unique within one list of the files (maps, pieces, templates...).
void Unique(std::set<std::string>& seen, const std::string& name, const JsonReader& reader,
            const JsonPointer& at, const char* what) {
    // insert reports false when the name was already in the set, so the first holder of a name
    // passes and the second is the one reported, at its own path.
    if (!seen.insert(name).second)
        reader.Fail(at, std::string("another ") + what + " is already named \"" + name +
                            "\" (expected each name once)");
}

// The bare file name is passed on as the label for error messages, the same label the JsonReader
// of each function carries, so syntax errors and content errors name the file alike.
Json Read(const fs::path& dir, const char* file) {
    return ReadContentFile(dir / file, file);
}

// --- sprites.json, audio.json, clips.json ---------------------------------------------------

void ReadSprites(const fs::path& dir, Content& content) {
    const JsonReader reader("sprites.json");
    const Json json = Read(dir, "sprites.json");
    const JsonPointer root;
    // Fields also refuses a document that is not an object, so this comes before the lookups by
    // key.
    reader.Fields(json, root, {"sprites"});
    const JsonPointer at = root / "sprites";
    // Required and Object hand back references into json, which outlives the loop, so nothing is
    // copied here.
    for (const auto& [id, value] :
         reader.Object(reader.Required(json, root, "sprites"), at).items()) {
        // The id is appended as one step of the path; when printed, a '/' inside it is escaped, so
        // "ui/star" shows as /sprites/ui~1star.
        const JsonPointer entry = at / id;
        if (id.empty())
            reader.Fail(entry, "expected a sprite id");
        reader.Fields(value, entry, {"size", "pixelsPerUnit"});
        engine::Sprite sprite;
        sprite.size = reader.Vec2(reader.Required(value, entry, "size"), entry / "size");
        // A width or height of 0 passes, and so does exactly 1000000. Infinite values were already
        // refused by Float.
        if (sprite.size.x < 0 || sprite.size.y < 0 || sprite.size.x > kMaxSpriteSize ||
            sprite.size.y > kMaxSpriteSize)
            reader.Fail(entry / "size", "expected a width and height from 0 to 1000000");
        // A sprite without this field keeps the default density of engine::Sprite. Unlike the
        // size, a density of 0 is refused.
        if (const Json* ppu = JsonReader::Optional(value, "pixelsPerUnit")) {
            sprite.pixelsPerUnit = reader.Float(*ppu, entry / "pixelsPerUnit");
            if (sprite.pixelsPerUnit <= 0 || sprite.pixelsPerUnit > kMaxPixelsPerUnit)
                reader.Fail(entry / "pixelsPerUnit", "expected a density above 0 and up to 100000");
        }
        // emplace would silently keep the first of two equal ids, but the parser has already
        // refused a key that appears twice in one object.
        content.sprites.emplace(id, sprite);
    }
}

// Each entry maps an id straight to a length in seconds, such as {"clips": {"jump": 0.4}}, from 0
// up to 86400, a full day, both included.
void ReadAudio(const fs::path& dir, Content& content) {
    const JsonReader reader("audio.json");
    const Json json = Read(dir, "audio.json");
    const JsonPointer root;
    reader.Fields(json, root, {"clips"});
    const JsonPointer at = root / "clips";
    for (const auto& [id, value] :
         reader.Object(reader.Required(json, root, "clips"), at).items()) {
        if (id.empty())
            reader.Fail(at / id, "expected a clip id");
        content.audioClips.emplace(id, reader.FloatIn(value, at / id, 0, kMaxClipSeconds));
    }
}

void ReadClips(const fs::path& dir, const engine::Operations& ops, Content& content) {
    const JsonReader reader("clips.json");
    const Json json = Read(dir, "clips.json");
    try {
        content.clips = engine::ClipParser::ParseClips(json, reader.file());
    } catch (const engine::DataError& e) {
        // Rethrown with its text unchanged, so that callers of LoadContent can treat a bad clip
        // like any other bad content.
        throw ContentError(e.what());
    }
    // ParseClips is given no operations, so the names in the events are checked here. The clips
    // sit at the root of clips.json, hence a path such as /run/events/0/operation without a
    // leading "clips" step.
    for (const auto& [name, clip] : content.clips)
        for (std::size_t i = 0; i < clip->events.size(); ++i)
            if (!ops.Knows(clip->events[i].operation))
                reader.Fail(JsonPointer() / name / "events" / i / "operation",
                            "no operation named \"" + clip->events[i].operation +
                                "\" is registered");
}

// --- pieces.json ----------------------------------------------------------------------------

void ReadPieces(const fs::path& dir, const engine::Operations& ops, Content& content) {
    // The component reader receives content as filled so far, with sprites, audio clips and
    // animation clips in it. content.components must be set by now, since the next line
    // dereferences it.
    const ComponentReader reader("pieces.json", content, ops, Space::World);
    const ObjectReader objects(reader, *content.components);
    const Json json = Read(dir, "pieces.json");
    const JsonPointer root;
    reader.Fields(json, root, {"pieces", "lines"});

    const JsonPointer piecesAt = root / "pieces";
    const Json& pieces = reader.Array(reader.Required(json, root, "pieces"), piecesAt);
    std::set<std::string> names;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const JsonPointer at = piecesAt / i;
        reader.Fields(pieces[i], at, {"name", "lenghPieces", "objects"});
        PieceDef piece;
        // Kept as text, such as "pieces.json: /pieces/3", because the pointer is gone once the
        // loop moves on while later errors still need the place.
        piece.where = reader.Where(at);
        piece.name = reader.Name(reader.Required(pieces[i], at, "name"), at / "name");
        Unique(names, piece.name, reader, at / "name", "piece template");
        // Without the field the piece keeps the 10 set in PieceDef. A given height may be anything
        // from 0 to 10000, both included.
        if (const Json* h = JsonReader::Optional(pieces[i], "lenghPieces"))
            piece.lenghPieces = reader.FloatIn(*h, at / "lenghPieces", 0, kMaxPieceHeight);
        if (const Json* o = JsonReader::Optional(pieces[i], "objects"))
            piece.objects = objects.List(*o, at / "objects");
        content.pieces.push_back(std::move(piece));
    }

    const JsonPointer linesAt = root / "lines";
    const Json& lines = reader.Array(reader.Required(json, root, "lines"), linesAt);
    // Pieces and finish lines are separate lists, so the set starts afresh and a line may share
    // its name with a piece.
    names.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const JsonPointer at = linesAt / i;
        reader.Fields(lines[i], at, {"name", "objects"});
        LineDef line;
        line.where = reader.Where(at);
        line.name = reader.Name(reader.Required(lines[i], at, "name"), at / "name");
        Unique(names, line.name, reader, at / "name", "finish line template");
        // Required here, though optional for a piece: a line without objects could not hold the
        // tag checked below.
        line.objects = objects.List(reader.Required(lines[i], at, "objects"), at / "objects");
        // The hero wins only by touching this tag: a line without it would end no level.
        if (!HasTag(line.objects, "LineWin"))
            reader.Fail(at / "objects", "expected an object tagged \"LineWin\"");
        content.lines.push_back(std::move(line));
    }
}

// --- maps.json ------------------------------------------------------------------------------

TypeGift Gift(const JsonReader& reader, const Json& json, const JsonPointer& at) {
    // Returns from inside the loop on a match. Fail throws, so the function has no value to return
    // after it.
    const std::string& name = reader.String(json, at);
    for (const auto& [known, gift] : kGifts)
        if (name == known)
            return gift;
    reader.Fail(at, "unknown gift kind \"" + name +
                        "\" (expected one of nothing, random, clothes, slotMachine)");
}

// Looks in the pieces read so far, so ReadPieces must have run before any map is checked.
bool HasPiece(const Content& content, const std::string& name) {
    for (const PieceDef& p : content.pieces)
        if (p.name == name)
            return true;
    return false;
}

// The same search over the finish lines, which ReadPieces fills along with the pieces.
bool HasLine(const Content& content, const std::string& name) {
    for (const LineDef& l : content.lines)
        if (l.name == name)
            return true;
    return false;
}

// Tells two kinds of map apart by listPieces: one with pieces must name a finish line template,
// one without must hold its finish among its own objects. map.objects has to be filled before the
// call, because the second kind is checked by searching it.
void ReadMapPieces(const JsonReader& reader, const Content& content, const Json& json,
                   const JsonPointer& at, MapDef& map) {
    if (const Json* list = JsonReader::Optional(json, "listPieces")) {
        const JsonPointer listAt = at / "listPieces";
        reader.Array(*list, listAt);
        for (std::size_t k = 0; k < list->size(); ++k) {
            const std::string& piece = reader.String((*list)[k], listAt / k);
            // Only existence is checked, so a name may be listed more than once: ["easy", "easy"]
            // gives two entries, in the order of the file.
            if (!HasPiece(content, piece))
                reader.Fail(listAt / k, "no piece template named \"" + piece + "\"");
            map.listPieces.push_back(piece);
        }
    }
    const Json* line = JsonReader::Optional(json, "lineEnd");
    // A missing listPieces and an empty one end up here alike, since both leave the vector empty.
    if (map.listPieces.empty()) {
        // A hand-made map is never built by its MapManager: it must carry its own finish.
        if (line)
            reader.Fail(at / "lineEnd", "a hand-made map (no listPieces) never places lineEnd "
                                        "(expected its finish line among its objects)");
        if (!HasTag(map.objects, "LineWin"))
            reader.Fail(at / "objects", "a hand-made map needs an object tagged \"LineWin\"");
        return;
    }
    if (!line)
        reader.Fail(at,
                    "missing field 'lineEnd' (a map with listPieces puts a finish line on top)");
    map.lineEnd = reader.String(*line, at / "lineEnd");
    if (!HasLine(content, map.lineEnd))
        reader.Fail(at / "lineEnd", "no finish line template named \"" + map.lineEnd + "\"");
}

void ReadMaps(const fs::path& dir, const engine::Operations& ops, Content& content) {
    const ComponentReader reader("maps.json", content, ops, Space::World);
    const ObjectReader objects(reader, *content.components);
    const Json json = Read(dir, "maps.json");
    const JsonPointer root;
    reader.Fields(json, root, {"maps"});
    const JsonPointer mapsAt = root / "maps";
    const Json& maps = reader.Array(reader.Required(json, root, "maps"), mapsAt);
    if (maps.empty())
        reader.Fail(mapsAt, "expected at least one map template");
    std::set<std::string> names;
    for (std::size_t i = 0; i < maps.size(); ++i) {
        const JsonPointer at = mapsAt / i;
        const Json& m = maps[i];
        reader.Fields(m, at,
                      {"name", "mapMessage", "showScore", "typeGift", "nameGift", "infoGift",
                       "iconGift", "listPieces", "lineEnd", "objects"});
        // Each optional field that is left out keeps its default from MapDef: the score shown, no
        // gift, empty texts and no objects.
        MapDef map;
        map.where = reader.Where(at);
        map.name = reader.Name(reader.Required(m, at, "name"), at / "name");
        Unique(names, map.name, reader, at / "name", "map template");
        if (const Json* v = JsonReader::Optional(m, "mapMessage"))
            map.mapMessage = reader.String(*v, at / "mapMessage");
        if (const Json* v = JsonReader::Optional(m, "showScore"))
            map.showScore = reader.Bool(*v, at / "showScore");
        if (const Json* v = JsonReader::Optional(m, "typeGift"))
            map.typeGift = Gift(reader, *v, at / "typeGift");
        if (const Json* v = JsonReader::Optional(m, "nameGift"))
            map.nameGift = reader.String(*v, at / "nameGift");
        if (const Json* v = JsonReader::Optional(m, "infoGift"))
            map.infoGift = reader.String(*v, at / "infoGift");
        // A given icon must be a key of content.sprites, so ReadSprites must have run first. A map
        // without an icon leaves the field out.
        if (const Json* v = JsonReader::Optional(m, "iconGift")) {
            map.iconGift = reader.String(*v, at / "iconGift");
            if (!content.sprites.contains(map.iconGift))
                reader.Fail(at / "iconGift",
                            "no sprite named \"" + map.iconGift + "\" in sprites.json");
        }
        if (const Json* v = JsonReader::Optional(m, "objects"))
            map.objects = objects.List(*v, at / "objects");
        // Comes after the objects are stored, because a hand-made map is searched for its
        // "LineWin" tag in there.
        ReadMapPieces(reader, content, m, at, map);
        content.maps.push_back(std::move(map));
    }
}

// --- ui.json and game.json ------------------------------------------------------------------

void ReadUi(const fs::path& dir, const engine::Operations& ops, Content& content) {
    // The UI root is put together here field by field instead of by the object reader: it gets its
    // place, name and children, and the rest of its ObjectDef keeps the defaults.
    const ComponentReader reader("ui.json", content, ops, Space::Ui);
    const ObjectReader objects(reader, *content.components);
    const Json json = Read(dir, "ui.json");
    const JsonPointer root;
    reader.Fields(json, root, {"name", "sortingOrder", "objects"});
    content.uiRoot.where = reader.Where(root);
    content.uiRoot.name = reader.Name(reader.Required(json, root, "name"), root / "name");
    // Both ends are allowed, and the order stays 0 when the field is left out.
    if (const Json* v = JsonReader::Optional(json, "sortingOrder"))
        content.uiRootSortingOrder = reader.Int(*v, root / "sortingOrder", -32768, 32767);
    content.uiRoot.children =
        objects.List(reader.Required(json, root, "objects"), root / "objects");
}

void ReadGame(const fs::path& dir, const engine::Operations& ops, Content& content) {
    const ComponentReader reader("game.json", content, ops, Space::World);
    const ObjectReader objects(reader, *content.components);
    const Json json = Read(dir, "game.json");
    const JsonPointer root;
    reader.Fields(json, root, {"hub", "world", "templates"});
    // The world is read only after this line, so the hub's references to objects cannot be
    // resolved yet and wait for CheckContent.
    content.hub = ReadHub(reader, reader.Required(json, root, "hub"), root / "hub");
    content.world = objects.List(reader.Required(json, root, "world"), root / "world");
    if (const Json* t = JsonReader::Optional(json, "templates"))
        content.templates = objects.List(*t, root / "templates");
}

} // namespace

// Loads with the game's own component table; the overload below takes any other.
Content LoadContent(const std::filesystem::path& dir) {
    return LoadContent(dir, GameComponents());
}

Content LoadContent(const std::filesystem::path& dir,
                    std::shared_ptr<const ComponentTable> components) {
    // The operations the built scene will answer: controls and clip events may only name those.
    engine::Operations ops;
    // Must happen before components is moved into content further down, which leaves this pointer
    // empty.
    components->RegisterOperations(ops);
    // With an error code, is_directory returns false instead of throwing its own exception, so a
    // missing folder also ends in the ContentError below.
    std::error_code error;
    if (!fs::is_directory(dir, error))
        throw ContentError(dir.string() + ": not a content folder (expected a folder holding "
                                          "sprites.json, audio.json, clips.json, pieces.json, "
                                          "maps.json, ui.json and game.json)");
    Content content;
    content.dir = dir;
    content.components = std::move(components);
    // The order matters: maps look up sprites, pieces and finish lines, and pieces are read with
    // sprites and clips in place. Moving ReadMaps above ReadPieces would refuse every map that
    // lists a piece.
    ReadSprites(dir, content);
    ReadAudio(dir, content);
    ReadClips(dir, ops, content);
    ReadPieces(dir, ops, content);
    ReadMaps(dir, ops, content);
    ReadUi(dir, ops, content);
    ReadGame(dir, ops, content);
    // Needs the world, the UI and the hub together, so it stays after the last reader.
    CheckContent(content);
    return content;
}

} // namespace game
