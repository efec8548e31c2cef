/*
 * Declares a view and a screen to be built from layouts, each with a connections table mapping
 * layout names to their outlets and actions. A layout loader fills the outlet fields and sends
 * actions to the handlers, which keep the senders so tests can count them. registerSampleClasses
 * records both classes under their names and base classes, and must run before a layout names
 * them.
 */
#pragma once

#include "platform/core/ClassRegistry.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutConnections.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <vector>

namespace sample {

// A view of a layout that other objects of the layout bind outlets and actions on.
class SampleCard : public ui::View, public ui::LayoutOwner {
public:
    std::string className() const override { return "SampleCard"; }
    const ui::LayoutConnections& layoutConnections() const override {
        // Built once, on the first call, and shared by every instance; the outlet binds the layout
        // name to the member it fills.
        static const auto table = ui::LayoutConnections()
                                      .outlet("caption", &SampleCard::caption)
                                      .action<&SampleCard::onLike>("onLike:");
        return table;
    }
    // Each action keeps its sender, so the number of likes is the number of calls.
    void onLike(std::shared_ptr<ui::Control> sender) { likes.push_back(std::move(sender)); }

    std::shared_ptr<ui::Label> caption;
    std::vector<std::shared_ptr<ui::Control>> likes;
};

// A screen loaded from its layout, with the variant for tall screens.
class SampleScreen : public ui::ViewController, public ui::LayoutOwner {
public:
    std::string className() const override { return "SampleScreen"; }
    // The layout name comes from the class name through Layout::tallVariant, which picks the
    // variant for tall screens.
    std::string layoutName() const override { return ui::Layout::tallVariant(className()); }
    const ui::LayoutConnections& layoutConnections() const override {
        static const auto table = ui::LayoutConnections()
                                      .outlet("titleLabel", &SampleScreen::titleLabel)
                                      .outlet("card", &SampleScreen::card)
                                      .outletCollection("shareButtons", &SampleScreen::shareButtons)
                                      .action<&SampleScreen::onShare>("onShare:");
        return table;
    }
    void onShare(std::shared_ptr<ui::Control> sender) { shares.push_back(std::move(sender)); }

    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<SampleCard> card;
    std::vector<std::shared_ptr<ui::Button>> shareButtons;
    std::vector<std::shared_ptr<ui::Control>> shares;
};

inline void registerSampleClasses() {
    // The second name is the base class each is registered under.
    core::ClassRegistry::shared().add<SampleCard>("SampleCard", "View");
    core::ClassRegistry::shared().add<SampleScreen>("SampleScreen", "ViewController");
}

} // namespace sample
