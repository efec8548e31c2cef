/*
 * Checks the reservation and promotion share screens, which are reached through Go2PageUtility and
 * driven with the ShareScreenTest helpers. openReservation and openPromotion fill only the fields
 * each card reads, push the screen from home with a share dictionary, and return the controller
 * that arrives. labelText reads a named outlet as a label. The tests cover date and time labels,
 * which picture each card loads, where the store-type name wraps, the alert for empty text, and
 * which event labels, posts or WeChat messages each share target produces.
 */
#include "member/BRVPromotionShareViewController.h"
#include "member/BRVReservationShareViewController.h"
#include "platform/graphics/TextLayout.h"
#include "platform/ui/PainterSupport.h"
#include "server/status/BRVStatusUtility.h"
#include "shell/Go2PageUtility.h"
#include "tests/member/ShareFixture.h"

#include <algorithm>

namespace {

using namespace member_testing;
using testing_support::reply;

// Every reservation share tap reports this label before any target label; promotion taps never do.
const char* const roadshowShare = "告知好友-分享";
// The promotion name label holds one of these joiners, so the line break can't part the name's
// last two characters.
const std::string wordJoiner = "\u2060";

class TwinShareTest : public ShareScreenTest {
protected:
    std::shared_ptr<BRVReservationShareViewController> openReservation(const core::Dictionary& dictionary) {
        // Only the look and the start time are set, because the reservation card builds its labels
        // from these two.
        auto reservation = std::make_shared<BRVReservationData>();
        reservation->mpreferredLook = "清透裸妆";
        reservation->mtimeStart = "2014/05/08 14:00";
        Go2PageUtility::go2ShareReservationViewController(home, reservation, dictionary);
        return arrive<BRVReservationShareViewController>();
    }

    std::shared_ptr<BRVPromotionShareViewController> openPromotion(const core::Dictionary& dictionary) {
        auto promotion = std::make_shared<BRVPromotionData>();
        promotion->mpromotionTypes = "1";
        // Dates are seconds since 1970 as strings. The expectations format the same numbers
        // through BRVStatusUtility rather than hardcoding a day or month.
        promotion->mdateStart = "1399939200.000000";
        promotion->mdateEnd = "1401321600.000000";
        Go2PageUtility::go2SharePromotionViewController(home, promotion, dictionary);
        return arrive<BRVPromotionShareViewController>();
    }

