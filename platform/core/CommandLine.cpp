/*
 * Reads the arguments against a list of flag definitions into ordered flag-value pairs and plain
 * arguments. open() chains help detection, parsing, an optional caller check and refusal into the
 * status a program's main returns.
 */
#include "platform/core/CommandLine.h"

#include <algorithm>
#include <charconv>
#include <iostream>

namespace core {

namespace {

bool isInteger(std::string_view text) {
    long long value = 0;
    auto [last, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be consumed: "12x" and "" fail, while "-5" passes. A value out of range
    // for long long also fails.
    return !text.empty() && error == std::errc() && last == text.data() + text.size();
}

bool isYesNoWord(std::string_view text) {
    for (std::string_view word : {"true", "false", "yes", "no", "on", "off", "1", "0"}) {
        if (text == word)
            return true;
    }
    return false;
}

std::optional<std::string> kindError(const FlagDefinition& flag, std::string_view value) {
    using Kind = FlagDefinition::Kind;
    // Text flags take any value, so only Integer and Switch are checked.
    if (flag.kind == Kind::Integer && !isInteger(value))
        return "--" + flag.name + " needs a whole number, not \"" + std::string(value) + "\"";
    if (flag.kind == Kind::Switch && !isYesNoWord(value))
        return "--" + flag.name + " takes true or false, not \"" + std::string(value) + "\"";
    return std::nullopt;
}

} // namespace

std::optional<CommandLine> CommandLine::parse(int argc, const char* const* argv,
                                              const std::vector<FlagDefinition>& flags, std::string& error,
                                              size_t argumentsTaken) {
    CommandLine result;
    for (int i = 1; i < argc; ++i) {
        std::string_view argument(argv[i]);
        if (!argument.starts_with("-") || argument == "-") {
            // Example: with argumentsTaken 1, "a b" keeps "a" and refuses "b".
            if (result.m_arguments.size() == argumentsTaken) {
                error = "unexpected argument \"" + std::string(argument) + "\"";
                return std::nullopt;
            }
            result.m_arguments.emplace_back(argument);
            continue;
        }
        if (!argument.starts_with("--")) {
            error = "unknown option " + std::string(argument) + " (flags are written --name=VALUE)";
            return std::nullopt;
        }
        auto equals = argument.find('=');
        // The name runs from after "--" to "=" or to the end: "--size=10" gives "size". "--=x"
        // gives an empty name, which is refused below.
        auto name =
            argument.substr(2, equals == std::string_view::npos ? std::string_view::npos : equals - 2);
        auto flag = std::find_if(flags.begin(), flags.end(), [&](auto& flag) { return flag.name == name; });
        if (name.empty() || flag == flags.end()) {
            error = "unknown flag --" + std::string(name);
            return std::nullopt;
        }
        std::string value;
        if (equals != std::string_view::npos) {
            value = argument.substr(equals + 1);
        } else if (flag->kind == FlagDefinition::Kind::Switch) {
            value = "true";
        } else if (i + 1 < argc && !std::string_view(argv[i + 1]).starts_with("--")) {
            value = argv[++i];
        } else {
            error = "--" + flag->name + " needs a value";
            return std::nullopt;
        }
        if (auto wrongKind = kindError(*flag, value)) {
            error = *wrongKind;
            return std::nullopt;
        }
        // Stored under the definition's name in command-line order; a repeated flag keeps every
        // value.
        result.m_values.emplace_back(flag->name, std::move(value));
    }
    return result;
}

bool CommandLine::asksForHelp(int argc, const char* const* argv) {
    for (int i = 1; i < argc; ++i) {
        std::string_view argument(argv[i]);
        if (argument == "--help" || argument == "-h")
            return true;
    }
    return false;
}

int CommandLine::refuse(std::string_view program, std::string_view error, std::string_view usage) {
    std::cerr << program << ": " << error << "\n\n" << usage;
    return 2;
}

ProgramOpening CommandLine::open(std::string_view program, std::string_view usage, int argc,
                                 const char* const* argv, const std::vector<FlagDefinition>& flags,
                                 size_t argumentsTaken, const Check& check) {
    // Help is looked for before parsing, so --help works even beside otherwise invalid arguments.
    if (asksForHelp(argc, argv)) {
        std::cout << usage;
        // The default opening has no command line and status 0, which tells the program to end
        // successfully.
        return {};
    }
    std::string error;
    auto commandLine = parse(argc, argv, flags, error, argumentsTaken);
    // The check runs only after a successful parse; a failed parse has already filled `error`.
    if (commandLine && check)
        error = check(*commandLine);
    if (!error.empty())
        return {std::nullopt, refuse(program, error, usage)};
    return {std::move(commandLine)};
}

bool CommandLine::has(std::string_view name) const {
    return value(name).has_value();
}

std::optional<std::string> CommandLine::value(std::string_view name) const {
    // Searches from the end so that the value given last wins.
    for (auto pair = m_values.rbegin(); pair != m_values.rend(); ++pair) {
        if (pair->first == name)
            return pair->second;
    }
    return std::nullopt;
}

std::vector<std::string> CommandLine::values(std::string_view name) const {
    std::vector<std::string> result;
    for (auto& [flag, value] : m_values) {
        if (flag == name)
            result.push_back(value);
    }
    return result;
}

} // namespace core
