/*
 * Checks that modal views on the key window take every touch and key until dismissed. Each test's
 * 320 by 568 window is covered by one button carrying a pan recognizer, with a text field near the
 * top, and the button's TouchUpInside and TouchCancel actions and the pan's action all report to a
 * Screen that counts them. Touches go in through sendTouch stamped with the loop's uptime or
 * through the UiDriver. TearDown removes any alerts still visible so none carry into the next
 * test.
 */
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertLayer.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/StringPicker.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "tests/support/LoopFixture.h"
#include "tests/support/UiDriver.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace {

// Records what reaches the screen beneath the modal views; while a modal view is up its counters
// must stay unchanged.
struct Screen : core::Object, ui::ActionSheetDelegate {
    int presses{0};
    int cancels{0};
    std::vector<ui::GestureState> pans;
    std::vector<int> sheetClicks;

    void pressed(std::shared_ptr<ui::Control>) { ++presses; }
    void cancelled(std::shared_ptr<ui::Control>) { ++cancels; }
    void panned(std::shared_ptr<ui::GestureRecognizer> pan) { pans.push_back(pan->state()); }
    void actionSheetClickedButtonAtIndex(ui::ActionSheet&, int index) override {
        sheetClicks.push_back(index);
    }
};

// A screen that is one big button with a pan on it, and a text field, in the key window.
class ModalityTest : public testing_support::LoopTest {
protected:
    void SetUp() override {
        LoopTest::SetUp();
        testing_support::UiDriver::prepareUi();
        window->makeKeyAndVisible();
        // Presses and cancels go to separate counters, so a touch cut short by a modal view is
        // told apart from a finished tap.
        button->addTarget(screen, ui::Control::Action::of<&Screen::pressed>("pressed:"), ui::TouchUpInside);
        button->addTarget(screen, ui::Control::Action::of<&Screen::cancelled>("cancelled:"), ui::TouchCancel);
        auto pan = std::make_shared<ui::PanGestureRecognizer>();
        pan->addTarget(screen, ui::GestureRecognizer::Action::of<&Screen::panned>("panned:"));
        button->addGestureRecognizer(pan);
        window->addSubview(button);
        window->addSubview(field);
        driver.emplace(window);
    }
    void TearDown() override {
        // Visible alerts go before the driver and loop, so no alert is left showing for a later
        // test.
        ui::AlertView::removeAllVisible();
        driver.reset();
        LoopTest::TearDown();
    }

    // A tap and a swipe on the screen where no modal control lies.
    void touchTheScreen() {
        // Two taps on points the button covers, then a 280 point horizontal swipe that would
        // otherwise drive the pan.
        for (ui::Point at : {ui::Point{160, 100}, ui::Point{300, 400}}) {
            window->sendTouch(ui::TouchPhase::Began, at, loop().uptime());
            window->sendTouch(ui::TouchPhase::Ended, at, loop().uptime());
        }
        driver->drag({300, 100}, {20, 100});
    }
    std::shared_ptr<ui::View> alertButton(int index) const {
        // Overlays are updated first so the alert layer's top panel is that of the alert just
        // shown.
        window->updateOverlays();
        return window->alertLayer()->topPanel()->buttonAtIndex(index);
    }

    std::shared_ptr<ui::Window> window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<Screen> screen = std::make_shared<Screen>();
    std::shared_ptr<ui::Button> button = std::make_shared<ui::Button>(ui::Rect{0, 0, 320, 568});
    std::shared_ptr<ui::TextField> field = std::make_shared<ui::TextField>(ui::Rect{10, 20, 200, 30});
    std::optional<testing_support::UiDriver> driver;
};

