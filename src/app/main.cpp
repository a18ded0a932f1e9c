#include "CommandLine.h"
#include "HeadlessRun.h"

#include <iostream>

int main(int argc, char** argv) {
    AppOptions options;
    if (const auto status = ParseCommandLine(argc, argv, options))
        return *status;
    if (!options.headless)
        std::cerr << "skyhop: the window is not built yet; running headless\n";
    return HeadlessRun(options).Run(std::cout);
}
