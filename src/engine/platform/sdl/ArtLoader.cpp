#include "engine/platform/sdl/ArtLoader.h"

#include <algorithm>

namespace engine {

namespace {

// A browser build without threads makes its art on the main thread (threadCount_ 0): queued
// jobs are made as they are taken or waited for, and one at each frame's look.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreads = false;
#else
constexpr bool kThreads = true;
#endif
// The browser build draws on the GPU, where pieces save no work, and cutting a full-screen
// layer into them would hold it twice in a heap that never shrinks: its art stays whole.
#if defined(__EMSCRIPTEN__)
constexpr bool kWholeArt = true;
#else
constexpr bool kWholeArt = false;
#endif
// Jobs made at each look for finished ones when there are no threads: one, so that a frame
// waits for at most one piece of art it does not show, and only one is held at a time.
constexpr std::size_t kMadePerLook = 1;

int ThreadsFor(int asked) {
    if (!kThreads)
        return 0;
    if (asked > 0)
        return asked;
    const int cores = static_cast<int>(std::thread::hardware_concurrency());
    return std::clamp(cores - 1, 1, 3);
}

// The queue or the jobs being made.
template <typename Jobs> auto FindJob(Jobs& jobs, const ArtLoader::Job& job) {
    return std::find_if(jobs.begin(), jobs.end(),
                        [&](const ArtLoader::Job& other) { return other.Same(job); });
}

auto FindJob(std::vector<ArtLoader::Done>& done, const ArtLoader::Job& job) {
    return std::find_if(done.begin(), done.end(),
                        [&](const ArtLoader::Done& other) { return other.first.Same(job); });
}

} // namespace

ArtLoader::ArtLoader(std::filesystem::path artDir, int threads)
    : artDir_(std::move(artDir)), threadCount_(ThreadsFor(threads)) {}

ArtLoader::~ArtLoader() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        queued_.clear();
    }
    changed_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
}

SpriteRaster ArtLoader::Make(const Job& job) const {
    // A UI image stays whole: it is stretched over its rect, where pieces could show seams.
    return SpriteRaster::Make(artDir_ / (job.id + ".svg"), job.width, job.height, job.pixelsPerUnit,
                              job.stretch, job.image || kWholeArt);
}

void ArtLoader::Queue(Job job) {
    {
        std::lock_guard lock(mutex_);
        if (FindJob(queued_, job) != queued_.end() || FindJob(making_, job) != making_.end() ||
            FindJob(finished_, job) != finished_.end())
            return;
        queued_.push_back(std::move(job));
        if (threads_.empty())
            for (int i = 0; i < threadCount_; ++i)
                threads_.emplace_back([this] { Work(); });
    }
    // Waiters for other jobs share the condition: all of them look, so no worker misses it.
    changed_.notify_all();
}

SpriteRaster ArtLoader::Take(const Job& job) {
    {
        std::unique_lock lock(mutex_);
        if (auto queued = FindJob(queued_, job); queued != queued_.end()) {
            queued_.erase(queued);
        } else {
            changed_.wait(lock, [&] { return FindJob(making_, job) == making_.end(); });
            if (auto done = FindJob(finished_, job); done != finished_.end()) {
                SpriteRaster raster = std::move(done->second);
                finished_.erase(done);
                return raster;
            }
        }
    }
    return Make(job);
}

std::vector<ArtLoader::Done> ArtLoader::TakeFinished() {
    std::lock_guard lock(mutex_);
    for (std::size_t i = 0; threadCount_ == 0 && i < kMadePerLook && !queued_.empty(); ++i) {
        Job job = std::move(queued_.front());
        queued_.pop_front();
        SpriteRaster raster = Make(job);
        finished_.emplace_back(std::move(job), std::move(raster));
    }
    return std::exchange(finished_, {});
}

void ArtLoader::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    for (; threadCount_ == 0 && !queued_.empty(); queued_.pop_front()) {
        SpriteRaster raster = Make(queued_.front());
        finished_.emplace_back(std::move(queued_.front()), std::move(raster));
    }
    changed_.wait(lock, [&] { return queued_.empty() && making_.empty(); });
}

void ArtLoader::Work() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [&] { return stopping_ || !queued_.empty(); });
        if (stopping_)
            return;
        Job job = std::move(queued_.front());
        queued_.pop_front();
        making_.push_back(job);
        lock.unlock();
        SpriteRaster raster = Make(job);
        lock.lock();
        making_.erase(FindJob(making_, job));
        finished_.emplace_back(std::move(job), std::move(raster));
        changed_.notify_all();
    }
}

} // namespace engine
