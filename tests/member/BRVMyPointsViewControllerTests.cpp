/*
 * Tests the points screen: it shows the signed-in member's points (2460 here), and its site button
 * asks for confirmation first. The browser opens only when 确定 is pressed.
 */
#include "member/BRVMyPointsViewController.h"
#include "platform/services/browser/Browser.h"
#include "shell/Go2PageUtility.h"
#include "tests/member/CentreScreenFixture.h"

#include <gtest/gtest.h>

namespace {

using member_testing::CentreScreenTest;

class PointsTest : public CentreScreenTest {};

TEST_F(PointsTest, ThePointsShowAndOnlyTheConfirmedAlertOpensTheSchoolsSite) {
    signIn("lin@example.com", "琳琳学妆", "13800000001", "~/media/members/1.png", 2460);
    Go2PageUtility::go2MyPointsViewController(home);
    driver->advance(1);
    auto points = std::dynamic_pointer_cast<BRVMyPointsViewController>(topScreen());
    ASSERT_TRUE(points);
    EXPECT_EQ(shownText(*points, "m_label_myPoint"), "2460");

    std::vector<std::string> opened;
    services::Browser::setLauncher([&](const std::vector<std::string>& arguments) {
        opened.push_back(arguments.back());
        return true;
    });
    // 取消 goes first, then 确定, so exactly one address must be recorded.
    for (const char* button : {"取消", "确定"}) {
        tap("访问妆艺学院官网");
        EXPECT_EQ(alert(), "温馨提示/立即访问妆艺学院吗？/取消");
        ASSERT_TRUE(testing_support::UiDriver::pressAlertButton(button));
        loop().runUntilIdle();
    }
    services::Browser::setLauncher({});
    EXPECT_EQ(opened, (std::vector<std::string>{"http://api.school.test"}));
}

} // namespace
