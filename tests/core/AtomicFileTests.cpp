/*
 * Tests the atomic file helpers in a real scratch folder. writeFileAtomically replaces a file
 * whole with the requested mode, and a failed write leaves the old content and no temporary file.
 * removeStaleTemporaries deletes only names shaped like .NAME.tmp- plus six letters or digits,
 * readWholeFile gives nullopt for anything it cannot read as a file, and makeFolderDurable creates
 * missing parents. Counting folder entries shows whether a temporary file survived.
 */
#include "platform/core/AtomicFile.h"
#include "tests/support/ScratchFolder.h"

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    testing_support::ScratchFolder folder;
};

// Counts direct entries only, not recursively. A leftover temporary next to the target shows up as
// a second entry.
size_t entriesIn(std::filesystem::path const& folder) {
    size_t count = 0;
    for ([[maybe_unused]] auto const& entry : std::filesystem::directory_iterator(folder))
        ++count;
    return count;
}

// Makes every write that would grow a file beyond `bytes` fail, until the end of the scope.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        // Ignores SIGXFSZ so that exceeding the limit makes the write fail with an error instead
        // of killing the test process.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        ::getrlimit(RLIMIT_FSIZE, &m_oldLimit);
        // Lowers only the soft limit and keeps the hard maximum, so the destructor can raise the
        // limit back.
        rlimit limit{bytes, m_oldLimit.rlim_max};
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_oldLimit);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_oldLimit{};
    void (*m_oldHandler)(int){};
};

TEST_F(AtomicFileTest, ReplacesTheWholeFileWithTheGivenMode) {
    auto file = folder / "store.json";
    ASSERT_TRUE(core::writeFileAtomically(file, "a much longer first content", 0644));
    // The second content is shorter and holds a NUL byte (12 bytes in all). That also checks that
    // the file is truncated and that data is written by length, not as a C string.
    ASSERT_TRUE(
        core::writeFileAtomically(file, std::string("second\0bytes", 12), 0600, core::FolderSync::No));
    EXPECT_EQ(core::readWholeFile(file), std::string("second\0bytes", 12));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    // Masks to the permission bits. The latest write's 0600 must replace the first write's 0644.
    EXPECT_EQ(status.st_mode & 07777, 0600u);
    EXPECT_EQ(entriesIn(folder), 1u);
}

TEST_F(AtomicFileTest, AFailedWriteKeepsTheOldContentAndLeavesNoTemporaryFile) {
    auto file = folder / "store.json";
    ASSERT_TRUE(core::writeFileAtomically(file, "old"));
    {
        // With a 16-byte limit the 4096-byte write must fail partway, so this checks the cleanup
        // after a partial write.
        FileSizeLimit limit(16);
        EXPECT_FALSE(core::writeFileAtomically(file, std::string(4096, 'n')));
    }
    EXPECT_EQ(core::readWholeFile(file), "old");
    EXPECT_EQ(entriesIn(folder), 1u);

    // A missing parent folder makes the write fail rather than be created.
    EXPECT_FALSE(core::writeFileAtomically(folder / "missing" / "store.json", "new"));
}

TEST_F(AtomicFileTest, StaleTemporariesOfOneFileOrOfEveryFileAreRemoved) {
    struct Case {
        const char* name;
        bool ofStore;
        bool ofAnyFile;
    };
    // A temporary needs a leading dot, the target name, ".tmp-" and exactly six letters or digits.
    // Four or seven characters, a dash in the suffix, a missing dot or a missing name all keep the
    // file.
    Case cases[] = {
        {".store.json.tmp-a1B2c3", true, true},
        {".other.json.tmp-ZZ9zz9", false, true},
        {"store.json", false, false},
        {"store.json.tmp-a1B2c3", false, false},
        {".store.json.tmp-a1B2", false, false},
        {".store.json.tmp-a1B2c3d", false, false},
        {".store.json.tmp-a1-2c3", false, false},
        {".tmp-a1B2c3", false, false},
        {".notes", false, false},
    };
    auto writeAll = [&] {
        for (auto& c : cases)
            ASSERT_TRUE(core::writeFileAtomically(folder / c.name, "x"));
    };
    auto kept = [&](const Case& c) { return std::filesystem::exists(folder / c.name); };
    writeAll();
    // Given a name, only temporaries of store.json go. The .other.json one stays until the sweep
    // without a name.
    core::removeStaleTemporaries(folder, "store.json");
    for (auto& c : cases)
        EXPECT_EQ(kept(c), !c.ofStore) << c.name;
    writeAll();
    core::removeStaleTemporaries(folder);
    for (auto& c : cases)
        EXPECT_EQ(kept(c), !c.ofAnyFile) << c.name;
    // A missing folder must be accepted without throwing.
    core::removeStaleTemporaries(folder / "missing");
}

TEST_F(AtomicFileTest, ReadingAMissingFileOrAFolderGivesNothing) {
    EXPECT_EQ(core::readWholeFile(folder / "missing"), std::nullopt);
    // A folder exists but is no regular file, so it also reads as nullopt.
    EXPECT_EQ(core::readWholeFile(folder), std::nullopt);
}

TEST_F(AtomicFileTest, AFolderIsMadeWithTheMissingOnesAboveItUnlessAFileStandsInTheWay) {
    auto nested = folder / "data" / "app" / "store";
    EXPECT_TRUE(core::makeFolderDurable(nested));
    EXPECT_TRUE(std::filesystem::is_directory(nested));
    // Calling it again on a folder that already exists still succeeds.
    EXPECT_TRUE(core::makeFolderDurable(nested));
    EXPECT_TRUE(core::writeFileAtomically(nested / "defaults.json", "{}"));

    ASSERT_TRUE(core::writeFileAtomically(folder / "file", "x"));
    // A regular file standing where a parent folder should be makes it fail.
    EXPECT_FALSE(core::makeFolderDurable(folder / "file" / "below"));
}

} // namespace
