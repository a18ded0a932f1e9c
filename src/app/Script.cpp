/*
 * Turns script text into a list of ScriptCommand values without running any of them. LoadScript
 * reads a file and hands its text to ParseScript, which gives each line to a fresh LineParser.
 * That checks the encoding, splits the line into words, takes the command from the first word and
 * checks the others as its arguments. The first fault ends the whole parse with a ScriptError, so
 * a caller gets either all the commands or none.
 */
#include "app/Script.h"

#include "engine/core/FileText.h"

#include "engine/platform/HeadlessPlatform.h"

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>

namespace app {

namespace {

using Kind = ScriptCommand::Kind;

// `quoted` is set when any part of the word was in quotes, so a"b c"d is the single quoted word ab
// cd. An empty pair of quotes is still a word, with empty text, and counts as an argument.
struct Token {
    std::string text;
    bool quoted = false;
};

// A line split into words: blanks separate them, double quotes keep blanks inside one (and
// make it text), and a word starting with '#' starts a comment that runs to the end.
struct Words {
    std::vector<Token> tokens;
    std::string text; // the line without its comment, trimmed
};

// Parses one line. It keeps references to the source name and to `known`, so both must outlive it.
// Parse sets args_ and name_ before it calls Fill, which reads them.
class LineParser {
public:
    LineParser(const std::string& source, int line, const KnownOperation& known)
        : source_(source), line_(line), known_(known) {}

    // Returns nullopt for a line that is blank or only a comment; any other line gives a command
    // or throws.
    std::optional<ScriptCommand> Parse(std::string_view raw) {
        // Commands and their texts go to the trace, which is JSON and so UTF-8: a line that is
        // not is stopped here, not halfway through the run.
        if (const std::size_t bad = FirstNonUtf8(raw); bad != std::string_view::npos)
            Fail("not UTF-8 text: byte " + std::to_string(bad + 1) + " of the line");
        const Words words = Split(raw);
        if (words.tokens.empty())
            return std::nullopt;
        const Token& head = words.tokens.front();
        const auto kind = KindOf(head);
        args_.assign(words.tokens.begin() + 1, words.tokens.end());
        ScriptCommand c;
        c.kind = kind;
        c.line = line_;
        c.text = words.text;
        name_ = head.text;
        Fill(c);
        return c;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw ScriptError(source_, line_, what);
    }

    // For the line: call op "a b" # note, the words are call, op and a b, while `text` is: call op
    // "a b", with its quotes and inner spacing as typed.
    Words Split(std::string_view raw) const {
        Words words;
        std::size_t end = raw.size();
        std::size_t i = 0;
        while (i < raw.size()) {
            if (IsBlank(raw[i])) {
                ++i;
                continue;
            }
            // Tested only where a word begins, so a#b is one ordinary word and a '#' inside quotes
            // stays text.
            if (raw[i] == '#') {
                end = i;
                break;
            }
            Token token;
            // A closing quote does not end the word; only a blank outside quotes or the end of the
            // line does. There is no escape, so a word cannot contain a double quote.
            while (i < raw.size() && !IsBlank(raw[i])) {
                if (raw[i] != '"') {
                    token.text += raw[i++];
                    continue;
                }
                token.quoted = true;
                const std::size_t close = raw.find('"', i + 1);
                if (close == std::string_view::npos)
                    Fail("a quote is not closed");
                token.text.append(raw.substr(i + 1, close - i - 1));
                i = close + 1;
            }
            words.tokens.push_back(std::move(token));
        }
        words.text = Trim(raw.substr(0, end));
        return words;
    }

    // Where the first byte is that does not start a well-formed UTF-8 sequence (overlong forms,
    // surrogates and code points beyond U+10FFFF are not well-formed), or npos.
    static std::size_t FirstNonUtf8(std::string_view s) {
        std::size_t i = 0;
        while (i < s.size()) {
            const auto lead = static_cast<unsigned char>(s[i]);
            if (lead < 0x80) {
                ++i;
                continue;
            }
            // The bytes that follow the lead, and the range the first of them must lie in.
            std::size_t more = 0;
            unsigned char least = 0x80;
            unsigned char most = 0xBF;
            // C0 and C1 could only start overlong forms, and 80 to BF are continuation bytes, so
            // none of them is accepted as a lead.
            if (lead >= 0xC2 && lead <= 0xDF) {
                more = 1;
            } else if (lead >= 0xE0 && lead <= 0xEF) {
                more = 2;
                // The narrower ranges for the second byte shut out what the lead alone cannot:
                // after E0 or F0 a low byte would be overlong, after ED a high one would be a
                // surrogate, and after F4 a high one would pass U+10FFFF.
                least = lead == 0xE0 ? 0xA0 : 0x80;
                most = lead == 0xED ? 0x9F : 0xBF;
            } else if (lead >= 0xF0 && lead <= 0xF4) {
                more = 3;
                least = lead == 0xF0 ? 0x90 : 0x80;
                most = lead == 0xF4 ? 0x8F : 0xBF;
            } else {
                return i;
            }
            // The bytes left include the lead, so a sequence needs more + 1 of them. A three-byte
            // lead with 2 bytes left gives 2 <= 2 and is reported as cut short, before the loop
            // could read past the end.
            if (s.size() - i <= more)
                return i;
            for (std::size_t k = 1; k <= more; ++k) {
                const auto next = static_cast<unsigned char>(s[i + k]);
                if (next < (k == 1 ? least : 0x80) || next > (k == 1 ? most : 0xBF))
                    return i;
            }
            i += more + 1;
        }
        return std::string_view::npos;
    }