TEST_F(ModalityTest, AlertsSheetsAndPickersTakeEveryTouchUntilCancelledByTouch) {
    struct Case {
        const char* name;
        // Shows the modal view; returns its cancel control.
        std::function<std::shared_ptr<ui::View>()> show;
    };
    // Holds the picker returned by show so it stays alive through the loop.
    std::shared_ptr<ui::StringPicker> picker;
    const Case cases[] = {
        {"alert",
         [&] {
             std::make_shared<ui::AlertView>("提示", "换一个", std::weak_ptr<ui::AlertViewDelegate>{}, "取消")
                 ->show();
             return alertButton(0);
         }},
        {"action sheet",
         [&] {
             auto sheet = std::make_shared<ui::ActionSheet>("请选择", screen, "取消", std::nullopt,
                                                            std::vector<std::string>{"拍照"});
             sheet->showInView(button);
             return std::static_pointer_cast<ui::View>(sheet->buttonAtIndex(sheet->cancelButtonIndex()));
         }},
        {"picker",
         [&] {
             picker = ui::StringPicker::show("人数", {"1", "2", "3"}, 0, {}, {}, button);
             return std::static_pointer_cast<ui::View>(picker->cancelButton());
         }},
    };
    // Per case: touches elsewhere reach neither button nor pan, the field cannot be tapped, and
    // tapping cancel clears the modal view so the button works again; presses is reset for the
    // next case.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto cancel = c.show();
        ASSERT_NE(cancel, nullptr);
        touchTheScreen();
        EXPECT_EQ(screen->presses, 0);
        EXPECT_TRUE(screen->pans.empty());
        EXPECT_FALSE(driver->tap(field)) << "covered";

        EXPECT_TRUE(driver->tap(cancel));
        EXPECT_EQ(window->topModalView(), nullptr);
        EXPECT_TRUE(driver->tap(button));
        EXPECT_EQ(screen->presses, 1);
        screen->presses = 0;
    }
    // Only the sheet reports to screen, so the one click recorded is its cancel tap, at index 1.
    EXPECT_EQ(screen->sheetClicks, std::vector<int>{1});
}

TEST_F(ModalityTest, AnAlertButtonLightsOnTouchDownAndFiresOnlyOnTouchUpInside) {
    auto alert =
        std::make_shared<ui::AlertView>("提示", "收藏成功", std::weak_ptr<ui::AlertViewDelegate>{}, "确定");
    alert->show();
    auto ok = alertButton(0);
    ui::Point centre = ok->convertPointTo(ok->bounds().center(), nullptr);

    // Touching down lights the button; moving to y 20, outside it, clears the light, and lifting
    // there leaves the alert up.
    window->sendTouch(ui::TouchPhase::Began, centre, loop().uptime());
    EXPECT_TRUE(std::static_pointer_cast<ui::Button>(ok)->isHighlighted());
    window->sendTouch(ui::TouchPhase::Moved, {centre.x, 20}, loop().uptime());
    EXPECT_FALSE(std::static_pointer_cast<ui::Button>(ok)->isHighlighted());
    window->sendTouch(ui::TouchPhase::Ended, {centre.x, 20}, loop().uptime());
    EXPECT_TRUE(alert->isVisible()) << "lifted outside";

    // A down and up both at the centre dismiss the alert, and the button beneath is never pressed.
    window->sendTouch(ui::TouchPhase::Began, centre, loop().uptime());
    window->sendTouch(ui::TouchPhase::Ended, centre, loop().uptime());
    EXPECT_FALSE(alert->isVisible());
    EXPECT_EQ(screen->presses, 0);
}

