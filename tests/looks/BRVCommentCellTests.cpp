/*
 * Tests for the comment cell's height rule and for how it fills its labels. The row height is the
 * message's measured content height plus 60, with a floor of 76. So a short, empty or null comment
 * gives 76, and a long one gives its content height plus 60. Setting the comment data then fills
 * the user, time and content labels. The content label takes exactly the measured height and the
 * fixed contentWidth.
 */
#include "looks/BRVCommentCell.h"
#include "looks/LooksClasses.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using testing_support::UiDriver;

class BRVCommentCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Preparing the UI and registering the look classes before each test gives loadWithOwner
        // what it needs to build the cell from its layout.
        testing_support::UiDriver::prepareUi();
        registerLooksClasses();
    }

    static std::shared_ptr<BRVCommentData> comment(std::string message) {
        auto data = std::make_shared<BRVCommentData>();
        data->muserName = "小美";
        data->mdate = "2014-03-08";
        data->mmessage = std::move(message);
        return data;
    }
};

TEST_F(BRVCommentCellTest, ACommentRowGrowsWithItsMessageFromAMinimumOf76) {
    auto cell = BRVCommentCell::loadWithOwner(nullptr);
    ASSERT_TRUE(cell);
    auto shortComment = comment("好看");
    auto longComment = comment("这个妆容非常适合日常通勤，步骤清楚，产品也很好买到，推荐给大家一起学习。");
    double shortHeight = BRVCommentCell::contentHeight(shortComment);
    double longHeight = BRVCommentCell::contentHeight(longComment);
    ASSERT_GT(shortHeight, 0);
    // A one-line message measures at most 16, and 16 + 60 = 76, so it stays at the floor. The long
    // message measures over 30, so its row is over 90.
    ASSERT_LE(shortHeight, 16);
    ASSERT_GT(longHeight, 30);

    EXPECT_EQ(BRVCommentCell::cellHeightByCommentData(shortComment), 76);
    EXPECT_EQ(BRVCommentCell::cellHeightByCommentData(comment("")), 76);
    EXPECT_EQ(BRVCommentCell::cellHeightByCommentData(nullptr), 76);
    EXPECT_EQ(BRVCommentCell::cellHeightByCommentData(longComment), longHeight + 60);

    cell->setM_data_comment(longComment);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_user")->text(), "小美");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_time")->text(), "2014-03-08");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_content")->text(), longComment->mmessage);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_content")->frame().height(), longHeight);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*cell, "m_label_content")->frame().width(),
              BRVCommentCell::contentWidth);
}

} // namespace
