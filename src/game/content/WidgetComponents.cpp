// The presentation widgets: edge pinning and aspect scaling of world objects; the sound toggle,
// flip-books, the pause menu and the tap hint of the UI.

#include "game/content/WidgetComponents.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "game/content/ContentError.h"
#include "game/widgets/ButtonAudio.h"
#include "game/widgets/MarginSprites.h"
#include "game/widgets/PauseMenu.h"
#include "game/widgets/PlayListSprites.h"
#include "game/widgets/ScaleSprites.h"
#include "game/widgets/TapHint.h"

#include <array>
#include <utility>

namespace game {

namespace {

// Caps maxFrame well inside the std::int32_t that PlayListSpritesDef stores it in.
constexpr int kMaxFrames = 100000;

// The names must match the literals in ReadWorld. A widget added there needs an entry here too,
// because WithWidgetFields builds the accepted component names from this list.
constexpr std::array<std::string_view, 2> kWorldWidgets{"marginSprites", "scaleSprites"};
// The same pairing holds between this list and the literals in ReadUi.
constexpr std::array<std::string_view, 4> kUiWidgets{"buttonAudio", "playListSprites", "pauseMenu",
                                                     "tapHint"};

// Maps the content's spelling to the enum. The error text in Margin repeats these names by hand,
// so a new entry has to be added in both places.
constexpr std::array<std::pair<std::string_view, MarginSprite>, 3> kMargins{{
    {"left", MarginSprite::left},
    {"right", MarginSprite::right},
    {"middle", MarginSprite::middle},
}};

// Holds references to the reader and the sprite lookup, so it must not outlive them; ReadWidgets
// creates one on the stack for a single call. The methods that read a whole widget pass the
// permitted keys to Fields before they read a value.
class WidgetReader {
public:
    WidgetReader(const JsonReader& reader, const SpriteIdReader& spriteId)
        : reader_(reader), spriteId_(spriteId) {}

    // Checks only the form of the path. Whether an object stands there is found out in
    // WireWidgets, when the scene exists.
    std::string Path(const Json& value, const JsonPointer& at) const {
        const std::string& path = reader_.String(value, at);
        if (path.empty())
            reader_.Fail(at, "expected an object path");
        return path;
    }

    std::string PathField(const Json& json, const JsonPointer& at, const char* key) const {
        return Path(reader_.Required(json, at, key), at / key);
    }

    MarginSpritesDef Margin(const Json& json, const JsonPointer& at) const {
        reader_.Fields(json, at, {"margin"});
        const JsonPointer m = at / "margin";
        const std::string& name = reader_.String(reader_.Required(json, at, "margin"), m);
        for (const auto& [known, margin] : kMargins)
            if (name == known)
                return MarginSpritesDef{margin};
        // Reached when no entry matched. No value is returned after it, so Fail has to leave by an
        // exception.
        reader_.Fail(m, "unknown margin \"" + name + "\" (expected left, right or middle)");
    }

    ButtonAudioDef Audio(const Json& json, const JsonPointer& at) const {
        reader_.Fields(json, at, {"audioOn", "audioOff"});
        return ButtonAudioDef{spriteId_(reader_.Required(json, at, "audioOn"), at / "audioOn"),
                              spriteId_(reader_.Required(json, at, "audioOff"), at / "audioOff")};
    }

    // A key left out keeps the default of PlayListSpritesDef: a maxFrame of 5 and looping on.
    PlayListSpritesDef FlipBook(const Json& json, const JsonPointer& at) const {
        reader_.Fields(json, at, {"listSprite", "maxFrame", "isLoop"});
        PlayListSpritesDef def;
        const JsonPointer listAt = at / "listSprite";
        const Json& list = reader_.Array(reader_.Required(json, at, "listSprite"), listAt);
        // An empty array is still an array, so it needs its own check; the flip-book must have a
        // sprite to show.
        if (list.empty())
            reader_.Fail(listAt, "expected at least one sprite id");
        for (std::size_t i = 0; i < list.size(); ++i)
            def.listSprite.push_back(spriteId_(list[i], listAt / i));
        if (const Json* v = JsonReader::Optional(json, "maxFrame"))
            def.maxFrame = reader_.Int(*v, at / "maxFrame", 0, kMaxFrames);
        if (const Json* v = JsonReader::Optional(json, "isLoop"))
            def.isLoop = reader_.Bool(*v, at / "isLoop");
        return def;
    }

    PauseMenuDef Pause(const Json& json, const JsonPointer& at) const {
        reader_.Fields(json, at, {"boxPause"});
        return PauseMenuDef{PathField(json, at, "boxPause")};
    }

    // The two fields use different path forms: hint is local to the object, while the listBoxes
    // entries are root paths written without a leading '/', which WireWidgets adds.
    TapHintDef Hint(const Json& json, const JsonPointer& at) const {
        reader_.Fields(json, at, {"hint", "listBoxes"});
        TapHintDef def{PathField(json, at, "hint"), {}};
        if (const Json* v = JsonReader::Optional(json, "listBoxes")) {
            const JsonPointer listAt = at / "listBoxes";
            // Array runs in the loop condition, so the type is checked before the first element is
            // indexed, even though the check repeats on later passes.
            for (std::size_t i = 0; i < reader_.Array(*v, listAt).size(); ++i)
                def.listBoxes.push_back(Path((*v)[i], listAt / i));
        }
        return def;
    }

