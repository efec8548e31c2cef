#pragma once

#include "platform/core/CommandLine.h"
#include "platform/core/Value.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace core {

// The process-wide settings. Every key is listed with its default in the settings file
// (resources/settings.json); an environment variable BRV_<KEY_IN_UPPER_SNAKE_CASE> overrides the
// file, and a flag --<key-in-kebab-case>=VALUE overrides both. Values may be secrets: never log them.
class Settings {
public:
    // The flags of the keys of the settings file the arguments name, and --settings itself: a switch for
    // a key whose default is true or false, a whole number for one whose default is a number.
    static std::vector<FlagDefinition> flags(int argc, const char* const* argv);
    // Reads the settings file, then the environment, then the flags of the command line. The file is the
    // one named by --settings, else by BRV_SETTINGS, else resources/settings.json found in a folder above
    // the program or in the working directory. Returns false (keeping only environment and flags of
    // no key) when no readable file is found.
    static bool load(const CommandLine& commandLine);

    // The value, or the fallback when the key has none or it does not read as that type.
    static std::string text(std::string_view key, std::string_view fallback = {});
    static int64_t integer(std::string_view key, int64_t fallback = 0);
    static bool boolean(std::string_view key, bool fallback = false);

    // Sets a value over everything loaded (tests).
    static void set(std::string key, Value value);
    // Forgets every value.
    static void reset();

    // "webHost" -> "BRV_WEB_HOST" and "web-host".
    static std::string environmentName(std::string_view key);
    static std::string flagName(std::string_view key);

private:
    static const Value& lookup(std::string_view key);
    static std::filesystem::path findFile(const std::optional<std::string>& named);
};

} // namespace core
