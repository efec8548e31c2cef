#include "looks/BRVCommentCell.h"
#include "looks/BRVLookCategoryCell.h"
#include "looks/BRVNewCosmeticListCell.h"
#include "looks/LooksClasses.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

using testing_support::UiDriver;

class LayoutCellTest : public ::testing::Test {
protected:
    void SetUp() override {
        testing_support::UiDriver::prepareUi();
        registerLooksClasses();
    }
};

TEST_F(LayoutCellTest, CellsComeFromTheirLayoutsClippedAndWithoutSelection) {
    auto category = BRVLookCategoryCell::loadWithOwner(nullptr);
    auto look = BRVNewCosmeticListCell::loadWithOwner(nullptr);
    auto row = BRVCommentCell::loadWithOwner(nullptr);
    ASSERT_TRUE(category && look && row);
    for (ui::TableViewCell* cell :
         {static_cast<ui::TableViewCell*>(category.get()), static_cast<ui::TableViewCell*>(look.get()),
          static_cast<ui::TableViewCell*>(row.get())}) {
        EXPECT_TRUE(cell->clipsToBounds()) << cell->className();
        EXPECT_EQ(cell->selectionStyle(), ui::TableViewCellSelectionStyle::None) << cell->className();
    }
    EXPECT_TRUE(UiDriver::outlet(*category, "m_view_top") &&
                UiDriver::outlet<ui::ImageView>(*category, "m_imgV") &&
                UiDriver::outlet<ui::Label>(*category, "m_label_title"));
    EXPECT_TRUE(UiDriver::outlet<ui::ImageView>(*look, "m_imgV_look") &&
                UiDriver::outlet<ui::Label>(*look, "m_label_category") &&
                UiDriver::outlet<ui::Label>(*look, "m_label_title") &&
                UiDriver::outlet<ui::Label>(*look, "m_label_likes"));

    BRVLookData data;
    data.mtitle = "烟熏;妆";
    data.mlikes = 42;
    look->showLook(data, "", data.mtitle);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*look, "m_label_title")->text(), "烟熏;妆");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*look, "m_label_likes")->text(), "42");
}

} // namespace