    // '\r' counts as a blank so that lines ending in CRLF parse like the others.
    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r'; }

    static std::string Trim(std::string_view s) {
        const auto first = s.find_first_not_of(" \t\r");
        if (first == std::string_view::npos)
            return {};
        const auto last = s.find_last_not_of(" \t\r");
        return std::string(s.substr(first, last - first + 1));
    }

    // The match is exact and case-sensitive. A quoted first word is refused even if it spells a
    // command, because quotes make a word text.
    Kind KindOf(const Token& head) const {
        static const std::map<std::string, Kind, std::less<>> kinds{
            {"wait", Kind::Wait},   {"tap", Kind::Tap},         {"press", Kind::Press},
            {"move", Kind::Move},   {"release", Kind::Release}, {"key", Kind::Key},
            {"click", Kind::Click}, {"call", Kind::Call},       {"until", Kind::Until},
            {"dump", Kind::Dump}};
        const auto it = kinds.find(head.text);
        if (head.quoted || it == kinds.end())
            Fail("unknown command \"" + head.text +
                 "\" (commands: wait, tap, press, move, release, key, click, call, until, dump)");
        return it->second;
    }

    // Each case that indexes args_ calls Count first, which throws on a wrong number of arguments;
    // keep that order when adding a command.
    void Fill(ScriptCommand& c) const {
        switch (c.kind) {
        case Kind::Wait:
            Count(1, 1, "wait S");
            c.seconds = Seconds(args_[0]);
            return;
        case Kind::Tap:
        case Kind::Press:
        case Kind::Move:
        case Kind::Release:
            Count(2, 2, name_ + " X Y");
            c.point = Point();
            return;
        case Kind::Key:
            Count(1, 1, "key NAME");
            c.key = KeyNamed(args_[0]);
            return;
        case Kind::Click:
            Count(1, 1, "click OPERATION");
            c.operation = Operation(args_[0]);
            return;
        case Kind::Call:
            Count(1, 2, "call OPERATION [ARGUMENT] (quote text with blanks)");
            c.operation = Operation(args_[0]);
            if (args_.size() == 2)
                c.argument = Argument(args_[1]);
            return;
        case Kind::Until:
            Count(1, 2, "until EVENT [S] or until EVENT=VALUE [S]");
            Awaited(args_[0], c);
            c.seconds = args_.size() == 2 ? Seconds(args_[1]) : ScriptCommand::kDefaultUntilSeconds;
            return;
        case Kind::Dump:
            // Any number of paths is accepted, and with none `objects` stays empty.
            for (const Token& token : args_)
                c.objects.push_back(Pattern(token));
            return;
        }
    }

    void Count(std::size_t least, std::size_t most, const std::string& usage) const {
        if (args_.size() < least || args_.size() > most)
            Fail("expected " + usage);
    }

    // The whole word must be a number: from_chars stops at the s of 1.5s, so `at` is not the end
    // and the result is nullopt. It takes no leading '+', ignores the locale and accepts 1e3 as
    // 1000. It also reads inf and nan, which is why isfinite is checked.
    static std::optional<double> Number(const std::string& text) {
        double value = 0;
        const char* end = text.data() + text.size();
        const auto [at, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || at != end || !std::isfinite(value))
            return std::nullopt;
        return value;
    }

    // Zero is allowed; a quoted number is not, as it is text.
    double Seconds(const Token& token) const {
        const auto value = token.quoted ? std::nullopt : Number(token.text);
        if (!value || *value < 0)
            Fail("seconds must be a finite number, 0 or more: " + token.text);
        return *value;
    }

    // Both edges are included, so x may equal the full screen width and y the full height.
    engine::Vec2 Point() const {
        constexpr double kWidth = engine::HeadlessPlatform::kScreenWidth;
        constexpr double kHeight = engine::HeadlessPlatform::kScreenHeight;
        return {Coordinate(args_[0], "x", kWidth), Coordinate(args_[1], "y", kHeight)};
    }

    float Coordinate(const Token& token, const std::string& axis, double most) const {
        const auto value = token.quoted ? std::nullopt : Number(token.text);
        if (!value || *value < 0 || *value > most)
            Fail(axis + " must be a number of pixels from 0 to " +
                 std::to_string(static_cast<int>(most)) + ": " + token.text);
        return static_cast<float>(*value);
    }

    // Listing the names relies on the keys being numbered from 0 to kKeyCount - 1 without gaps.
    engine::Key KeyNamed(const Token& token) const {
        if (const auto key = engine::KeyFromName(token.text))
            return *key;
        std::string names;
        for (int i = 0; i < engine::kKeyCount; ++i)
            names += (i ? ", " : "") + std::string(engine::KeyName(static_cast<engine::Key>(i)));
        Fail("unknown key \"" + token.text + "\" (keys: " + names + ")");
    }

