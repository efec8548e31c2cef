#pragma once

#include "platform/ui/NavigationBar.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

// A stack of screens under a navigation bar. Its own view holds, back to front: the screens' container, the
// bar, and whatever is added later (an overlay added there stays above every pushed screen). The top 20
// points of the screen are left to the status bar. Popped and replaced screens are released at the end of the
// turn.
class NavigationController : public ViewController {
public:
    using BarFactory = std::function<std::shared_ptr<NavigationBar>()>;
    static constexpr double transitionDuration = 0.35;
    static constexpr double barHideDuration = 0.2;

    // The factory makes the bar (of a subclass, if wanted); by default a plain NavigationBar.
    explicit NavigationController(BarFactory barFactory = {});
    static std::shared_ptr<NavigationController> withRoot(std::shared_ptr<ViewController> root,
                                                          BarFactory barFactory = {});

    std::string className() const override { return "NavigationController"; }

    std::shared_ptr<NavigationBar> navigationBar();
    std::vector<std::shared_ptr<ViewController>> viewControllers() const { return childViewControllers(); }
    std::shared_ptr<ViewController> topViewController() const;
    std::shared_ptr<ViewController> visibleViewController() const;

    void pushViewController(std::shared_ptr<ViewController> controller, bool animated);
    // Returns the popped screen; none when only the root is left.
    std::shared_ptr<ViewController> popViewController(bool animated);
    std::vector<std::shared_ptr<ViewController>>
    popToViewController(const std::shared_ptr<ViewController>& target, bool animated);
    std::vector<std::shared_ptr<ViewController>> popToRootViewController(bool animated);
    void setViewControllers(std::vector<std::shared_ptr<ViewController>> controllers, bool animated);
    bool isTransitioning() const { return m_transition.has_value(); }

    bool isNavigationBarHidden() const { return m_barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);
    // The part of the top given to the status bar: 20 points when the view starts at the window's top.
    double statusStripHeight() const;

    unsigned supportedInterfaceOrientations() const override;

    // Places the bar and the screens' container; run when the view's size or place changes.
    void layoutContent();

protected:
    void loadView() override;
    std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const override;

private:
    struct Transition {
        unsigned id{0};
        std::shared_ptr<ViewController> from;
        std::shared_ptr<ViewController> to;
        std::vector<std::shared_ptr<ViewController>> released;
        bool appearing{false};
    };

    void transition(std::shared_ptr<ViewController> from,
                    std::vector<std::shared_ptr<ViewController>> released, bool forward, bool animated);
    void finishTransition();
    void updateBarItems();
    Rect barFrame() const;
    Rect containerFrame() const;

    BarFactory m_barFactory;
    std::shared_ptr<NavigationBar> m_bar;
    std::shared_ptr<View> m_container;
    bool m_barHidden{false};
    std::optional<Transition> m_transition;
    unsigned m_transitionCount{0};
};

} // namespace ui
