/*
 * Tests where Directories puts the data and cache folders. They go under the XDG variables when
 * those hold absolute paths, under HOME otherwise, or exactly where the dataDir and cacheDir
 * settings say. The folders made this way must be private. Settings are reset around each test,
 * and ScopedEnvironment restores each variable when its scope ends.
 */
#include "platform/core/Directories.h"
#include "platform/core/Settings.h"
#include "tests/support/ScratchFolder.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using core::Directories;
using core::Settings;

// Sets an environment variable for the life of the object.
class ScopedEnvironment {
public:
    // The old value is saved before anything changes, so the destructor can put it back or unset
    // the name if there was none. Only the name pointer is kept, so it must outlive the object.
    ScopedEnvironment(const char* name, std::optional<std::string> value) : m_name(name) {
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value)
            setenv(name, value->c_str(), 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// Keeps only the permission bits; if stat fails, info stays zeroed and the result is 0.
mode_t modeOf(const std::filesystem::path& path) {
    struct stat info {};
    stat(path.c_str(), &info);
    return info.st_mode & 0777;
}

class DirectoriesTest : public ::testing::Test {
protected:
    void SetUp() override { Settings::reset(); }
    void TearDown() override { Settings::reset(); }

    testing_support::ScratchFolder root{"brv-directories"};
};

TEST_F(DirectoriesTest, UseXdgFoldersAndCreateThemPrivate) {
    ScopedEnvironment data("XDG_DATA_HOME", (root / "data").string());
    ScopedEnvironment cache("XDG_CACHE_HOME", (root / "cache").string());
    EXPECT_EQ(Directories::data(), root / "data" / "brivane");
    EXPECT_EQ(Directories::cache(), root / "cache" / "brivane");
    EXPECT_TRUE(std::filesystem::is_directory(root / "data" / "brivane"));
    EXPECT_EQ(modeOf(root / "data" / "brivane"), 0700u);
    // The XDG base folder that Directories had to create is 0700 as well, not only the app folder
    // inside it.
    EXPECT_EQ(modeOf(root / "cache"), 0700u);
}

TEST_F(DirectoriesTest, FallBackToHomeWhenXdgIsUnsetOrRelative) {
    ScopedEnvironment home("HOME", root.string());
    ScopedEnvironment data("XDG_DATA_HOME", std::nullopt);
    // A relative XDG_CACHE_HOME is treated like an unset one, so both folders fall back under
    // HOME.
    ScopedEnvironment cache("XDG_CACHE_HOME", "relative/cache");
    EXPECT_EQ(Directories::data(), root / ".local" / "share" / "brivane");
    EXPECT_EQ(Directories::cache(), root / ".cache" / "brivane");
}

TEST_F(DirectoriesTest, SettingsOverrideTheFolders) {
    Settings::set("dataDir", (root / "mine").string());
    Settings::set("cacheDir", (root / "cached").string());
    // Folders from settings are used as given, with no app subfolder appended.
    EXPECT_EQ(Directories::data(), root / "mine");
    EXPECT_EQ(Directories::cache(), root / "cached");
    EXPECT_EQ(modeOf(root / "mine"), 0700u);
}

} // namespace
