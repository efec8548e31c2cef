#include "platform/host/ViewLookup.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConnections.h"

namespace host {

namespace {

std::shared_ptr<ui::View> declaredOutlet(const ui::ViewController& controller, std::string_view name) {
    auto* owner = dynamic_cast<const ui::LayoutOwner*>(&controller);
    if (!owner || !owner->layoutConnections().hasOutlet(name))
        return nullptr;
    auto views = owner->layoutConnections().read(controller, name);
    return views.empty() ? nullptr : views.front();
}

} // namespace

std::optional<std::string> ViewLookup::shownText(const ui::View& view) {
    if (auto* button = dynamic_cast<const ui::Button*>(&view))
        return button->currentTitle();
    if (auto* label = dynamic_cast<const ui::Label*>(&view))
        return label->text();
    return std::nullopt;
}

std::shared_ptr<ui::View> ViewLookup::viewShowingText(const std::shared_ptr<ui::View>& root,
                                                      std::string_view text) {
    if (!root || root->isHidden())
        return nullptr;
    if (shownText(*root) == text)
        return root;
    for (auto& subview : root->subviews()) {
        if (auto found = viewShowingText(subview, text))
            return found;
    }
    return nullptr;
}

std::shared_ptr<ui::View> ViewLookup::outlet(const std::shared_ptr<ui::ViewController>& controller,
                                             std::string_view name) {
    if (!controller)
        return nullptr;
    if (auto view = declaredOutlet(*controller, name))
        return view;
    if (auto view = outlet(controller->presentedViewController(), name))
        return view;
    for (auto& child : controller->childViewControllers()) {
        if (auto view = outlet(child, name))
            return view;
    }
    return nullptr;
}

} // namespace host
