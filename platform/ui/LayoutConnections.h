#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/View.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

// The outlets and actions that a class offers to layouts, by name: a member that a layout's view is bound to,
// an ordered list of views (an outlet collection), or a member function that a control's event calls.
// A class builds its table once, starting from its base class's:
//
//     const ui::LayoutConnections& layoutConnections() const override {
//         static const auto table = ui::LayoutConnections(Base::layoutConnections())
//             .outlet("titleLabel", &Screen::m_titleLabel)
//             .outletCollection("shareButtons", &Screen::m_shareButtons)
//             .action<&Screen::onShare>("onShare:");
//         return table;
//     }
class LayoutConnections {
public:
    enum class BindResult { Bound, UnknownName, WrongClass, SingleOutletTakesOneView };

    template <typename Owner, typename ViewClass>
    LayoutConnections& outlet(std::string name, std::shared_ptr<ViewClass> Owner::*member) {
        m_outlets[std::move(name)] = {
            [member](core::Object& owner, const std::vector<std::shared_ptr<View>>& views) {
                auto typed = std::dynamic_pointer_cast<ViewClass>(views.front());
                if (!typed)
                    return false;
                ownerAs<Owner>(owner).*member = std::move(typed);
                return true;
            },
            [member](const core::Object& owner) {
                return std::vector<std::shared_ptr<View>>{ownerAs<const Owner>(owner).*member};
            },
            false};
        return *this;
    }

    template <typename Owner, typename ViewClass>
    LayoutConnections& outletCollection(std::string name,
                                        std::vector<std::shared_ptr<ViewClass>> Owner::*member) {
        m_outlets[std::move(name)] = {
            [member](core::Object& owner, const std::vector<std::shared_ptr<View>>& views) {
                std::vector<std::shared_ptr<ViewClass>> typed;
                for (auto& view : views) {
                    typed.push_back(std::dynamic_pointer_cast<ViewClass>(view));
                    if (!typed.back())
                        return false;
                }
                ownerAs<Owner>(owner).*member = std::move(typed);
                return true;
            },
            [member](const core::Object& owner) {
                auto& typed = ownerAs<const Owner>(owner).*member;
                return std::vector<std::shared_ptr<View>>(typed.begin(), typed.end());
            },
            true};
        return *this;
    }

    template <auto Method>
    LayoutConnections& action(std::string name) {
        m_actions[name] = Control::Action::of<Method>(name);
        return *this;
    }

    bool hasOutlet(std::string_view name) const { return m_outlets.contains(name); }
    bool isCollection(std::string_view name) const;
    // A single outlet takes exactly one view; a collection takes them in order.
    BindResult bind(core::Object& owner, std::string_view name,
                    const std::vector<std::shared_ptr<View>>& views) const;
    // What the outlet holds now; empty for an unknown name.
    std::vector<std::shared_ptr<View>> read(const core::Object& owner, std::string_view name) const;
    // Null for an unknown name.
    const Control::Action* action(std::string_view name) const;

private:
    struct Outlet {
        std::function<bool(core::Object&, const std::vector<std::shared_ptr<View>>&)> bind;
        std::function<std::vector<std::shared_ptr<View>>(const core::Object&)> read;
        bool collection{false};
    };

    template <typename Owner, typename Object>
    static Owner& ownerAs(Object& owner) {
        return dynamic_cast<Owner&>(owner);
    }

    std::map<std::string, Outlet, std::less<>> m_outlets;
    std::map<std::string, Control::Action, std::less<>> m_actions;
};

// A class that layouts may bind outlets and actions on: a layout's owner, or an object inside a layout
// (a cell) that other objects of the layout connect to.
class LayoutOwner {
public:
    virtual ~LayoutOwner() = default;
    virtual const LayoutConnections& layoutConnections() const;
};

} // namespace ui
