#pragma once

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

namespace ui {

class PanGestureRecognizer;
class TapGestureRecognizer;

enum class DrawerSide { None, Left };

// Where a pan may start to open the drawer.
enum OpenDrawerGestureMode : unsigned {
    OpenDrawerGestureModeNone = 0,
    OpenDrawerGestureModePanningNavigationBar = 1 << 1,
    OpenDrawerGestureModePanningCenterView = 1 << 2,
    OpenDrawerGestureModeBezelPanningCenterView = 1 << 3,
    OpenDrawerGestureModeAll = (1 << 1) | (1 << 2) | (1 << 3),
};

// Which pans and taps close an open drawer.
enum CloseDrawerGestureMode : unsigned {
    CloseDrawerGestureModeNone = 0,
    CloseDrawerGestureModePanningNavigationBar = 1 << 1,
    CloseDrawerGestureModePanningCenterView = 1 << 2,
    CloseDrawerGestureModeBezelPanningCenterView = 1 << 3,
    CloseDrawerGestureModeTapNavigationBar = 1 << 4,
    CloseDrawerGestureModeTapCenterView = 1 << 5,
    CloseDrawerGestureModePanningDrawerView = 1 << 6,
    CloseDrawerGestureModeAll = (1 << 1) | (1 << 2) | (1 << 3) | (1 << 4) | (1 << 5) | (1 << 6),
};

// A centre screen over a side drawer on the left. Opening slides the centre to the right by the drawer's
// width and shows the drawer behind it; the drawer's controller gets its appearance callbacks as it opens
// and closes. Completions are always posted to the main loop, never called inside the call that asks for
// them. A replaced centre is released at the end of the main loop's turn.
class DrawerController : public ViewController, public GestureRecognizerDelegate {
public:
    using Completion = std::function<void(bool finished)>;
    static constexpr double defaultMaximumLeftDrawerWidth = 280;
    // Points per second of the slide, and the shortest slide.
    static constexpr double animationVelocity = 840;
    static constexpr double minimumAnimationDuration = 0.1;
    // How far from the centre's left edge an edge pan may start.
    static constexpr double bezelRange = 20;

    DrawerController(std::shared_ptr<ViewController> center, std::shared_ptr<ViewController> leftDrawer);
    std::string className() const override { return "DrawerController"; }

    std::shared_ptr<ViewController> centerViewController() const { return m_center; }
    std::shared_ptr<ViewController> leftDrawerViewController() const { return m_left; }

    double maximumLeftDrawerWidth() const { return m_maximumLeftDrawerWidth; }
    void setMaximumLeftDrawerWidth(double width);
    unsigned openDrawerGestureModeMask() const { return m_openGestureMask; }
    void setOpenDrawerGestureModeMask(unsigned mask) { m_openGestureMask = mask; }
    unsigned closeDrawerGestureModeMask() const { return m_closeGestureMask; }
    void setCloseDrawerGestureModeMask(unsigned mask) { m_closeGestureMask = mask; }

    DrawerSide openSide() const { return m_openSide; }
    bool isAnimating() const { return m_animating; }
    // How far the drawer is open as shown at this moment, from 0 (closed) to 1 (fully open).
    double visualState() const;

    // Opens the side when the drawer is closed, else closes it. While a slide runs, nothing moves and the
    // completion gets false.
    void toggleDrawerSide(DrawerSide side, bool animated, Completion completion = {});
    void openDrawerSide(DrawerSide side, bool animated, Completion completion = {});
    void closeDrawer(bool animated, Completion completion = {});
    // Shows the new centre at once and, when the drawer is open, closes it (sliding when closeAnimated).
    void setCenterViewController(std::shared_ptr<ViewController> center, bool closeAnimated,
                                 Completion completion = {});

    bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) override;
    bool gestureRecognizerShouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) override;

    void handlePan(std::shared_ptr<GestureRecognizer> recognizer);
    void handleTap(std::shared_ptr<GestureRecognizer> recognizer);

protected:
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    enum class TouchArea { NavigationBar, CenterView, Bezel, Drawer };

    std::shared_ptr<DrawerController> me();
    void installCenter();
    void showLeftView();
    void hideLeftView();
    void slideCenterTo(double x, bool animated, Completion finish);
    void placeCenter(double x);
    bool isOnNavigationBar(Point point);
    bool allows(TouchArea area, bool tap) const;
    double panPosition();
    void finishPan(double x, double velocity);
    static void post(Completion completion, bool finished);

    std::shared_ptr<ViewController> m_center;
    std::shared_ptr<ViewController> m_left;
    std::shared_ptr<View> m_centerContainer;
    std::shared_ptr<PanGestureRecognizer> m_pan;
    std::shared_ptr<TapGestureRecognizer> m_tap;
    double m_maximumLeftDrawerWidth{defaultMaximumLeftDrawerWidth};
    unsigned m_openGestureMask{OpenDrawerGestureModeNone};
    unsigned m_closeGestureMask{CloseDrawerGestureModeNone};
    DrawerSide m_openSide{DrawerSide::None};
    bool m_animating{false};
    double m_panStartX{0};
};

} // namespace ui
