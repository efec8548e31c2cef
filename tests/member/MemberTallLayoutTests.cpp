#include "member/BRVForgetPasswordViewController.h"
#include "member/BRVLoginViewController.h"
#include "member/BRVModifyPasswordViewController.h"
#include "member/BRVMyPersonalInfoViewController.h"
#include "member/BRVMyPointsViewController.h"
#include "member/BRVPersonalCenterViewController.h"
#include "member/BRVRegisterViewController.h"
#include "member/BRVShareViewController.h"
#include "member/MemberClasses.h"
#include "tests/looks/TallLayoutChecks.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using tall_layouts::make;
using tall_layouts::TallScreen;

const TallScreen tallScreens[] = {
    {"BRVLoginViewController",
     make<BRVLoginViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"accountPanel", {0, 104, 320, 176}},
         {"snsPanel", {0, 320, 320, 100}},
     }},
    {"BRVRegisterViewController",
     make<BRVRegisterViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"formPanel", {0, 84, 320, 260}},
     }},
    {"BRVPersonalCenterViewController",
     make<BRVPersonalCenterViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"photoPanel", {0, 60, 320, 100}},
         {"entryPanel", {0, 195, 320, 144}},
         {"logoutButton", {40, 400, 240, 38}},
     }},
    {"BRVMyPersonalInfoViewController",
     make<BRVMyPersonalInfoViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"formPanel", {0, 80, 320, 230}},
     }},
    {"BRVMyPointsViewController",
     make<BRVMyPointsViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"pointsPanel", {0, 100, 320, 180}},
     }},
    {"BRVShareViewController",
     make<BRVShareViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"heading", {0, 0, 320, 30}},
         {"form", {0, 63, 320, 441}},
         {"m_view_content", {15, 10, 290, 190}},
         {"m_imgV_product", {10, 10, 170, 170}},
         {"m_label_title", {190, 10, 90, 170}},
         {"m_textView", {15, 210, 290, 150}},
         {"m_btn_share", {15, 374, 290, 44}},
     }},
    {"BRVForgetPasswordViewController",
     make<BRVForgetPasswordViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"heading", {0, 15, 320, 30}},
         {"form", {0, 160, 320, 150}},
     }},
    {"BRVModifyPasswordViewController",
     make<BRVModifyPasswordViewController>,
     {
         {"view", {0, 0, 320, 504}},
         {"heading", {0, 15, 320, 30}},
         {"form", {0, 160, 320, 140}},
     }},
};

class MemberTallLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::UiDriver::prepareUi();
        registerMemberClasses();
    }
};

TEST_F(MemberTallLayoutTest, EveryTallLayoutIsAnOverlayThatMovesOnlyTheViewsItNames) {
    EXPECT_EQ(tall_layouts::unlistedTallLayouts(tallScreens), std::vector<std::string>{});
    for (auto& screen : tallScreens)
        tall_layouts::expectTallFrames(screen);
}

// Where a tall screen sets the back strip lower (the password screens by 60 points, the look share by 30).
TEST_F(MemberTallLayoutTest, TheBandAboveALowerStripHoldsTheHeading) {
    const tall_layouts::LowerStrip screens[] = {
        {"BRVForgetPasswordViewController", make<BRVForgetPasswordViewController>, 60},
        {"BRVModifyPasswordViewController", make<BRVModifyPasswordViewController>, 60},
        {"BRVShareViewController", make<BRVShareViewController>, 30},
    };
    for (auto& screen : screens)
        tall_layouts::expectHeadingInTheBand(screen);
}

} // namespace