    // An empty `known` refuses every name, so a script with click or call needs a real one.
    std::string Operation(const Token& token) const {
        if (!known_ || !known_(token.text))
            Fail("no operation is registered under the name \"" + token.text + "\"");
        return token.text;
    }

    // As in animation events: 3 is an int, 3.0 or 0.5 a float, anything else (or anything
    // quoted) text. A number that fits neither is an error rather than a silent 0.
    engine::OpArg Argument(const Token& token) const {
        if (token.quoted)
            return token.text;
        const std::string& text = token.text;
        const char* end = text.data() + text.size();
        int whole = 0;
        const auto [wholeAt, wholeError] = std::from_chars(text.data(), end, whole);
        // The integer is tried first and must use up the word. For 3.0 it stops at the dot and the
        // float parse below decides.
        if (wholeAt == end && wholeError == std::errc())
            return whole;
        // 2147483648 is all digits but one too large for an int, so it fails here instead of
        // turning into a float that may lose digits. 99999999999.5 also overflows, but stops at
        // the dot and goes on as a float.
        if (wholeAt == end && wholeError == std::errc::result_out_of_range)
            Fail("the whole number does not fit in 32 bits: " + text);
        double number = 0;
        const auto [numberAt, numberError] = std::from_chars(text.data(), end, number);
        // A number followed by other characters, such as 12abc, is text as a whole.
        if (numberAt != end)
            return text;
        constexpr double kMostFloat = std::numeric_limits<float>::max();
        // 1e400 overflows the double and 1e39 only the float; both fail, and so do the bare words
        // inf and nan, which must be quoted to be passed as text. The range check comes before the
        // cast because converting a double outside the float range is undefined.
        if (numberError != std::errc() || !std::isfinite(number) || std::fabs(number) > kMostFloat)
            Fail("the number is not a finite float: " + text);
        return static_cast<float>(number);
    }

    // Problem returns an empty string for a usable path, so the pattern is built only from text
    // that passed.
    ObjectPattern Pattern(const Token& token) const {
        if (const std::string problem = ObjectPattern::Problem(token.text); !problem.empty())
            Fail("dump PATH...: " + problem + ": \"" + token.text + "\"");
        return ObjectPattern(token.text);
    }

    // Only the first '=' splits: a=b=c waits for event a with value b=c. Without one, substr takes
    // the whole word as the event and `value` is left alone; a= sets it to empty text.
    void Awaited(const Token& token, ScriptCommand& c) const {
        const std::size_t equals = token.text.find('=');
        c.event = token.text.substr(0, equals);
        if (equals != std::string::npos)
            c.value = token.text.substr(equals + 1);
        if (c.event.empty())
            Fail("expected an event name before '=': " + token.text);
    }

    const std::string& source_;
    int line_;
    const KnownOperation& known_;
    std::vector<Token> args_;
    std::string name_;
};

} // namespace

ScriptError::ScriptError(const std::string& source, int line, const std::string& what)
    : std::runtime_error(source + (line > 0 ? ":" + std::to_string(line) : "") + ": " + what),
      line_(line) {}

std::vector<ScriptCommand> ParseScript(std::string_view text, const std::string& source,
                                       const KnownOperation& known) {
    // Editors on some systems start a UTF-8 file with a byte-order mark, which nobody sees.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would become part of the first word and make its command unknown.
    if (text.starts_with(kByteOrderMark))
        text.remove_prefix(kByteOrderMark.size());
    std::vector<ScriptCommand> commands;
    int line = 0;
    std::size_t begin = 0;
    // Lines count from 1, and blank and comment lines count too, so the numbers match an editor's.
    // The last line needs no newline: `end` falls back to the text's size, and `begin` then moves
    // past it and ends the loop. Empty text is one blank line and gives no commands.
    while (begin <= text.size()) {
        ++line;
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        if (auto command = LineParser(source, line, known).Parse(text.substr(begin, end - begin)))
            commands.push_back(std::move(*command));
        begin = end + 1;
    }
    return commands;
}

std::vector<ScriptCommand> LoadScript(const std::filesystem::path& file,
                                      const KnownOperation& known) {
    // A script is typed by hand: megabytes of it are not a script.
    constexpr std::size_t kMaxScriptBytes = 16 * 1024 * 1024;
    const engine::FileText read = engine::FileText::Read(file, kMaxScriptBytes);
    switch (read.status) {
    case engine::FileText::Status::Read:
        break;
    case engine::FileText::Status::NotAFile:
        throw ScriptError(file.string(), 0, "is a folder, not a script");
    case engine::FileText::Status::CannotOpen:
        throw ScriptError(file.string(), 0, "cannot read the script: " + read.problem);
    case engine::FileText::Status::TooBig:
        throw ScriptError(file.string(), 0, "the script " + read.problem);
    case engine::FileText::Status::ReadFailed:
        throw ScriptError(file.string(), 0, "cannot read the script");
    }
    return ParseScript(read.bytes, file.string(), known);
}

} // namespace app
