/*
 * Checks how script text becomes a list of commands and which message a bad script gives. Most
 * tests go through Parse(), which passes a fixed file name and a small set of known operations;
 * One() and ErrorOf() narrow the result to a single command or a message. Nothing is executed
 * here: the parser asks about operations only through a callback, so no scene is needed. The
 * loading test does the same with real files in a temporary folder.
 */
#include "app/Script.h"

#include "../game/fixtures/HubScene.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <set>
#include <string>
#include <variant>
#include <vector>

namespace {

using app::ParseScript;
using app::ScriptCommand;
using app::ScriptError;
using Kind = ScriptCommand::Kind;

// The only names `click` and `call` may use in these tests. The bad lines below use near misses of
// them, such as KeySaveMee.
const std::set<std::string> kOperations{"ShowGameWin", "UpdateMyKeys", "KeySaveMe"};

bool Known(const std::string& name) {
    return kOperations.contains(name);
}

std::vector<ScriptCommand> Parse(const std::string& text) {
    return ParseScript(text, "test.script", Known);
}

ScriptCommand One(const std::string& line) {
    const auto commands = Parse(line);
    // EXPECT and not ASSERT, because ASSERT can only be used in a function that returns void. The
    // default command keeps front() from being called on an empty list.
    EXPECT_EQ(commands.size(), 1u) << line;
    return commands.empty() ? ScriptCommand{} : commands.front();
}

// The message of the error a script gives, or "" when it parses.
std::string ErrorOf(const std::string& text) {
    // Only ScriptError is turned into text. Any other exception leaves this function and fails the
    // test.
    try {
        Parse(text);
    } catch (const ScriptError& e) {
        return e.what();
    }
    return "";
}

TEST(ScriptParse, SkipsCommentsAndBlanksButCountsTheirLines) {
    const auto commands = Parse("# demo\n\n   \nwait 1   # a second\n\tdump\r\n# end");
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0].kind, Kind::Wait);
    EXPECT_EQ(commands[0].line, 4);
    EXPECT_EQ(commands[0].text, "wait 1");
    EXPECT_EQ(commands[1].kind, Kind::Dump);
    EXPECT_EQ(commands[1].line, 5);
    EXPECT_EQ(commands[1].text, "dump");
}

TEST(ScriptParse, ReadsEachCommandsArguments) {
    EXPECT_DOUBLE_EQ(One("wait 2.5").seconds, 2.5);
    EXPECT_DOUBLE_EQ(One("wait 0").seconds, 0);

    for (const auto& [line, kind] :
         std::vector<std::pair<std::string, Kind>>{{"tap 320 480", Kind::Tap},
                                                   {"press 320 480", Kind::Press},
                                                   {"move 320 480", Kind::Move},
                                                   {"release 320 480", Kind::Release}}) {
        const ScriptCommand c = One(line);
        EXPECT_EQ(c.kind, kind) << line;
        EXPECT_EQ(c.point, (engine::Vec2{320, 480})) << line;
    }
    // The edges belong to the screen: 0 and 960 are both accepted for y, as is 640 for x, and
    // fractions of a pixel are allowed.
    EXPECT_EQ(One("tap 0 960").point, (engine::Vec2{0, 960}));
    EXPECT_EQ(One("tap 640 0.5").point, (engine::Vec2{640, 0.5f}));

    EXPECT_EQ(One("key Escape").key, engine::Key::Escape);
    EXPECT_EQ(One("key F11").key, engine::Key::F11);
    EXPECT_EQ(One("click KeySaveMe").operation, "KeySaveMe");

    const ScriptCommand until = One("until op=ShowLevelScore 5");
    EXPECT_EQ(until.event, "op");
    EXPECT_EQ(until.value, "ShowLevelScore");
    EXPECT_DOUBLE_EQ(until.seconds, 5);
    // With no '=' the value stays unset, which is not the same as the empty value that `until
    // text=` gives below. ScriptRunner::Matches treats an unset value as matching any event of
    // that name.
    const ScriptCommand bare = One("until level");
    EXPECT_EQ(bare.event, "level");
    EXPECT_FALSE(bare.value.has_value());
    EXPECT_DOUBLE_EQ(bare.seconds, ScriptCommand::kDefaultUntilSeconds);
    // The quotes may enclose the whole EVENT=VALUE or only the value, and both give the same
    // command. Some quotes are needed, since blanks separate the arguments.
    EXPECT_EQ(One("until \"text=Lets try that again!\" 3").value, "Lets try that again!");
    EXPECT_EQ(One("until text=\"Lets try that again!\"").value, "Lets try that again!");
    EXPECT_EQ(One("until text=").value, "");
}

