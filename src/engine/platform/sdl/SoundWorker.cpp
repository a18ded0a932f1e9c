/*
 * Queues synthesised sounds, renders them to 16-bit samples away from the caller, and hands the
 * results back when asked. A job goes from Add into the queue, through Run and Render on the
 * worker thread, and out through TakeFinished. The mutex guards the queue and the results, while
 * the stop and finished flags are atomic so they can be read without it. Builds without threads
 * take the same path through RenderOne, driven by TakeFinished and WaitUntilIdle.
 */
#include "engine/platform/sdl/SoundWorker.h"

#include "engine/platform/sdl/Synthesizer.h"

#include <algorithm>
#include <exception>
#include <span>
#include <utility>

namespace engine {

namespace {

// Frames rendered between two looks at the stop flag: a tenth of a millisecond of work.
constexpr std::size_t kFramesPerStep = 4096;

// A browser build without threads renders on the main thread: one queued sound at each look
// for finished ones (hurried first), all of them when waited for.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool kThreaded = false;
#else
constexpr bool kThreaded = true;
#endif

} // namespace

SoundWorker::SoundWorker(int sampleRate, int channels)
    : sampleRate_(sampleRate), channels_(std::max(channels, 1)) {
    if (kThreaded)
        thread_ = std::thread([this] { Run(); });
}

SoundWorker::~SoundWorker() {
    {
        // Set under the lock, so the worker cannot check its wait condition, miss the flag and
        // then sleep through the notification.
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

// Takes no lock, as it runs only in builds that start no worker thread.
void SoundWorker::RenderOne() {
    if (held_ || queue_.empty())
        return;
    const Job job = std::move(queue_.front());
    queue_.pop_front();
    hurried_ -= hurried_ > 0 ? 1 : 0;
    finished_.push_back(Render(job));
    hasFinished_ = true;
}

void SoundWorker::Add(std::string clipId, const SynthSound& sound) {
    {
        std::lock_guard lock(mutex_);
        queue_.push_back({std::move(clipId), &sound});
    }
    wake_.notify_one();
}

void SoundWorker::Hurry(const std::string& clipId) {
    std::lock_guard lock(mutex_);
    // The first hurried_ jobs are already hurried, so the search starts behind them and hurrying a
    // clip twice changes nothing.
    const auto hurried = queue_.begin() + static_cast<std::ptrdiff_t>(hurried_);
    const auto it =
        std::find_if(hurried, queue_.end(), [&](const Job& job) { return job.clipId == clipId; });
    if (it == queue_.end())
        return;
    // With A, B, C, D queued and one hurried, hurrying D gives A, D, B, C and a count of two.
    std::rotate(hurried, it, it + 1);
    ++hurried_;
}

std::vector<SoundWorker::Finished> SoundWorker::TakeFinished() {
    if (!kThreaded)
        RenderOne();
    // Spares the mutex on frames with nothing new; a sound finished just after this look is taken
    // by the next call.
    if (!hasFinished_.load(std::memory_order_acquire))
        return {};
    std::lock_guard lock(mutex_);
    hasFinished_ = false;
    return std::exchange(finished_, {});
}

void SoundWorker::Hold(bool held) {
    {
        std::lock_guard lock(mutex_);
        held_ = held;
    }
    wake_.notify_all();
    idle_.notify_all();
}

void SoundWorker::WaitUntilIdle() {
    while (!kThreaded && !Idle())
        RenderOne();
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return Idle(); });
}

void SoundWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || (!held_ && !queue_.empty()); });
        if (stop_)
            return;
        const Job job = std::move(queue_.front());
        queue_.pop_front();
        // Hurried jobs stand at the front, so the job just taken was one of them whenever the
        // count is above zero.
        hurried_ -= hurried_ > 0 ? 1 : 0;
        // Set before unlocking: the queue may now be empty, and Idle must stay false while the
        // sound renders.
        busy_ = true;
        lock.unlock();
        Finished done = Render(job);
        lock.lock();
        busy_ = false;
        // A stop may have cut the rendering short, so the samples are dropped.
        if (stop_)
            return;
        finished_.push_back(std::move(done));
        hasFinished_.store(true, std::memory_order_release);
        idle_.notify_all();
    }
}

SoundWorker::Finished SoundWorker::Render(const Job& job) const {
    Finished done{job.clipId, {}, {}};
    try {
        Synthesizer synth(*job.sound, sampleRate_);
        const auto width = static_cast<std::size_t>(channels_);
        done.samples.resize(synth.frames() * width);
        for (std::size_t frame = 0; frame < synth.frames() && !stop_;) {
            const std::size_t count = std::min(kFramesPerStep, synth.frames() - frame);
            frame += synth.NextPcm16(std::span(done.samples).subspan(frame * width, count * width),
                                     channels_);
        }
    } catch (const std::exception& e) {
        // A sound too long for the memory left: the clip plays silent, the game goes on.
        done.samples = {};
        done.error = e.what();
    }
    return done;
}

} // namespace engine
