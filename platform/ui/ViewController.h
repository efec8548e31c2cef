#pragma once

#include "platform/ui/NavigationItem.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {

class NavigationController;

// Manages one screen's view. The view is made on first access (loadView, then viewDidLoad). Appearance
// callbacks come only when the view really enters or leaves a window, and always in the pairs
// will/did appear and will/did disappear.
class ViewController : public Responder {
public:
    enum class Appearance { Disappeared, Appearing, Appeared, Disappearing };

    ViewController() = default;
    ~ViewController() override;

    std::string className() const override { return "ViewController"; }
    // The layout the view is loaded from: the one named after the class. Its first top-level view becomes
    // the controller's view, with the controller as the layout's owner; without a layout, a plain view.
    virtual std::string layoutName() const { return className(); }

    std::shared_ptr<View> view();
    bool isViewLoaded() const { return m_view != nullptr; }
    void setView(std::shared_ptr<View> view);

    const std::string& title() const { return m_title; }
    // Also the navigation item's title.
    void setTitle(std::string title);
    std::shared_ptr<NavigationItem> navigationItem();

    // Containment.
    std::shared_ptr<ViewController> parentViewController() const { return m_parent.lock(); }
    const std::vector<std::shared_ptr<ViewController>>& childViewControllers() const { return m_children; }
    void addChildViewController(std::shared_ptr<ViewController> child);
    void removeFromParentViewController();
    // The nearest navigation controller among this controller and its parents.
    std::shared_ptr<NavigationController> navigationController() const;

    // Modal presentation, over the presenter's window; the completion is posted.
    void presentViewController(std::shared_ptr<ViewController> controller, bool animated,
                               std::function<void()> completion = {});
    // Dismisses what this controller presents, or, when it presents nothing, itself.
    void dismissViewController(bool animated, std::function<void()> completion = {});
    std::shared_ptr<ViewController> presentedViewController() const { return m_presented; }
    std::shared_ptr<ViewController> presentingViewController() const { return m_presenting.lock(); }

    virtual unsigned supportedInterfaceOrientations() const { return OrientationMaskPortrait; }
    virtual bool shouldAutorotate() const { return false; }

    Appearance appearance() const { return m_appearance; }
    // Containers drive their children's appearance with these; each begin is matched by one end.
    void beginAppearanceTransition(bool appearing, bool animated);
    void endAppearanceTransition();

    std::shared_ptr<Responder> nextResponder() const override;
    std::shared_ptr<Window> responderWindow() const override;

    std::shared_ptr<ViewController> self() const;

protected:
    virtual void loadView();
    virtual void viewDidLoad() {}
    virtual void viewWillAppear(bool) {}
    virtual void viewDidAppear(bool) {}
    virtual void viewWillDisappear(bool) {}
    virtual void viewDidDisappear(bool) {}
    virtual void viewWillLayoutSubviews() {}
    virtual void willMoveToParentViewController(const std::shared_ptr<ViewController>&) {}
    virtual void didMoveToParentViewController(const std::shared_ptr<ViewController>&) {}
    // The children whose appearance follows this controller's; all of them unless a container says otherwise.
    virtual std::vector<std::shared_ptr<ViewController>> childrenForAppearance() const { return m_children; }

    bool isViewInWindow() const { return m_view && m_view->window(); }

private:
    std::shared_ptr<View> m_view;
    std::string m_title;
    std::shared_ptr<NavigationItem> m_navigationItem;
    std::weak_ptr<ViewController> m_parent;
    std::vector<std::shared_ptr<ViewController>> m_children;
    std::shared_ptr<ViewController> m_presented;
    std::weak_ptr<ViewController> m_presenting;
    Appearance m_appearance{Appearance::Disappeared};
    bool m_appearanceAnimated{false};
};

} // namespace ui
