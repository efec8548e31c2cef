/*
 * Tests the secure stores: the memory store, the file store that keeps items as private files in a
 * folder, the current-store switch, and the deferred store that opens its real store at first use.
 * expectRoundTrip gives every store the same checks for binary values, overwrites, non-ASCII
 * names, and repeated or unknown removals. The file store tests also check file modes, leftover
 * temporaries, logging, and names that look like paths.
 */
#include "platform/core/AtomicFile.h"
#include "platform/core/DeferredSecureStore.h"
#include "platform/core/FileSecureStore.h"
#include "platform/core/Log.h"
#include "platform/core/MemorySecureStore.h"
#include "tests/support/ScratchFolder.h"

#include <sys/stat.h>
#include <vector>

namespace {

class SecureStoreTest : public ::testing::Test {
protected:
    testing_support::ScratchFolder folder;
};

// Masks with 07777 rather than 0777, so a set-id or sticky bit would also fail a 0600 or 0700
// check; a failed stat is reported and gives 0.
mode_t modeOf(std::filesystem::path const& path) {
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

void expectRoundTrip(core::SecureStore& store) {
    // Built with an explicit length of 7 so the leading NUL byte is kept. The 0xFF byte is not
    // valid UTF-8, so values must be stored as raw bytes.
    std::string const bytes("\x00\xFFtoken", 7);
    EXPECT_EQ(store.item("token"), std::nullopt);
    EXPECT_TRUE(store.setItem("token", "first"));
    // This second set overwrites the first, so only bytes may come back.
    EXPECT_TRUE(store.setItem("token", bytes));
    EXPECT_TRUE(store.setItem("其他", "text"));
    EXPECT_EQ(store.item("token"), bytes);
    EXPECT_EQ(store.item("其他"), "text");
    store.removeItem("token");
    // Removing an item twice, or one never stored, must not fail or change other items.
    store.removeItem("token");
    store.removeItem("never stored");
    EXPECT_EQ(store.item("token"), std::nullopt);
    EXPECT_EQ(store.item("其他"), "text");
}

TEST_F(SecureStoreTest, BothStoresSetReadAndRemoveItems) {
    core::MemorySecureStore memory;
    expectRoundTrip(memory);
    core::FileSecureStore files(folder / "secure");
    expectRoundTrip(files);
}

TEST_F(SecureStoreTest, ItemsOutliveTheStoreInPrivateFilesAndAreNeverLogged) {
    std::vector<std::string> logged;
    core::Log::setSink([&](std::string_view line) { logged.emplace_back(line); });
    auto secureFolder = folder / "data" / "secure";
    // Each store here is a temporary, so reading through a new store proves the item reached disk.
    core::FileSecureStore(secureFolder).setItem("MemberData.token", "s3cret");
    core::Log::setSink({});

    EXPECT_EQ(core::FileSecureStore(secureFolder).item("MemberData.token"), "s3cret");
    EXPECT_EQ(modeOf(secureFolder), 0700u);
    size_t files = 0;
    for (auto const& entry : std::filesystem::directory_iterator(secureFolder)) {
        EXPECT_EQ(modeOf(entry.path()), 0600u);
        ++files;
    }
    // One item gives exactly one file, so no temporary is left behind.
    EXPECT_EQ(files, 1u);
    // The sink caught no line at all, so neither the name nor the value was logged.
    EXPECT_TRUE(logged.empty());
}

TEST_F(SecureStoreTest, OpeningRemovesTheTemporariesOfInterruptedWrites) {
    auto secureFolder = folder / "secure";
    core::FileSecureStore(secureFolder).setItem("token", "kept");
    // A leftover temporary is planted beside the real item's file before the folder is opened
    // again.
    auto stale = secureFolder / ".item-746f6b656e.tmp-x8Y7z6";
    ASSERT_TRUE(core::writeFileAtomically(stale, "half"));

    core::FileSecureStore reopened(secureFolder);
    EXPECT_FALSE(std::filesystem::exists(stale));
    // Removing the temporary must not touch the finished item written before it.
    EXPECT_EQ(reopened.item("token"), "kept");
}

TEST_F(SecureStoreTest, HostileNamesStayInsideTheFolder) {
    auto secureFolder = folder / "secure";
    core::FileSecureStore store(secureFolder);
    // Path pieces, an absolute path, the empty name and a name with an embedded NUL: all seven
    // must be storable and readable.
    std::vector<std::string> const names{"../x", "a/b", "..", ".", "/etc/passwd", "", std::string("x\0y", 3)};
    for (auto const& name : names)
        EXPECT_TRUE(store.setItem(name, "value of " + name)) << name;
    for (auto const& name : names)
        EXPECT_EQ(store.item(name), "value of " + name) << name;

    size_t items = 0;
    for (auto const& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.path() == secureFolder)
            continue;
        // Every entry under the scratch folder is a direct child of the secure folder, and there
        // are as many entries as names, so distinct names never share a file.
        EXPECT_EQ(entry.path().parent_path(), secureFolder) << entry.path();
        ++items;
    }
    EXPECT_EQ(items, names.size());
}

TEST(CurrentSecureStoreTest, CanBeReplacedAndFallsBackToMemory) {
    auto store = std::make_shared<core::MemorySecureStore>();
    core::SecureStore::setCurrent(store);
    EXPECT_EQ(core::SecureStore::current(), store);
    core::SecureStore::setCurrent(nullptr);
    // Clearing the current store falls back to a different store, neither null nor the old one.
    ASSERT_NE(core::SecureStore::current(), nullptr);
    EXPECT_NE(core::SecureStore::current(), store);
}

TEST(DeferredSecureStoreTest, OpensOnceAtTheFirstUseAndFallsBackToMemory) {
    int opened = 0;
    auto files = std::make_shared<core::MemorySecureStore>();
    core::DeferredSecureStore deferred([&] {
        ++opened;
        return files;
    });
    EXPECT_EQ(opened, 0) << "nothing is opened before an item is asked for";
    expectRoundTrip(deferred);
    // The opener ran once over the whole round trip.
    EXPECT_EQ(opened, 1);
    EXPECT_TRUE(deferred.setItem("kept", "in the opened store"));
    EXPECT_EQ(files->item("kept"), "in the opened store");

    // An opener that returns null still gives a store that passes the round trip.
    core::DeferredSecureStore none([] { return nullptr; });
    expectRoundTrip(none);
}

} // namespace
