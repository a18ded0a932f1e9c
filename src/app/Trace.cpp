#include "app/Trace.h"

#include "engine/core/Scene.h"

#include <cmath>

namespace app {

Trace::Trace(engine::Scene& scene, std::ostream* out) : scene_(scene), out_(out) {
    listener_ = scene_.events.Listen(
        [this](const std::string& event, const nlohmann::json& fields) { Record(event, fields); });
}

Trace::~Trace() {
    scene_.events.Unlisten(listener_);
    Flush();
}

void Trace::Record(const std::string& event, const nlohmann::json& fields) {
    // Text from outside (a recording, a content name) may not be UTF-8: such bytes are written
    // as U+FFFD rather than ending the run.
    if (out_)
        *out_ << Line(scene_.time.time(), scene_.time.frameCount(), event, fields)
                     .dump(-1, ' ', false, nlohmann::json::error_handler_t::replace)
              << '\n';
    // A copy: a watcher may stop watching from inside its call.
    const auto watchers = watchers_;
    for (const auto& [id, watcher] : watchers)
        watcher(event, fields);
}

int Trace::Watch(Watcher watcher) {
    watchers_.emplace_back(nextWatcher_, std::move(watcher));
    return nextWatcher_++;
}

void Trace::Unwatch(int id) {
    std::erase_if(watchers_, [id](const auto& w) { return w.first == id; });
}

nlohmann::ordered_json Trace::Line(double time, long long frame, const std::string& event,
                                   const nlohmann::json& fields) {
    nlohmann::ordered_json line;
    // Milliseconds: frames are 1/60 s, and 0.017 reads better than 0.016666666666666666.
    line["t"] = std::round(time * 1000) / 1000;
    line["frame"] = frame;
    line["ev"] = event;
    if (!fields.is_object()) {
        if (!fields.is_null())
            line["value"] = fields;
        return line;
    }
    for (const auto& [key, value] : fields.items()) {
        const bool reserved = key == "t" || key == "frame" || key == "ev";
        line[reserved ? key + "_" : key] = value;
    }
    return line;
}

void Trace::Flush() {
    if (out_)
        out_->flush();
}

} // namespace app
