/*
 * Opens the terms screen through Go2PageUtility from a plain home and checks it for both values of
 * isRegister. The checks cover the title label, the single reported view, the picture and its
 * scroll view, and the back strip. open waits half a second so the push finishes, then casts the
 * top screen; a null result means the route did not push a BRVPolicyViewController. shownTitle and
 * screenViews read the title label and the recorded view names back.
 */
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "shell/BRVPolicyViewController.h"
#include "shell/Go2PageUtility.h"
#include "tests/support/ScreenHarness.h"

#include <gtest/gtest.h>

namespace {

using services::ServiceRecorder;
using testing_support::PlainScreen;

class BRVPolicyViewControllerTest : public testing_support::ScreenTest {
protected:
    std::shared_ptr<BRVPolicyViewController> open(bool isRegister) {
        show(std::make_shared<PlainScreen>());
        Go2PageUtility::go2PolicyViewController(home, isRegister);
        driver->advance(0.5);
        return std::dynamic_pointer_cast<BRVPolicyViewController>(navigation->topViewController());
    }

    static std::string shownTitle(BRVBaseViewController& screen) {
        auto label = std::dynamic_pointer_cast<ui::Label>(
            screen.navigationItem()->titleView()->viewWithTag(BRVBaseViewController::titleLabelTag));
        // Returns a marker text when no label is found, so a missing label cannot pass as an empty
        // title.
        return label ? label->text() : "<no title label>";
    }

    static std::vector<std::string> screenViews() {
        std::vector<std::string> names;
        for (const auto& call : ServiceRecorder::shared().calls("GoogleAnalytics")) {
            if (call.operation == "sendView")
                names.push_back(call.arguments.get("screen").description());
        }
        return names;
    }
};

// isRegister true gives the privacy picture 1180 points high, and false gives the service picture
// 980 high. The recorder is cleared per case so only this case's view is counted.
TEST_F(BRVPolicyViewControllerTest, EachTermsPageShowsItsTitleNameAndWholePicture) {
    struct Case {
        bool isRegister;
        const char* title;
        const char* picture;
        double pictureHeight;
    };
    for (const Case& c : {Case{true, "隐私条款", "policy_privacy.png", 1180},
                          Case{false, "服务条款", "policy_service.png", 980}}) {
        SCOPED_TRACE(c.title);
        ServiceRecorder::shared().clear();
        auto screen = open(c.isRegister);
        ASSERT_TRUE(screen);
        EXPECT_EQ(shownTitle(*screen), c.title);
        EXPECT_EQ(screenViews(), std::vector<std::string>{c.title});

        auto picture = outlet<ui::ImageView>(*screen, "m_imgV_policy");
        EXPECT_EQ(picture->image().name, c.picture);
        EXPECT_EQ(picture->frame().size, (ui::Size{300, c.pictureHeight}));
        auto scroll = outlet<ui::ScrollView>(*screen, "m_scrollView");
        EXPECT_EQ(scroll->contentSize(), (ui::Size{300, c.pictureHeight}));
        // The indicators flash when the page is shown and have stopped by two seconds later.
        EXPECT_TRUE(scroll->areScrollIndicatorsFlashing());

        // Dragged far up, the page rests on the foot of the picture.
        for (int drag = 0; drag < 4; ++drag)
            driver->drag({160, 500}, {160, 150});
        driver->advance(2);
        EXPECT_EQ(scroll->contentOffset().y, c.pictureHeight - scroll->bounds().height());
        EXPECT_FALSE(scroll->areScrollIndicatorsFlashing());
    }
}

TEST_F(BRVPolicyViewControllerTest, BackStripSitsAtTheTopOnEveryScreenAndPops) {
    // On both screen heights the policy screen has a single strip at y 0, with a top inset of 0
    // and no title. The base createBackButton, by contrast, puts it at y 60 on a 1136-pixel
    // screen.
    for (double pixelHeight : {1136.0, 960.0}) {
        SCOPED_TRACE(pixelHeight);
        core::Device::setScreenMode(core::PixelSize{640, pixelHeight});
        auto screen = open(true);
        ASSERT_TRUE(screen);
        auto strips = 0;
        // Counts direct subviews carrying the tag, so a strip added twice would fail here even
        // though viewWithTag finds only one.
        for (const auto& subview : screen->view()->subviews())
            strips += subview->tag() == BRVBaseViewController::backButtonTag;
        EXPECT_EQ(strips, 1);
        auto strip = std::dynamic_pointer_cast<ui::Button>(
            screen->view()->viewWithTag(BRVBaseViewController::backButtonTag));
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->frame().y(), 0);
        EXPECT_EQ(strip->titleEdgeInsets(), (ui::EdgeInsets{0, 20, 0, 0}));
        EXPECT_EQ(strip->titleForState(ui::StateNormal).value_or(""), "");

        ASSERT_TRUE(driver->tap(strip));
        driver->advance(1);
        EXPECT_EQ(navigation->topViewController(), home);
    }
}

} // namespace
