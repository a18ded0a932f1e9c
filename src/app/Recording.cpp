/*
 * Reads a recording's text into a Recording, or throws RecordingError at the first line that
 * breaks the format. The parser goes through the text once: it takes a line, splits it into words,
 * checks the fixed header lines in their order and then picks a reader by the first word of each
 * further line. The readers share the current time step, the frame total and flags for how far the
 * file has come, so the same line can be good in one place and refused in another. LoadRecording
 * reads the file under a size limit and passes its bytes on.
 */
#include "app/Recording.h"

#include "engine/core/FileText.h"

#include "engine/input/Key.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>
#include <system_error>

namespace app {

// A line of 0 stands for the whole file and is left out: "run.rec:12: ..." against "run.rec: ...".
RecordingError::RecordingError(const std::string& source, int line, const std::string& what)
    : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : std::string()) + ": " +
                         what),
      line_(line) {}

namespace recording {

namespace {
using Type = engine::InputEvent::Type;
// One table serves both directions, so the words the Recorder writes are the ones the parser
// takes. A new event type needs its row here, or EventWord gives "?", which cannot be read back.
constexpr std::pair<Type, std::string_view> kEventWords[] = {{Type::PointerDown, "down"},
                                                             {Type::PointerMove, "move"},
                                                             {Type::PointerUp, "up"},
                                                             {Type::KeyDown, "keydown"},
                                                             {Type::KeyUp, "keyup"}};
} // namespace

std::string_view EventWord(engine::InputEvent::Type type) {
    for (const auto& [t, word] : kEventWords)
        if (t == type)
            return word;
    return "?";
}

// Exact and case-sensitive: "Down" gives nothing.
std::optional<engine::InputEvent::Type> EventFromWord(std::string_view word) {
    for (const auto& [t, w] : kEventWords)
        if (w == word)
            return t;
    return std::nullopt;
}

} // namespace recording

