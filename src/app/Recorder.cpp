/*
 * Writes a recording line by line in the form that ParseRecording reads back. The constructor
 * writes the header, and then frames, script commands and notes are added in the order they
 * happen. Frames without input are only counted, and the count is written before the next line of
 * another kind, so the order of the run is kept. End writes the frame total that the parser
 * compares with its own sum.
 */
#include "app/Recorder.h"

#include "engine/input/Key.h"

#include <charconv>
#include <stdexcept>

namespace app {

namespace {

// The shortest text that reads back as the same number, on every machine.
template <class T> std::string Exact(T value) {
    // Room to spare: a double in its shortest exact form takes at most 24 characters.
    char text[64];
    const auto [end, error] = std::to_chars(text, text + sizeof text, value);
    return error == std::errc() ? std::string(text, end) : std::string("0");
}

// Text that is not valid UTF-8 cannot be JSON; it is written with replacement characters
// rather than not at all.
std::string JsonText(const nlohmann::json& value) {
    // An indent of -1 keeps the value on one line, and line feeds inside strings are escaped, so
    // one record stays one line.
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// Gives, for example, "down 10 20.5" or "keyup Space", the words that the parser's Event takes
// apart.
std::string EventText(const engine::InputEvent& e) {
    std::string text(recording::EventWord(e.type));
    if (e.isPointer())
        return text + " " + Exact(e.position.x) + " " + Exact(e.position.y);
    return text + " " + std::string(engine::KeyName(e.key));
}

// Type, key and value in the order the parser expects. Only text is JSON, as it may hold blanks or
// line feeds.
std::string ProgressText(const ProgressEntry& entry) {
    if (const int* i = std::get_if<int>(&entry.value))
        return "int " + entry.key + " " + std::to_string(*i);
    if (const float* f = std::get_if<float>(&entry.value))
        return "float " + entry.key + " " + Exact(*f);
    return "text " + entry.key + " " + JsonText(std::get<std::string>(entry.value));
}

} // namespace

Recorder::Recorder(std::ostream& out, const Recording::Header& header) : out_(out) {
    out_ << recording::kMagic << ' ' << Recording::kVersion << '\n'
         << "seed " << header.seed << '\n'
         << "content " << header.content << '\n'
         << "screen " << header.screenWidth << ' ' << header.screenHeight << '\n';
    // The line is optional to the parser, so it is written only for a mode other than Ok.
    if (header.ads != engine::AdsMode::Ok)
        out_ << "ads " << engine::AdsModeWord(header.ads) << '\n';
    for (const ProgressEntry& entry : header.progress)
        out_ << "progress " << ProgressText(entry) << '\n';
}

void Recorder::Frame(double step, const std::vector<engine::InputEvent>& events) {
    if (ended_)
        throw std::logic_error("Recorder: a frame after the end of the recording");
    // step_ starts at 0, so a first frame with a step above 0 writes its step line. The waiting
    // idle frames go out first because they ran with the old step.
    if (step != step_) {
        WriteIdle();
        out_ << "step " << Exact(step) << '\n';
        step_ = step;
    }
    ++frames_;
    if (events.empty()) {
        // A full count is written at once, as the parser refuses an idle line above kMaxIdle.
        // Three empty frames and then a tap give "idle 3" and "frame down ...".
        if (++idle_ == recording::kMaxIdle)
            WriteIdle();
        return;
    }
    WriteIdle();
    out_ << "frame";
    for (const engine::InputEvent& e : events)
        out_ << ' ' << EventText(e);
    out_ << '\n';
}

void Recorder::Script(int line, const std::string& command) {
    // Puts the frames that ran before the command ahead of it; a replay would otherwise start it
    // too early.
    WriteIdle();
    out_ << "script " << line << ' ' << JsonText(command) << '\n';
}

void Recorder::Note(const std::string& event, const nlohmann::json& fields) {
    WriteIdle();
    out_ << "note " << JsonText(nlohmann::json::array({event, fields})) << '\n';
}

void Recorder::End(const std::string& reason) {
    // A second call does nothing, so the reason given first stands.
    if (ended_)
        return;
    WriteIdle();
    // The reason must be a single word, since the parser expects exactly three words here.
    out_ << "end " << reason << ' ' << frames_ << '\n';
    out_.flush();
    ended_ = true;
}

void Recorder::WriteIdle() {
    if (idle_ == 0)
        return;
    out_ << "idle " << idle_ << '\n';
    idle_ = 0;
}

} // namespace app
