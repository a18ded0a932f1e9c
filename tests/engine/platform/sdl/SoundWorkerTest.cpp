/*
 * Checks that a worker renders queued sounds in order, with hurried clips moved to the front, and
 * that each result equals what a Synthesizer gives when it is run directly. The worker is held
 * while the queue is filled and rearranged, then released and waited for, so the order found does
 * not depend on thread timing.
 */
#include "engine/platform/sdl/SoundWorker.h"

#include "engine/platform/sdl/Synthesizer.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace engine {
namespace {

constexpr int kRate = 8000;

SynthSound Note(float frequency, float duration) {
    SynthNote note;
    note.frequency = frequency;
    note.duration = duration;
    return SynthSound{{{note}}, false};
}

std::vector<std::int16_t> Expected(const SynthSound& sound, int channels) {
    Synthesizer synth(sound, kRate);
    // Samples are interleaved, so the buffer needs one value per channel for each frame.
    std::vector<std::int16_t> samples(synth.frames() * static_cast<std::size_t>(channels));
    synth.NextPcm16(samples, channels);
    return samples;
}

TEST(SoundWorker, RendersInQueueOrderWithHurriedClipsFirst) {
    const std::map<std::string, SynthSound> sounds{{"a", Note(220, 0.1f)},
                                                   {"b", Note(330, 0.2f)},
                                                   {"c", Note(440, 0.3f)},
                                                   {"d", Note(550, 0.05f)},
                                                   {"e", Note(660, 0.15f)}};
    SoundWorker worker(kRate, 2);
    worker.Hold(true);
    // The map iterates by key, so the clips are queued as a, b, c, d, e.
    for (const auto& [id, sound] : sounds)
        worker.Add(id, sound);
    worker.WaitUntilIdle(); // returns while held, with nothing rendered
    EXPECT_TRUE(worker.TakeFinished().empty());

    worker.Hurry("d");
    worker.Hurry("b");
    worker.Hurry("d");       // already ahead: stays where it is
    worker.Hurry("unknown"); // never queued
    worker.Hold(false);
    worker.WaitUntilIdle();

    std::vector<std::string> order;
    for (const SoundWorker::Finished& done : worker.TakeFinished()) {
        order.push_back(done.clipId);
        EXPECT_TRUE(done.error.empty()) << done.error;
        EXPECT_EQ(done.samples, Expected(sounds.at(done.clipId), 2)) << done.clipId;
    }
    // Hurried clips keep the order of their requests: b goes behind d and not before it, and the
    // rest follow in the order they were queued.
    EXPECT_EQ(order, (std::vector<std::string>{"d", "b", "a", "c", "e"}));
    EXPECT_TRUE(worker.TakeFinished().empty());
}

} // namespace
} // namespace engine
