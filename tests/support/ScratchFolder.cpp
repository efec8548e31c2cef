/*
 * Makes a uniquely named empty folder under the system's temporary folder, and removes it with its
 * contents on destruction.
 */
#include "tests/support/ScratchFolder.h"

#include <stdexcept>
#include <stdlib.h>
#include <system_error>

namespace testing_support {

ScratchFolder::ScratchFolder(const std::string& prefix) {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    // mkdtemp fills in the X's in place, so pattern becomes the path it made.
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("no scratch folder at " + pattern);
    m_path = pattern;
}

ScratchFolder::~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(m_path, ignored);
}

} // namespace testing_support
