/*
 * Looks outlets and actions up by name in the maps that the header's builder templates fill, and
 * hands binding and reading to the stored functions; an unknown name gives a result code, an empty
 * list or null, never an exception.
 */
#include "platform/ui/LayoutConnections.h"

namespace ui {

bool LayoutConnections::isCollection(std::string_view name) const {
    auto found = m_outlets.find(name);
    return found != m_outlets.end() && found->second.collection;
}

LayoutConnections::BindResult LayoutConnections::bind(core::Object& owner, std::string_view name,
                                                      const std::vector<std::shared_ptr<View>>& views) const {
    auto found = m_outlets.find(name);
    if (found == m_outlets.end())
        return BindResult::UnknownName;
    // A single outlet's binder reads views.front(), so the count must be checked before that
    // binder runs.
    if (!found->second.collection && views.size() != 1)
        return BindResult::SingleOutletTakesOneView;
    return found->second.bind(owner, views) ? BindResult::Bound : BindResult::WrongClass;
}

std::vector<std::shared_ptr<View>> LayoutConnections::read(const core::Object& owner,
                                                           std::string_view name) const {
    auto found = m_outlets.find(name);
    return found == m_outlets.end() ? std::vector<std::shared_ptr<View>>{} : found->second.read(owner);
}

const Control::Action* LayoutConnections::action(std::string_view name) const {
    auto found = m_actions.find(name);
    return found == m_actions.end() ? nullptr : &found->second;
}

const LayoutConnections& LayoutOwner::layoutConnections() const {
    // A class without a table of its own shares this one empty table, so every name it is asked
    // for is unknown.
    static const LayoutConnections none;
    return none;
}

} // namespace ui
