#pragma once

#include <filesystem>
#include <string>

namespace testing_support {

// A fresh empty folder under the system's temporary folder, removed with everything in it when the object
// goes. A test fixture holds one as a member, so that each test has its own; it reads as a path.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& prefix = "brv-test");
    ~ScratchFolder();
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    operator const std::filesystem::path&() const { return m_path; }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }
    std::string string() const { return m_path.string(); }

private:
    std::filesystem::path m_path;
};

} // namespace testing_support
