// Replays saved inputs through a fuzz target's entry, without libFuzzer, so that every build
// (gcc, the sanitizer build) checks the crashes found once stay fixed:
//   fuzz_regressions TARGET FILE_OR_FOLDER...
// Each file is named before it runs, so a crash points at its input. Exit status 0 when every
// input returned, 2 for a bad command line.
#include "FuzzTargets.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The files of the arguments, folders expanded (sorted, without hidden files such as .gitkeep).
std::vector<fs::path> Inputs(int argc, char** argv) {
    std::vector<fs::path> inputs;
    for (int i = 2; i < argc; ++i) {
        const fs::path path = argv[i];
        if (!fs::is_directory(path)) {
            inputs.push_back(path);
            continue;
        }
        std::vector<fs::path> files;
        for (const auto& entry : fs::directory_iterator(path))
            if (entry.is_regular_file() && !entry.path().filename().string().starts_with('.'))
                files.push_back(entry.path());
        std::sort(files.begin(), files.end());
        inputs.insert(inputs.end(), files.begin(), files.end());
    }
    return inputs;
}

} // namespace

int main(int argc, char** argv) {
    const fuzz::Target* target = argc >= 2 ? fuzz::FindTarget(argv[1]) : nullptr;
    if (!target) {
        std::cerr << "usage: fuzz_regressions TARGET FILE_OR_FOLDER... (targets:";
        for (const fuzz::Target& t : fuzz::Targets())
            std::cerr << " " << t.name;
        std::cerr << ")\n";
        return 2;
    }
    const std::vector<fs::path> inputs = Inputs(argc, argv);
    for (const fs::path& input : inputs) {
        std::ifstream in(input, std::ios::binary);
        if (!in) {
            std::cerr << "fuzz_regressions: cannot read " << input.string() << "\n";
            return 2;
        }
        const std::string data{std::istreambuf_iterator<char>(in), {}};
        std::cout << input.string() << std::endl;
        target->run(data);
    }
    std::cout << "fuzz_regressions: " << inputs.size() << " " << target->name
              << " inputs returned\n";
    return 0;
}
