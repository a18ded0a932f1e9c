#pragma once

#include "engine/platform/sdl/SpriteRaster.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteId.h"

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

// Rasterises sprites on worker threads, so that the first frame waits only for the art it
// shows and the rest is ready by the time the game needs it. The threads start with the
// first job and only make pixels: uploading them stays with the thread that owns the renderer.
class ArtLoader {
public:
    struct Job {
        SpriteId id;
        Sprite sprite;
        int width = 0;
        int height = 0;
        float pixelsPerUnit = 0;
        bool image = false;   // for the UI, not the world
        bool stretch = false; // a UI image made for the rect it is drawn over
        bool Same(const Job& other) const {
            return id == other.id && width == other.width && height == other.height &&
                   pixelsPerUnit == other.pixelsPerUnit && image == other.image &&
                   stretch == other.stretch;
        }
    };
    using Done = std::pair<Job, SpriteRaster>;

    // threads 0: as many as the machine has cores beyond this one, at least one and at most 3.
    explicit ArtLoader(std::filesystem::path artDir, int threads = 0);
    ArtLoader(const ArtLoader&) = delete;
    ArtLoader& operator=(const ArtLoader&) = delete;
    // Drops the jobs not begun and waits for those that are.
    ~ArtLoader();

    void Queue(Job job);
    // The art of that job: taken from the finished ones, waited for when a worker is making
    // it, or else made here (and taken off the queue).
    SpriteRaster Take(const Job& job);
    // The jobs finished since the last call, with their art.
    std::vector<Done> TakeFinished();
    // Blocks until no job is queued or being made (tests, and a deterministic screenshot).
    void WaitUntilIdle();

    SpriteRaster Make(const Job& job) const;

private:
    void Work();

    std::filesystem::path artDir_;
    int threadCount_;
    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> queued_;
    std::vector<Job> making_;
    std::vector<Done> finished_;
    bool stopping_ = false;
};

} // namespace engine
