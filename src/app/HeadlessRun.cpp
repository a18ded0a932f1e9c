#include "HeadlessRun.h"

#include "engine/core/Scene.h"
#include "engine/platform/HeadlessPlatform.h"
#include "engine/store/Store.h"

#include <cstdint>
#include <iomanip>
#include <random>

namespace {

std::uint64_t FreshSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) | device();
}

} // namespace

int HeadlessRun::Run(std::ostream& out) {
    engine::Scene scene;
    const std::uint64_t seed = options_.seed ? *options_.seed : FreshSeed();
    scene.random.InitState(seed);
    engine::HeadlessPlatform platform(scene);
    const auto store = engine::Store::Open(engine::Store::FileIn(options_.saveDir));

    platform.RunFor(options_.seconds);

    const bool saved = store->Flush();
    out << "skyhop: " << platform.framesRun() << " frames, " << std::fixed << std::setprecision(3)
        << scene.time.time() << " game seconds, seed " << seed << ", save folder "
        << options_.saveDir.string() << (store->IsPersistent() ? "" : " (not kept)") << "\n";
    return saved ? 0 : 1;
}
