#pragma once

#include "platform/ui/View.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// The section index strip along a table's right edge: its titles spread over its height; a touch on a
// title reports that title's position.
class TableIndexView : public View {
public:
    static constexpr double width = 15;

    std::string className() const override { return "TableIndexView"; }

    const std::vector<std::string>& titles() const { return m_titles; }
    void setTitles(std::vector<std::string> titles);

    std::optional<Color> indexColor() const { return m_indexColor; }
    void setIndexColor(std::optional<Color> color);
    std::optional<Color> indexBackgroundColor() const { return m_indexBackgroundColor; }
    void setIndexBackgroundColor(std::optional<Color> color);
    std::optional<Color> indexTrackingBackgroundColor() const { return m_indexTrackingBackgroundColor; }
    void setIndexTrackingBackgroundColor(std::optional<Color> color);
    bool isTracking() const { return m_tracking; }
    // A finger sliding along the index keeps choosing sections; the table does not scroll under it.
    bool claimsTouch() const override { return m_tracking; }

    // The title position under a point of the strip, clamped to the titles; -1 without titles.
    int titleIndexAt(Point point) const;
    void setOnSelect(std::function<void(int index)> onSelect) { m_onSelect = std::move(onSelect); }

    void touchesBegan(const Touch& touch, const Event& event) override;
    void touchesMoved(const Touch& touch, const Event& event) override;
    void touchesEnded(const Touch& touch, const Event& event) override;
    void touchesCancelled(const Touch& touch, const Event& event) override;

private:
    void select(const Touch& touch);

    std::vector<std::string> m_titles;
    std::optional<Color> m_indexColor;
    std::optional<Color> m_indexBackgroundColor;
    std::optional<Color> m_indexTrackingBackgroundColor;
    bool m_tracking{false};
    int m_lastIndex{-1};
    std::function<void(int)> m_onSelect;
};

} // namespace ui
