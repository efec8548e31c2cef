/*
 * Loads the look screens' table cells from their layouts and checks what those layouts fix:
 * clipping, no selection highlight, connected outlets, and where pictures and subviews sit. Before
 * each test the fixture prepares the UI and registers the looks classes. The second test renders
 * each card into an image and reads the pixels down one column to see both bands of a test
 * picture.
 */
#include "looks/BRVCommentCell.h"
#include "looks/BRVLookCategoryCell.h"
#include "looks/BRVNewCosmeticListCell.h"
#include "looks/LooksClasses.h"
#include "platform/graphics/Image.h"
#include "platform/ui/Renderer.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

using testing_support::UiDriver;

class LayoutCellTest : public ::testing::Test {
protected:
    // Runs before every test, so registration is done ahead of any loadWithOwner call below.
    void SetUp() override {
        testing_support::UiDriver::prepareUi();
        registerLooksClasses();
    }
};

TEST_F(LayoutCellTest, CellsComeFromTheirLayoutsClippedAndWithoutSelection) {
    auto category = BRVLookCategoryCell::loadWithOwner(nullptr);
    auto look = BRVNewCosmeticListCell::loadWithOwner(nullptr);
    auto row = BRVCommentCell::loadWithOwner(nullptr);
    // ASSERT ends the test here if any cell failed to load, since every line below dereferences
    // all three cells.
    ASSERT_TRUE(category && look && row);
    // The casts give the initializer list one element type, so the three cells can be checked in
    // one loop; the class name tags any failure.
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
    // The title passed as the third argument and the count 42 are expected back as label text,
    // with 42 shown as its decimal string.
    look->showLook(data, "", data.mtitle);
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*look, "m_label_title")->text(), "烟熏;妆");
    EXPECT_EQ(UiDriver::outlet<ui::Label>(*look, "m_label_likes")->text(), "42");
}

// A square picture whose top tenth is red and lowest tenth, where its caption would be, green.
std::shared_ptr<const gfx::Image> bandedSquare() {
    // Example: with side 100, rows 0 to 9 are red, rows 90 to 99 green and the rest black, each
    // pixel written as red, green, blue and alpha bytes.
    constexpr int side = 100;
    std::vector<uint8_t> pixels;
    for (int y = 0; y < side; ++y) {
        for (int x = 0; x < side; ++x) {
            bool top = y < side / 10;
            bool foot = y >= side - side / 10;
            pixels.insert(pixels.end(), {uint8_t(top ? 255 : 0), uint8_t(foot ? 255 : 0), 0, 255});
        }
    }
    return std::make_shared<const gfx::Image>(side, side, std::move(pixels));
}

TEST_F(LayoutCellTest, ASquarePictureShowsWholeAndTheLikeRowKeepsClearOfTheCardsFoot) {
    auto category = BRVLookCategoryCell::loadWithOwner(nullptr);
    auto look = BRVNewCosmeticListCell::loadWithOwner(nullptr);
    ASSERT_TRUE(category && look);
    const std::pair<ui::TableViewCell*, std::shared_ptr<ui::ImageView>> cards[] = {
        {category.get(), UiDriver::outlet<ui::ImageView>(*category, "m_imgV")},
        {look.get(), UiDriver::outlet<ui::ImageView>(*look, "m_imgV_look")},
    };
    for (const auto& [cell, picture] : cards) {
        SCOPED_TRACE(cell->className());
        picture->setImage(ui::Image{bandedSquare(), {}, {}});
        auto drawn = ui::Renderer(1).renderView(*cell);
        // The picture's centre, moved into the cell's coordinates, picks the one pixel column
        // scanned from top to bottom.
        auto middle = picture->convertPointTo(picture->bounds().center(), cell);
        bool red = false;
        bool green = false;
        for (int y = 0; y < drawn.height(); ++y) {
            std::uint32_t pixel = drawn.pixelAt(int(middle.x), y);
            // The packed pixel holds red in the top byte and alpha in the lowest, so a red band
            // reads 0xFF0000FF; finding both bands shows the square is cut at neither top nor
            // foot.
            red = red || pixel == 0xFF0000FF;
            green = green || pixel == 0x00FF00FF;
        }
        EXPECT_TRUE(red && green) << "the picture's top and foot both show";
        // Each direct subview must end at least 4 points above the cell's bottom edge, and the
        // dump names the view that does not.
        for (auto& view : cell->subviews())
            EXPECT_LE(view->frame().maxY(), cell->bounds().height() - 4) << UiDriver::dump(*view);
    }
}

} // namespace
