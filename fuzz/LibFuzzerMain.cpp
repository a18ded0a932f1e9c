// The libFuzzer entry of one target, chosen when it is built (SKYHOP_FUZZ_TARGET, its name).
#include "FuzzTargets.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

fuzz::Entry Entry() {
    static const fuzz::Target* target = fuzz::FindTarget(SKYHOP_FUZZ_TARGET);
    if (!target) {
        std::fprintf(stderr, "no fuzz target named %s\n", SKYHOP_FUZZ_TARGET);
        std::abort();
    }
    return target->run;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Entry()(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
