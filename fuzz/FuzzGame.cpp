#include "FuzzGame.h"

#include "app/AppOptions.h"
#include "engine/core/Operations.h"
#include "engine/store/Store.h"
#include "game/GameOperations.h"
#include "game/content/Content.h"

namespace fuzz {

const game::Content& ShippedContent() {
    static const game::Content content = game::LoadContent(app::ShippedContentDir());
    return content;
}

bool Registered(const std::string& name) {
    // Made once: the fuzzers ask for every name of every input, of the table the game's scene
    // is filled with.
    static const engine::Operations operations = [] {
        engine::Operations made;
        game::RegisterGameOperations(made);
        return made;
    }();
    return operations.Knows(name);
}

FuzzGame::FuzzGame(const game::Content& content, std::uint64_t seed,
                   app::HeadlessGame::Start start) {
    app::AppOptions options;
    options.headless = true;
    options.seed = seed;
    if (!start.store)
        start.store = engine::Store::OpenInMemory();
    game_ = std::make_unique<app::HeadlessGame>(options, content, &trace_, std::move(start));
}

} // namespace fuzz