struct ArgumentCase {
    std::string line;
    engine::OpArg expected;
    // GoogleTest finds this through the argument's type and prints the script line when a case
    // fails, instead of the raw bytes of the struct.
    friend void PrintTo(const ArgumentCase& c, std::ostream* os) { *os << c.line; }
};

class ScriptCallArgument : public testing::TestWithParam<ArgumentCase> {};

// The argument is a variant, so the comparison covers the type as well as the value. An unquoted 3
// is an int, 3.0 and 1e3 are floats, a quoted "3" is text, and no argument at all is monostate,
// which differs from the empty text of "".
TEST_P(ScriptCallArgument, TypesTheArgumentAsAnimationEventsDo) {
    const ScriptCommand c = One(GetParam().line);
    EXPECT_EQ(c.kind, Kind::Call);
    EXPECT_EQ(c.argument, GetParam().expected) << GetParam().line;
}

// 2147483647 is the largest 32-bit int and must still be one. The next number up is among the bad
// lines.
INSTANTIATE_TEST_SUITE_P(
    Arguments, ScriptCallArgument,
    testing::Values(ArgumentCase{"call ShowGameWin", std::monostate{}},
                    ArgumentCase{"call UpdateMyKeys 3", 3},
                    ArgumentCase{"call UpdateMyKeys -1", -1},
                    ArgumentCase{"call UpdateMyKeys 2147483647", 2147483647},
                    ArgumentCase{"call UpdateMyKeys 3.0", 3.0f},
                    ArgumentCase{"call UpdateMyKeys 0.5", 0.5f},
                    ArgumentCase{"call UpdateMyKeys 1e3", 1000.0f},
                    ArgumentCase{"call UpdateMyKeys \"3\"", std::string("3")},
                    ArgumentCase{"call UpdateMyKeys three", std::string("three")},
                    ArgumentCase{"call UpdateMyKeys \"two words\"", std::string("two words")},
                    ArgumentCase{"call UpdateMyKeys \"\"", std::string()}));

struct BadLine {
    std::string name;
    std::string line;
    std::string message; // a part of the message after "test.script:<line>: "
    friend void PrintTo(const BadLine& c, std::ostream* os) { *os << c.line; }
};

class ScriptBadLine : public testing::TestWithParam<BadLine> {};

// Each bad line sits on line 3, after two good ones, so the number must be the line's own.
TEST_P(ScriptBadLine, StopsWithTheLineNumberAndWhatIsWrong) {
    const std::string message = ErrorOf("wait 1\n# fine so far\n" + GetParam().line + "\ndump\n");
    // rfind() with position 0 looks only at the start, so this checks that the message begins with
    // the file and line.
    EXPECT_EQ(message.rfind("test.script:3: ", 0), 0u) << message;
    EXPECT_NE(message.find(GetParam().message), std::string::npos) << message;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptBadLine,
    testing::Values(
        BadLine{"UnknownCommand", "jump 3", "unknown command \"jump\""},
        BadLine{"QuotedCommand", "\"wait\" 1", "unknown command \"wait\""},
        BadLine{"CommandCase", "Wait 1", "unknown command \"Wait\""},
        BadLine{"WaitWithoutSeconds", "wait", "expected wait S"},
        BadLine{"WaitTwoNumbers", "wait 1 2", "expected wait S"},
        BadLine{"WaitNegative", "wait -1", "seconds must be a finite number, 0 or more: -1"},
        BadLine{"WaitNotNumber", "wait soon", "0 or more: soon"},
        BadLine{"WaitInfinite", "wait inf", "0 or more: inf"},
        BadLine{"WaitNan", "wait nan", "0 or more: nan"},
        BadLine{"WaitTrailingJunk", "wait 1s", "0 or more: 1s"},
        BadLine{"TapOneNumber", "tap 3", "expected tap X Y"},
        BadLine{"TapOffTheRight", "tap 641 10", "x must be a number of pixels from 0 to 640"},
        BadLine{"TapAboveTheTop", "press 10 -1", "y must be a number of pixels from 0 to 960"},
        BadLine{"TapBelowTheBottom", "release 10 960.5", "from 0 to 960: 960.5"},
        BadLine{"MoveNotNumber", "move x 3", "x must be"},
        BadLine{"UnknownKey", "key Enter", "unknown key \"Enter\" (keys: Escape, Left"},
        BadLine{"KeyCase", "key escape", "unknown key \"escape\""},
        BadLine{"ClickUnknown", "click KeySaveMee",
                "no operation is registered under the name "
                "\"KeySaveMee\""},
        BadLine{"CallUnknown", "call ShowGameWon", "\"ShowGameWon\""},
        BadLine{"CallTwoArguments", "call UpdateMyKeys 1 2", "quote text with blanks"},
        BadLine{"CallIntTooBig", "call UpdateMyKeys 2147483648", "does not fit in 32 bits"},
        BadLine{"CallFloatTooBig", "call UpdateMyKeys 1e39", "not a finite float: 1e39"},
        BadLine{"CallInfinity", "call UpdateMyKeys inf", "not a finite float: inf"},
        BadLine{"UntilNoEvent", "until", "expected until EVENT"},
        BadLine{"UntilEmptyEvent", "until =3", "expected an event name before '='"},
        BadLine{"UntilNegative", "until op -2", "0 or more: -2"},
        BadLine{"UntilUnquotedBlanks", "until text=Lets try that again!", "expected until"},
        BadLine{"DumpEmptyName", "dump UIRoot//Label", "dump PATH...: an empty name"},
        BadLine{"DumpTrailingSlash", "dump UIRoot/", "an empty name between '/'s: \"UIRoot/\""},
        BadLine{"DumpEmptyPath", "dump hero \"\"", "dump PATH...: an empty path"},
        BadLine{"DumpStarInAName", "dump UIRoot/box*", "'*' stands for a whole name"},
        BadLine{"OpenQuote", "call UpdateMyKeys \"open", "a quote is not closed"}),
    [](const testing::TestParamInfo<BadLine>& param) { return param.param.name; });

