#pragma once

#include "platform/ui/Button.h"

#include <memory>
#include <optional>

// A button drawn as a link: its title underlined, and filled dark while a touch is down on it.
class UIHyperlinksButton : public ui::Button {
public:
    UIHyperlinksButton() = default;
    explicit UIHyperlinksButton(ui::Rect frame) : ui::Button(frame) {}
    static std::shared_ptr<UIHyperlinksButton> hyperlinksButton();

    std::string className() const override { return "UIHyperlinksButton"; }

    // The underline's colour; none draws it in the default stroke colour.
    std::optional<ui::Color> lineColor() const { return m_lineColor; }
    void setColor(ui::Color color);
    bool isHighlight() const { return m_isHighlight; }

    // After the inherited handling, a touch down highlights and takes the title's text colour for the line;
    // a touch up or cancel ends the highlight and takes the title's highlighted text colour.
    void touchesBegan(const ui::Touch& touch, const ui::Event& event) override;
    void touchesEnded(const ui::Touch& touch, const ui::Event& event) override;
    void touchesCancelled(const ui::Touch& touch, const ui::Event& event) override;

    void draw(gfx::Canvas& canvas, ui::Rect dirty) override;

private:
    void setHighlight(bool highlight, ui::Color lineColor);

    std::optional<ui::Color> m_lineColor;
    bool m_isHighlight{false};
};
