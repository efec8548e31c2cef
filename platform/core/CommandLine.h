#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// One flag a program takes. A value flag is written --name=VALUE or --name VALUE; a switch also stands
// alone (--name, meaning true) and takes only a yes/no word as its value (--name=false).
struct FlagDefinition {
    enum class Kind { Text, Integer, Switch };

    std::string name;
    Kind kind{Kind::Text};
};

struct ProgramOpening;

// The arguments of a program read against the flags it takes.
class CommandLine {
public:
    CommandLine() = default;

    // Nothing, with a one-line reason in `error`, for an unknown flag, a value flag without its value, a
    // value of the wrong kind, a single-dash option, or more arguments that are no flag than the program
    // takes; those are kept in order.
    static std::optional<CommandLine> parse(int argc, const char* const* argv,
                                            const std::vector<FlagDefinition>& flags, std::string& error,
                                            size_t argumentsTaken = 0);
    // Whether --help or -h stands anywhere among the arguments.
    static bool asksForHelp(int argc, const char* const* argv);
    // Writes "PROGRAM: ERROR", a blank line and the usage to standard error; returns the exit status 2.
    static int refuse(std::string_view program, std::string_view error, std::string_view usage);

    // Names what is wrong with arguments that parsed, or nothing.
    using Check = std::function<std::string(const CommandLine&)>;
    // The usage on standard output and status 0 for --help; else the arguments parsed and then checked,
    // refused (status 2) on the first fault.
    static ProgramOpening open(std::string_view program, std::string_view usage, int argc,
                               const char* const* argv, const std::vector<FlagDefinition>& flags,
                               size_t argumentsTaken = 0, const Check& check = {});

    bool has(std::string_view name) const;
    // The value given last for the flag ("true" for a lone switch).
    std::optional<std::string> value(std::string_view name) const;
    // Every value given for the flag, in order.
    std::vector<std::string> values(std::string_view name) const;
    const std::vector<std::string>& arguments() const { return m_arguments; }

private:
    std::vector<std::pair<std::string, std::string>> m_values;
    std::vector<std::string> m_arguments;
};

// What a program's start makes of its arguments: the command line to run with, or else the status to end
// with at once.
struct ProgramOpening {
    std::optional<CommandLine> commandLine;
    int status{0};
};

} // namespace core