// Names may hold blanks when quoted; '*' stands for any one name, at any depth.
TEST(ScriptParse, DumpTakesPathsOfObjects) {
    // The patterns keep the order of the line, and text() gives each back without its quotes. A
    // plain `dump` is valid as well and has no patterns.
    const ScriptCommand c = One(R"(dump UIRoot/boxMessage/* "World/Big Cloud" */Label hero)");
    std::vector<std::string> texts;
    for (const app::ObjectPattern& p : c.objects)
        texts.push_back(p.text());
    EXPECT_EQ(texts, (std::vector<std::string>{"UIRoot/boxMessage/*", "World/Big Cloud", "*/Label",
                                               "hero"}));
    EXPECT_TRUE(One("dump").objects.empty());
}

TEST(ScriptParse, AnEmptyScriptIsNoCommands) {
    EXPECT_TRUE(Parse("").empty());
    EXPECT_TRUE(Parse("\n# nothing\n\n").empty());
}

TEST(ScriptParse, WithoutARegistryEveryOperationIsUnknown) {
    // With no callback there is nothing to vouch for an operation, so a line that names one is
    // refused, while commands that name none still parse.
    EXPECT_THROW(ParseScript("call ShowGameWin", "s", nullptr), ScriptError);
    EXPECT_NO_THROW(ParseScript("wait 1", "s", nullptr));
}

TEST(ScriptLoad, ReadsAFileAndNamesItInErrors) {
    const game::testing::TempDir temp;
    const auto& dir = temp.path();
    const auto file = dir / "bad.script";
    // The temporary stream closes at the end of this statement, so the text is in the file before
    // LoadScript() reads it.
    std::ofstream(file) << "wait 1\nwait x\n";
    try {
        app::LoadScript(file, Known);
        // Reached only if nothing was thrown. The try block is used instead of EXPECT_THROW
        // because the message and the line number are inspected too.
        ADD_FAILURE() << "a bad line must stop the script";
    } catch (const ScriptError& e) {
        EXPECT_EQ(std::string(e.what()).rfind(file.string() + ":2: ", 0), 0u) << e.what();
        EXPECT_EQ(e.line(), 2);
    }
    // Opening the file again empties it first, so the same path now holds a valid script of one
    // command.
    std::ofstream(file) << "wait 1\n";
    EXPECT_EQ(app::LoadScript(file, Known).size(), 1u);

    // One path does not exist and the other is a folder. Both errors concern the file as a whole,
    // so the message goes from the path straight to its text and line() is 0.
    for (const auto& unreadable : {dir / "missing.script", dir}) {
        try {
            app::LoadScript(unreadable, Known);
            ADD_FAILURE() << unreadable << " is not a script";
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()).rfind(unreadable.string() + ": ", 0), 0u) << e.what();
            EXPECT_EQ(e.line(), 0);
        }
    }
}

} // namespace
