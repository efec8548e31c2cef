#pragma once

#include <filesystem>

namespace core {

// The app's own folders: the settings "dataDir" and "cacheDir" when set, else "brivane" under
// XDG_DATA_HOME and XDG_CACHE_HOME (~/.local/share and ~/.cache when unset). Each is created on
// first use, missing folders with mode 0700.
class Directories {
public:
    static std::filesystem::path data();
    static std::filesystem::path cache();
};

} // namespace core
