/*
 * Tests a key-value store kept in one JSON file. Each test opens a store on a path inside a
 * scratch folder, changes it, then opens the same path with a second store to see what reached the
 * disk. Log lines are captured through the log sink, so tests can check that a damaged or
 * unreadable file is reported and that ordinary use logs nothing. Typed reads fall back from
 * stored values to registered defaults and then to empty values. Atomic-write helpers plant
 * truncated content, foreign temporaries and a plain file where the folder should be, which drives
 * the failure paths.
 */
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using core::UserDefaults;
using core::Value;

class UserDefaultsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The prefs subfolder does not exist at this point, so the first write has to create it.
        // Opening alone creates nothing.
        file = folder / "prefs" / "defaults.json";
        // Every log line lands in logLines, which the tests check for emptiness or for the text of
        // a reason.
        core::Log::setSink([this](std::string_view line) { logLines.emplace_back(line); });
    }
    void TearDown() override {
        core::Log::setSink({});
        // Members are destroyed in reverse order, so folder goes before defaults. Resetting the
        // store here finishes with it while the folder member still exists.
        defaults.reset();
    }

    UserDefaults defaults;
    std::filesystem::path file;
    std::vector<std::string> logLines;

    testing_support::ScratchFolder folder;
};

TEST_F(UserDefaultsTest, TypedReadsFallBackToRegisteredDefaultsThenToEmpty) {
    defaults.open(file);
    // The registered defaults act only as fallbacks, and the set calls that follow store values
    // over them.
    defaults.registerDefaults({{"allowTracking", true}, {"count", 3}, {"name", "default"}});
    defaults.set("name", "stored");
    defaults.set("number", 42);

    EXPECT_TRUE(defaults.boolean("allowTracking"));
    EXPECT_FALSE(defaults.boolean("missing"));
    EXPECT_EQ(defaults.integer("count"), 3);
    EXPECT_EQ(defaults.integer("missing"), 0);
    EXPECT_EQ(defaults.string("name"), "stored");
    // A number stored as 42 reads back as the text "42", so string() converts other kinds of
    // value.
    EXPECT_EQ(defaults.string("number"), "42");
    EXPECT_EQ(defaults.string("missing"), "");
    EXPECT_TRUE(defaults.object("missing").isNil());

    // Removing the stored value uncovers the registered default again.
    defaults.remove("name");
    EXPECT_EQ(defaults.string("name"), "default");
    // Setting an empty Value clears the key, so object() reports nil afterwards.
    defaults.set("number", Value());
    EXPECT_TRUE(defaults.object("number").isNil());
}

TEST_F(UserDefaultsTest, ChangesReachTheFileAtOnceWithOwnerOnlyModeAndWithoutDefaults) {
    defaults.open(file);
    defaults.registerDefaults({{"fromDefaults", 1}});
    // The non-ASCII nickname has to come back unchanged after the reopen.
    defaults.set("MemberData", core::Dictionary{{"ID", 7}, {"NickName", "小美"}});
    defaults.set("firstLaunch", false);

    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // Only the owner's read and write bits may be set on the file.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Registered defaults stay in memory and are not written into the file.
    EXPECT_EQ(core::readWholeFile(file)->find("fromDefaults"), std::string::npos);

    UserDefaults reopened;
    reopened.open(file);
    EXPECT_EQ(reopened.object("MemberData")["NickName"], Value("小美"));
    EXPECT_EQ(reopened.object("MemberData")["ID"].intValue(), 7);
    EXPECT_TRUE(reopened.object("firstLaunch").isBool());
    EXPECT_FALSE(reopened.boolean("firstLaunch"));
    EXPECT_TRUE(logLines.empty());
}

