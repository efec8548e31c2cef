/*
 * Shows a string picker at the foot of a 480-point window and turns its wheel with simulated
 * finger drags through a UI driver. The tests check that a drag moves the selection by whole rows,
 * clamps at the first row, that a touch without movement below the middle picks that row, and that
 * the done button reports the selected string.
 */
#include "platform/ui/StringPicker.h"
#include "tests/ui/UiFixture.h"

namespace {

class PickerTouchTest : public testing_support::UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        origin = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 480});
        window->addSubview(origin);
        window->makeKeyAndVisible();
        // The driver sends touches into this window; TearDown drops it before the window.
        driver.emplace(window);
    }
    void TearDown() override {
        driver.reset();
        window.reset();
        UiTest::TearDown();
    }

    // A point of the wheel, rows below its middle row (negative: above).
    ui::Point wheelRow(double rows) const {
        // The wheel fills the bottom of the window, so its middle row is half its height above
        // y=480.
        double middle = 480 - ui::StringPicker::wheelHeight / 2;
        return {160, middle + rows * ui::StringPicker::rowHeight};
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> origin;
    std::optional<testing_support::UiDriver> driver;
};

TEST_F(PickerTouchTest, AFingerTurnsTheWheelByRowsAndTapsARow) {
    std::vector<std::string> chosen;
    auto picker = ui::StringPicker::show(
        "选择妆容", {"清透裸妆", "职场干练妆", "甜美约会妆", "复古红唇妆", "大眼电眼妆"}, 0,
        [&](ui::StringPicker&, int, const std::string& value) { chosen.push_back(value); }, {}, origin);
    driver->advance(1);

    driver->drag(wheelRow(1), wheelRow(-1));
    // A drag from one row below the middle to one row above it moves up two rows, from 0 to 2.
    EXPECT_EQ(picker->selectedIndex(), 2) << "dragged up two rows";
    driver->drag(wheelRow(-2), wheelRow(4));
    // Six rows down from index 2 would go past the first row, so it stops at 0.
    EXPECT_EQ(picker->selectedIndex(), 0) << "no further than the first row";
    auto below = wheelRow(1);
    // Starting and ending on the row below the middle selects that row, index 1.
    driver->drag(below, below, 0.05, 1);
    EXPECT_EQ(picker->selectedIndex(), 1);

    driver->tap(picker->doneButton());
    EXPECT_EQ(chosen, std::vector<std::string>{"职场干练妆"});
}

} // namespace