TEST_F(ModalityTest, AnAlertShownUnderAFingerCancelsItsTouchAndStopsTyping) {
    ASSERT_TRUE(driver->tap(field));
    // The finger is down on the button when the alert shows, so lifting it fires TouchCancel once
    // and no press.
    window->sendTouch(ui::TouchPhase::Began, {160, 300}, loop().uptime());
    std::make_shared<ui::AlertView>("温馨提示", "网络连接失败", std::weak_ptr<ui::AlertViewDelegate>{},
                                    "确定")
        ->show();
    window->sendTouch(ui::TouchPhase::Ended, {160, 300}, loop().uptime());
    EXPECT_EQ(screen->presses, 0);
    EXPECT_EQ(screen->cancels, 1);

    // While the alert is up, typing and select-all do not reach the focused field, whose text
    // stays unset; once the alert's button is pressed, typing reaches it again.
    window->insertText("x");
    window->pressKey(ui::EditingKey::SelectAll);
    EXPECT_EQ(field->text(), std::nullopt);
    ASSERT_TRUE(testing_support::UiDriver::pressAlertButton("确定"));
    window->insertText("x");
    EXPECT_EQ(field->text(), std::optional<std::string>("x"));
}

TEST_F(ModalityTest, OnlyTheTopAlertShowsAndTheOneBeneathReturnsAfterIt) {
    auto first = std::make_shared<ui::AlertView>("first", "", std::weak_ptr<ui::AlertViewDelegate>{}, "OK");
    auto second = std::make_shared<ui::AlertView>("second", "", std::weak_ptr<ui::AlertViewDelegate>{}, "OK");
    // The extra title lets the tap name the second alert's button, since both alerts have an OK
    // button.
    second->addButtonWithTitle("再看看");
    first->show();
    second->show();
    window->updateOverlays();
    EXPECT_EQ(window->alertLayer()->topPanel()->alert(), second);
    EXPECT_EQ(driver->viewWithText("first"), nullptr) << "waiting beneath, hidden";
    EXPECT_TRUE(driver->tapText("再看看"));
    EXPECT_FALSE(second->isVisible());
    EXPECT_TRUE(first->isVisible());
    EXPECT_TRUE(driver->tapText("OK"));
    EXPECT_EQ(window->topModalView(), nullptr);
}

TEST_F(ModalityTest, TheKeyboardAreaTypesItsKeysAndPassesNothingBeneath) {
    ASSERT_TRUE(driver->tap(field));
    window->updateOverlays();
    auto keyboard = window->keyboardOverlay();
    ASSERT_NE(keyboard, nullptr);
    // Touches the centre of the key with this label; while the finger is down the keyboard reports
    // that key's index as pressed.
    auto tapKey = [&](std::string_view label) {
        auto keys = keyboard->keys();
        auto key = std::ranges::find(keys, label, &ui::KeyboardView::Key::label);
        ASSERT_NE(key, keys.end()) << label;
        auto at = keyboard->convertPointTo(key->frame.center(), nullptr);
        window->sendTouch(ui::TouchPhase::Began, at, loop().uptime());
        EXPECT_EQ(keyboard->pressedKey(), key - keys.begin());
        window->sendTouch(ui::TouchPhase::Ended, at, loop().uptime());
    };
    // Shift capitalises the next letter, backspace deletes that O and 123 switches to digits, so
    // the keys leave h, i, a space, k and 1.
    for (auto label : {"h", "i", "space", "⇧", "O", "⌫", "k", "123", "1"})
        tapKey(label);
    EXPECT_EQ(field->text(), std::optional<std::string>("hi k1"));
    // A touch at the bottom-left corner, over the keyboard, does not press the button under it.
    window->sendTouch(ui::TouchPhase::Began, {1, 560}, loop().uptime());
    window->sendTouch(ui::TouchPhase::Ended, {1, 560}, loop().uptime());
    EXPECT_EQ(screen->presses, 0);

    auto labels = [&] {
        std::vector<std::string> all;
        for (const auto& key : keyboard->keys())
            all.push_back(key.label);
        return all;
    };
    // Changing the focused field's keyboard type changes the keys at once: ten digits then
    // backspace, and the decimal pad puts a point at index 9.
    field->setKeyboardType(ui::KeyboardType::NumberPad);
    EXPECT_EQ(labels(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8", "9", "0", "⌫"}));
    field->setKeyboardType(ui::KeyboardType::DecimalPad);
    EXPECT_EQ(labels().at(9), ".");
}

} // namespace
