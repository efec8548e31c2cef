/*
 * Resolves the resources folder from, in turn, a folder set in the process, the resourcesDir
 * setting, a search upward from the running program's folder, and the working directory.
 */
#include "platform/ui/Resources.h"

#include "platform/core/Settings.h"

namespace ui {

namespace {

std::filesystem::path& chosenFolder() {
    static std::filesystem::path folder;
    return folder;
}

std::filesystem::path searchFromProgram() {
    std::error_code error;
    // If the link cannot be read, the search gives an empty path and the next fallback applies.
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    for (auto folder = program.parent_path(); !folder.empty(); folder = folder.parent_path()) {
        if (std::filesystem::is_directory(folder / "resources", error))
            return folder / "resources";
        // At the root parent_path returns the root itself, so the loop would never end without
        // this check.
        if (folder == folder.root_path())
            break;
    }
    return {};
}

std::filesystem::path foundFolder() {
    // The search runs once per process; later calls reuse its result, even an empty one.
    static const std::filesystem::path found = searchFromProgram();
    return found;
}

} // namespace

std::filesystem::path Resources::folder() {
    if (!chosenFolder().empty())
        return chosenFolder();
    if (auto setting = core::Settings::text("resourcesDir"); !setting.empty())
        return setting;
    if (auto found = foundFolder(); !found.empty())
        return found;
    return std::filesystem::current_path() / "resources";
}

void Resources::setFolder(std::filesystem::path folder) {
    chosenFolder() = std::move(folder);
}

} // namespace ui
