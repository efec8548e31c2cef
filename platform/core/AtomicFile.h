#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace core {

enum class FolderSync { Yes, No };

// Replaces the file at `path` as a whole: the bytes go to a temporary file in the same folder, which is
// flushed to disk and then renamed over `path`. A crash or a failed write leaves either the old file or the
// new one, never a mix. The file gets exactly `mode` (the umask does not apply). With FolderSync::Yes the
// folder is flushed as well, so that the rename itself survives a power loss. Returns false on failure,
// leaving no temporary file behind.
bool writeFileAtomically(std::filesystem::path const& path, std::string_view bytes, mode_t mode = 0644,
                         FolderSync folderSync = FolderSync::Yes);

// Makes the folder and those of its parents that are missing, and flushes each new one and the parent of the
// first to disk: the first atomic write into a new folder then waits only for its own file. Returns false
// when the folder cannot be made.
bool makeFolderDurable(std::filesystem::path const& folder);

// Removes the temporary files that writes like the above left in the folder when the process ended before
// their rename: those of the file named `fileName`, or of every file when it is empty. For a store that
// opens, when none of its writes can be under way.
void removeStaleTemporaries(std::filesystem::path const& folder, std::string_view fileName = {});

// The whole content of a regular file, or nothing when it cannot be read.
std::optional<std::string> readWholeFile(std::filesystem::path const& path);

} // namespace core
