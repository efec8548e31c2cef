/*
 * Writes a file by filling a uniquely named temporary file in the same folder, flushing it and
 * renaming it over the target. Other helpers create and flush folders, sweep up temporaries that
 * interrupted writes left behind, and read files whole. The name that temporaryTemplate builds is
 * the shape isTemporaryName recognises, so removeStaleTemporaries finds what writeFileAtomically
 * may leave. syncFolder serves both the write and makeFolderDurable, since a rename or a new
 * folder entry lasts only once its containing folder is fsynced.
 */
#include "platform/core/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace core {

namespace {

// write may accept fewer bytes than asked, so the rest is sent in a loop. EINTR retries. Any other
// negative or zero return gives false, so the loop cannot spin without progress.
bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

constexpr std::string_view temporaryMark = ".tmp-";
// Six because mkostemp needs the template to end in exactly six X characters, which it replaces.
constexpr size_t temporaryUniqueLength = 6;

// Example: for "data/settings.json" the template is ".settings.json.tmp-XXXXXX". The leading dot
// hides it from plain listings.
std::string temporaryTemplate(std::filesystem::path const& path) {
    return "." + path.filename().string() + std::string(temporaryMark) +
           std::string(temporaryUniqueLength, 'X');
}

// ".<file name>.tmp-" and six letters or digits, as mkostemp makes them; of any file when `fileName` is
// empty.
bool isTemporaryName(std::string_view name, std::string_view fileName) {
    // Example: ".a.tmp-Ab12cd" has 13 characters and suffixLength is 11, so it passes the size
    // check. That gives target "a", suffix ".tmp-Ab12cd" and unique "Ab12cd". The check demands at
    // least one character of file name between the dot and the suffix.
    constexpr size_t suffixLength = temporaryMark.size() + temporaryUniqueLength;
    if (name.size() <= 1 + suffixLength || name[0] != '.')
        return false;
    auto target = name.substr(1, name.size() - 1 - suffixLength);
    auto suffix = name.substr(name.size() - suffixLength);
    auto unique = suffix.substr(temporaryMark.size());
    return (fileName.empty() || target == fileName) && suffix.starts_with(temporaryMark) &&
           std::all_of(unique.begin(), unique.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)); });
}

bool syncFolder(std::filesystem::path const& folder) {
    // O_DIRECTORY makes the open fail on anything but a folder. The descriptor is closed whatever
    // fsync returns.
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool fillAndClose(int fd, std::string_view bytes, mode_t mode) {
    // fchmod on the descriptor sets the mode exactly, replacing mkostemp's own. The && chain stops
    // at the first failing step, but close runs regardless, so the descriptor is never left open.
    bool filled = ::fchmod(fd, mode) == 0 && writeAll(fd, bytes) && ::fsync(fd) == 0;
    bool closed = ::close(fd) == 0;
    return filled && closed;
}

} // namespace

bool writeFileAtomically(std::filesystem::path const& path, std::string_view bytes, mode_t mode,
                         FolderSync folderSync) {
    auto folder = path.parent_path();
    // A bare file name has an empty parent. "." keeps the temporary beside the target on the same
    // filesystem, where rename replaces it in one step.
    if (folder.empty())
        folder = ".";
    std::string temporary = (folder / temporaryTemplate(path)).string();
    // mkostemp fills in the X characters inside the string's own buffer. The same string then
    // names the file for rename and unlink.
    int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return false;
    // One unlink covers both a failed fill and a failed rename. After a successful rename the
    // temporary name no longer exists.
    if (!fillAndClose(fd, bytes, mode) || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The rename is already done here, so false from the folder sync means the new content is in
    // place but may not survive a power loss.
    return folderSync == FolderSync::No || syncFolder(folder);
}

bool makeFolderDurable(std::filesystem::path const& folder) {
    std::error_code error;
    auto existing = folder;
    // Before creating anything, walks up to the nearest ancestor that exists. It stops at a root,
    // which has no relative path, so the loop below knows where the new folders end.
    while (!existing.empty() && !std::filesystem::exists(existing, error) && existing.has_relative_path())
        existing = existing.parent_path();
    // create_directories also returns false when the folder already exists, without an error code.
    // Only an error code counts as failure.
    if (!std::filesystem::create_directories(folder, error) && error)
        return false;
    bool synced = true;
    // Syncs from the deepest folder up to and including the first one that existed, whose entry
    // for the first new folder must be flushed. A failed sync is remembered but does not stop the
    // walk. Example: making "a/b/c" when only "a" exists syncs c, b, then a.
    for (auto made = folder; !made.empty(); made = made.parent_path()) {
        synced = syncFolder(made) && synced;
        if (made == existing || !made.has_relative_path())
            break;
    }
    return synced;
}

void removeStaleTemporaries(std::filesystem::path const& folder, std::string_view fileName) {
    std::error_code error;
    // Errors go to `error`, so an unreadable folder just yields no entries. The regular-file check
    // skips folders and other entries that happen to match the name.
    for (auto const& entry : std::filesystem::directory_iterator(folder, error)) {
        auto name = entry.path().filename().string();
        if (isTemporaryName(name, fileName) && entry.is_regular_file(error))
            std::filesystem::remove(entry.path(), error);
    }
}

std::optional<std::string> readWholeFile(std::filesystem::path const& path) {
    std::error_code error;
    // Rejects missing paths and folders before opening. An empty file gives an empty string rather
    // than nothing.
    if (!std::filesystem::is_regular_file(path, error))
        return std::nullopt;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    std::ostringstream content;
    content << file.rdbuf();
    if (file.bad())
        return std::nullopt;
    return std::move(content).str();
}

} // namespace core
