/*
 * Builds a level's map when it starts: it picks the gift, chooses the pieces, stacks them upward
 * and puts the finish line on top. The piece indices come from the scene's random generator, or
 * from the hub's listIndexOldMap when setOldMap is set, so the hub's level and that list must be
 * in place before Start runs. The indices used are then saved as text and reported in a trace
 * event.
 */
#include "game/flow/MapManager.h"

#include "engine/core/Scene.h"
#include "engine/store/Prefs.h"
#include "game/flow/GameManager.h"
#include "game/flow/PiecesManager.h"
#include "game/flow/SaveKeys.h"
#include "game/flow/SavedMap.h"

#include <algorithm>

namespace game {

TypeGift MapManager::GiftForLevel(int level) {
    // Tens come first because they are multiples of 5 too: level 20 gives clothes, 15 a slot
    // machine and 12 nothing.
    if (level % 10 == 0)
        return TypeGift::clothes;
    if (level % 5 == 0)
        return TypeGift::slotMachine;
    return TypeGift::nothing;
}

void MapManager::TraceBuilt(const std::vector<int>& pieces) {
    engine::Scene& s = scene();
    if (!s.events.listening())
        return;
    // Start also calls this when there is no hub, hence the fallback values.
    const GameManager* hub = GameManager::instance;
    s.events.Emit("level", {{"level", hub ? hub->levelNow : 0},
                            {"map", hub ? hub->traceMapIndex : -1},
                            {"pieces", pieces},
                            {"theme", hub ? hub->traceTheme : -1},
                            {"rebuilt", setOldMap}});
}

void MapManager::Start() {
    GameManager* hub = GameManager::instance;
    if (listPieces.empty() || !hub) {
        TraceBuilt({}); // a hand-made map holds its content itself
        return;
    }
    engine::Scene& s = scene();
    hub->newTypeGift = GiftForLevel(hub->levelNow);

    // Drawn even when rebuilding, so a rebuilt level uses the generator as the first build did.
    int count = s.random.Range(3, static_cast<int>(SavedMap::kMostPieces) + 1);
    if (setOldMap)
        count = static_cast<int>(hub->listIndexOldMap.size());
    else
        hub->listIndexOldMap.clear();
    const int last = static_cast<int>(listPieces.size()) - 1;

    float y = kFirstPiece;
    std::vector<int> built;
    for (int i = 0; i < count; ++i) {
        int index = s.random.Range(0, last + 1);
        // A saved index may exceed a piece list that has since become shorter: with 4 templates, 6
        // becomes 3. A first build records its draws in the hub instead, which is what a later
        // rebuild reads.
        if (setOldMap)
            index = std::clamp(hub->listIndexOldMap[static_cast<std::size_t>(i)], 0, last);
        else
            hub->listIndexOldMap.push_back(index);
        built.push_back(index);
        engine::SceneObject& piece =
            s.Spawn(*listPieces[static_cast<std::size_t>(index)], &sceneObject());
        piece.transform().SetPosition({0, y, 0});
        const auto* pieces = piece.GetComponent<PiecesManager>();
        // A piece without a PiecesManager counts with the default height of 10, so after a first
        // piece at 4 the next stands at 4 + 10 + 1 = 15. After the last piece, y is where the
        // finish line goes.
        y += (pieces ? pieces->lenghPieces : PiecesManager{}.lenghPieces) + 1;
    }

    auto& prefs = s.System<engine::Prefs>();
    // Holds the indices after clamping, so the saved text describes the map that was really built.
    prefs.SetString(SaveKeys::OldMap, SavedMap::Write(built));
    prefs.Flush();

    if (lineEnd)
        s.Spawn(*lineEnd, engine::Vec3{0, y, 0}, 0, &sceneObject());
    TraceBuilt(built);
}

} // namespace game
