/*
 * Tests core::CommandLine against a fixed flag set. --port takes a whole number, --host takes any
 * text and --headless is a switch. A value can follow as --name=VALUE or as the next argument, the
 * last repeat wins, and every failure produces exactly one error line. The parse helper prepends a
 * program name, so each case lists only the real arguments. CommandLine::open wraps parsing with
 * help text, a caller's check and an exit status.
 */
#include "platform/core/CommandLine.h"

#include <gtest/gtest.h>

namespace {

using core::CommandLine;
using core::FlagDefinition;
using Kind = FlagDefinition::Kind;

const std::vector<FlagDefinition> flags{{"port", Kind::Integer}, {"host"}, {"headless", Kind::Switch}};

// taken is passed through as the number of plain arguments allowed. The default 0 turns any
// non-flag argument into an error.
std::optional<CommandLine> parse(std::vector<const char*> arguments, std::string& error, size_t taken = 0) {
    arguments.insert(arguments.begin(), "program");
    return CommandLine::parse(static_cast<int>(arguments.size()), arguments.data(), flags, error, taken);
}

TEST(CommandLineTest, ValuesInBothFormsAndSwitches) {
    struct Case {
        std::vector<const char*> arguments;
        std::string port, host, headless;
    };
    // A dash-led "-1" still counts as the next-argument value of --port. A bare switch reads as
    // "true", an empty --host= stays empty, and "--port 1" then "--port=2" keeps 2.
    for (auto& test : std::vector<Case>{
             {{"--port=18999", "--host", "127.0.0.1:1"}, "18999", "127.0.0.1:1", ""},
             {{"--port", "-1", "--headless", "--host="}, "-1", "", "true"},
             {{"--headless=false", "--port", "1", "--port=2"}, "2", "", "false"},
         }) {
        std::string error;
        auto line = parse(test.arguments, error);
        ASSERT_TRUE(line) << error;
        // value_or("") folds an absent flag into the empty string. The first case never mentions
        // --headless, for example.
        EXPECT_EQ(line->value("port").value_or(""), test.port);
        EXPECT_EQ(line->value("host").value_or(""), test.host);
        EXPECT_EQ(line->value("headless").value_or(""), test.headless);
        EXPECT_TRUE(line->arguments().empty());
    }
}

TEST(CommandLineTest, UnknownAndMalformedFlagsAreRefusedWithOneLine) {
    struct Case {
        std::vector<const char*> arguments;
        std::string error;
    };
    // "--host --headless" shows that a flag is never taken as a value. "--headless true" leaves
    // "true" as a stray argument, because a switch takes a value only after "=".
    for (auto& test : std::vector<Case>{
             {{"--prot=9"}, "unknown flag --prot"},
             {{"--bogus-flag"}, "unknown flag --bogus-flag"},
             {{"--=1"}, "unknown flag --"},
             {{"-p", "1"}, "unknown option -p (flags are written --name=VALUE)"},
             {{"--port"}, "--port needs a value"},
             {{"--host", "--headless"}, "--host needs a value"},
             {{"--port=80x"}, "--port needs a whole number, not \"80x\""},
             {{"--port", ""}, "--port needs a whole number, not \"\""},
             {{"--headless=maybe"}, "--headless takes true or false, not \"maybe\""},
             {{"--headless", "true"}, "unexpected argument \"true\""},
         }) {
        std::string error;
        EXPECT_FALSE(parse(test.arguments, error)) << test.arguments[0];
        EXPECT_EQ(error, test.error);
    }
}

TEST(CommandLineTest, ArgumentsThatAreNoFlagAreKeptInOrder) {
    std::string error;
    auto line = parse({"folder", "--headless", "more", "-"}, error, 3);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->arguments(), (std::vector<std::string>{"folder", "more", "-"}));
    // Only one plain argument is allowed here, so the second one is reported.
    EXPECT_FALSE(parse({"folder", "more"}, error, 1));
    EXPECT_EQ(error, "unexpected argument \"more\"");
    const char* help[] = {"program", "--port=1", "-h"};
    // asksForHelp looks only within the given count. With 2 it stops before "-h".
    EXPECT_TRUE(CommandLine::asksForHelp(3, help));
    EXPECT_FALSE(CommandLine::asksForHelp(2, help));
}

TEST(CommandLineTest, AProgramOpensWithItsLineOrEndsWithTheStatus) {
    // An empty string accepts the line and any other string refuses it. open prints the refusal
    // after the program name, as in "program: one folder is needed".
    auto needsOneArgument = [](const CommandLine& line) {
        return line.arguments().size() == 1 ? "" : "one folder is needed";
    };
    struct Case {
        std::vector<const char*> arguments;
        bool runs;
        int status;
        std::string refusal;
    };
    // --help wins even after a folder: status 0 and the usage on stdout. A parse error and a
    // refusal from the check both give status 2 and a line on stderr prefixed with the program
    // name.
    const Case cases[] = {
        {{"program", "folder", "--help"}, false, 0, ""},
        {{"program", "folder"}, true, 0, ""},
        {{"program", "--size=2", "folder"}, false, 2, "program: unknown flag --size"},
        {{"program"}, false, 2, "program: one folder is needed"},
    };
    for (const auto& test : cases) {
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        auto opening =
            CommandLine::open("program", "Usage: program FOLDER\n", static_cast<int>(test.arguments.size()),
                              test.arguments.data(), flags, 1, needsOneArgument);
        auto shown = testing::internal::GetCapturedStdout();
        auto refused = testing::internal::GetCapturedStderr();
        EXPECT_EQ(opening.commandLine.has_value(), test.runs) << test.arguments.back();
        EXPECT_EQ(opening.status, test.status) << test.arguments.back();
        // Only the first line of stderr is compared.
        EXPECT_EQ(refused.empty() ? "" : refused.substr(0, refused.find('\n')), test.refusal);
        EXPECT_EQ(shown, test.arguments.back() == std::string("--help") ? "Usage: program FOLDER\n" : "");
    }
}

} // namespace
