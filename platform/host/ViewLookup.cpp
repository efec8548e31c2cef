/*
 * Finds views on screen by the text or image they show, by outlet, or as the top web view, and
 * describes views for messages and dumps. The searches share one order: a window's modal views
 * come before its own tree, the top-most modal first, and hidden subtrees are skipped. Text and
 * image searches go depth first and test a view before its subviews; outlet and web-view searches
 * go in reverse paint order and test subviews first. coveringView hit-tests the view's centre.
 * describe and describeTree turn views into text, using shownText for what a view displays.
 */
#include "platform/host/ViewLookup.h"

#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertLayer.h"
#include "platform/ui/AlertPanel.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/StringPicker.h"
#include "platform/ui/TextInput.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>

namespace host {

namespace {

std::shared_ptr<ui::View> declaredOutlet(const core::Object& object, std::string_view name) {
    // Only a LayoutOwner can declare outlets; any other object, or an owner without this name,
    // gives null before anything is read.
    auto* owner = dynamic_cast<const ui::LayoutOwner*>(&object);
    if (!owner || !owner->layoutConnections().hasOutlet(name))
        return nullptr;
    auto views = owner->layoutConnections().read(object, name);
    // A collection outlet yields several views and the first is taken; an outlet bound to nothing
    // gives null.
    return views.empty() ? nullptr : views.front();
}

// The outlet of the top-most visible view under the view that declares it (a cell), in the order they
// are painted, the view's own last.
std::shared_ptr<ui::View> topViewOutlet(const ui::View& root, std::string_view name) {
    // A hidden subtree is skipped whole, so a hidden cell never wins even when it declares the
    // outlet.
    if (root.isHidden())
        return nullptr;
    auto& subviews = root.subviews();
    // Later-painted subviews are searched first, and all of them before the view itself. Example:
    // with cells A then B both declaring the name, B's view is returned.
    for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview) {
        if (auto found = topViewOutlet(**subview, name))
            return found;
    }
    return declaredOutlet(root, name);
}

using ViewTest = std::function<bool(const ui::View&)>;

std::shared_ptr<ui::View> firstShowing(const std::shared_ptr<ui::View>& root, const ViewTest& shows) {
    if (!root || root->isHidden())
        return nullptr;
    // A matching view wins over its subviews, and earlier subviews win over later ones, which is
    // the opposite of topViewOutlet's order.
    if (shows(*root))
        return root;
    for (auto& subview : root->subviews()) {
        if (auto found = firstShowing(subview, shows))
            return found;
    }
    return nullptr;
}

// The window's modal views come first, the top one first.
std::shared_ptr<ui::View> firstShowingOnTop(const std::shared_ptr<ui::View>& root, const ViewTest& shows) {
    if (auto window = std::dynamic_pointer_cast<ui::Window>(root)) {
        auto modal = window->modalViews();
        for (auto view = modal.rbegin(); view != modal.rend(); ++view) {
            if (auto found = firstShowing(*view, shows))
                return found;
        }
    }
    return firstShowing(root, shows);
}

bool isNamed(const std::optional<ui::Image>& image, std::string_view name) {
    // Example: an image named "icons/ok.png" matches "icons/ok.png" whole and "ok" by its stem,
    // but not "ok.png".
    return image && (image->name == name || std::filesystem::path(image->name).stem() == name);
}

bool showsImage(const ui::View& view, std::string_view name) {
    auto* button = dynamic_cast<const ui::Button*>(&view);
    return button &&
           (isNamed(button->currentImage(), name) || isNamed(button->currentBackgroundImage(), name));
}

// The last visible web view under the view, in the order they are painted.
std::shared_ptr<services::WebView> lastWebView(const std::shared_ptr<ui::View>& root) {
    if (!root || root->isHidden())
        return nullptr;
    auto& subviews = root->subviews();
    for (auto subview = subviews.rbegin(); subview != subviews.rend(); ++subview) {
        if (auto found = lastWebView(*subview))
            return found;
    }
    // The root is returned only when nothing below it is a web view, and only if it is one itself.
    return std::dynamic_pointer_cast<services::WebView>(root);
}

std::string number(double value) {
    char text[32];
    // With %g, 320 prints as "320" and 0.5 as "0.5", with six significant digits at most.
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

std::string frameText(ui::Rect frame) {
    return "(" + number(frame.x()) + "," + number(frame.y()) + "," + number(frame.width()) + "," +
           number(frame.height()) + ")";
}

void describeInto(std::string& out, ui::View& view, int depth, bool inWindow) {
    // Only a view with a superview is converted; the root keeps its own frame either way.
    auto frame =
        inWindow && view.superview() ? view.superview()->convertRectTo(view.frame(), nullptr) : view.frame();
    out += std::string(2 * depth, ' ') + view.className() + " " + frameText(frame);
    if (view.tag())
        out += " tag=" + std::to_string(view.tag());
    if (auto text = ViewLookup::shownText(view); text && !text->empty())
        out += " text=\"" + *text + "\"";
    if (view.isHidden())
        out += " hidden";
    out += "\n";
    // A button's subviews are not listed, since its title already shows as its text.
    if (dynamic_cast<const ui::Button*>(&view))
        return;
    for (auto& subview : view.subviews())
        describeInto(out, *subview, depth + 1, inWindow);
    // A window's keyboard overlay and its modal views are not among its subviews, so they are
    // listed after them, one level deeper.
    if (auto* window = dynamic_cast<ui::Window*>(&view)) {
        if (auto keys = window->keyboardOverlay())
            describeInto(out, *keys, depth + 1, inWindow);
        for (auto& modal : window->modalViews())
            describeInto(out, *modal, depth + 1, inWindow);
    }
}

} // namespace

std::optional<std::string> ViewLookup::shownText(const ui::View& view) {
    if (auto* button = dynamic_cast<const ui::Button*>(&view))
        return button->currentTitle();
    if (auto* label = dynamic_cast<const ui::Label*>(&view))
        return label->text();
    if (auto* input = dynamic_cast<const ui::TextInput*>(&view))
        return input->showsPlaceholder() ? input->placeholder() : input->shownText().text;
    return std::nullopt;
}

std::shared_ptr<ui::View> ViewLookup::viewShowingText(const std::shared_ptr<ui::View>& root,
                                                      std::string_view text) {
    // Views with no text give nullopt, which never equals the text, not even an empty one.
    return firstShowingOnTop(root, [text](const ui::View& view) { return shownText(view) == text; });
}

std::shared_ptr<ui::View> ViewLookup::buttonShowingImage(const std::shared_ptr<ui::View>& root,
                                                         std::string_view name) {
    return firstShowingOnTop(root, [name](const ui::View& view) { return showsImage(view, name); });
}

std::shared_ptr<services::WebView> ViewLookup::topWebView(const std::shared_ptr<ui::Window>& window) {
    // This is the same modal-first order as firstShowingOnTop, but within each tree the order is
    // reverse paint order.
    auto modal = window->modalViews();
    for (auto view = modal.rbegin(); view != modal.rend(); ++view) {
        if (auto found = lastWebView(*view))
            return found;
    }
    return lastWebView(window);
}

std::shared_ptr<ui::View> ViewLookup::outlet(const std::shared_ptr<ui::ViewController>& controller,
                                             std::string_view name) {
    // A null controller ends the recursion: no root controller, or nothing presented.
    if (!controller)
        return nullptr;
    if (auto view = declaredOutlet(*controller, name))
        return view;
    // What the controller presents is searched before its children.
    if (auto view = outlet(controller->presentedViewController(), name))
        return view;
    for (auto& child : controller->childViewControllers()) {
        if (auto view = outlet(child, name))
            return view;
    }
    return nullptr;
}

std::shared_ptr<ui::View> ViewLookup::outlet(ui::Window& window, std::string_view name) {
    // Views are searched only when no controller in the tree declares the name.
    if (auto view = outlet(window.rootViewController(), name))
        return view;
    auto modal = window.modalViews();
    for (auto view = modal.rbegin(); view != modal.rend(); ++view) {
        if (auto found = topViewOutlet(**view, name))
            return found;
    }
    return topViewOutlet(window, name);
}

std::shared_ptr<ui::View> ViewLookup::coveringView(const std::shared_ptr<ui::Window>& window,
                                                   const ui::View& view) {
    // Only the centre is tested, so a view that is covered elsewhere still counts as reachable.
    auto centre = view.convertPointTo(view.bounds().center(), nullptr);
    auto hit = window->hitTest(centre, ui::Event{});
    // When the hit test finds nothing at the centre, the window itself is named as the cover.
    if (!hit)
        return window;
    // A view that lets touches through (a label) is reached by the touch of the view holding it.
    bool passesTouches = !view.isUserInteractionEnabled() && view.isDescendantOf(*hit);
    if (hit.get() == &view || hit->isDescendantOf(view) || passesTouches)
        return nullptr;
    // An overlay has the window as its superview without being one of its subviews.
    const auto& subviews = window->subviews();
    // The climb stops at the first ancestor that is attached to the window but is not one of its
    // subviews, so the message names that overlay rather than a button inside it. When there is no
    // such ancestor, the hit view itself is named.
    for (auto cover = hit; cover; cover = cover->superview()) {
        if (cover->superview() == window && std::ranges::find(subviews, cover) == subviews.end())
            return cover;
    }
    return hit;
}

std::string ViewLookup::describe(const ui::View& view) {
    // An alert layer is described by its top panel; a layer with no panel falls through to the
    // generic cases.
    if (auto* layer = dynamic_cast<const ui::AlertLayer*>(&view); layer && layer->topPanel())
        return describe(*layer->topPanel());
    if (auto* panel = dynamic_cast<const ui::AlertPanel*>(&view))
        return "the alert \"" + panel->alert()->title() + "\"";
    if (auto* sheet = dynamic_cast<const ui::ActionSheet*>(&view))
        return "the action sheet \"" + sheet->title() + "\"";
    if (auto* picker = dynamic_cast<const ui::StringPicker*>(&view))
        return "the picker \"" + picker->title() + "\"";
    if (dynamic_cast<const ui::KeyboardView*>(&view))
        return "the keyboard";
    if (auto text = shownText(view); text && !text->empty())
        return view.className() + " \"" + *text + "\"";
    // A view without text is named by its class and its frame, converted to window coordinates
    // when it has a superview.
    return view.className() + " " +
           frameText(view.superview() ? view.superview()->convertRectTo(view.frame(), nullptr)
                                      : view.frame());
}

std::string ViewLookup::describeTree(ui::View& root, bool inWindowCoordinates) {
    std::string out;
    describeInto(out, root, 0, inWindowCoordinates);
    return out;
}

} // namespace host
