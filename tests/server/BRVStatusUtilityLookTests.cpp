/*
 * Checks how BRVStatusUtility keeps the looks a user liked in BRVLookStore, whose table the
 * fixture points at a scratch folder, and the ids of looks already seen, kept as one text in user
 * defaults. Each like goes through saveLookLikeData, which stamps the like with the loop's wall
 * time. For that reason likeInTurn advances the clock one second per like, so every row gets a
 * distinct time. Reads return looks with the newest like first, and each like cuts the table back
 * to the 20 newest. A derived fixture checks getDeviceGUID, which depends on the system version,
 * with the identity and network folders redirected.
 */
#include "platform/core/Device.h"
#include "platform/core/UserDefaults.h"
#include "server/data/BRVLookData.h"
#include "server/data/BRVLookStore.h"
#include "server/status/BRVStatusUtility.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/ScratchFolder.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Builds a look with the given id and title and an image URL derived from the id.
std::shared_ptr<BRVLookData> look(std::string id, std::string title = "look") {
    auto data = std::make_shared<BRVLookData>();
    data->mid = std::move(id);
    data->mtitle = std::move(title);
    data->mimageUrl = "http://img/" + data->mid + ".jpg";
    return data;
}

// Wraps each id in a look with the default title, keeping the order given.
BRVStatusUtility::LookList looks(const std::vector<std::string>& ids) {
    BRVStatusUtility::LookList list;
    for (auto const& id : ids)
        list.push_back(look(id));
    return list;
}

class LikedLooksTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        // The store gets a process name and the scratch folder before any like is saved; TearDown
        // points it back at an empty folder.
        BRVLookStore::shared().setProcessName("Liked Looks");
        BRVLookStore::shared().setFolder(m_folder);
        core::UserDefaults::standard().reset();
        // Start time; each like made by likeInTurn lands one second after the one before.
        loop().setWallTime(1'400'000'000);
    }
    void TearDown() override {
        BRVLookStore::shared().setFolder({});
        core::UserDefaults::standard().reset();
        LoopTest::TearDown();
    }

    // Likes each look one second after the one before.
    void likeInTurn(const std::vector<std::string>& ids) {
        for (auto const& id : ids) {
            loop().advance(1);
            BRVStatusUtility::saveLookLikeData(look(id, "title " + id));
        }
    }

    testing_support::ScratchFolder m_folder{"liked"};
};

TEST_F(LikedLooksTest, TwentyOneLikesKeepTheTwentyNewest) {
    std::vector<std::string> ids;
    // Likes 1 to 21 in turn; look 1 is the oldest and is the one dropped.
    for (int i = 1; i <= 21; ++i)
        ids.push_back(std::to_string(i));
    likeInTurn(ids);

    std::vector<std::string> expected;
    for (int i = 21; i >= 2; --i)
        expected.push_back(std::to_string(i));
    EXPECT_EQ(BRVStatusUtility::createLikedLookIDArray(), expected);
    // After clearLoadedRecords, loadAll still finds only 20 rows, so the cut reaches the stored
    // table and not just the id list.
    BRVLookData::clearLoadedRecords();
    EXPECT_EQ(BRVLookData::loadAll().size(), 20u);
}

