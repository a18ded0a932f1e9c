#include "SdlTestSupport.h"

#include "engine/platform/sdl/ArtLoader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace engine::testing_sdl {
namespace {

using Job = ArtLoader::Job;

Job JobFor(const std::string& id, int width, int height) {
    return {.id = id,
            .sprite = Sprite{{1, 1}, 100},
            .width = width,
            .height = height,
            .pixelsPerUnit = 100};
}

Job Changed(Job job, void (*change)(Job&)) {
    change(job);
    return job;
}

class ArtLoading : public testing::Test {
protected:
    ArtLoading() {
        art.Write("red.svg", SolidSvg("#ff0000"));
        art.Write("blue.svg", SolidSvg("#0000ff"));
        art.Write("broken.svg", "<svg this is not");
    }
    // How many of the finished ones are that job.
    static long Count(const std::vector<ArtLoader::Done>& done, const Job& job) {
        return std::count_if(done.begin(), done.end(),
                             [&](const ArtLoader::Done& d) { return d.first.Same(job); });
    }
    static void ExpectArtOf(const SpriteRaster& raster, const Job& job, PixelImage::Rgba colour) {
        EXPECT_FALSE(raster.placeholder) << raster.error;
        EXPECT_EQ(raster.width, job.width);
        EXPECT_EQ(raster.height, job.height);
        if (!raster.parts.empty()) {
            EXPECT_PRED3(Near, PixelImage::Unpack(raster.Pixel(job.width / 2, job.height / 2)),
                         colour, 0);
        }
    }

    TempDir art;
};

// Large enough that one thread is still busy with the first when the last are taken, so
// that the jobs are taken queued, being made and finished.
std::vector<Job> Jobs(int count) {
    std::vector<Job> jobs;
    for (int i = 0; i < count; ++i)
        jobs.push_back(JobFor(i % 2 ? "blue" : "red", 300 + i, 200 + 2 * i));
    return jobs;
}

TEST_F(ArtLoading, TakeGivesAQueuedJobsArtAndItIsNotFinishedAgain) {
    ArtLoader loader(art.path(), 1);
    const std::vector<Job> jobs = Jobs(6);
    for (const Job& job : jobs)
        loader.Queue(job);
    for (auto job = jobs.rbegin(); job != jobs.rend(); ++job) {
        SCOPED_TRACE(testing::Message() << job->width << " x " << job->height);
        ExpectArtOf(loader.Take(*job), *job, job->id == "red" ? kRed : kBlue);
    }
    loader.WaitUntilIdle();
    const std::vector<ArtLoader::Done> done = loader.TakeFinished();
    for (const Job& job : jobs)
        EXPECT_EQ(Count(done, job), 0) << job.width << " x " << job.height << " came back";
}

TEST_F(ArtLoading, EveryQueuedJobComesBackOnceWhenIdle) {
    ArtLoader loader(art.path(), 2);
    std::vector<Job> jobs = Jobs(5);
    jobs.push_back(Changed(JobFor("red", 7, 3), [](Job& j) { j.image = j.stretch = true; }));
    for (const Job& job : jobs)
        loader.Queue(job);
    loader.WaitUntilIdle();
    const std::vector<ArtLoader::Done> done = loader.TakeFinished();
    EXPECT_EQ(done.size(), jobs.size());
    for (const Job& job : jobs) {
        SCOPED_TRACE(testing::Message() << job.width << " x " << job.height);
        EXPECT_EQ(Count(done, job), 1);
        for (const auto& [made, raster] : done)
            if (made.Same(job))
                ExpectArtOf(raster, job, job.id == "red" ? kRed : kBlue);
    }
    EXPECT_TRUE(loader.TakeFinished().empty()) << "finished jobs came back twice";
}

TEST_F(ArtLoading, ArtThatIsMissingOrBrokenIsAPlaceholderThatSaysWhy) {
    ArtLoader loader(art.path(), 1);
    const Job missing = JobFor("nowhere", 16, 8), broken = JobFor("broken", 8, 16);
    const SpriteRaster taken = loader.Take(missing);
    EXPECT_TRUE(taken.placeholder);
    EXPECT_FALSE(taken.error.empty());
    EXPECT_EQ(taken.width, 16);
    EXPECT_EQ(taken.height, 8);

    loader.Queue(broken);
    loader.WaitUntilIdle();
    const std::vector<ArtLoader::Done> done = loader.TakeFinished();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done.front().second.placeholder);
    EXPECT_FALSE(done.front().second.error.empty());
    EXPECT_EQ(done.front().second.width, 8);
    EXPECT_EQ(done.front().second.height, 16);
}

// Quitting with the art half made must neither hang nor leave a thread touching a loader
// that is gone (the sanitizer build checks the latter).
TEST_F(ArtLoading, DestroyingItWithJobsQueuedDropsThemAndStops) {
    auto loader = std::make_unique<ArtLoader>(art.path(), 2);
    for (const Job& job : Jobs(200))
        loader->Queue(job);
    loader.reset();
    // And one that never started a thread.
    ArtLoader idle(art.path(), 2);
}

// The same job asked for again, before or after it is made, is made once; one that differs in
// what the art is made at is another job.
const Job kFirst = JobFor("red", 40, 30);

struct Repeat {
    const char* name;
    Job second;
    bool another; // whether the second is another job
};

class ArtLoadingRepeats : public ArtLoading, public testing::WithParamInterface<Repeat> {};

TEST_P(ArtLoadingRepeats, QueueMakesAJobOnce) {
    ArtLoader loader(art.path(), 2);
    loader.Queue(kFirst);
    loader.Queue(GetParam().second);
    loader.WaitUntilIdle();
    // And once more after it is made, but before it is taken.
    loader.Queue(kFirst);
    loader.WaitUntilIdle();
    const std::vector<ArtLoader::Done> done = loader.TakeFinished();
    EXPECT_EQ(Count(done, kFirst), 1);
    EXPECT_EQ(done.size(), GetParam().another ? 2u : 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArtLoadingRepeats,
    testing::Values(Repeat{"TheSameJob", kFirst, false},
                    Repeat{"AnotherSprite", JobFor("blue", 40, 30), true},
                    Repeat{"AnotherWidth", JobFor("red", 41, 30), true},
                    Repeat{"AnotherHeight", JobFor("red", 40, 31), true},
                    Repeat{"AnotherDensity", Changed(kFirst, [](Job& j) { j.pixelsPerUnit = 50; }),
                           true},
                    Repeat{"ForTheUi", Changed(kFirst, [](Job& j) { j.image = true; }), true},
                    Repeat{"StretchedOverARect",
                           Changed(kFirst, [](Job& j) { j.image = j.stretch = true; }), true}),
    ByName());

} // namespace
} // namespace engine::testing_sdl
