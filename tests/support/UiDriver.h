#pragma once

#include "platform/core/Object.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/Window.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Drives a window as a finger and a clock would, and reads what it shows. Touches carry the main loop's
// (virtual) time; every gesture ends with the loop run until idle.
class UiDriver {
public:
    explicit UiDriver(std::shared_ptr<ui::Window> window);

    // Real text measurement and image sizes, and the ui classes registered for layouts; once per process.
    static void prepareUi();

    ui::Window& window() const { return *m_window; }

    // The view bound to the owner's outlet by its layout, as the class asked for (null when it is another
    // one); throws for an outlet the owner does not declare. Screens and cells keep their outlets to
    // themselves: tests read them here.
    template <typename View = ui::View>
    static std::shared_ptr<View> outlet(const core::Object& owner, std::string_view name) {
        return std::dynamic_pointer_cast<View>(outletView(owner, name));
    }
    static std::vector<std::shared_ptr<ui::View>> outletCollection(const core::Object& owner,
                                                                   std::string_view name);
    std::shared_ptr<ui::View> viewWithTag(int tag) const;
    // The first visible label showing the text, or button titled with it, depth first.
    std::shared_ptr<ui::View> viewWithText(std::string_view text) const;

    // A touch down and up at the view's centre. False, touching nothing, when the view is not what a touch
    // there would reach (hidden, covered by an alert or another view, outside the window).
    bool tap(const std::shared_ptr<ui::View>& view);
    // The first view showing the text; an alert's or a sheet's first.
    bool tapText(std::string_view text);
    // A touch down and up at a point of the window, on whatever is there.
    void tapAt(ui::Point point);
    // A finger moved from one window point to another over the given time, held still, then lifted.
    void drag(ui::Point from, ui::Point to, double seconds = 0.5, int steps = 10);
    // The same, lifted while still moving fast.
    void fling(ui::Point from, ui::Point to, double seconds = 0.1, int steps = 5);
    // Wheel notches over a window point (positive y: towards the content's start), as the pointer's wheel.
    bool wheel(ui::Point at, double notchesY);
    // Moves the virtual clock, firing timers and animations, then runs the loop until idle.
    void advance(double seconds);

    // Types into the window's first responder, as the desktop keyboard would.
    void type(std::string_view text);
    void pressReturn();
    void pressKey(ui::EditingKey key);

    // The alerts on screen, newest last.
    static std::vector<std::shared_ptr<ui::AlertView>> visibleAlerts();
    // A tap on the top alert's button with the title, in the key window (or, while the app shows none, a
    // bare window of the screen's size, as the phone shows alerts over whatever is there).
    static bool pressAlertButton(std::string_view title);

    // The window's tree, one view a line, indented by depth: class, frame, tag, text, hidden.
    std::string dump() const;
    static std::string dump(ui::View& view);

private:
    static std::shared_ptr<ui::View> outletView(const core::Object& owner, std::string_view name);

    static bool tapIn(const std::shared_ptr<ui::Window>& window, const std::shared_ptr<ui::View>& view);
    void move(ui::Point from, ui::Point to, double seconds, int steps);

    std::shared_ptr<ui::Window> m_window;
};

} // namespace testing_support