    std::string labelText(const ui::ViewController& screen, const char* outlet) const {
        // The outlet must be a label; the cast is not checked before text() is read.
        return std::dynamic_pointer_cast<ui::Label>(driver->outlet(screen, outlet))->text();
    }
};

TEST_F(TwinShareTest, TheReservationCardShowsTheLookTheDayAndTheHourButNoPictureFromTheDictionary) {
    auto dictionary = content(3);
    dictionary.set("imageUrl", "http://school.test/media/look.jpg");
    auto screen = openReservation(dictionary);
    double start = BRVStatusUtility::getTimeIntervalByStr("2014/05/08 14:00");
    EXPECT_EQ(labelText(*screen, "m_label_preferredLook"), "清透裸妆");
    // The day comes from the start string with a trailing slash, so the 8th shows as "8/".
    EXPECT_EQ(labelText(*screen, "m_label_day"), "8/");
    EXPECT_EQ(labelText(*screen, "m_label_month"), BRVStatusUtility::getMonthByIntervalSince1970(start));
    // The end is one hour after the start: 14:00 shows as "14:00 - 15:00".
    EXPECT_EQ(labelText(*screen, "m_label_time"), "14:00 - 15:00");
    auto picture = std::dynamic_pointer_cast<ui::ImageView>(driver->outlet(*screen, "m_imgV_reservation"));
    // The imageUrl in the dictionary is ignored. The bundled picture is shown, and the loop below
    // checks that no request names that file.
    EXPECT_EQ(picture->image().name, "share_reservation_pic.jpg");
    for (const auto& order : transport->requests())
        EXPECT_EQ(order.url.find("look.jpg"), std::string::npos);
    // The back-button tag finds the strip whose title names the chosen target. A y of 0 means the
    // tall layout was not used.
    auto strip = std::dynamic_pointer_cast<ui::Button>(
        screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
    EXPECT_EQ(strip->currentTitle(), "微信好友");
    EXPECT_EQ(strip->frame().y(), 0) << "no tall variant";
    EXPECT_TRUE(screen->screenName().empty());
}

TEST_F(TwinShareTest, ThePromotionCardShowsItsPictureDaysAndStoreTypes) {
    auto dictionary = content(1);
    dictionary.set("imageUrl", "http://school.test/media/promotion.jpg");
    auto screen = openPromotion(dictionary);
    EXPECT_EQ(labelText(*screen, "m_label_day_start"),
              BRVStatusUtility::getDayByIntervalSince1970(1399939200) + "/");
    EXPECT_EQ(labelText(*screen, "m_label_month_start"),
              BRVStatusUtility::getMonthByIntervalSince1970(1399939200));
    EXPECT_EQ(labelText(*screen, "m_label_day_end"),
              BRVStatusUtility::getDayByIntervalSince1970(1401321600) + "/");
    EXPECT_EQ(labelText(*screen, "m_label_month_end"),
              BRVStatusUtility::getMonthByIntervalSince1970(1401321600));
    auto shownName = labelText(*screen, "m_label_name");
    // The joiner must be present, and once it is removed the text must equal the store-type name
    // built for type "1".
    auto joiner = shownName.find(wordJoiner);
    ASSERT_NE(joiner, std::string::npos);
    EXPECT_EQ(shownName.erase(joiner, wordJoiner.size()),
              BRVStatusUtility::createPromotionStoreTypeNameByTypes("1"));
    // The picture loader asks the transport from its own turn.
    EXPECT_TRUE(loop().runUntil(
        [&] {
            return std::ranges::any_of(transport->requests(), [](const auto& order) {
                return order.url == "http://school.test/media/promotion.jpg";
            });
        },
        10));
    auto title = std::dynamic_pointer_cast<ui::Label>(
        screen->navigationItem()->titleView()->viewWithTag(BRVBaseViewController::titleLabelTag));
    EXPECT_EQ(title->text(), "妆艺优惠");
}

TEST_F(TwinShareTest, TheStoreTypesNameWrapsWithoutLeavingItsLastCharacterAlone) {
    // Lists of different lengths move the end of the name to different wrap points, so the last
    // two characters land near a line break in at least some rows.
    for (const char* types : {"Watsons", "Commercial,Watsons", "Mannings,Commercial", "Commercial"}) {
        SCOPED_TRACE(types);
        auto promotion = std::make_shared<BRVPromotionData>();
        promotion->mpromotionTypes = types;
        Go2PageUtility::go2SharePromotionViewController(home, promotion, content(1));
        auto screen = arrive<BRVPromotionShareViewController>();
        ASSERT_TRUE(screen);
        auto label = std::dynamic_pointer_cast<ui::Label>(driver->outlet(*screen, "m_label_name"));
        std::string text = label->text();
        // Lays the label's own text out in its bounds with its font and colour, so caret positions
        // match how the label wraps.
        gfx::TextLayout layout(text, ui::toCanvas(label->bounds()),
                               ui::textStyle(label->font(), label->textColor()));
        // rfind takes the last occurrence of each character. Equal caret y for both means the
        // final word stayed on one line.
        size_t last = text.rfind("柜");
        size_t before = text.rfind("专");
        ASSERT_NE(last, std::string::npos);
        EXPECT_EQ(layout.caretAt(before).y, layout.caretAt(last).y) << "专柜 on one line";
    }
}

TEST_F(TwinShareTest, TypingTheTextPassesNothingUnderTheBackStrip) {
    auto reservation = openReservation(content(1));
    // Each screen is checked the same way. pop() returns to home so the promotion screen is pushed
    // from the same start.
    EXPECT_TRUE(typingKeepsTheFormBelowTheStrip(*reservation));
    pop();
    auto promotion = openPromotion(content(1));
    EXPECT_TRUE(typingKeepsTheFormBelowTheStrip(*promotion));
}

TEST_F(TwinShareTest, AnEmptyTextReportsTheRoadShowShareClickButNotAPromotionOne) {
    // The empty second argument gives the share an empty text. The tap must show the prompt, leave
    // the button enabled, and for a reservation still report roadshowShare.
    auto reservation = openReservation(content(1, ""));
    tapShare(*reservation);
    EXPECT_EQ(alertText(), "温馨提示/请输入分享内容");
    EXPECT_TRUE(shareButton(*reservation)->isEnabled());
    EXPECT_EQ(eventLabels(), (std::vector<std::string>{roadshowShare}));
    pop();

    // Clears the old alert and the recorded events; otherwise alertText and eventLabels would
    // still show the reservation's results.
    ui::AlertView::removeAllVisible();
    services::ServiceRecorder::shared().clear();
    auto promotion = openPromotion(content(1, ""));
    tapShare(*promotion);
    EXPECT_EQ(alertText(), "温馨提示/请输入分享内容");
    EXPECT_TRUE(eventLabels().empty());
}

TEST_F(TwinShareTest, AReservationShareThatSignsInFirstReportsTheTapTwiceAndThePostOnce) {
    // The upload reply is queued before the screen opens, so the post sent after sign-in finds it.
    transport->respond("statuses/upload.json", reply(200, R"({"id":1})"));
    auto screen = openReservation(content(1));
    // With no stored token, the tap opens the sign-in view instead of posting.
    tapShare(*screen);
    ASSERT_NE(screen->sinaView(), nullptr);
    authorize(*screen->sinaView(), "uid=42&remind_in=0&access_token=SINA-R");
    loop().runUntilIdle();
    // After authorize, the tap is reported a second time, then the target label once, and exactly
    // one post is sent.
    EXPECT_EQ(eventLabels(), (std::vector<std::string>{roadshowShare, roadshowShare, "分享-新浪微博"}));
    auto sent = posts();
    ASSERT_EQ(sent.size(), 1u);
    auto parts = sentParts(sent[0]);
    // The multipart body carries the status text and then the picture. The picture is the share
    // card rendered at twice its frame width.
    EXPECT_EQ(partNames(parts), (std::vector<std::string>{"status", "pic"}));
    auto card = driver->outlet(*screen, "m_view_shareContent");
    EXPECT_EQ(gfx::Image::decode(parts.back().data).width(), static_cast<int>(card->frame().width() * 2));
}

TEST_F(TwinShareTest, EachWeChatTargetReportsTheEventLabelledWithIt) {
    struct Case {
        const char* name;
        bool reservation;
        int shareType;
        std::vector<std::string> labels;
        int scene;
    };
    // Scene 0 is the friend target and scene 1 the moments target; only reservation rows start
    // with roadshowShare.
    const Case cases[] = {
        {"reservationFriend", true, 3, {roadshowShare, "分享-微信好友"}, 0},
        {"reservationMoments", true, 4, {roadshowShare, "分享-微信朋友圈"}, 1},
        {"promotionFriend", false, 3, {"分享-微信好友"}, 0},
        {"promotionMoments", false, 4, {"分享-微信朋友圈"}, 1},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        // The recorder is cleared per row so eventLabels shows only this row's events.
        services::ServiceRecorder::shared().clear();
        std::shared_ptr<BRVBaseShareViewController> screen;
        if (row.reservation)
            screen = openReservation(content(row.shareType));
        else
            screen = openPromotion(content(row.shareType));
        tapShare(*screen);
        EXPECT_EQ(eventLabels(), row.labels);
        auto messages = weChatMessages();
        ASSERT_EQ(messages.size(), 1u);
        EXPECT_EQ(messages[0].arguments.get("scene").intValue(), row.scene);
        // A moments message uses the share text as its title, while a friend message uses a fixed
        // title.
        EXPECT_EQ(messages[0].arguments.get("title").description(), row.scene ? shareText : "精彩分享");
        // After a WeChat message is handed off, the share button stays disabled until the screen
        // is popped.
        EXPECT_FALSE(shareButton(*screen)->isEnabled());
        pop();
    }
}

TEST_F(TwinShareTest, APromotionPostEndsTheScreenLikeTheLookShare) {
    // An authorization is stored up front, so the tap posts at once with no sign-in view.
    storeAuthorization(false, "TX-P");
    transport->respond("api/t/add_pic", reply(200, R"({"errcode":0,"msg":"ok","ret":0})"));
    auto screen = openPromotion(content(2));
    tapShare(*screen);
    EXPECT_EQ(alertText(), "温馨提示/分享成功");
    EXPECT_EQ(eventLabels(), (std::vector<std::string>{"分享-腾讯微博"}));
    // One second after the success alert, the screen has been popped back to home.
    driver->advance(1);
    EXPECT_EQ(navigation->topViewController(), home);
}

} // namespace
