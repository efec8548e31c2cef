/*
 * Tests UIActionSheetCategory, which shows an ActionSheet with a one-off handler that gets the
 * tapped button index. While a handler is attached, the sheet's delegate is swapped for another
 * one. After a tap, the delegate the sheet was built with (a FormerDelegate) is back and hears
 * later presses. The tests tap buttons by title through a UiDriver in a 320 by 568 window.
 */
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "shell/UIActionSheetCategory.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <gtest/gtest.h>

namespace {

namespace sheetCategory = UIActionSheetCategory;

class FormerDelegate : public ui::ActionSheetDelegate {
public:
    // Every index this delegate is told about, in order, so a test can tell whether it or the
    // handler heard a tap.
    std::vector<int> clicked;
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int index) override { clicked.push_back(index); }
};

class UIActionSheetCategoryTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        testing_support::UiDriver::prepareUi();
        m_window->setRootViewController(std::make_shared<ui::ViewController>());
        m_window->makeKeyAndVisible();
    }

    std::shared_ptr<ui::ActionSheet> photoSheet() const {
        // The cancel title is given separately from the two other titles, and the first test
        // expects it at index 2, after them.
        return std::make_shared<ui::ActionSheet>("", m_former, "取消", std::nullopt,
                                                 std::vector<std::string>{"拍照", "手机相册"});
    }

    std::shared_ptr<ui::Window> m_window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    testing_support::UiDriver m_driver{m_window};
    std::shared_ptr<FormerDelegate> m_former = std::make_shared<FormerDelegate>();
};

TEST_F(UIActionSheetCategoryTest, HandlerHearsTheTappedButtonOnceThenTheFormerDelegateIsBack) {
    for (const auto& [title, index] :
         std::vector<std::pair<std::string, int>>{{"手机相册", 1}, {"取消", 2}}) {
        auto sheet = photoSheet();
        std::vector<int> handled;
        sheetCategory::showInView(sheet, m_window->rootViewController()->view(),
                                  [&](int clicked) { handled.push_back(clicked); });
        ASSERT_TRUE(sheet->isVisible());
        // Showing with a handler puts another delegate in place of the former one.
        EXPECT_NE(sheet->delegate(), m_former);

        ASSERT_TRUE(m_driver.tapText(title));
        EXPECT_EQ(handled, std::vector<int>{index}) << title;
        EXPECT_EQ(sheet->delegate(), m_former);
        // The former delegate heard nothing while the handler was attached.
        EXPECT_TRUE(m_former->clicked.empty());

        // Shown again without a handler, the former delegate hears the press.
        sheet->showInView(m_window);
        ASSERT_TRUE(m_driver.tapText(title));
        // The handler stays at one call: it fired once and was detached.
        EXPECT_EQ(handled.size(), 1u);
        EXPECT_EQ(m_former->clicked, std::vector<int>{index});
        // Cleared so that the next title's case starts from an empty record.
        m_former->clicked.clear();
    }
}

TEST_F(UIActionSheetCategoryTest, ConfiguringTwiceKeepsTheFirstFormerDelegateAndNoHandlerChangesNothing) {
    auto sheet = photoSheet();
    // Configuring with an empty handler leaves the former delegate in place.
    sheetCategory::config(sheet, {});
    EXPECT_EQ(sheet->delegate(), m_former);

    std::vector<std::string> handled;
    sheetCategory::config(sheet, [&](int) { handled.push_back("first"); });
    // The second attachment replaces the first handler, yet the delegate restored afterwards is
    // still the original one and not the category's own.
    sheetCategory::showInView(sheet, m_window, [&](int) { handled.push_back("second"); });
    ASSERT_TRUE(m_driver.tapText("拍照"));
    EXPECT_EQ(handled, std::vector<std::string>{"second"});
    EXPECT_EQ(sheet->delegate(), m_former);
}

TEST_F(UIActionSheetCategoryTest, TheHandlerGoesWithTheSheet) {
    auto captured = std::make_shared<int>(0);
    std::weak_ptr<int> watch = captured;
    auto sheet = photoSheet();
    // The handler holds a copy of captured, so the int can only expire once the handler itself has
    // been released.
    sheetCategory::showInView(sheet, m_window, [captured](int) {});
    captured.reset();
    sheet->dismiss();
    sheet.reset();
    // Lost sheets are let go at the next attachment.
    sheetCategory::config(photoSheet(), [](int) {});
    EXPECT_TRUE(watch.expired());
}

} // namespace
