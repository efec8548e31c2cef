/*
 * Finds and creates the app's data and cache folders. Each call takes a path from settings, else
 * from an absolute XDG variable, else from the home folder, and appends the app folder name. It
 * then makes the path absolute and normal and creates each missing part of it privately. Nothing
 * is cached: every call looks the path up and creates it again.
 */
#include "platform/core/Directories.h"

#include "platform/core/Log.h"
#include "platform/core/Settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

constexpr const char* appFolderName = "brivane";

// HOME when set and not empty, else the home folder from the password entry, else the system's
// temporary folder.
std::filesystem::path homeFolder() {
    if (const char* home = std::getenv("HOME"); home && *home)
        return home;
    if (auto* entry = getpwuid(getuid()))
        return entry->pw_dir;
    return std::filesystem::temp_directory_path();
}

// An absolute path from the environment variable, else home / fallback.
std::filesystem::path baseFolder(const char* variable, const char* fallback) {
    if (const char* value = std::getenv(variable)) {
        std::filesystem::path path(value);
        // A relative value is ignored, as the XDG base directory rules require, and the home
        // fallback is used instead.
        if (path.is_absolute())
            return path;
    }
    return homeFolder() / fallback;
}

// Creates every missing folder of the path with mode 0700.
void createPrivateFolders(const std::filesystem::path& path) {
    std::filesystem::path current;
    for (auto& part : path) {
        current /= part;
        if (mkdir(current.c_str(), 0700) == 0) {
            // mkdir's mode is narrowed by the umask, so chmod sets 0700 exactly; folders that
            // already exist keep their mode.
            chmod(current.c_str(), 0700);
        } else if (errno != EEXIST) {
            Log::line("Directories: cannot create " + current.string() + ": " + std::strerror(errno));
            return;
        }
    }
}

std::filesystem::path appFolder(const char* settingKey, const char* variable, const char* fallback) {
    std::filesystem::path path = Settings::text(settingKey);
    if (path.empty())
        path = baseFolder(variable, fallback) / appFolderName;
    path = std::filesystem::absolute(path).lexically_normal();
    createPrivateFolders(path);
    return path;
}

} // namespace

std::filesystem::path Directories::data() {
    return appFolder("dataDir", "XDG_DATA_HOME", ".local/share");
}

std::filesystem::path Directories::cache() {
    return appFolder("cacheDir", "XDG_CACHE_HOME", ".cache");
}

} // namespace core
