#pragma once

#include "platform/services/web/WebView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace host {

// Finds what a script names on screen, and tells what is there.
class ViewLookup {
public:
    ViewLookup() = delete;

    // The text a view shows: a label's text, a button's current title, a text input's text as shown (or
    // its placeholder); nothing for other views.
    static std::optional<std::string> shownText(const ui::View& view);
    // The first visible label, button or text input showing the text, depth first; in a window, its modal
    // views come first, the top one first.
    static std::shared_ptr<ui::View> viewShowingText(const std::shared_ptr<ui::View>& root,
                                                     std::string_view text);
    // The first visible button showing the image named so (with or without its extension) as its image or
    // its background, in the same order.
    static std::shared_ptr<ui::View> buttonShowingImage(const std::shared_ptr<ui::View>& root,
                                                        std::string_view name);
    // The web view on top of the window's visible ones (its modal views' first), or null.
    static std::shared_ptr<services::WebView> topWebView(const std::shared_ptr<ui::Window>& window);
    // The view bound to the outlet (the first of a collection) by the first controller that declares it: the
    // controller, what it presents, then its children, depth first. Null when none does.
    static std::shared_ptr<ui::View> outlet(const std::shared_ptr<ui::ViewController>& controller,
                                            std::string_view name);
    // The outlet of the window's root controller as above, else of the top-most visible view that declares
    // it (the front cell of a carousel), the window's modal views first. Null when none does.
    static std::shared_ptr<ui::View> outlet(ui::Window& window, std::string_view name);

    // What a finger at the view's centre would touch in its place: the modal view (alert, sheet) or the
    // keyboard over it, or the view of the tree that lies on top; null when the touch reaches the view (or
    // a view holding it).
    static std::shared_ptr<ui::View> coveringView(const std::shared_ptr<ui::Window>& window,
                                                  const ui::View& view);
    // A view named for a person: "the alert "温馨提示"", "Button "确定"", "View (0,20,320,548)".
    static std::string describe(const ui::View& view);
    // The tree under the view, one view a line indented by depth: class, frame, tag, text, hidden; a
    // window's overlays follow its subviews. Frames are in the superview's coordinates, or the window's.
    static std::string describeTree(ui::View& root, bool inWindowCoordinates = false);
};

} // namespace host
