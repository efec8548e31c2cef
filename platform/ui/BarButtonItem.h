/*
 * Holds what a navigation bar item shows: an optional custom view, which the bar displays, and a
 * title string. Both are set through plain setters that store the value as given, with no checks.
 */
#pragma once

#include "platform/core/Object.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {

// An item of a navigation bar; the bar shows its custom view.
class BarButtonItem : public core::Object {
public:
    BarButtonItem() = default;
    explicit BarButtonItem(std::shared_ptr<View> customView) : m_customView(std::move(customView)) {}

    std::string className() const override { return "BarButtonItem"; }

    std::shared_ptr<View> customView() const { return m_customView; }
    void setCustomView(std::shared_ptr<View> view) { m_customView = std::move(view); }
    const std::string& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

private:
    // Null when the item was built without one.
    std::shared_ptr<View> m_customView;
    std::string m_title;
};

} // namespace ui
