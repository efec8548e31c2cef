/*
 * Draws a button as an underlined link: touch events set a highlight flag and the underline
 * colour, each change asks for a redraw, and draw fills the title's frame while highlighted, then
 * strokes the underline beneath the title.
 */
#include "shell/UIHyperlinksButton.h"

#include "platform/graphics/Canvas.h"
#include "platform/ui/PainterSupport.h"

namespace {

const ui::Color highlightFill = ui::Color::rgba(0.1, 0.1, 0.3, 1);
const ui::Color defaultStroke = ui::Color::black();
constexpr double lineWidth = 1;

} // namespace

std::shared_ptr<UIHyperlinksButton> UIHyperlinksButton::hyperlinksButton() {
    return std::make_shared<UIHyperlinksButton>();
}

void UIHyperlinksButton::setColor(ui::Color color) {
    m_lineColor = color;
    setNeedsDisplay();
}

void UIHyperlinksButton::touchesBegan(const ui::Touch& touch, const ui::Event& event) {
    Button::touchesBegan(touch, event);
    setHighlight(true, titleLabel()->textColor());
}

void UIHyperlinksButton::touchesEnded(const ui::Touch& touch, const ui::Event& event) {
    Button::touchesEnded(touch, event);
    setHighlight(false, titleLabel()->highlightedTextColor());
}

void UIHyperlinksButton::touchesCancelled(const ui::Touch& touch, const ui::Event& event) {
    Button::touchesCancelled(touch, event);
    setHighlight(false, titleLabel()->highlightedTextColor());
}

void UIHyperlinksButton::setHighlight(bool highlight, ui::Color lineColor) {
    m_isHighlight = highlight;
    m_lineColor = lineColor;
    setNeedsDisplay();
}

void UIHyperlinksButton::draw(gfx::Canvas& canvas, ui::Rect) {
    auto label = titleLabel();
    ui::Rect title = label->frame();
    // The fill comes before the line, so the underline stays visible on top of it.
    if (m_isHighlight)
        canvas.fill(ui::toCanvas(title), ui::toCanvas(highlightFill));
    // The descender is negative: the line runs just under the text.
    double lineY = title.maxY() + label->font().descender() + 1;
    // Example: a title frame from y 10 with height 20 and a descender of -4 puts the line at 30 -
    // 4 + 1 = 27. With no colour set, the line is black.
    canvas.strokeLine({title.minX(), lineY}, {title.maxX(), lineY}, lineWidth,
                      ui::toCanvas(m_lineColor.value_or(defaultStroke)));
}