// Each change writes the file once, so a synchronize after it writes nothing; one after a failed write
// writes again.
TEST_F(UserDefaultsTest, SynchronizeWritesOnlyWhatTheFileDoesNotHoldYet) {
    defaults.open(file);
    defaults.set("deviceToken", "ab12");
    // An atomic write renames a fresh file into place, which gives it a new inode. An unchanged
    // inode therefore shows that synchronize wrote nothing.
    struct stat written {};
    ASSERT_EQ(::stat(file.c_str(), &written), 0);
    EXPECT_TRUE(defaults.synchronize());
    struct stat again {};
    ASSERT_EQ(::stat(file.c_str(), &again), 0);
    EXPECT_EQ(again.st_ino, written.st_ino);

    std::filesystem::remove_all(file.parent_path());
    // A plain file in place of the prefs folder makes every write fail until it is removed.
    ASSERT_TRUE(core::writeFileAtomically(file.parent_path(), "not a folder"));
    defaults.set("firstLaunch", true);
    // The write made by set failed, so the change is still owed and synchronize reports false
    // while the blocker stays.
    EXPECT_FALSE(defaults.synchronize());
    std::filesystem::remove(file.parent_path());
    // Once the blocker is gone the pending write succeeds. The reopened store also sees
    // deviceToken, whose file was deleted, so the whole in-memory content is written.
    EXPECT_TRUE(defaults.synchronize());
    UserDefaults reopened;
    reopened.open(file);
    EXPECT_TRUE(reopened.boolean("firstLaunch"));
    EXPECT_EQ(reopened.string("deviceToken"), "ab12");
}

TEST_F(UserDefaultsTest, DamagedOrUnreadableFileIsLoggedAndTreatedAsEmpty) {
    defaults.open(file);
    defaults.set("MemberData", core::Dictionary{{"ID", 7}, {"NickName", "name"}});
    auto bytes = *core::readWholeFile(file);
    // Cutting the file in half leaves JSON that stops partway through.
    ASSERT_TRUE(core::writeFileAtomically(file, bytes.substr(0, bytes.size() / 2)));

    UserDefaults damaged;
    damaged.open(file);
    EXPECT_TRUE(damaged.object("MemberData").isNil());
    ASSERT_EQ(logLines.size(), 1u);
    EXPECT_NE(logLines[0].find("damaged"), std::string::npos);

    // A write after a damaged load replaces the file, so the next store reads it cleanly.
    damaged.set("firstLaunch", true);
    UserDefaults repaired;
    repaired.open(file);
    EXPECT_TRUE(repaired.boolean("firstLaunch"));

    // Valid JSON that is not an object, and an empty file, both load as an empty store.
    for (const char* content : {"[1, 2]", "\"text\"", ""}) {
        ASSERT_TRUE(core::writeFileAtomically(file, content));
        UserDefaults other;
        other.open(file);
        EXPECT_FALSE(other.boolean("firstLaunch")) << content;
    }

    // 20000 open brackets go past the reader's nesting limit, and the log line names that reason.
    ASSERT_TRUE(core::writeFileAtomically(file, R"({"firstLaunch":)" + std::string(20000, '[')));
    UserDefaults deep;
    deep.open(file);
    EXPECT_TRUE(deep.object("firstLaunch").isNil());
    EXPECT_NE(logLines.back().find("(nested deeper than 256 levels)"), std::string::npos) << logLines.back();

    UserDefaults unreadable;
    // Opening the folder itself as the file gives the "cannot read" reason.
    unreadable.open(folder);
    EXPECT_TRUE(unreadable.object("firstLaunch").isNil());
    EXPECT_NE(logLines.back().find("cannot read"), std::string::npos);
}

TEST_F(UserDefaultsTest, OpeningRemovesTheTemporariesOfInterruptedWritesOfItsFileOnly) {
    defaults.open(file);
    defaults.set("firstLaunch", true);
    // The temporary is named as a dot, then the file's name, then ".tmp-" and a suffix. The
    // foreign one has another base name and must survive.
    auto stale = file.parent_path() / ".defaults.json.tmp-Q1w2E3";
    auto foreign = file.parent_path() / ".device.tmp-Q1w2E3";
    for (auto& path : {stale, foreign})
        ASSERT_TRUE(core::writeFileAtomically(path, "{\"half"));

    UserDefaults reopened;
    reopened.open(file);
    EXPECT_TRUE(reopened.boolean("firstLaunch"));
    EXPECT_FALSE(std::filesystem::exists(stale));
    EXPECT_TRUE(std::filesystem::exists(foreign));
}

TEST_F(UserDefaultsTest, MissingFileStartsEmptyWithoutComplaint) {
    defaults.open(file);
    EXPECT_TRUE(defaults.object("anything").isNil());
    EXPECT_TRUE(logLines.empty());
    EXPECT_FALSE(std::filesystem::exists(file));
}

} // namespace