    // The sound toggle and the flip-book draw on the object's own image.
    void NeedsImage(const ObjectDef& object, const JsonPointer& at) const {
        // Looks at what has been read into the object so far, so the image component must be read
        // before the widgets.
        if (!object.image)
            reader_.Fail(at, "expected an image on this object (components/image)");
    }

private:
    const JsonReader& reader_;
    const SpriteIdReader& spriteId_;
};

void ReadWorld(const WidgetReader& read, const JsonReader& reader, const Json& json,
               const JsonPointer& at, WidgetsDef& widgets) {
    if (const Json* c = JsonReader::Optional(json, "marginSprites"))
        widgets.marginSprites = read.Margin(*c, at / "marginSprites");
    if (const Json* c = JsonReader::Optional(json, "scaleSprites")) {
        // This widget has no settings, so Fields gets an empty list of names and the presence of
        // the key alone turns the flag on.
        reader.Fields(*c, at / "scaleSprites", std::vector<std::string_view>{});
        widgets.scaleSprites = true;
    }
}

// Takes the whole object rather than its widgets, because NeedsImage has to see object.image.
void ReadUi(const WidgetReader& read, const Json& json, const JsonPointer& at, ObjectDef& object) {
    WidgetsDef& widgets = object.widgets;
    if (const Json* c = JsonReader::Optional(json, "buttonAudio")) {
        widgets.buttonAudio = read.Audio(*c, at / "buttonAudio");
        read.NeedsImage(object, at / "buttonAudio");
    }
    if (const Json* c = JsonReader::Optional(json, "playListSprites")) {
        widgets.playListSprites = read.FlipBook(*c, at / "playListSprites");
        read.NeedsImage(object, at / "playListSprites");
    }
    if (const Json* c = JsonReader::Optional(json, "pauseMenu"))
        widgets.pauseMenu = read.Pause(*c, at / "pauseMenu");
    if (const Json* c = JsonReader::Optional(json, "tapHint"))
        widgets.tapHint = read.Hint(*c, at / "tapHint");
}

} // namespace

// The result holds views, not copies of the text. The widget names live in static arrays, but the
// text behind `names` must outlive the returned vector, as string literals do.
std::vector<std::string_view> WithWidgetFields(std::initializer_list<std::string_view> names,
                                               bool ui) {
    std::vector<std::string_view> fields(names);
    if (ui)
        fields.insert(fields.end(), kUiWidgets.begin(), kUiWidgets.end());
    else
        fields.insert(fields.end(), kWorldWidgets.begin(), kWorldWidgets.end());
    return fields;
}

// The ui flag must agree with the one given to WithWidgetFields. With ui false a "tapHint" is not
// looked at here, so it is the list of accepted names that lets a caller report it.
void ReadWidgets(const JsonReader& reader, const SpriteIdReader& spriteId, bool ui,
                 const Json& components, const JsonPointer& at, ObjectDef& object) {
    const WidgetReader read(reader, spriteId);
    if (ui)
        ReadUi(read, components, at, object);
    else
        ReadWorld(read, reader, components, at, object.widgets);
}

// Runs before the references can be resolved: PauseMenu and TapHint are added bare, and
// WireWidgets fills in their objects later.
void BuildWidgets(const ObjectDef& def, engine::SceneObject& object) {
    const WidgetsDef& w = def.widgets;
    if (w.marginSprites)
        object.AddComponent<MarginSprites>().margin = w.marginSprites->margin;
    if (w.scaleSprites)
        object.AddComponent<ScaleSprites>();
    if (w.buttonAudio) {
        auto& toggle = object.AddComponent<ButtonAudio>();
        toggle.audioOn = w.buttonAudio->audioOn;
        toggle.audioOff = w.buttonAudio->audioOff;
        // The object's Image has to be added before its widgets are built, or there is none to
        // find here.
        toggle.myImage = object.GetComponent<engine::Image>();
    }
    if (w.playListSprites) {
        auto& book = object.AddComponent<PlayListSprites>();
        book.listSprite = w.playListSprites->listSprite;
        book.maxFrame = w.playListSprites->maxFrame;
        book.isLoop = w.playListSprites->isLoop;
    }
    if (w.pauseMenu)
        object.AddComponent<PauseMenu>();
    if (w.tapHint)
        object.AddComponent<TapHint>();
}

// Needs BuildWidgets to have run on the same object, since the components found are dereferenced
// directly. Call it once per object: a second call would append the hint's boxes again.
void WireWidgets(const ObjectDef& def, engine::SceneObject& object, const ResolvePath& resolve) {
    const WidgetsDef& w = def.widgets;
    if (w.pauseMenu)
        object.GetComponent<PauseMenu>()->boxPause =
            resolve(object, w.pauseMenu->boxPause, "/pauseMenu/boxPause");
    if (w.tapHint) {
        auto& hint = *object.GetComponent<TapHint>();
        hint.hint = resolve(object, w.tapHint->hint, "/tapHint/hint");
        // The added '/' marks a root path for the resolver: "UIRoot/boxMessage" is looked up as
        // "/UIRoot/boxMessage", not below the hint's own object.
        for (const std::string& path : w.tapHint->listBoxes)
            hint.listBoxes.push_back(resolve(object, "/" + path, "/tapHint/listBoxes"));
    }
}

} // namespace game
