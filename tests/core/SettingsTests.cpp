/*
 * Tests Settings, which layer defaults from the repository file, then an optional settings file,
 * then BRV_ environment variables, then command-line flags, each winning over the one before. It
 * also covers the typed getters and the derived environment and flag names. load builds an argv as
 * a process would and lets Settings::flags derive the accepted flags from that same command line,
 * so which flags exist depends on the keys of the file it names. SetUp and TearDown clear the
 * three variables the tests set, and TearDown resets Settings.
 */
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using core::Settings;

class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        unsetenv("BRV_WEB_HOST");
        unsetenv("BRV_URL_SCHEME");
        unsetenv("BRV_SETTINGS");
    }
    void TearDown() override {
        unsetenv("BRV_WEB_HOST");
        unsetenv("BRV_URL_SCHEME");
        unsetenv("BRV_SETTINGS");
        Settings::reset();
    }

    std::string writeFile(const std::string& contents) {
        auto path = folder / "settings.json";
        // The temporary stream is flushed and closed at the end of this statement, before the path
        // is returned and loaded.
        std::ofstream(path) << contents;
        return path.string();
    }

    // Reads the arguments against the flags of the settings they name, as the app does.
    bool load(std::vector<std::string> arguments) {
        // argv[0] is the program name, so real arguments start at index 1.
        arguments.insert(arguments.begin(), "program");
        std::vector<const char*> argv;
        // These pointers stay valid because arguments is not changed after this loop.
        for (auto& argument : arguments)
            argv.push_back(argument.c_str());
        int argc = static_cast<int>(argv.size());
        // Settings::flags sees the same argv, so a --settings argument decides which flags are
        // defined before parsing; parse errors land in error.
        auto commandLine =
            core::CommandLine::parse(argc, argv.data(), Settings::flags(argc, argv.data()), error);
        return commandLine && Settings::load(*commandLine);
    }

    testing_support::ScratchFolder folder{"brv-settings"};
    std::string error;
};

TEST_F(SettingsTest, RepositoryFileHoldsTheDefaults) {
    ASSERT_TRUE(load({}));
    EXPECT_EQ(Settings::text("webHost"), "127.0.0.1:8080");
    EXPECT_EQ(Settings::text("urlScheme"), "http");
    // dataDir exists in the defaults with an empty value, so the fallback unset is not used.
    EXPECT_EQ(Settings::text("dataDir", "unset"), "");
}

TEST_F(SettingsTest, FlagsWinOverEnvironmentOverFile) {
    auto file = writeFile(R"({"webHost": "file:1", "urlScheme": "http", "retries": 2})");
    setenv("BRV_WEB_HOST", "environment:2", 1);
    setenv("BRV_URL_SCHEME", "https", 1);
    ASSERT_TRUE(load({"--settings", file, "--web-host", "flag:3"}));
    EXPECT_EQ(Settings::text("webHost"), "flag:3");
    EXPECT_EQ(Settings::text("urlScheme"), "https");
    // retries is only in the file, so the file's value comes through.
    EXPECT_EQ(Settings::integer("retries"), 2);

    // With the file named by BRV_SETTINGS and no flags, the environment's webHost beats the
    // file's.
    setenv("BRV_SETTINGS", file.c_str(), 1);
    ASSERT_TRUE(load({}));
    EXPECT_EQ(Settings::text("webHost"), "environment:2");
}

TEST_F(SettingsTest, MissingOrInvalidFileIsReported) {
    std::vector<std::string> lines;
    core::Log::setSink([&](std::string_view line) { lines.emplace_back(line); });
    // A missing file, invalid JSON and JSON that is not an object each fail the load and log one
    // line, three in all.
    EXPECT_FALSE(load({"--settings=" + (folder / "missing.json").string()}));
    EXPECT_FALSE(load({"--settings=" + writeFile("{not json")}));
    EXPECT_FALSE(load({"--settings=" + writeFile("[1]")}));
    core::Log::setSink({});
    EXPECT_EQ(lines.size(), 3u);
    // No load succeeded, so webHost has no value and the fallback is returned.
    EXPECT_EQ(Settings::text("webHost", "fallback"), "fallback");
}

