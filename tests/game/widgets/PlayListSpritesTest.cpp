#include "game/widgets/PlayListSprites.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/ui/Image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// A flip-book of pictures "p0", "p1", ... on an image, after its first frame.
class Book {
public:
    Book(int pictures, int maxFrame, bool isLoop) : platform(scene) {
        engine::SceneObject& object = scene.CreateObject("Hint");
        image = &object.AddComponent<engine::Image>();
        book = &object.AddComponent<game::PlayListSprites>();
        for (int i = 0; i < pictures; ++i)
            book->listSprite.push_back("p" + std::to_string(i));
        book->maxFrame = maxFrame;
        book->isLoop = isLoop;
        platform.RunFrame();
    }

    // One letter per frame update: the picture a step showed that frame ("0", "1"...), "." for
    // a frame without a step that showed one, "|" for the frame the book stopped.
    std::string Timeline(int frames) {
        std::string out;
        for (int i = 0; i < frames; ++i) {
            const bool wasPlaying = book->playing();
            image->sprite = "";
            platform.RunFrame();
            if (!image->sprite.empty())
                out += image->sprite.substr(1);
            else if (wasPlaying && !book->playing())
                out += "|";
            else
                out += ".";
        }
        return out;
    }

    engine::Scene scene;
    engine::HeadlessPlatform platform;
    engine::Image* image = nullptr;
    game::PlayListSprites* book = nullptr;
};

struct TimelineCase {
    const char* name;
    int pictures;
    int maxFrame;
    bool isLoop;
    std::string timeline; // of the frame updates after ReStart
};

class FlipBookTimeline : public testing::TestWithParam<TimelineCase> {};

TEST_P(FlipBookTimeline, StepsEveryMaxFramePlusOneUpdatesAfterReStart) {
    const TimelineCase& c = GetParam();
    Book b(c.pictures, c.maxFrame, c.isLoop);
    b.platform.RunFrames(7);
    b.book->ReStart();
    EXPECT_EQ(b.image->sprite, "p0");
    EXPECT_EQ(b.Timeline(static_cast<int>(c.timeline.size())), c.timeline);
}

// Three pictures, maxFrame 5, no loop: steps on the 6th, 12th, 18th and 24th update, showing
// picture 0 again, 1, 2, and then stopping. Picture 0 and, in a loop, the last picture hold for
// two steps.
INSTANTIATE_TEST_SUITE_P(
    Books, FlipBookTimeline,
    testing::Values(TimelineCase{"ThreeNoLoop", 3, 5, false, ".....0.....1.....2.....|......"},
                    TimelineCase{"MaxFrameZeroNoLoop", 3, 0, false, "012|...."},
                    TimelineCase{"MaxFrameZeroLoop", 3, 0, true, "012.012.012."},
                    TimelineCase{"OnePictureLoop", 1, 1, true, ".0...0...0"}),
    [](const testing::TestParamInfo<TimelineCase>& param) {
        return std::string(param.param.name);
    });

// The first frame plays from picture 0, whatever the image showed in the scene.
TEST(PlayListSprites, StartsOnPictureZero) {
    engine::Scene scene;
    engine::HeadlessPlatform platform(scene);
    engine::SceneObject& object = scene.CreateObject("Hint");
    auto& image = object.AddComponent<engine::Image>();
    image.sprite = "scene";
    object.AddComponent<game::PlayListSprites>().listSprite = {"p0", "p1"};
    platform.RunFrame();
    EXPECT_EQ(image.sprite, "p0");
}

TEST(PlayListSprites, AfterTheStopTheLastPictureStays) {
    Book b(3, 0, false);
    b.platform.RunFrames(20);
    EXPECT_FALSE(b.book->playing());
    EXPECT_EQ(b.image->sprite, "p2");
}

TEST(PlayListSprites, AnEmptyListShowsNothingAndStops) {
    Book b(0, 0, false);
    b.image->sprite = "scene";
    b.book->ReStart();
    b.platform.RunFrames(3);
    EXPECT_EQ(b.image->sprite, "scene");
    EXPECT_FALSE(b.book->playing());
}

} // namespace
