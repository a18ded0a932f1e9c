#pragma once

#include "engine/platform/sdl/SynthSound.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine {

// Renders synthesised sounds on one thread of its own, so that the game's start does not wait
// for them: signed 16-bit samples at the mixer's rate, each repeated on its `channels`
// interleaved channels, ready for the mixer as they are. Sounds render in the order queued,
// except that a hurried one (asked for while still queued) goes ahead of the rest.
//
// The worker only renders; its owner takes the finished sounds on its own thread.
class SoundWorker {
public:
    struct Finished {
        std::string clipId;
        std::vector<std::int16_t> samples;
        std::string error; // why there are no samples, when it could not be rendered
    };

    SoundWorker(int sampleRate, int channels);
    SoundWorker(const SoundWorker&) = delete;
    SoundWorker& operator=(const SoundWorker&) = delete;
    // Returns at once: the sound being rendered is dropped part-way and the queue left as it is.
    ~SoundWorker();

    // Queues the clip's sound, which must stay as it is until the worker is gone.
    void Add(std::string clipId, const SynthSound& sound);
    // Moves a queued clip ahead of those not hurried (behind those hurried before it); nothing
    // when it is not queued.
    void Hurry(const std::string& clipId);
    // The sounds finished since the last call, in the order they finished. Cheap when there
    // are none, so it can be asked every frame.
    std::vector<Finished> TakeFinished();

    // While held the worker starts no new sound (tests use it to play a clip before its
    // sound is ready).
    void Hold(bool held);
    // Blocks until nothing is rendering and the queue is empty or held.
    void WaitUntilIdle();

private:
    struct Job {
        std::string clipId;
        const SynthSound* sound;
    };

    void Run();
    // Without a thread (a browser build without threads): renders the next queued sound here.
    void RenderOne();
    Finished Render(const Job& job) const;
    bool Idle() const { return !busy_ && (queue_.empty() || held_); }

    const int sampleRate_;
    const int channels_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::deque<Job> queue_;
    std::size_t hurried_ = 0; // the first ones of the queue
    std::vector<Finished> finished_;
    std::atomic<bool> hasFinished_ = false;
    std::atomic<bool> stop_ = false;
    bool held_ = false;
    bool busy_ = false;
    std::thread thread_; // last: it starts once everything it uses is made
};

} // namespace engine