TEST_F(LikedLooksTest, CutRemovesEveryRowPastTheTwentiethEvenWhenTheTableWasLarger) {
    // A table left too large (say by an older build) is cut back to 20 at the next like.
    for (int i = 1; i <= 25; ++i)
        BRVLookData::saveLookWithID(std::to_string(i), "old", std::to_string(1'000 + i), "");
    likeInTurn({"new"});

    auto ids = BRVStatusUtility::createLikedLookIDArray();
    ASSERT_EQ(ids.size(), 20u);
    EXPECT_EQ(ids.front(), "new");
    EXPECT_EQ(ids.back(), "7");
}

TEST_F(LikedLooksTest, LikingAgainMovesTheLookToTheFrontWithoutANewRow) {
    likeInTurn({"1", "2", "3"});
    // Liking look 1 again moves its row to the fourth like time, 1,400,000,004, so the order
    // becomes 1,3,2 and there are still three rows.
    likeInTurn({"1"});

    EXPECT_EQ(BRVStatusUtility::createLikedLookIDStr(), "1,3,2");
    auto rows = BRVStatusUtility::loadLookLikeData();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->mlikeTime, "1400000004");
    EXPECT_EQ(rows[0]->mtitle, "title 1");
}

TEST_F(LikedLooksTest, LikeTimesAreOrderedAsSixtyFourBitNumbers) {
    // 2^32 + 5 would read as 5 through a 32-bit conversion and sort last.
    BRVLookData::saveLookWithID("far", "", "4294967301", "");
    BRVLookData::saveLookWithID("near", "", "1400000000", "");
    // A row with an empty like time sorts after both numbered rows.
    BRVLookData::saveLookWithID("broken", "", "", "");
    EXPECT_EQ(BRVStatusUtility::createLikedLookIDStr(), "far,near,broken");
}

TEST_F(LikedLooksTest, PresenceDeleteAndClear) {
    likeInTurn({"1", "2", "3"});
    EXPECT_TRUE(BRVStatusUtility::isHasLookLikeData(look("2")));
    EXPECT_FALSE(BRVStatusUtility::isHasLookLikeData(look("9")));
    // A null look counts as absent rather than failing.
    EXPECT_FALSE(BRVStatusUtility::isHasLookLikeData(nullptr));

    auto rows = BRVStatusUtility::loadLookLikeData();
    // rows[1] is look 2, the middle entry of the newest-first order 3,2,1.
    BRVStatusUtility::deleteLookLikeData(rows[1]);
    EXPECT_EQ(BRVStatusUtility::createLikedLookIDStr(), "3,1");

    BRVStatusUtility::clearLookLikeData();
    EXPECT_EQ(BRVStatusUtility::createLikedLookIDStr(), "");
    EXPECT_TRUE(BRVStatusUtility::createLikedLookIDArray().empty());
}

TEST_F(LikedLooksTest, SeenLooksAreKeptAsOneText) {
    BRVStatusUtility::saveNewLookLikeDataArray(looks({"12", "7", "33"}));
    EXPECT_EQ(core::UserDefaults::standard().string("BRV_NEWLOOKLIKEIDS_TAG"), "12,7,33");
    // Saving an empty list stores an empty text; the key stays.
    BRVStatusUtility::saveNewLookLikeDataArray({});
    EXPECT_EQ(core::UserDefaults::standard().object("BRV_NEWLOOKLIKEIDS_TAG"), core::Value(""));
}

TEST_F(LikedLooksTest, NewLookCountIsTheLooksNotSeenBefore) {
    struct Case {
        const char* name;
        std::optional<std::vector<std::string>> seen;
        std::vector<std::string> received;
        int64_t expected;
    };
    // Without a kept list, every received look counts as seen and the result is 0; with a list,
    // each received id missing from it counts, matched as a whole id so 12 does not cover 1 or 2.
    const std::vector<Case> cases = {
        {"no list kept", std::nullopt, {"1", "2", "3"}, 0},
        {"one new look", std::vector<std::string>{"1", "2"}, {"1", "2", "3"}, 1},
        {"all seen", std::vector<std::string>{"1", "2", "3"}, {"3", "1"}, 0},
        {"fewer looks than seen ids", std::vector<std::string>{"1", "2", "3", "4"}, {"5"}, 1},
        {"empty list kept", std::vector<std::string>{}, {"1", "2"}, 2},
        {"id prefix is not a match", std::vector<std::string>{"12"}, {"1", "2"}, 2},
    };
    for (auto const& test : cases) {
        SCOPED_TRACE(test.name);
        core::UserDefaults::standard().reset();
        if (test.seen)
            BRVStatusUtility::saveNewLookLikeDataArray(looks(*test.seen));
        EXPECT_EQ(BRVStatusUtility::receiveNewLookLikeDataNumber(looks(test.received)), test.expected);
    }
}

// Restores the device settings that the GUID test changes before the base TearDown runs.
class DeviceGUIDTest : public LikedLooksTest {
protected:
    void TearDown() override {
        core::Device::setSystemVersion("7.1");
        core::Device::setIdentityFolder({});
        core::Device::setNetworkInterfacesFolder("/sys/class/net");
        LikedLooksTest::TearDown();
    }
};

TEST_F(DeviceGUIDTest, AdvertisingIdentifierFromSevenOnHardwareAddressBefore) {
    core::Device::setIdentityFolder(m_folder / "identity");
    core::Device::setNetworkInterfacesFolder(m_folder / "net");

    // From system version 7.0 the GUID is the advertising identifier with its dashes removed: 32
    // upper-case hex digits.
    core::Device::setSystemVersion("7.0");
    auto identifier = BRVStatusUtility::getDeviceGUID();
    ASSERT_TRUE(identifier);
    EXPECT_EQ(identifier->size(), 32u);
    EXPECT_EQ(identifier->find_first_not_of("0123456789ABCDEF"), std::string::npos);
    auto advertising = core::Device::advertisingIdentifier();
    std::erase(advertising, '-');
    EXPECT_EQ(*identifier, advertising);

    // Below 7, and with an empty or unreadable version, there is no GUID while the redirected
    // network folder holds no interface.
    for (auto const* version : {"6.1", "", "unknown"}) {
        SCOPED_TRACE(version);
        core::Device::setSystemVersion(version);
        EXPECT_EQ(BRVStatusUtility::getDeviceGUID(), std::nullopt);
    }

    // Once an interface folder with flags and an address exists, versions below 7 get that
    // hardware address, upper-cased.
    auto interface = m_folder / "net" / "wlan0";
    std::filesystem::create_directories(interface);
    std::ofstream(interface / "flags") << "0x1003\n";
    std::ofstream(interface / "address") << "02:42:ac:11:00:0f\n";
    core::Device::setSystemVersion("6.1");
    EXPECT_EQ(BRVStatusUtility::getDeviceGUID(), "02:42:AC:11:00:0F");
}

} // namespace
