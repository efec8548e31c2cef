/*
 * Builds one dictionary from the JSON settings file, overrides each of its keys from the
 * environment and then the command line, and answers typed reads of it. Every read and write takes
 * the same mutex; load() replaces the dictionary wholesale, set() changes one key and reset()
 * empties it. flags() reads the same file beforehand, so the command-line parser knows which flags
 * exist before load() runs.
 */
#include "platform/core/Settings.h"

#include "platform/core/Log.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <sstream>

namespace core {

namespace {

constexpr std::string_view settingsFlag = "settings";
constexpr std::string_view settingsFileName = "resources/settings.json";

struct State {
    std::mutex mutex;
    Dictionary values;
};

State& state() {
    static State state;
    return state;
}

bool isUpper(char c) {
    return c >= 'A' && c <= 'Z';
}

// camelCase to words joined by the separator, each letter through the transform.
std::string splitWords(std::string_view key, char separator, int (*transform)(int)) {
    std::string result;
    for (size_t i = 0; i < key.size(); ++i) {
        // A capital starts a word after a non-capital, or ends a run of capitals when a
        // non-capital follows: "webHost" splits at the H, and "HTTPServer" splits only at the S
        // (neighbours P and e), giving "http-server".
        bool wordStart = i > 0 && isUpper(key[i]) &&
                         (!isUpper(key[i - 1]) || (i + 1 < key.size() && !isUpper(key[i + 1])));
        if (wordStart)
            result.push_back(separator);
        result.push_back(static_cast<char>(transform(static_cast<unsigned char>(key[i]))));
    }
    return result;
}

std::string lowerCase(std::string_view text) {
    std::string result(text);
    std::transform(result.begin(), result.end(), result.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return result;
}

std::string_view trimmed(std::string_view text) {
    auto first = text.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        return {};
    auto last = text.find_last_not_of(" \t\r\n");
    return text.substr(first, last - first + 1);
}

std::optional<Dictionary> readFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    if (!file)
        return std::nullopt;
    std::stringstream contents;
    contents << file.rdbuf();
    auto value = Value::fromJSON(contents.str());
    // Text that does not parse, or parses to anything but a JSON object, counts as no file.
    if (!value || !value->isDictionary())
        return std::nullopt;
    return *value->dictionary();
}

std::filesystem::path programFolder() {
    std::error_code error;
    // Reads the Linux /proc link to the running program; on failure the empty path makes findFile
    // skip its folder walk.
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return error ? std::filesystem::path() : program.parent_path();
}

// The file named by --settings=PATH or --settings PATH.
std::optional<std::string> namedFile(int argc, const char* const* argv) {
    std::string flag = "--" + std::string(settingsFlag);
    for (int i = 1; i < argc; ++i) {
        std::string_view argument(argv[i]);
        if (argument.starts_with(flag + "="))
            return std::string(argument.substr(flag.size() + 1));
        // A trailing --settings with nothing after it is skipped and the search goes on.
        if (argument == flag && i + 1 < argc)
            return argv[i + 1];
    }
    return std::nullopt;
}

FlagDefinition::Kind flagKindOf(const Value& defaultValue) {
    if (defaultValue.isBool())
        return FlagDefinition::Kind::Switch;
    // A default that is neither a boolean nor a number gives a text flag.
    return defaultValue.isNumber() ? FlagDefinition::Kind::Integer : FlagDefinition::Kind::Text;
}

} // namespace

std::string Settings::environmentName(std::string_view key) {
    return "BRV_" + splitWords(key, '_', ::toupper);
}

std::string Settings::flagName(std::string_view key) {
    return splitWords(key, '-', ::tolower);
}

std::filesystem::path Settings::findFile(const std::optional<std::string>& named) {
    if (named)
        return *named;
    if (const char* path = std::getenv("BRV_SETTINGS"); path && *path)
        return path;
    // Walks up to the root: a program in /opt/app/bin checks /opt/app/bin/resources/settings.json,
    // then /opt/app/resources/settings.json, and so on; the root's parent is itself, hence the
    // break.
    for (auto folder = programFolder(); !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / settingsFileName))
            return folder / settingsFileName;
        if (folder == folder.root_path())
            break;
    }
    // Returned even when it does not exist; load() then logs the read failure.
    return std::filesystem::current_path() / settingsFileName;
}

std::vector<FlagDefinition> Settings::flags(int argc, const char* const* argv) {
    // --settings is always listed first, with only its name set, so it can be parsed before the
    // file is known.
    std::vector<FlagDefinition> flags{{std::string(settingsFlag)}};
    auto file = readFile(findFile(namedFile(argc, argv)));
    // With no readable file the key list is empty, so file is dereferenced only when it holds a
    // value.
    for (auto& key : file.value_or(Dictionary{}).keys())
        flags.push_back({flagName(key), flagKindOf(file->get(key))});
    return flags;
}

bool Settings::load(const CommandLine& commandLine) {
    auto path = findFile(commandLine.value(settingsFlag));
    auto file = readFile(path);
    if (!file)
        Log::line("Settings: cannot read the settings file " + path.string());
    Dictionary values = file.value_or(Dictionary{});

    for (auto& key : values.keys()) {
        // Only keys the file lists can be overridden, and both overrides are stored as text; the
        // flag is set after the environment variable, so with both present the flag wins.
        if (const char* value = std::getenv(environmentName(key).c_str()))
            values.set(key, Value(value));
        if (auto value = commandLine.value(flagName(key)))
            values.set(key, Value(*value));
    }

    std::lock_guard lock(state().mutex);
    state().values = std::move(values);
    // Without a file the dictionary installed is empty.
    return file.has_value();
}

const Value& Settings::lookup(std::string_view key) {
    // Takes no lock; every caller holds state().mutex, and the returned reference is valid only
    // while it does.
    return state().values.get(key);
}

std::string Settings::text(std::string_view key, std::string_view fallback) {
    std::lock_guard lock(state().mutex);
    auto& value = lookup(key);
    // Arrays and dictionaries fall back like a missing key; numbers and booleans come back through
    // their description.
    if (value.isMissing() || value.isArray() || value.isDictionary())
        return std::string(fallback);
    return value.description();
}

int64_t Settings::integer(std::string_view key, int64_t fallback) {
    std::lock_guard lock(state().mutex);
    auto& value = lookup(key);
    if (value.isNumber())
        return value.longLongValue();
    if (!value.isText())
        return fallback;
    // " 42 " gives 42, while "42px", "", blank text or a number beyond int64 give the fallback.
    auto digits = trimmed(*value.text());
    int64_t result = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), result);
    if (error != std::errc() || end != digits.data() + digits.size() || digits.empty())
        return fallback;
    return result;
}

bool Settings::boolean(std::string_view key, bool fallback) {
    std::lock_guard lock(state().mutex);
    auto& value = lookup(key);
    if (value.isNumber())
        return value.boolValue();
    if (!value.isText())
        return fallback;
    // Case and surrounding whitespace are ignored, so " Yes " is true; any other word gives the
    // fallback.
    auto word = lowerCase(trimmed(*value.text()));
    if (word == "1" || word == "true" || word == "yes" || word == "on")
        return true;
    if (word == "0" || word == "false" || word == "no" || word == "off")
        return false;
    return fallback;
}

void Settings::set(std::string key, Value value) {
    std::lock_guard lock(state().mutex);
    state().values.set(std::move(key), std::move(value));
}

void Settings::reset() {
    std::lock_guard lock(state().mutex);
    state().values = Dictionary{};
}

} // namespace core
