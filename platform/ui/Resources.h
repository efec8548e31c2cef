#pragma once

#include <filesystem>

namespace ui {

// The folder of the app's bundled resources: layouts/ and images/.
class Resources {
public:
    // The folder set with setFolder, else the setting "resourcesDir", else the first folder named
    // "resources" in the program's folder or a folder above it, else "resources" in the working directory.
    static std::filesystem::path folder();
    // An empty path returns to the setting and the search.
    static void setFolder(std::filesystem::path folder);

    static std::filesystem::path layoutsFolder() { return folder() / "layouts"; }
    static std::filesystem::path imagesFolder() { return folder() / "images"; }
};

} // namespace ui
