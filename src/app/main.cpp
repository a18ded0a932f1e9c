#include "app/CommandLine.h"
#include "app/HeadlessRun.h"

#include <iostream>

int main(int argc, char** argv) {
    app::AppOptions options;
    if (const auto status = app::ParseCommandLine(argc, argv, options))
        return *status;
    if (!options.headless)
        std::cerr << "skyhop: the window is not built yet; running headless\n";
    return app::HeadlessRun(options).Run(std::cout, std::cerr);
}
