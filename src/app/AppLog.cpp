/*
 * Routes the engine's log lines to a stream, held by reference, which must outlive the sink.
 */
#include "app/AppLog.h"

namespace app {

void InstallLog(std::ostream& out, engine::LogLevel threshold) {
    engine::Log::SetThreshold(threshold);
    engine::Log::SetSink([&out](engine::LogLevel, std::string_view line) {
        out << kAppName << ": " << line << '\n';
        out.flush();
    });
}

} // namespace app
