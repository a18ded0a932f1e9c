/*
 * Keeps the component list in one macro and expands it twice, first to declare the entry functions
 * and then to call them, so a component is added to the list once and its place there is its place
 * in the table. GameComponents fills the table on its first call and shares it read-only from then
 * on. Add refuses entries that could not be told apart by key within a space. Keys and
 * RegisterOperations then walk what was added, in order.
 */
#include "game/content/ComponentTable.h"

#include "game/flow/GameManager.h"

#include <algorithm>
#include <stdexcept>
#include <string>

// A component joins the content with its own XxxContent.cpp, which defines `ComponentEntry
// XxxContent()`, and one line here. The order of the lines is the order an object's components
// are added to it.
#define SKYHOP_GAME_COMPONENTS(X)                                                                  \
    X(SpriteContent)                                                                               \
    X(ImageContent)                                                                                \
    X(TextContent)                                                                                 \
    X(ColliderContent)                                                                             \
    X(CameraContent)                                                                               \
    X(AudioSourceContent)                                                                          \
    X(ButtonContent)                                                                               \
    X(ClipPlayerContent)                                                                           \
    X(EffectUpScoreContent)                                                                        \
    X(FollowStackContent)                                                                          \
    X(CoinDropContent)                                                                             \
    X(ChangeLineIconContent)                                                                       \
    X(ScoreBoardManagerContent)                                                                    \
    X(ClotheManagerContent)                                                                        \
    X(RotateItemsContent)                                                                          \
    X(PlayerContent)                                                                               \
    X(PlayAreaInputContent)                                                                        \
    X(CheckItemsContent)                                                                           \
    X(CheckMagnetContent)                                                                          \
    X(CameraManagerContent)                                                                        \
    X(ShadowManagerContent)                                                                        \
    X(ParallaxContent)                                                                             \
    X(EnviromentManagerContent)                                                                    \
    X(MoveItemsContent)                                                                            \
    X(BombFreezeContent)                                                                           \
    X(MarginSpritesContent)                                                                        \
    X(ScaleSpritesContent)                                                                         \
    X(ButtonAudioContent)                                                                          \
    X(PlayListSpritesContent)                                                                      \
    X(PauseMenuContent)                                                                            \
    X(SlotMachineManagerContent)                                                                   \
    X(SlotManagerContent)                                                                          \
    X(TapHintContent)                                                                              \
    X(AutoDisableContent)                                                                          \
    X(BuildingElementsContent)                                                                     \
    X(BuildingLocationsContent)                                                                    \
    X(BuildingManagerContent)                                                                      \
    X(LevelLabelContent)                                                                           \
    X(HeightBarContent)                                                                            \
    X(BoxShadeContent)                                                                             \
    X(AdControllerContent)

namespace game {

// Turns each name in the list into a declaration such as `ComponentEntry SpriteContent();`, so no
// header per component is needed here. The definitions must be in namespace game too; a listed
// name without one fails at link time.
#define SKYHOP_DECLARE_ENTRY(name) ComponentEntry name();
SKYHOP_GAME_COMPONENTS(SKYHOP_DECLARE_ENTRY)
#undef SKYHOP_DECLARE_ENTRY

void ComponentTable::Add(ComponentEntry entry) {
    // The other steps may be missing, but without a read there would be no plain data to hand to
    // them. Both checks come before the push, so a throw leaves the table as it was.
    if (!entry.read)
        throw std::logic_error(std::string("component table: \"") + entry.key +
                               "\" has no read step");
    // The spaces are bit sets: World (1) and Ui (2) share no bit, so two entries may use one key
    // for different trees, while Both (3) clashes with either. The string_view makes this compare
    // the characters; two plain `const char*` would compare addresses.
    for (const ComponentEntry& other : entries_)
        if (std::string_view(other.key) == entry.key &&
            (static_cast<int>(other.spaces) & static_cast<int>(entry.spaces)) != 0)
            throw std::logic_error(std::string("component table: \"") + entry.key +
                                   "\" is already taken");
    // Adding at the end of a deque leaves references to its earlier elements valid, so
    // ComponentDef pointers to them survive; a vector could move its elements on growth. The key
    // is kept as a pointer, not copied, so its characters must outlive the table.
    entries_.push_back(std::move(entry));
}

// Kept apart from the entries because these have no key or read step: nothing here shows up in
// Keys. The pointer is called without a null test later, so it must not be null.
void ComponentTable::AddOperations(void (*operations)(engine::Operations&)) {
    operations_.push_back(operations);
}

// An entry for Both is listed for either space. The views point at the entries' own key
// characters, so nothing is copied and they last as long as those do.
std::vector<std::string_view> ComponentTable::Keys(Space space) const {
    std::vector<std::string_view> keys;
    for (const ComponentEntry& entry : entries_)
        if (entry.In(space))
            keys.emplace_back(entry.key);
    return keys;
}

// Entries without operations are skipped, since calling an empty std::function throws. The added
// functions run after all the entries, in the order they were added.
void ComponentTable::RegisterOperations(engine::Operations& operations) const {
    for (const ComponentEntry& entry : entries_)
        if (entry.operations)
            entry.operations(operations);
    for (auto* add : operations_)
        add(operations);
}

std::shared_ptr<const ComponentTable> GameComponents() {
    // A local static is initialised once, even when several threads make the first call. If an Add
    // throws, the static stays uninitialised, so the exception reaches the caller and the next
    // call starts over with a new table.
    static const std::shared_ptr<const ComponentTable> table = [] {
        auto made = std::make_shared<ComponentTable>();
#define SKYHOP_ADD_ENTRY(name) made->Add(name());
        // One Add per name, in list order, so a key clash between two components shows up the
        // first time the table is asked for, not at compile time.
        SKYHOP_GAME_COMPONENTS(SKYHOP_ADD_ENTRY)
#undef SKYHOP_ADD_ENTRY
        // The hub is made by the builder, not named among an object's components.
        made->AddOperations(&GameManager::RegisterOperations);
        return made;
    }();
    // Callers get a copy of the pointer and so share ownership of one table. It is const to them,
    // which keeps entries from being added once objects refer to them.
    return table;
}

} // namespace game
