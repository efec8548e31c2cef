/*
 * Screen tests for the favourites screen. Each test sets sign-in and the locally stored likes,
 * scripts the look API's replies, and opens the screen as the menu does. It then reads back the
 * requests sent, the local like table and the two carousels. Visitors have their local likes
 * fetched by id. Members upload any local likes first, and only when that upload is accepted are
 * the likes cleared and the favourites fetched. Members without local likes fetch their favourites
 * straight away. Fetched looks are then split in turn between an upper and a lower carousel.
 */
#include "looks/BRVCosmeticDetailViewController.h"
#include "looks/BRVLikeViewController.h"
#include "looks/BRVNewCosmeticListCell.h"
#include "looks/LooksClasses.h"
#include "server/data/BRVLookData.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"
#include "tests/looks/LooksTesting.h"
#include "tests/support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using testing_support::UiDriver;

using looks_testing::lookJSON;
using testing_support::reply;

// A reply list of looks with the ids.
std::string looksJSON(const std::vector<int>& ids) {
    // Each look is titled "妆;<id>" and has ten times its id in likes, so cells can be told apart
    // by their likes label. For example, {3} gives one look titled "妆;3" with 30 likes.
    std::string list;
    for (int id : ids)
        list += (list.empty() ? "" : ",") + lookJSON(id, "妆;" + std::to_string(id), id * 10);
    return "[" + list + "]";
}

class BRVLikeViewControllerTest : public testing_support::ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        registerLooksClasses();
        show(std::make_shared<testing_support::PlainScreen>("home"));
    }

    // Looks liked here while nobody was signed in, the first one liked last.
    static void likeLocally(const std::vector<int>& newestFirst) {
        // The first id gets the highest liked-at value and each later id one less, so in {7, 5, 2}
        // the first id, 7, is the newest.
        int likedAt = 1700000000 + static_cast<int>(newestFirst.size());
        for (int id : newestFirst)
            BRVLookData::saveLookWithID(std::to_string(id), "本地", std::to_string(likedAt--), "/l.jpg");
    }

    static void signIn() { core::UserDefaults::standard().set("MemberData", core::Value("member")); }

    // Opens favourites as the menu does: the screen becomes the centre of a new stack.
    std::shared_ptr<BRVLikeViewController> open() {
        Go2PageUtility::go2LikeViewController(home);
        driver->advance(1);
        // The favourites screen is the top of the stack placed at the drawer's centre. If either
        // cast fails, the result is null and the EXPECT records it.
        auto stack = std::dynamic_pointer_cast<ui::NavigationController>(drawer->centerViewController());
        auto screen =
            stack ? std::dynamic_pointer_cast<BRVLikeViewController>(stack->topViewController()) : nullptr;
        EXPECT_NE(screen, nullptr);
        return screen;
    }

    // "METHOD path?query body" of each look request.
    std::vector<std::string> lookRequests() const {
        std::vector<std::string> sent;
        for (const auto& order : transport->requests()) {
            auto at = order.url.find("MobileLookApi/");
            if (at != std::string::npos)
                sent.push_back(order.method + " " + order.url.substr(at + 14) +
                               (order.body.empty() ? "" : " " + order.body));
        }
        return sent;
    }

    static std::vector<std::string> localIDs() {
        std::vector<std::string> ids;
        for (const auto& look : BRVStatusUtility::loadLookLikeData())
            ids.push_back(look->mid);
        return ids;
    }

    std::shared_ptr<ui::Carousel> carousel(const BRVLikeViewController& screen, bool upper) const {
        return std::dynamic_pointer_cast<ui::Carousel>(
            driver->outlet(screen, upper ? "m_iCarousel_top" : "m_iCarousel_bottom"));
    }
    bool showsNoLikes(const BRVLikeViewController& screen) const {
        // True only when the no-likes label is visible and both carousels are hidden.
        return !driver->outlet(screen, "m_label_noLikes")->isHidden() && carousel(screen, true)->isHidden() &&
               carousel(screen, false)->isHidden();
    }

    // The look ids of a carousel's items.
    static std::vector<std::string> likesOn(ui::Carousel& carousel) {
        std::vector<std::string> ids;
        for (int item = 0; item < carousel.numberOfItems(); ++item) {
            auto cell = std::dynamic_pointer_cast<BRVNewCosmeticListCell>(carousel.itemViewAtIndex(item));
            // Reads each item cell's likes label, or "?" for an item that is not a list cell.
            ids.push_back(cell ? UiDriver::outlet<ui::Label>(*cell, "m_label_likes")->text() : "?");
        }
        return ids;
    }
};