TEST_F(SettingsTest, TypedGettersFallBackOnValuesOfAnotherType) {
    struct Case {
        core::Value value;
        std::string text;
        int64_t integer;
        bool boolean;
    };
    // Rows give value, text, integer and boolean. Spaces around a number are accepted (" 7 " gives
    // 7), but "12abc" falls back to -1. yes and "1" read as true. The number 12 and true also read
    // as text and integer. null and an array fall back for every getter.
    for (auto& c : std::initializer_list<Case>{
             {"42", "42", 42, false},
             {" 7 ", " 7 ", 7, false},
             {"12abc", "12abc", -1, false},
             {"yes", "yes", -1, true},
             {"Off", "Off", -1, false},
             {"1", "1", 1, true},
             {12, "12", 12, true},
             {true, "1", 1, true},
             {core::Value::null(), "fallback", -1, false},
             {core::Array{1}, "fallback", -1, false},
         }) {
        Settings::set("key", c.value);
        EXPECT_EQ(Settings::text("key", "fallback"), c.text) << c.value.toJSON();
        EXPECT_EQ(Settings::integer("key", -1), c.integer) << c.value.toJSON();
        EXPECT_EQ(Settings::boolean("key", false), c.boolean) << c.value.toJSON();
    }
    // With a fallback of true, a false result must come from parsing off, not from the fallback.
    Settings::set("off", "off");
    EXPECT_FALSE(Settings::boolean("off", true));
    EXPECT_TRUE(Settings::boolean("missing", true));
}

TEST_F(SettingsTest, BareFlagSetsTrue) {
    auto file = writeFile(R"({"verbose": false})");
    // A bare --verbose sets true over the file's false.
    load({"--settings=" + file, "--verbose"});
    EXPECT_TRUE(Settings::boolean("verbose"));
}

// A key's default chooses its flag's kind; a flag of no key or of the wrong kind is refused.
TEST_F(SettingsTest, FlagsFollowTheKeysOfTheFile) {
    // The file has no urlScheme key, so --url-scheme is unknown. webHost's text default makes
    // --web-host need a value, verbose takes a boolean and retries a whole number.
    auto file = writeFile(R"({"webHost": "h:1", "verbose": false, "retries": 2})");
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    for (auto& test : std::vector<Case>{
             {{"--verbose", "--retries", "3"}, ""},
             {{"--retries=x"}, "--retries needs a whole number, not \"x\""},
             {{"--verbose=maybe"}, "--verbose takes true or false, not \"maybe\""},
             {{"--web-host"}, "--web-host needs a value"},
             {{"--url-scheme=https"}, "unknown flag --url-scheme"},
         }) {
        // error belongs to the fixture and persists across loads, so it is cleared for each case.
        error.clear();
        auto arguments = test.arguments;
        arguments.insert(arguments.begin(), "--settings=" + file);
        EXPECT_EQ(load(arguments), test.error.empty()) << test.arguments[0];
        EXPECT_EQ(error, test.error);
    }
    // Only the first case loads. The refused command lines after it leave retries at 3 instead of
    // the file's 2.
    EXPECT_EQ(Settings::integer("retries"), 3);
}

TEST(SettingsNamesTest, EnvironmentAndFlagNames) {
    // camelCase keys become BRV_ plus upper snake case, and kebab-case flags; a run of capitals
    // such as ID stays one word.
    for (auto [key, environment, flag] : {std::tuple{"webHost", "BRV_WEB_HOST", "web-host"},
                                          std::tuple{"urlScheme", "BRV_URL_SCHEME", "url-scheme"},
                                          std::tuple{"appStoreID", "BRV_APP_STORE_ID", "app-store-id"},
                                          std::tuple{"dataDir", "BRV_DATA_DIR", "data-dir"}}) {
        EXPECT_EQ(Settings::environmentName(key), environment);
        EXPECT_EQ(Settings::flagName(key), flag);
    }
}

} // namespace
