/*
 * Builds a small screen in code: loadView makes a white root view holding a label, a button, a
 * text field and a tall scroll view, and layoutConnections exposes each by outlet name. Pressing
 * the button runs onPress, which bumps presses and shows the count on the label, so tests can
 * check taps by reading presses.
 */
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <string>

namespace host_sample {

// A small screen built in code: a label, a button that counts its presses on the label, a text field and a
// tall scroll view, each reachable by outlet.
class SampleScreen : public ui::ViewController, public ui::LayoutOwner {
public:
    std::string className() const override { return "HostSampleScreen"; }
    const ui::LayoutConnections& layoutConnections() const override {
        // Static, so the table is built on the first call and shared by every SampleScreen.
        static const auto table = ui::LayoutConnections()
                                      .outlet("titleLabel", &SampleScreen::titleLabel)
                                      .outlet("pressButton", &SampleScreen::pressButton)
                                      .outlet("nameField", &SampleScreen::nameField)
                                      .outlet("scrollView", &SampleScreen::scrollView);
        return table;
    }

    void onPress(std::shared_ptr<ui::Control>) {
        // presses is incremented first, so the first press shows "Pressed 1".
        titleLabel->setText("Pressed " + std::to_string(++presses));
    }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::Button> pressButton;
    std::shared_ptr<ui::TextField> nameField;
    std::shared_ptr<ui::ScrollView> scrollView;
    int presses{0};

protected:
    void loadView() override {
        auto view = std::make_shared<ui::View>(ui::Screen::applicationFrame());
        view->setBackgroundColor(ui::Color::whiteColor());
        titleLabel = std::make_shared<ui::Label>(ui::Rect{20, 20, 280, 40});
        titleLabel->setText("Hello");
        pressButton = std::make_shared<ui::Button>(ui::Rect{20, 80, 280, 44});
        pressButton->setTitle("Press", ui::StateNormal);
        // Fires when a touch is lifted inside the button, which covers x 20 to 300 and y 80 to
        // 124.
        pressButton->addTarget(self(), ui::Control::Action::of<&SampleScreen::onPress>("onPress:"),
                               ui::TouchUpInside);
        nameField = std::make_shared<ui::TextField>(ui::Rect{20, 140, 280, 30});
        scrollView = std::make_shared<ui::ScrollView>(ui::Rect{0, 200, 320, 200});
        // Content 1000 tall in a view 200 tall gives a vertical scroll range of 800.
        scrollView->setContentSize({320, 1000});
        for (auto& subview :
             std::initializer_list<std::shared_ptr<ui::View>>{titleLabel, pressButton, nameField, scrollView})
            view->addSubview(subview);
        setView(view);
    }
};

} // namespace host_sample