TEST_F(BRVLikeViewControllerTest,
       TheSignInAndTheLocalLikesChooseTheRequestsAndTheLocalTableLeavesOnlyOnAcceptance) {
    struct Case {
        const char* name;
        bool member;
        std::vector<int> localLikes;
        int uploadStatus;
        int favouritesStatus;
        std::vector<std::string> requests;
        std::vector<std::string> localAfter;
        bool noLikes;
    };
    // A visitor's request names each local id in stored order. A member's upload joins the ids
    // with an encoded comma. A refused upload sends no favourites request and leaves the local
    // likes. Failed favourites show the no-likes state, whereas a member with no local likes still
    // gets the carousels.
    const Case cases[] = {
        {"visitor without likes", false, {}, 200, 200, {}, {}, true},
        {"visitor with likes",
         false,
         {7, 5, 2},
         200,
         200,
         {"GET GetLooksByID?token=t0k&looksID=7&looksID=5&looksID=2"},
         {"7", "5", "2"},
         false},
        {"member without likes", true, {}, 200, 200, {"GET GetFavorites?token=t0k"}, {}, false},
        {"member whose favourites fail", true, {}, 200, 500, {"GET GetFavorites?token=t0k"}, {}, true},
        {"member with likes, upload accepted",
         true,
         {7, 5},
         204,
         200,
         {"POST SetMyFavorites looksID=7%2C5&token=t0k", "GET GetFavorites?token=t0k"},
         {},
         false},
        {"member with likes, upload refused",
         true,
         {7, 5},
         500,
         200,
         {"POST SetMyFavorites looksID=7%2C5&token=t0k"},
         {"7", "5"},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh transport, cleared defaults and an empty like table for each case keep one
        // case's requests and likes out of the next.
        transport = testing_support::FakeTransport::install();
        transport->respond("GetLooksByID", reply(200, looksJSON({7, 5, 2})));
        transport->respond("SetMyFavorites", reply(c.uploadStatus, ""));
        transport->respond("GetFavorites", reply(c.favouritesStatus, looksJSON({7, 5, 4})));
        core::UserDefaults::standard().reset();
        BRVStatusUtility::clearLookLikeData();
        likeLocally(c.localLikes);
        if (c.member)
            signIn();

        auto screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(lookRequests(), c.requests);
        EXPECT_EQ(localIDs(), c.localAfter);
        EXPECT_EQ(showsNoLikes(*screen), c.noLikes);
        ui::AlertView::removeAllVisible();
    }
}

TEST_F(BRVLikeViewControllerTest,
       LooksTakeTurnsBetweenTheCarouselsWhichStartOnTheirSecondLookPastAThreshold) {
    struct Case {
        bool member;
        std::vector<int> reply;
        std::vector<std::string> upper;
        std::vector<std::string> lower;
        int upperStart;
        int lowerStart;
    };
    // The cells show each look's likes, ten times its id.
    const Case cases[] = {
        {false, {1, 2, 3}, {"10", "30"}, {"20"}, 1, 0},
        {false, {1, 2, 3, 4}, {"10", "30"}, {"20", "40"}, 1, 1},
        {true, {1, 2, 3, 4}, {"10", "30"}, {"20", "40"}, 1, 0},
        {true, {1, 2, 3, 4, 5}, {"10", "30", "50"}, {"20", "40"}, 1, 1},
        {true, {1}, {"10"}, {}, 0, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << (c.member ? "favourites of " : "looks by id of ") << c.reply.size());
        transport->respond(c.member ? "GetFavorites" : "GetLooksByID", reply(200, looksJSON(c.reply)));
        core::UserDefaults::standard().reset();
        BRVStatusUtility::clearLookLikeData();
        if (c.member)
            signIn();
        else
            likeLocally({9});

        auto screen = open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(likesOn(*carousel(*screen, true)), c.upper);
        EXPECT_EQ(likesOn(*carousel(*screen, false)), c.lower);
        EXPECT_EQ(carousel(*screen, true)->currentItemIndex(), c.upperStart);
        EXPECT_EQ(carousel(*screen, false)->currentItemIndex(), c.lowerStart);
    }
}

TEST_F(BRVLikeViewControllerTest, AnEmptyFavouritesReplyShowsTheEmptyCarouselsAndTitlesBreakAtTheDelimiter) {
    signIn();
    transport->respond("GetFavorites", reply(200, "[]"));
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    // An empty list still shows the empty carousels rather than the no-likes label, unlike a
    // failed request.
    EXPECT_FALSE(showsNoLikes(*screen));
    EXPECT_TRUE(driver->outlet(*screen, "m_label_noLikes")->isHidden());
    EXPECT_EQ(carousel(*screen, true)->numberOfItems(), 0);

    transport->respond("GetFavorites", reply(200, looksJSON({3})));
    screen = open();
    auto cell =
        std::dynamic_pointer_cast<BRVNewCosmeticListCell>(carousel(*screen, true)->itemViewAtIndex(0));
    ASSERT_NE(cell, nullptr);
    // The ';' in "妆;3" is shown as a line break in the cell's title.
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_title")->text(), "妆\n3");
}

TEST_F(BRVLikeViewControllerTest, ATappedLookOpensItsDetail) {
    signIn();
    transport->respond("GetFavorites", reply(200, looksJSON({1, 2, 3})));
    // The detail request fails, because only the pushed screen's look id matters here.
    transport->respond("MobileLookApi/GetDetail", reply(500, ""));
    auto screen = open();
    ASSERT_NE(screen, nullptr);
    auto& lower = *carousel(*screen, false);
    // Three favourites leave look 2 alone in the lower carousel, so tapping its current item must
    // open look 2.
    ASSERT_TRUE(driver->tap(lower.itemViewAtIndex(lower.currentItemIndex())));
    driver->advance(1);
    auto detail = std::dynamic_pointer_cast<BRVCosmeticDetailViewController>(
        screen->navigationController()->topViewController());
    ASSERT_NE(detail, nullptr);
    EXPECT_EQ(detail->m_int_lookID, 2);
}

} // namespace
