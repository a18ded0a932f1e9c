#include "ContentArchive.h"
#include "FuzzGame.h"
#include "FuzzTargets.h"
#include "WorkDir.h"

#include "game/content/Content.h"

namespace fuzz {

namespace {

// Enough for the hub to build its first level, which reads most of what the content made.
constexpr long long kFrames = 3;

} // namespace

void ContentInput(std::string_view data) {
    const std::filesystem::path dir = WorkDir() / "content";
    UnpackArchive(SplitArchive(data), dir);
    try {
        const game::Content content = game::LoadContent(dir);
        FuzzGame run(content, 1);
        run.game().platform().RunFrames(kFrames);
        run.game().Finish("seconds");
    } catch (const game::ContentError&) {
        // Rejected with a message naming the file and place: the loader did its job.
    }
}

} // namespace fuzz