namespace {

using Entry = Recording::Entry;

// JSON nested deeper than this is no note or command this runner writes; refusing it up front
// keeps a hostile file from costing more than its own length.
constexpr int kMaxJsonDepth = 16;

// Takes a word only if the whole of it is the number: "12x", "+5", a blank and a value out of T's
// range all give nothing, and so does "-1" for an unsigned T.
template <class T> std::optional<T> Number(std::string_view word) {
    T value{};
    const char* end = word.data() + word.size();
    const auto [at, error] = std::from_chars(word.data(), end, value);
    if (word.empty() || error != std::errc() || at != end)
        return std::nullopt;
    // from_chars also reads "inf" and "nan", which would slip through range checks or break
    // comparisons later.
    if constexpr (std::is_floating_point_v<T>)
        if (!std::isfinite(value))
            return std::nullopt;
    return value;
}

// Only lower case passes. An empty word would pass too, so the caller checks the length as well.
bool IsHex(std::string_view word) {
    return word.find_first_not_of("0123456789abcdef") == std::string_view::npos;
}

// Whether the text's brackets nest at most `most` deep, strings skipped.
bool NestsAtMost(std::string_view text, int most) {
    // Counts open brackets only: {"a":"["} reaches depth 1, since the bracket in the string is
    // skipped. Whether brackets pair up is left to the JSON parser.
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            // Skips the escaped character, so that \" does not end the string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > most)
                return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

class RecordingParser {
public:
    // Keeps a view and two references without copying, so all three arguments must outlive the
    // parser.
    RecordingParser(std::string_view text, const std::string& source, const KnownOperation& known)
        : text_(text), source_(source), known_(known) {}

    // The header is read in a fixed order first. After the end line even one more line is an
    // error, and so is a text that runs out without one, which is how a recording cut off midway
    // is told from a whole one.
    Recording Parse() {
        Header();
        while (NextLine()) {
            if (ended_)
                Fail("nothing may follow the end line");
            Body();
        }
        // Points at the line after the last one read, where the end line was expected.
        if (!ended_)
            Fail(line_ + 1, "the recording stops before its end line (\"end REASON FRAMES\"): it "
                            "was cut short");
        return std::move(recording_);
    }

private:
    [[noreturn]] void Fail(int line, const std::string& what) const {
        throw RecordingError(source_, line, what);
    }
    [[noreturn]] void Fail(const std::string& what) const { Fail(line_, what); }

    // --- Lines and words ------------------------------------------------------------------

    bool NextLine() {
        if (at_ >= text_.size())
            return false;
        // A last line without a line feed is taken as well, since npos becomes the end of the
        // text.
        const std::size_t end = std::min(text_.find('\n', at_), text_.size());
        current_ = text_.substr(at_, end - at_);
        // After the last line this is at or past the end, so a closing line feed does not count as
        // one more, empty line.
        at_ = end + 1;
        ++line_;
        // Checked before the split, which would otherwise leave the '\r' at the end of the last
        // word.
        if (current_.find('\r') != std::string_view::npos)
            Fail("a carriage return: lines end with a line feed alone");
        Split();
        return true;
    }

    // Words separated by single spaces; a word that opens JSON (a string, array or object)
    // runs to the end of the line, blanks and all.
    void Split() {
        // For script 3 "tap A B" the words are script, 3 and "tap A B" in one piece, because the
        // quote opens JSON.
        words_.clear();
        if (current_.empty())
            Fail("an empty line: every line is a record");
        std::size_t begin = 0;
        for (;;) {
            // `begin` is inside the line here: the empty line is refused above and a trailing
            // blank below.
            if (const char c = current_[begin]; c == '"' || c == '[' || c == '{') {
                words_.push_back(current_.substr(begin));
                return;
            }
            const std::size_t space = std::min(current_.find(' ', begin), current_.size());
            // No characters before the blank means a leading blank or two in a row.
            if (space == begin)
                Fail("words are separated by exactly one space");
            words_.push_back(current_.substr(begin, space - begin));
            if (space == current_.size())
                return;
            begin = space + 1;
            if (begin == current_.size())
                Fail("words are separated by exactly one space");
        }
    }

    // The rest of the line from word `words` on (its JSON), or nothing.
    std::string_view Rest(std::size_t words) const {
        if (words >= words_.size())
            return {};
        // Words are views into current_, so the distance between the two pointers is the word's
        // offset in the line.
        return current_.substr(static_cast<std::size_t>(words_[words].data() - current_.data()));
    }

    // Counts the first word too: "seed 7" has 2.
    void Expect(std::size_t count, const std::string& form) const {
        if (words_.size() != count)
            Fail("expected \"" + form + "\"");
    }

    // Moves on to the next line itself, so the caller finds its words in words_ afterwards. At the
    // end of the text the error names the line that should have followed.
    void Need(std::string_view word, const std::string& form) {
        if (!NextLine())
            Fail(line_ + 1, "expected \"" + form + "\", found the end of the file");
        if (words_[0] != word)
            Fail("expected \"" + form + "\", found \"" + std::string(words_[0]) + "\"");
    }

    // --- Header ---------------------------------------------------------------------------

    void Header() {
        // Built from the same constants the Recorder writes, so the two cannot drift apart.
        const std::string magic =
            std::string(recording::kMagic) + " " + std::to_string(Recording::kVersion);
        Need(recording::kMagic, magic);
        Expect(2, magic);
        // Something that is no number is a malformed first line, while another number gets its own
        // message with both versions in it.
        const auto version = Number<int>(words_[1]);
        if (!version)
            Fail("expected \"" + magic + "\"");
        if (*version != Recording::kVersion)
            Fail("a recording of version " + std::string(words_[1]) + "; this game reads version " +
                 std::to_string(Recording::kVersion));

        Recording::Header& h = recording_.header;
        Need("seed", "seed N");
        const std::string seedForm = "seed N, N a whole number from 0 to 18446744073709551615";
        Expect(2, seedForm);
        // Read as unsigned 64 bits, so a larger number or a minus sign is refused and not wrapped
        // round.
        const auto seed = Number<std::uint64_t>(words_[1]);
        if (!seed)
            Fail("expected \"" + seedForm + "\"");
        h.seed = *seed;

        const std::string contentForm = "content CHECKSUM, 16 hex digits in lower case";
        Need("content", contentForm);
        Expect(2, contentForm);
        // The length is tested as well because IsHex accepts a word of any length.
        if (words_[1].size() != 16 || !IsHex(words_[1]))
            Fail("expected \"" + contentForm + "\"");
        h.content = words_[1];

        const std::string screenForm = "screen W H, each a whole number of pixels from " +
                                       std::to_string(recording::kMinScreenSide) + " to " +
                                       std::to_string(recording::kMaxScreenSide);
        Need("screen", screenForm);
        Expect(3, screenForm);
        const auto w = Number<int>(words_[1]);
        const auto hgt = Number<int>(words_[2]);
        // Both bounds are allowed. The sizes accepted here later limit the pointer positions in
        // Event.
        auto side = [](std::optional<int> v) {
            return v && *v >= recording::kMinScreenSide && *v <= recording::kMaxScreenSide;
        };
        if (!side(w) || !side(hgt))
            Fail("expected \"" + screenForm + "\"");
        h.screenWidth = *w;
        h.screenHeight = *hgt;
    }

    void Progress() {
        const std::string form = "progress int|float|text KEY VALUE";
        // At least four and not exactly four, as the count depends on the type; int and float
        // check it again below.
        if (words_.size() < 4)
            Fail("expected \"" + form + "\"");
        // Raised by the first record that is neither progress nor ads, so even a step line closes
        // this part.
        if (inBody_)
            Fail("a progress line after the first frame: the saved progress comes first");
        ProgressEntry entry;
        entry.key = words_[2];
        // A repeated key is refused, since a later value would silently replace the earlier one
        // when the store is filled.
        for (const ProgressEntry& seen : recording_.header.progress)
            if (seen.key == entry.key)
                Fail("the progress key \"" + entry.key + "\" appears twice");
        const std::string_view kind = words_[1];
        if (kind == "int") {
            Expect(4, "progress int KEY N");
            // The type on the line decides how the value is read: "int K 1.5" fails because the
            // word is not used up at the '.'.
            const auto v = Number<int>(words_[3]);
            if (!v)
                Fail("expected a whole number that fits 32 bits, found \"" +
                     std::string(words_[3]) + "\"");
            entry.value = *v;
        } else if (kind == "float") {
            Expect(4, "progress float KEY X");
            const auto v = Number<float>(words_[3]);
            if (!v)
                Fail("expected a finite number that fits a float, found \"" +
                     std::string(words_[3]) + "\"");
            entry.value = *v;
        } else if (kind == "text") {
            // The rest of the line from the fourth word on, so the text may hold blanks.
            const nlohmann::json text = Json(Rest(3));
            if (!text.is_string())
                Fail("expected \"progress text KEY \\\"TEXT\\\"\": the text as a JSON string");
            entry.value = text.get<std::string>();
        } else {
            Fail("expected \"" + form + "\", found the type \"" + std::string(kind) + "\"");
        }
        recording_.header.progress.push_back(std::move(entry));
    }

    void Ads() {
        const std::string form = "ads off|ok|fail|slow";
        Expect(2, form);
        if (inBody_)
            Fail("an ads line after the first frame: it belongs to the header");
        if (adsSeen_)
            Fail("the ads line appears twice");
        // Writes the mode straight into the header. The flag is needed beside it, as the mode
        // alone cannot tell whether a line set it.
        if (!engine::ParseAdsMode(std::string(words_[1]), recording_.header.ads))
            Fail("expected \"" + form + "\"");
        adsSeen_ = true;
    }

    // --- Body -----------------------------------------------------------------------------

    void Body() {
        // Progress and ads are tried before inBody_ is set, which is what lets them come in any
        // order and number of lines between the screen line and the first other record.
        const std::string_view head = words_[0];
        if (head == "progress")
            return Progress();
        if (head == "ads")
            return Ads();
        inBody_ = true;
        if (head == "step")
            return Step();
        if (head == "frame")
            return Frame();
        if (head == "idle")
            return Idle();
        if (head == "script")
            return Script();
        if (head == "note")
            return Note();
        if (head == "end")
            return End();
        Fail("unknown record \"" + std::string(head) +
             "\" (records: progress, step, frame, idle, script, note, end)");
    }

    void Step() {
        const std::string form = "step S, S seconds above 0 and at most 3600";
        Expect(2, form);
        const auto step = Number<double>(words_[1]);
        // A step of 0 has to stay out, because FramesEntry takes step_ == 0 to mean that no step
        // line has been read.
        if (!step || !(*step > 0) || *step > recording::kMaxStep)
            Fail("expected \"" + form + "\"");
        // Holds for the frames that follow until the next step line; entries already added keep
        // their own copy.
        step_ = *step;
    }

    void Frame() {
        // Made before the events are read, so a missing step line is reported ahead of a bad
        // event. A bare "frame" is accepted as one frame without events.
        Entry entry = FramesEntry(1);
        std::size_t i = 1;
        int index = 1;
        // Event moves `i` past what it used. For "frame down 10 20 keyup Space" it goes from 1 to
        // 4 and then to 6, the number of words.
        while (i < words_.size())
            entry.events.push_back(Event(i, index++));
        Add(std::move(entry));
    }

    // `i` is the event's first word and is moved on only when the event is good; `index` counts
    // from 1 and serves the messages.
    engine::InputEvent Event(std::size_t& i, int index) const {
        const auto& h = recording_.header;
        const std::string place = "event " + std::to_string(index) + " of the frame: ";
        const auto type = recording::EventFromWord(words_[i]);
        if (!type)
            Fail(place + "expected down, move or up X Y, or keydown or keyup NAME; found \"" +
                 std::string(words_[i]) + "\"");
        engine::InputEvent event;
        event.type = *type;
        const std::string word(recording::EventWord(*type));
        if (event.isPointer()) {
            const std::string form = word + " X Y, X from 0 to " + std::to_string(h.screenWidth) +
                                     " and Y from 0 to " + std::to_string(h.screenHeight);
            // Two more words must follow: "frame down 10" has 3 words and i is 1, so 3 >= 3 fails
            // before words_[i + 2] is touched.
            if (i + 2 >= words_.size())
                Fail(place + "expected \"" + form + "\"");
            const auto x = Number<float>(words_[i + 1]);
            const auto y = Number<float>(words_[i + 2]);
            // The edges belong to the screen: on one 100 wide, an X of 100 is good and 100.5 is
            // not.
            if (!x || !y || *x < 0 || *y < 0 || *x > static_cast<float>(h.screenWidth) ||
                *y > static_cast<float>(h.screenHeight))
                Fail(place + "expected \"" + form + "\"");
            event.position = {*x, *y};
            i += 3;
            return event;
        }
        if (i + 1 >= words_.size())
            Fail(place + "expected \"" + word + " NAME\", NAME a key such as Space or Escape");
        const auto key = engine::KeyFromName(words_[i + 1]);
        if (!key)
            Fail(place + "unknown key \"" + std::string(words_[i + 1]) + "\"");
        event.key = *key;
        i += 2;
        return event;
    }

    void Idle() {
        const std::string form =
            "idle N, N frames without input, from 1 to " + std::to_string(recording::kMaxIdle);
        Expect(2, form);
        // The bounds match the Recorder, which never writes a count of 0 and breaks long pauses at
        // kMaxIdle.
        const auto count = Number<long long>(words_[1]);
        if (!count || *count < 1 || *count > recording::kMaxIdle)
            Fail("expected \"" + form + "\"");
        Add(FramesEntry(*count));
    }

    // Stores the step with the entry, so a replay can take each entry by itself without looking
    // back for a step line.
    Entry FramesEntry(long long count) const {
        if (step_ == 0)
            Fail("a frame before the first \"step S\" line: its time step is unknown");
        Entry entry;
        entry.kind = Entry::Kind::Frames;
        entry.line = line_;
        entry.count = count;
        entry.step = step_;
        return entry;
    }

    void Add(Entry entry) {
        if (entry.kind == Entry::Kind::Frames) {
            // Compares with the room that is left, so the sum is never formed beyond the limit.
            // With 10 frames left, "idle 10" fits and "idle 11" fails.
            if (frames_ > recording::kMaxFrames - entry.count)
                Fail("more than " + std::to_string(recording::kMaxFrames) + " frames");
            frames_ += entry.count;
        }
        // Scripts and notes join the same list without adding to the frame total, which keeps
        // their place between the frames.
        recording_.entries.push_back(std::move(entry));
    }

    void Script() {
        const std::string form = "script LINE \\\"COMMAND\\\", the command as a JSON string";
        if (words_.size() < 3)
            Fail("expected \"" + form + "\"");
        // The line of the command in the script that was run, not of this recording; the latter is
        // kept in entry.line.
        const auto scriptLine = Number<int>(words_[1]);
        if (!scriptLine || *scriptLine < 1)
            Fail("expected \"" + form + "\", LINE a line number from 1");
        const nlohmann::json text = Json(Rest(2));
        if (!text.is_string())
            Fail("expected \"" + form + "\"");
        Entry entry;
        entry.kind = Entry::Kind::Script;
        entry.line = line_;
        // Command parses the text by itself, so the line it sets counts from that short text and
        // is replaced by the recorded one afterwards.
        entry.command = Command(text.get<std::string>());
        entry.command.line = *scriptLine;
        Add(std::move(entry));
    }

    ScriptCommand Command(const std::string& text) const {
        constexpr const char* kSource = "command";
        std::vector<ScriptCommand> commands;
        try {
            commands = ParseScript(text, kSource, known_);
        } catch (const ScriptError& e) {
            std::string what = e.what();
            // The script error starts with its own place, such as "command:1: ", which would
            // mislead next to the recording's line that Fail puts in front.
            const std::string prefix = std::string(kSource) + ":" + std::to_string(e.line()) + ": ";
            if (what.rfind(prefix, 0) == 0)
                what.erase(0, prefix.size());
            Fail("the script command \"" + text + "\": " + what);
        }
        // Text that parses but holds no command, or several on separate lines, is refused, as one
        // record starts one command.
        if (commands.size() != 1)
            Fail("expected one script command, found " + std::to_string(commands.size()));
        return commands.front();
    }

    void Note() {
        const std::string form = "note [\\\"EVENT\\\", {FIELDS}], the trace line as JSON";
        const nlohmann::json note = Json(Rest(1));
        // The order of the tests matters: the elements are looked at only once the value is known
        // to be an array of two, and the name is read only once it is a string.
        if (!note.is_array() || note.size() != 2 || !note[0].is_string() ||
            note[0].get<std::string>().empty() || !note[1].is_object())
            Fail("expected \"" + form + "\"");
        Entry entry;
        entry.kind = Entry::Kind::Note;
        entry.line = line_;
        entry.event = note[0].get<std::string>();
        entry.fields = note[1];
        Add(std::move(entry));
    }

    void End() {
        const std::string form = "end REASON FRAMES";
        Expect(3, form);
        const auto frames = Number<long long>(words_[2]);
        if (!frames || *frames < 0)
            Fail("expected \"" + form + "\", FRAMES a whole number from 0");
        // Catches frame or idle lines that were lost or changed: "idle 3" and one frame line need
        // a total of 4.
        if (*frames != frames_)
            Fail("the end line counts " + std::string(words_[2]) + " frames, the records hold " +
                 std::to_string(frames_));
        recording_.endReason = words_[1];
        recording_.frames = frames_;
        ended_ = true;
    }

    nlohmann::json Json(std::string_view text) const {
        // Comes before the parse, so that deeply nested text is turned away without being built.
        if (!NestsAtMost(text, kMaxJsonDepth))
            Fail("JSON nested more than " + std::to_string(kMaxJsonDepth) + " deep");
        if (text.empty())
            Fail("expected JSON at the end of the line");
        // With exceptions off, bad JSON comes back as a discarded value, which lets the error
        // carry the recording's source and line.
        nlohmann::json value = nlohmann::json::parse(text, nullptr, false);
        // Quotes at most the first 80 bytes, to keep the message short.
        if (value.is_discarded())
            Fail("invalid JSON: " + std::string(text.substr(0, 80)));
        return value;
    }

    std::string_view text_;
    // Used only for messages, as the place in front of each error.
    const std::string& source_;
    const KnownOperation& known_;
    std::size_t at_ = 0;
    int line_ = 0;
    // current_ and words_ point into text_ and change with each NextLine, so what the recording
    // keeps has to be copied out of them.
    std::string_view current_;
    std::vector<std::string_view> words_;
    Recording recording_;
    double step_ = 0;
    long long frames_ = 0;
    bool inBody_ = false;
    bool adsSeen_ = false;
    bool ended_ = false;
};

} // namespace

Recording ParseRecording(std::string_view text, const std::string& source,
                         const KnownOperation& known) {
    return RecordingParser(text, source, known).Parse();
}

Recording LoadRecording(const std::filesystem::path& file, const KnownOperation& known) {
    // A recording holds a line per frame: hours of play are a few megabytes.
    constexpr std::size_t kMaxRecordingBytes = 256 * 1024 * 1024;
    const engine::FileText read = engine::FileText::Read(file, kMaxRecordingBytes);
    if (read.status == engine::FileText::Status::TooBig)
        throw RecordingError(file.string(), 0, "the recording " + read.problem);
    if (!read.ok())
        throw RecordingError(file.string(), 0, "cannot read the recording");
    return ParseRecording(read.bytes, file.string(), known);
}

} // namespace app
